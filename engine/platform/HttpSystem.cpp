/*
 * Gives the HTTP client one poll per frame, and does nothing in a world without one.
 */
#include "engine/platform/HttpSystem.h"

#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"

namespace engine {

void HttpSystem::beginFrame(World& world) {
    if (HttpClient* http = world.findService<HttpClient>()) http->poll();
}

} // namespace engine
