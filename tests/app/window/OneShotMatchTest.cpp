/*
 * Checks how matchOneShots pairs the playing shots of one moment with those of the moment before,
 * by clip and playback time, giving an index into the earlier list or -1 for a new shot.
 */
#include "app/window/OneShotMatch.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

using namespace app;

namespace {

TEST(OneShotMatch, eachShotFindsTheOneItContinuesOrIsNew) {
    engine::AudioClip a;
    engine::AudioClip b;
    struct Case {
        std::string what;
        std::vector<ShotTrace> previous;
        std::vector<ShotTrace> current;
        std::vector<int> expected;
    };
    // Time never runs backwards within a shot: with one clip at 0.5 and 0.1 before, a shot now at
    // 0.12 must continue the second, index 1. Equal times still match.
    const std::vector<Case> cases = {
        {"both go on", {{&a, 0.1f}, {&b, 0.2f}}, {{&a, 0.12f}, {&b, 0.22f}}, {0, 1}},
        {"a new one at the end", {{&a, 0.1f}}, {{&a, 0.12f}, {&a, 0.02f}}, {0, -1}},
        {"the older of two alike ended", {{&a, 0.5f}, {&a, 0.1f}}, {{&a, 0.12f}}, {1}},
        {"one ended, one new of its clip", {{&a, 0.5f}, {&b, 0.1f}}, {{&b, 0.12f}, {&a, 0.02f}}, {1, -1}},
        {"paused: nothing moved", {{&a, 0.3f}}, {{&a, 0.3f}}, {0}},
        {"the first ever", {}, {{&a, 0.02f}}, {-1}},
        {"all ended", {{&a, 0.9f}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(matchOneShots(c.previous, c.current), c.expected);
    }
}

} // namespace
} // namespace veradell::test
