/*
 * Holds RandomGenerator to its promises: equal seeds repeat a sequence, integer ranges leave out
 * the upper bound, float ranges may include it, and sphere points keep their distance. The seeds
 * are fixed, so the range checks see the same draws on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Mixing four kinds of draw makes the comparison notice a difference in any of them.
std::vector<float> draws(RandomGenerator& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(random.value());
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.range(-5.0f, 5.0f));
        out.push_back(random.onUnitSphere().x);
    }
    return out;
}

TEST(Random, theSameSeedGivesTheSameSequence) {
    RandomGenerator a(42);
    RandomGenerator b(42);
    EXPECT_EQ(draws(a), draws(b));

    RandomGenerator other(43);
    // A new generator is needed because a and b have already moved on.
    RandomGenerator again(42);
    EXPECT_NE(draws(other), draws(again));

    // Reseeding has to discard the progress a has made.
    a.reseed(42);
    RandomGenerator fresh(42);
    EXPECT_EQ(draws(a), draws(fresh));
}

TEST(Random, intRangeExcludesTheUpperBoundAndReachesEveryValue) {
    RandomGenerator random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = random.range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    // An empty or reversed integer range yields its first argument.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit in an int, so computing it as one would overflow.
        int v = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, floatsStayWithinTheirClosedRanges) {
    RandomGenerator random(3);
    for (int i = 0; i < 2000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = random.range(0.9f, 1.1f);
        ASSERT_GE(r, 0.9f);
        ASSERT_LE(r, 1.1f);
        // Unlike integers, reversed float bounds still span the interval between them.
        float reversed = random.range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, spherePointsLieInsideAndOnTheUnitSphere) {
    RandomGenerator random(11);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(random.insideUnitSphere().sqrLength(), 1.0f);
        ASSERT_NEAR(random.onUnitSphere().length(), 1.0f, 1e-5f);
    }
}

} // namespace
} // namespace veradell::test
