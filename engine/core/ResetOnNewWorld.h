#pragma once

#include <functional>

namespace engine {

// Static state kept outside any world (singletons, caches, tables) declares
// one of these at namespace scope, so every new world starts as a fresh run
// of the application:
//
//     const engine::ResetOnNewWorld kReset([] { Cache::entries.clear(); });
class ResetOnNewWorld {
public:
    explicit ResetOnNewWorld(std::function<void()> reset);

    // Called by each world as it is created, in registration order.
    static void runAll();
};

} // namespace engine
