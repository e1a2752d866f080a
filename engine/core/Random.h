#pragma once

#include "engine/math/Vec3.h"

#include <cstdint>

namespace engine {

// Seedable uniform random numbers, the same sequence on every platform
// (xoshiro128** seeded through splitmix64; no std distributions).
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0);

    void reseed(std::uint64_t seed);

    float value();                 // 0..1, both ends included
    float range(float a, float b); // between a and b, both ends included
    int range(int a, int b);       // a..b-1; a when b <= a
    Vec3 insideUnitSphere();       // length <= 1
    Vec3 onUnitSphere();           // length 1

private:
    std::uint32_t next();

    std::uint32_t m_state[4];
};

// Facade over the current world's seeded generator.
struct Random {
    static float value();
    static float range(float a, float b);
    static int range(int a, int b);
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
};

} // namespace engine
