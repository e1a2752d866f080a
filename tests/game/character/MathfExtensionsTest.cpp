/*
 * Checks the angle clamp against a table of turns and limits, and checks by repeated draws that
 * the random pick covers a whole list.
 */
#include "game/GameTestWorld.h"

#include "game/character/ListExtensions.h"
#include "game/character/MathfExtensions.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace veradell::test {
namespace {

using game::MathfExtensions;

TEST(MathfExtensionsTest, clampAngleTakesWholeTurnsOffBeforeClamping) {
    struct Case {
        float angle, min, max, expected;
    };
    // The limits of 400 in two cases are wider than a turn, so clamping can't hide the wrapping:
    // 720 loses one turn and stays at 360 instead of going on to 0.
    const std::vector<Case> cases{
        {30.0f, -75.0f, 45.0f, 30.0f},       {60.0f, -75.0f, 45.0f, 45.0f},
        {-80.0f, -75.0f, 45.0f, -75.0f},     {370.0f, -75.0f, 45.0f, 10.0f},  // one turn off
        {-370.0f, -75.0f, 45.0f, -10.0f},    {1090.0f, -75.0f, 45.0f, 10.0f}, // three turns off
        {720.0f, -400.0f, 400.0f, 360.0f},                                    // 360 already lies within -360..360
        {-720.0f, -400.0f, 400.0f, -360.0f}, {350.0f, -75.0f, 45.0f, 45.0f}, // not wrapped to -10: only angles past 360
                                                                             // are
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathfExtensions::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(ListExtensionsTest, getRandomElementReachesEveryIndexAndNoOther) {
    TestWorld tw;
    const std::vector<int> list{7, 8, 9};
    std::set<int> seen;
    // With 200 draws from three values, missing one by chance is practically impossible, and
    // comparing whole sets also catches a value from outside the list.
    for (int i = 0; i < 200; ++i) seen.insert(game::ListExtensions::GetRandomElement(list));
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));
}

} // namespace
} // namespace veradell::test
