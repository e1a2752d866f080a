#pragma once

#include "engine/platform/HttpRequest.h"

#include <memory>
#include <string_view>

namespace engine {

// Facade over the current world's HTTP client.
struct Http {
    static std::shared_ptr<HttpRequest> getText(std::string_view url);
    static std::shared_ptr<HttpRequest> getPicture(std::string_view url);
};

} // namespace engine
