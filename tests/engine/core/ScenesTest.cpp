/*
 * Covers when scene loads and destroys take effect. Loads are requested by name and carried out by
 * later steps, while a background load also returns an operation whose progress can be watched.
 * The destroy cases check that a delay follows scaled time and that a component can go without its
 * object.
 */
#include "support/Journal.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {

using namespace engine;

namespace {

TEST(Scenes, backgroundLoadClimbsOverFramesThenActivatesItself) {
    TestWorld tw;
    tw->scenes().define("Next", [](World& w) { w.createObject("thing"); });
    auto load = tw->scenes().loadInBackground("Next");
    ASSERT_TRUE(load);
    std::vector<float> seen;
    // The limit of 20 keeps a load that never completes from looping forever. The scene's object
    // must not be found before the step that finishes the load.
    while (!load->isDone() && seen.size() < 20) {
        EXPECT_EQ(tw->find("thing"), nullptr);
        tw.step();
        seen.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    // The climb has to spread over at least three frames, never fall back and end at exactly 1.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_NE(tw->find("thing"), nullptr);
    EXPECT_EQ(tw->scenes().activeSceneName(), "Next");
}

TEST(Scenes, loadTakesEffectAtTheEndOfTheFrameAndAdditiveKeepsTheOthers) {
    TestWorld tw;
    tw->scenes().define("Main", [](World& w) { w.createObject("main"); });
    tw->scenes().define("Extra", [](World& w) { w.createObject("extra"); });
    tw->scenes().load("Main");
    EXPECT_EQ(tw->find("main"), nullptr);
    tw.step();
    tw->scenes().loadAdditive("Extra");
    tw.step();
    EXPECT_NE(tw->find("main"), nullptr);
    EXPECT_NE(tw->find("extra"), nullptr);
    // An additive load does not take over as the active scene.
    EXPECT_EQ(tw->scenes().activeSceneName(), "Main");
}

TEST(Scenes, anUnknownNameIsLoggedAndLoadsNothing) {
    TestWorld tw;
    tw->scenes().define("Main", [](World& w) { w.createObject("main"); });
    tw->scenes().load("Main");
    tw.step();
    tw->scenes().load("Nowhere");
    // A background load of an unknown name gives a null operation, so callers have to check it
    // before use.
    EXPECT_EQ(tw->scenes().loadInBackground("Nowhere"), nullptr);
    tw.step();
    EXPECT_TRUE(tw.log().contains("Scene 'Nowhere' cannot be loaded"));
    EXPECT_NE(tw->find("main"), nullptr);
}

TEST(Destroy, afterADelayOfScaledSeconds) {
    TestWorld tw;
    tw.dt = 0.1f;
    auto& doomed = tw->createObject("doomed");
    Ref<SceneObject> ref(doomed);
    tw->destroy(doomed, 0.5f);
    // Four steps of 0.1 reach 0.4 of the 0.5 seconds. The ten paused steps add nothing, and one
    // more step completes the delay.
    tw.step(4);
    EXPECT_TRUE(ref);
    tw->time().timeScale = 0.0f;
    tw.step(10);
    EXPECT_TRUE(ref) << "a paused game does not run the delay";
    tw->time().timeScale = 1.0f;
    tw.step(1);
    EXPECT_FALSE(ref);
}

TEST(Destroy, aComponentAloneLeavesItsObject) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    auto& o = tw->createObject("o");
    auto& r = addRecorder(o, journal, "r");
    tw.step();
    tw->destroy(r);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr) << "a component marked for destroy is no longer found";
    tw.step();
    EXPECT_EQ(journal.entries.back(), "r:destroy");
    // The one component left is the Transform, which the world refuses to destroy: the request
    // below is logged.
    EXPECT_EQ(o.components().size(), 1u);
    tw->destroy(o.transform());
    EXPECT_TRUE(tw.log().contains("A Transform cannot be destroyed"));
}

} // namespace
} // namespace veradell::test
