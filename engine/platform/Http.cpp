/*
 * Passes text and picture requests to the HttpClient of whichever world is current at the call,
 * differing only in HttpKind.
 */
#include "engine/platform/Http.h"

#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"

namespace engine {

std::shared_ptr<HttpRequest> Http::getText(std::string_view url) {
    return World::current().service<HttpClient>().get(url, HttpKind::Text);
}

std::shared_ptr<HttpRequest> Http::getPicture(std::string_view url) {
    return World::current().service<HttpClient>().get(url, HttpKind::Picture);
}

} // namespace engine
