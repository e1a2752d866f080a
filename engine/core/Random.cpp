#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) { reseed(seed); }

void RandomGenerator::reseed(std::uint64_t seed) {
    std::uint64_t a = splitmix64(seed);
    std::uint64_t b = splitmix64(seed);
    // splitmix64 mixes distinct inputs to distinct outputs, so a and b are never both zero.
    m_state[0] = static_cast<std::uint32_t>(a);
    m_state[1] = static_cast<std::uint32_t>(a >> 32);
    m_state[2] = static_cast<std::uint32_t>(b);
    m_state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomGenerator::next() {
    std::uint32_t result = rotl(m_state[1] * 5, 7) * 9;
    std::uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 11);
    return result;
}

float RandomGenerator::value() {
    // 24 bits over 2^24 - 1 steps: every step is exact in a float and 1 is reachable.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float RandomGenerator::range(float a, float b) {
    float t = value();
    // This blend lands exactly on a and b at the ends; the clamp removes rounding overshoot.
    float v = a * (1.0f - t) + b * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

int RandomGenerator::range(int a, int b) {
    if (b <= a) return a;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

Vec3 RandomGenerator::insideUnitSphere() {
    while (true) {
        float x = range(-1.0f, 1.0f);
        float y = range(-1.0f, 1.0f);
        float z = range(-1.0f, 1.0f);
        Vec3 p{x, y, z};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Vec3 RandomGenerator::onUnitSphere() {
    while (true) {
        Vec3 p = insideUnitSphere();
        float lengthSquared = p.sqrLength();
        // Points near the centre have no reliable direction.
        if (lengthSquared > 1e-4f) {
            float inverse = 1.0f / std::sqrt(lengthSquared);
            return Vec3{p.x * inverse, p.y * inverse, p.z * inverse};
        }
    }
}

float Random::value() { return World::current().random().value(); }
float Random::range(float a, float b) { return World::current().random().range(a, b); }
int Random::range(int a, int b) { return World::current().random().range(a, b); }
Vec3 Random::insideUnitSphere() { return World::current().random().insideUnitSphere(); }
Vec3 Random::onUnitSphere() { return World::current().random().onUnitSphere(); }

} // namespace engine
