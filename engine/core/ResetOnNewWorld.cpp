#include "engine/core/ResetOnNewWorld.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// A function-local list, so registrations from any file's static
// initialisation find it constructed.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

ResetOnNewWorld::ResetOnNewWorld(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetOnNewWorld::runAll() {
    for (const auto& reset : resets()) reset();
}

} // namespace engine
