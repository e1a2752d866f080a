/*
 * Each case makes a callback, a routine or a scene builder alter the very thing the engine is
 * working on, then checks that the world ends up consistent. Small components do the interfering
 * from onDestroy, onDisable, onCreate or a routine's first step, and step() or the end of the
 * world sets them off. The results are read from running routine counts, references and journals,
 * which record the callbacks in order.
 */
#include "engine/core/RoutineScheduler.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

// Callbacks and routines that change the world under the engine's feet.
namespace veradell::test {

using namespace engine;

namespace {

using Entries = std::vector<std::string>;

// The routine never finishes by itself and is started when its owner is already going away, so
// nothing but the owner's end can bring the running count back to zero.
struct StartsInDestroy : ComponentOf<StartsInDestroy> {
    int ticks = 0;
    Routine tick() {
        for (;;) {
            co_await wait::nextFrame();
            ++ticks;
        }
    }
    void onDestroy() override { startRoutine(tick()); }
};

// Victim starts killer, which runs at once and stops all routines, victim included, while victim
// is still in the middle of its own step. That step is allowed to finish, so after becomes true,
// but the routine does not come back from its second wait to reset it.
struct StopsItsStarter : ComponentOf<StopsItsStarter> {
    bool after = false;
    Routine victim() {
        co_await wait::nextFrame();
        startRoutine(killer());
        after = true;
        co_await wait::nextFrame();
        after = false;
    }
    Routine killer() {
        stopAllRoutines();
        co_await wait::nextFrame();
    }
};

// The object is deactivated before the first wait, while startRoutine is still running the first
// step. The routine therefore has to end there, the returned handle is false and ticks stays 0.
struct HidesItself : ComponentOf<HidesItself> {
    int ticks = 0;
    Routine run() {
        object().setActive(false);
        for (;;) {
            co_await wait::nextFrame();
            ++ticks;
        }
    }
};

TEST(Reentrancy, aRoutineStartedInOnDestroyEndsWithItsComponent) {
    TestWorld tw;
    auto& c = tw->createObject("o").addComponent<StartsInDestroy>();
    tw.step();
    tw->destroy(c);
    tw.step(3);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST(Reentrancy, aRoutineStoppingTheOneThatStartedItEndsThatOneAtItsNextWait) {
    TestWorld tw;
    auto& c = tw->createObject("o").addComponent<StopsItsStarter>();
    c.startRoutine(c.victim());
    tw.step(3);
    EXPECT_TRUE(c.after);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST(Reentrancy, deactivatingTheObjectInARoutinesFirstStepStopsIt) {
    TestWorld tw;
    auto& c = tw->createObject("o").addComponent<HidesItself>();
    EXPECT_FALSE(c.startRoutine(c.run()));
    tw.step(3);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST(Reentrancy, anObjectKeptAcrossLoadsWhileItsSceneIsBuiltStartsWithTheScene) {
    struct Looker : ComponentOf<Looker> {
        std::vector<bool>* out = nullptr;
        // Records whether an object created later in the same builder can already be found. It
        // reads through out, so the pointer must be set before this callback runs.
        void onCreate() override { out->push_back(world().find("second") != nullptr); }
    };
    std::vector<bool> saw;
    TestWorld tw;
    tw->scenes().define("S", [&](World& w) {
        auto& hub = w.createObject("Hub");
        // Setting out after addComponent works because components made by a builder get onCreate
        // only once the whole scene is built.
        hub.addComponent<Looker>().out = &saw;
        w.keepAcrossLoads(hub);
        w.createObject("second");
    });
    tw->scenes().define("T", [](World&) {});
    tw->scenes().load("S");
    tw.step();
    // Exactly one entry shows that keeping the object during the build did not make onCreate run
    // twice.
    EXPECT_EQ(saw, std::vector<bool>{true});
    tw->scenes().load("T");
    tw.step();
    EXPECT_NE(tw->find("Hub"), nullptr);
}

TEST(Reentrancy, unloadingSurvivesARootMovedUnderAnotherInOnDestroy) {
    struct Adopter : ComponentOf<Adopter> {
        Ref<SceneObject> other;
        void onDestroy() override {
            // This takes r2 off the list of roots and hangs it under an object that is itself
            // being destroyed. The check covers the case that r2 has already gone.
            if (other) other->transform().setParent(&transform());
        }
    };
    TestWorld tw;
    Ref<SceneObject> second;
    tw->scenes().define("A", [&](World& w) {
        auto& first = w.createObject("r1");
        second = w.createObject("r2");
        first.addComponent<Adopter>().other = second;
    });
    tw->scenes().define("B", [](World&) {});
    tw->scenes().load("A");
    tw.step();
    tw->scenes().load("B");
    tw.step();
    // The moved object belonged to the unloaded scene and must not slip through by changing its
    // place.
    EXPECT_FALSE(second);
}

struct EarlyStart : ComponentOf<EarlyStart> {
    // Lower values start first, which puts this type ahead of LateStart.
    static constexpr int kExecutionOrder = -10;
    Journal* j = nullptr;
    void onStart() override { j->add("early", "start"); }
};

struct LateStart : ComponentOf<LateStart> {
    Journal* j = nullptr;
    void onStart() override { j->add("late", "start"); }
};

TEST(Reentrancy, onStartFollowsExecutionOrder) {
    Journal journal;
    TestWorld tw;
    auto& o = tw->createObject("o");
    // The late component is added first, so plain order of adding would give the wrong result.
    o.addComponent<LateStart>().j = &journal;
    o.addComponent<EarlyStart>().j = &journal;
    tw.step();
    EXPECT_EQ(journal.entries, (Entries{"early:start", "late:start"}));
}

TEST(Reentrancy, anObjectTurnedBackOnInOnDisableKeepsItsComponentsEnabled) {
    struct Reviver : ComponentOf<Reviver> {
        // Limits the revival to the first call, so a later disable, such as when the world ends,
        // goes through.
        bool once = false;
        void onDisable() override {
            if (once) return;
            once = true;
            object().setActive(true);
        }
    };
    Journal journal;
    TestWorld tw;
    auto& o = tw->createObject("o");
    o.addComponent<Reviver>();
    auto& r = addRecorder(o, journal, "r");
    o.setActive(false);
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_TRUE(r.isActiveAndEnabled());
}

TEST(Reentrancy, childrenAndRootsCreatedInOnDestroyGetTheirCallbacksToo) {
    struct SpawnsChild : ComponentOf<SpawnsChild> {
        Journal* j = nullptr;
        void onDestroy() override { addRecorder(world().createObject("kid", &transform()), *j, "kid"); }
    };
    struct SpawnsRoot : ComponentOf<SpawnsRoot> {
        Journal* j = nullptr;
        void onDestroy() override { addRecorder(world().createObject("late"), *j, "late"); }
    };
    // The % stands in for a label. named("kid") drops it with substr(1) and puts the label in
    // front, giving "kid:create" and so on.
    const Entries lifeAndDeath{"%:create", "%:enable", "%:disable", "%:destroy"};
    auto named = [&](const std::string& label) {
        Entries out;
        for (auto entry : lifeAndDeath) out.push_back(label + entry.substr(1));
        return out;
    };
    // The journals live outside the block because callbacks still write to them while the world
    // ends at its closing brace.
    Journal kid;
    Journal late;
    {
        TestWorld tw;
        auto& o = tw->createObject("o");
        o.addComponent<SpawnsChild>().j = &kid;
        tw.step();
        tw->destroy(o);
        tw.step();
        // This object is not destroyed by hand: the end of the world runs its onDestroy, and the
        // root created at that point must still get all four callbacks.
        tw->createObject("teardown").addComponent<SpawnsRoot>().j = &late;
    }
    EXPECT_EQ(kid.entries, named("kid"));
    EXPECT_EQ(late.entries, named("late"));
}

TEST(Reentrancy, instantiatingAnObjectUnderItselfCopiesItOnce) {
    TestWorld tw;
    auto& a = tw->createObject("A");
    tw->createObject("child", &a.transform());
    // The copy lands inside the tree being copied. It must hold just the original child and not a
    // copy of itself, while a ends up with two children, the child and the copy.
    auto& copy = tw->instantiate(a, &a.transform());
    EXPECT_EQ(a.transform().childCount(), 2u);
    EXPECT_EQ(copy.transform().childCount(), 1u);
}

TEST(Reentrancy, aChildMovedOutOfADestroyedParentSurvivesAndCanBeDestroyedLater) {
    TestWorld tw;
    auto& p = tw->createObject("p");
    auto& c = tw->createObject("c", &p.transform());
    Ref<SceneObject> child = c;
    tw->destroy(p);
    // The move happens after the parent is marked but before the frame ends, so the child is no
    // longer under it when the destroy is carried out.
    c.transform().setParent(nullptr);
    tw.step();
    ASSERT_TRUE(child);
    EXPECT_EQ(tw->find("c"), child.get());
    // A normal destroy must still work, with nothing left over from the parent's.
    tw->destroy(*child);
    tw.step();
    EXPECT_FALSE(child);
}

TEST(Reentrancy, aSceneBuilderThrowingAnythingIsLoggedAndTheFrameGoesOn) {
    TestWorld tw;
    // An int is not a std::exception, so a handler for that type alone would let it escape from
    // step().
    tw->scenes().define("S", [](World&) { throw 1; });
    tw->scenes().load("S");
    EXPECT_NO_THROW(tw.step());
    EXPECT_TRUE(tw.log().contains("Scene 'S' failed to build: unknown exception"));
}

TEST(Hierarchy, rootsCanBeReorderedLikeChildren) {
    TestWorld tw;
    auto& a = tw->createObject("a");
    auto& b = tw->createObject("b");
    // Moving b to the front pushes a from index 0 to 1.
    b.transform().setSiblingIndex(0);
    EXPECT_EQ(tw->roots()[0], &b);
    EXPECT_EQ(a.transform().siblingIndex(), 1u);
}

} // namespace
} // namespace veradell::test
