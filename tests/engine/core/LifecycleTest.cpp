/*
 * Fixes the order in which the engine calls a component's callbacks. Most rules are table rows:
 * each runs a few actions on a new world, while recorders write what they see into a journal,
 * which is then compared with the expected list. Recorder entries have the form label:event, and
 * entries made by the test itself mark a moment between them. The separate tests at the end need
 * helper components, scenes or checks that the table's plain comparison can't express.
 */
#include "support/Journal.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace veradell::test {

using namespace engine;

namespace {

using Entries = std::vector<std::string>;

// Instantiates a copy of `source` in its first frame and deactivates it at once.
class SpawnAndHide : public ComponentOf<SpawnAndHide> {
public:
    // Must be set before the first frame, since onFrame dereferences it.
    Ref<SceneObject> source;
    Ref<SceneObject> spawned;
    void onFrame() override {
        // Keeps the component to a single copy, however many frames run.
        if (spawned) return;
        spawned = world().instantiate(*source);
        // Has to happen in the same callback as the copy, before the copy's held-back activation
        // is carried out.
        spawned->setActive(false);
    }
};

class Early : public ComponentOf<Early> {
public:
    // Lower numbers run first, so this goes before components that declare no order of their own.
    static constexpr int kExecutionOrder = -10;
    Journal* journal = nullptr;
    void onFrame() override { journal->add("early", "frame"); }
};

class Late : public ComponentOf<Late> {
public:
    Journal* journal = nullptr;
    std::string label;
    void onFrame() override { journal->add(label, "frame"); }
};

// A second copy of a single instance removes its own object at creation.
class Single : public ComponentOf<Single> {
public:
    // Being static, it is shared by all worlds in the process. A first instance in a later world
    // is kept only if this reference tests false by then.
    static inline Ref<Single> instance;
    void onCreate() override {
        if (instance) {
            // The object is only marked here and stays until the end of the frame, so its other
            // components still get their first callbacks.
            world().destroy(object());
            return;
        }
        instance = *this;
    }
};

struct LifecycleCase {
    const char* rule;
    std::function<void(World&, Journal&)> run;
    Entries expected;
    // Lets a failing case show its rule as text.
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.rule; }
};

class LifecycleRules : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleRules, runInTheDocumentedOrder) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    GetParam().run(tw.world(), journal);
    EXPECT_EQ(journal.entries, GetParam().expected) << GetParam().rule;
}

// The last argument of addRecorder is the initial enabled state. A start entry ends with the
// recorder's value at that moment, and physics and frame entries appear only when recordFrames is
// set.
const LifecycleCase kCases[] = {
    {"creation runs on first activation, also for a disabled component",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         o.setActive(false);
         addRecorder(o, j, "a", false);
         w.frame(0.02f);
         // Creation depends on the object being active and not on the component being enabled, so
         // create appears here without enable.
         o.setActive(true);
         w.frame(0.02f);
     },
     {"a:create"}},
    {"adding to an active object creates and enables at once and starts later",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         auto& r = addRecorder(o, j, "a");
         j.add("test", "added");
         // Set after create and enable have run. The 7 in the start entry proves that onStart
         // waits for the frame.
         r.value = 7;
         w.frame(0.02f);
     },
     {"a:create", "a:enable", "test:added", "a:start7"}},
    {"enabling a never-started component starts it",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         auto& r = addRecorder(o, j, "a", false);
         w.frame(0.02f);
         j.add("test", "enabling");
         r.setEnabled(true);
         w.frame(0.02f);
         // Switching off and on again repeats disable and enable, but start runs once in a
         // component's life.
         r.setEnabled(false);
         r.setEnabled(true);
         w.frame(0.02f);
     },
     {"a:create", "test:enabling", "a:enable", "a:start0", "a:disable", "a:enable"}},
    {"a component disabled before its start does not start",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         auto& r = addRecorder(o, j, "a");
         // Create and enable have already run inside addRecorder, while start is still waiting and
         // is dropped.
         r.setEnabled(false);
         w.frame(0.02f);
     },
     {"a:create", "a:enable", "a:disable"}},
    {"deactivating runs onDisable of enabled components only",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         addRecorder(o, j, "a");
         // Gets its create entry but no enable, and therefore no disable when the object is
         // switched off.
         addRecorder(o, j, "b", false);
         w.frame(0.02f);
         o.setActive(false);
         o.setActive(true);
     },
     {"a:create", "a:enable", "b:create", "a:start0", "a:disable", "a:enable"}},
    {"a child follows its parent's activation",
     [](World& w, Journal& j) {
         auto& parent = w.createObject("p");
         auto& child = w.createObject("c", &parent.transform());
         addRecorder(child, j, "c");
         parent.setActive(false);
         // Adds no entry, since the child is already inactive through its parent. It does clear
         // the child's own flag, so reactivating the parent does not bring the child back.
         child.setActive(false);
         parent.setActive(true);
         j.add("test", "child still off");
         child.setActive(true);
     },
     {"c:create", "c:enable", "c:disable", "test:child still off", "c:enable"}},
    {"one frame runs start, physics, frame and after-frame in that order",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         addRecorder(o, j, "a").recordFrames = true;
         // Drops the create and enable entries, leaving only what the frame itself does.
         j.clear();
         w.frame(0.02f);
     },
     {"a:start0", "a:physics", "a:frame", "a:afterFrame"}},
    {"time scale 0 runs no physics step",
     [](World& w, Journal& j) {
         auto& o = w.createObject("o");
         addRecorder(o, j, "a").recordFrames = true;
         // Only physics follows scaled time; start, frame and after-frame still run once.
         w.time().timeScale = 0.0f;
         j.clear();
         w.frame(0.02f);
     },
     {"a:start0", "a:frame", "a:afterFrame"}},
    {"destroying runs onDisable then onDestroy, children first, at the end of the frame",
     [](World& w, Journal& j) {
         auto& parent = w.createObject("p");
         auto& child = w.createObject("c", &parent.transform());
         addRecorder(parent, j, "p");
         addRecorder(child, j, "c");
         w.frame(0.02f);
         j.clear();
         // Only requests the destruction, which is why the test's own entry comes before the
         // disable and destroy entries.
         w.destroy(parent);
         j.add("test", "requested");
         w.frame(0.02f);
     },
     {"test:requested", "c:disable", "c:destroy", "p:disable", "p:destroy"}},
    {"a second single instance destroys itself and its siblings never start",
     [](World& w, Journal& j) {
         w.createObject("first").addComponent<Single>();
         auto& second = w.createObject("second");
         second.addComponent<Single>();
         // Added after the object was marked for destruction, yet still created and enabled at
         // once. The object is gone before the sibling's start would run.
         addRecorder(second, j, "sibling");
         w.frame(0.02f);
         w.frame(0.02f);
         j.add("test", w.find("second") ? "second kept" : "second gone");
     },
     {"sibling:create", "sibling:enable", "sibling:disable", "sibling:destroy", "test:second gone"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleRules, ::testing::ValuesIn(kCases));

TEST(Lifecycle, aCopyDeactivatedInTheCallThatMadeItHasNotBeenCreated) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    auto& templ = tw->createTemplate("T");
    addRecorder(templ, journal, "copy");
    auto& spawner = tw->createObject("spawner").addComponent<SpawnAndHide>();
    spawner.source = templ;
    // The first step makes the copy and hides it. The second shows that a later frame does not
    // create it either.
    tw.step(2);
    ASSERT_TRUE(spawner.spawned);
    EXPECT_TRUE(journal.entries.empty());
    // Outside a callback, activation takes effect within the call, so create and enable are there
    // without another step.
    spawner.spawned->setActive(true);
    EXPECT_EQ(journal.entries, (Entries{"copy:create", "copy:enable"}));
}

TEST(Lifecycle, aCopyLeftActiveIsCreatedWhenTheCallingCallbackReturns) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    auto& templ = tw->createTemplate("T");
    addRecorder(templ, journal, "copy");
    tw->instantiate(templ);
    // Empty although the copy is active: its creation is held back until the step below, unlike
    // that of an object made with createObject.
    EXPECT_TRUE(journal.entries.empty());
    tw.step();
    EXPECT_EQ(journal.entries, (Entries{"copy:create", "copy:enable", "copy:start0"}));
}

TEST(Lifecycle, executionOrderThenCreationOrderDecidesWhoRunsFirst) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    auto& o = tw->createObject("o");
    auto& first = o.addComponent<Late>();
    first.journal = &journal;
    first.label = "first";
    auto& second = o.addComponent<Late>();
    second.journal = &journal;
    second.label = "second";
    // Added last but runs first, which shows that the execution order outranks the order of
    // creation.
    o.addComponent<Early>().journal = &journal;
    tw.step();
    EXPECT_EQ(journal.entries, (Entries{"early:frame", "first:frame", "second:frame"}));
}

TEST(Lifecycle, aSceneIsBuiltWholeBeforeAnyCreationCallbackRuns) {
    Journal journal; // outlives the world, which still calls back while it ends
    TestWorld tw;
    std::vector<bool> sawSecond;
    struct Looker : ComponentOf<Looker> {
        std::vector<bool>* out = nullptr;
        // Records whether the scene's second object can be found while the first one is being
        // created.
        void onCreate() override { out->push_back(world().find("second") != nullptr); }
    };
    tw->scenes().define("S", [&](World& w) {
        w.createObject("first").addComponent<Looker>().out = &sawSecond;
        // Placed after the looker on purpose: were callbacks run during building, the looker would
        // not find this object.
        addRecorder(w.createObject("second"), journal, "second");
    });
    tw->scenes().load("S");
    tw.step();
    EXPECT_EQ(sawSecond, std::vector<bool>{true});
    // There is no start entry, because one step after load() brings the scene only as far as
    // create and enable.
    EXPECT_EQ(journal.entries, (Entries{"second:create", "second:enable"}));
    EXPECT_TRUE(tw.log().containsExactly("Scene activated: S"));
}

TEST(Lifecycle, anExceptionInACallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    struct Thrower : ComponentOf<Thrower> {
        void onFrame() override {
            Ref<SceneObject> empty;
            // Using an empty reference throws, and its message ends up in the log line checked
            // below.
            empty->setActive(true);
        }
    };
    Journal journal;
    TestWorld tw;
    auto& o = tw->createObject("Bomb");
    o.addComponent<Thrower>();
    // Sits behind the throwing component on the same object, so its frame entry proves that the
    // rest of the pass was not skipped.
    addRecorder(o, journal, "after").recordFrames = true;
    tw.step();
    EXPECT_TRUE(tw.log().contains("Exception in onFrame of Thrower on 'Bomb': Missing reference"));
    EXPECT_NE(std::find(journal.entries.begin(), journal.entries.end(), "after:frame"), journal.entries.end());
}

} // namespace
} // namespace veradell::test
