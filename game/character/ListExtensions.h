#pragma once

#include "engine/core/Random.h"

#include <vector>

namespace veradell::game {

struct ListExtensions {
    // An element at a uniformly random index, from the world's seeded random.
    // The list must not be empty.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
    }
};

} // namespace veradell::game
