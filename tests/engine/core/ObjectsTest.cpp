/*
 * Exercises references, the current world, copying with instantiate, lookups and the transform
 * tree against a real world stepped by hand. Destroying an object or loading a scene is only a
 * request until step() ends the frame, so several cases read the state on both sides of that call.
 * The copying cases compare addresses rather than values, because a reference inside the copied
 * tree has to lead to the copy while one to an outside object stays as it was. Poses are compared
 * with a small tolerance since they pass through float arithmetic.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace veradell::test {

using namespace engine;

namespace {

// Carries a reference to an object, a transform and a component plus a list of references, so one
// copied Holder shows whether each of these forms is remapped. The child order case uses it merely
// as a component to look for.
class Holder : public ComponentOf<Holder> {
public:
    Ref<SceneObject> objectRef;
    Ref<Transform> transformRef;
    Ref<Holder> holderRef;
    std::vector<Ref<SceneObject>> list;
};

TEST(References, readEmptyAfterDestroyAtTheEndOfTheFrame) {
    TestWorld tw;
    auto& target = tw->createObject("target");
    Ref<SceneObject> ref(target);
    // The copy in the container is made before the destroy and has to go empty together with the
    // first reference.
    std::vector<Ref<SceneObject>> list{ref};
    tw->destroy(target);
    EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
    tw.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(list[0]);
    // Access through an empty reference throws instead of reaching the dead object. The plain C++
    // reference target is not used after the step for the same reason.
    EXPECT_THROW(ref->name(), MissingReference);
}

TEST(References, readEmptyAfterTheirSceneUnloads) {
    TestWorld tw;
    Ref<SceneObject> inScene;
    // The builder runs inside step(), not here, so inScene is captured by reference and has to
    // outlive the world's use of it.
    tw->scenes().define("A", [&](World& w) { inScene = w.createObject("a"); });
    tw->scenes().define("B", [](World& w) { w.createObject("b"); });
    tw->scenes().load("A");
    tw.step();
    ASSERT_TRUE(inScene);
    tw->scenes().load("B");
    tw.step();
    EXPECT_FALSE(inScene);
    EXPECT_NE(tw->find("b"), nullptr);
}

TEST(References, fromAnEndedWorldReadEmpty) {
    // Static storage lets the reference outlive the world that filled it. It is read while a
    // second world is alive, so it must read empty even though there is a current world.
    static Ref<SceneObject> leftOver;
    {
        TestWorld first;
        leftOver = first->createObject("old");
    }
    TestWorld second;
    EXPECT_FALSE(leftOver);
}

TEST(Worlds, theNewestLivingWorldIsCurrentWhateverOrderTheyEndIn) {
    auto first = std::make_unique<TestWorld>();
    auto second = std::make_unique<TestWorld>();
    EXPECT_EQ(World::currentOrNull(), &second->world());
    // Ending the older world must leave the newer one current. The next round repeats this with a
    // third world, and only the end of the last one leaves no current world.
    first.reset();
    EXPECT_EQ(World::currentOrNull(), &second->world());
    auto third = std::make_unique<TestWorld>();
    second.reset();
    EXPECT_EQ(World::currentOrNull(), &third->world());
    third.reset();
    EXPECT_EQ(World::currentOrNull(), nullptr);
}

TEST(Worlds, refuseASecondSystemOfAKind) {
    // The type alone matters here: two separate instances of one system type count as the same
    // kind, and the second is refused with a logic_error.
    struct Probe : System {};
    TestWorld tw;
    tw->addSystem(std::make_unique<Probe>());
    EXPECT_THROW(tw->addSystem(std::make_unique<Probe>()), std::logic_error);
}

TEST(Instantiate, remapsReferencesInsideTheCopiedTreeAndKeepsOutsideOnes) {
    TestWorld tw;
    auto& outside = tw->createObject("outside");
    auto& root = tw->createTemplate("root");
    auto& child = tw->createObject("child", &root.transform());
    auto& holder = root.addComponent<Holder>();
    auto& childHolder = child.addComponent<Holder>();
    holder.objectRef = child;
    holder.transformRef = child.transform();
    holder.holderRef = childHolder;
    // The list mixes both cases: root lies inside the copied tree and must turn into copy, while
    // outside must keep its address.
    holder.list = {Ref<SceneObject>(root), Ref<SceneObject>(outside)};

    auto& copy = tw->instantiate(root);
    auto* copied = copy.getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    // The root has one child, so child(0) of the copy is the counterpart that the remapped
    // references must lead to.
    SceneObject& copiedChild = copy.transform().child(0)->object();
    EXPECT_EQ(copied->objectRef.get(), &copiedChild);
    EXPECT_EQ(copied->transformRef.get(), &copiedChild.transform());
    EXPECT_EQ(copied->holderRef.get(), copiedChild.getComponent<Holder>());
    EXPECT_EQ(copied->list[0].get(), &copy);
    EXPECT_EQ(copied->list[1].get(), &outside);
    EXPECT_EQ(holder.objectRef.get(), &child) << "the original is untouched";
}

TEST(Instantiate, leavesOutPartsOnTheirWayOutAndStillCopiesAnOriginalOnItsWayOut) {
    TestWorld tw;
    auto& root = tw->createObject("root");
    auto& leaving = tw->createObject("leaving", &root.transform());
    tw->createObject("under leaving", &leaving.transform());
    tw->createObject("staying", &root.transform());
    // The marked child stays in the tree until the frame ends, so instantiate itself has to skip
    // it and everything below it. Of the two children under root, just "staying" reaches the copy.
    tw->destroy(leaving);
    SceneObject& copy = tw->instantiate(root);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    EXPECT_EQ(copy.transform().child(0)->object().name(), "staying");

    // Now the original is marked as well. Being the object asked for, it is still copied, and the
    // mark must not pass to the copy: late has to be alive and active after the step that carries
    // out the destroys.
    tw->destroy(root);
    SceneObject& late = tw->instantiate(root);
    EXPECT_EQ(late.transform().childCount(), 1u);
    tw.step();
    EXPECT_TRUE(late.activeInHierarchy());
}

TEST(Instantiate, placesTheCopyAtTheGivenPoseUnderTheGivenParent) {
    TestWorld tw;
    auto& parent = tw->createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    auto& templ = tw->createTemplate("t");
    // The pose is given in world space, not relative to the parent. With the parent at x = 10 and
    // the copy at x = 1, the local x is 1 - 10 = -9.
    auto& copy = tw->instantiate(templ, Vec3{1, 2, 3}, Quat::euler(0, 90, 0), &parent.transform());
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NEAR(copy.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().localPosition().x, -9.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Find, byNameAndTagSeesActiveObjectsOnlyButPathsSeeInactiveOnes) {
    TestWorld tw;
    auto& canvas = tw->createObject("Canvas");
    auto& panel = tw->createObject("Panel", &canvas.transform());
    auto& toggle = tw->createObject("Toggle", &panel.transform());
    toggle.setTag("Player");
    // Only the panel is switched off, yet the toggle below it counts as inactive too, because
    // activity depends on the ancestors.
    panel.setActive(false);

    EXPECT_EQ(tw->find("Toggle"), nullptr);
    EXPECT_EQ(tw->findWithTag("Player"), nullptr);
    EXPECT_EQ(tw->findPath("/Canvas/Panel/Toggle"), &toggle);
    // A search from a transform takes a path relative to it, so "Canvas" is left out, whereas
    // findPath starts with a slash and the root's name.
    EXPECT_EQ(canvas.transform().find("Panel/Toggle"), &toggle.transform());
    EXPECT_EQ(tw->findPath("/Canvas/Missing"), nullptr);

    panel.setActive(true);
    EXPECT_EQ(tw->find("Toggle"), &toggle);
    EXPECT_EQ(tw->findWithTag("Player"), &toggle);
}

TEST(Find, componentsInChildrenFollowChildOrderSelfFirst) {
    TestWorld tw;
    auto& root = tw->createObject("root");
    auto& a = tw->createObject("a", &root.transform());
    auto& b = tw->createObject("b", &root.transform());
    // b gets its component before a does, so the expected order a, b can only come from the order
    // of the children.
    auto& hb = b.addComponent<Holder>();
    auto& ha = a.addComponent<Holder>();
    EXPECT_EQ(root.getComponentInChildren<Holder>(), &ha);
    EXPECT_EQ(root.getComponentsInChildren<Holder>(), (std::vector<Holder*>{&ha, &hb}));
    a.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Holder>(), &hb);
    // The argument true lets the search include inactive objects, which brings a back to the
    // front.
    EXPECT_EQ(root.getComponentInChildren<Holder>(true), &ha);
    EXPECT_EQ(ha.object().getComponentInParent<Transform>(), &a.transform());
}

TEST(Hierarchy, setParentKeepsTheWorldPoseByDefault) {
    TestWorld tw;
    auto& parent = tw->createObject("parent");
    parent.transform().setPosition({5, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = tw->createObject("child");
    child.transform().setPosition({1, 1, 1});
    // Keeping the world pose changes the local one: local x becomes (1 - 5) / 2 = -2 and local
    // scale 1 / 2 = 0.5. Passing false below keeps those local values instead, so at the root the
    // world x reads -2.
    child.transform().setParent(&parent.transform());
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.transform().lossyScale().x, 1.0f, 1e-5f);
    child.transform().setParent(nullptr, false);
    EXPECT_NEAR(child.transform().position().x, -2.0f, 1e-5f);
}

TEST(Hierarchy, aKeptWorldMatrixFollowsEveryChangeFromItsTransformUp) {
    TestWorld tw;
    Transform& top = tw->createObject("Top").transform();
    Transform& middle = tw->createObject("Middle", &top).transform();
    Transform& leaf = tw->createObject("Leaf", &middle).transform();
    Transform& elsewhere = tw->createObject("Elsewhere").transform();
    elsewhere.setPosition({0.0f, 5.0f, 0.0f});
    leaf.setLocalPosition({1.0f, 0.0f, 0.0f});
    // The point the leaf's matrix takes its local (0, 0, 1) to, worked out
    // without any kept matrix.
    const auto agrees = [&] {
        const Vec3 kept = leaf.localToWorldMatrix().multiplyPoint3x4({0.0f, 0.0f, 1.0f});
        return Vec3::distance(kept, leaf.transformPoint({0.0f, 0.0f, 1.0f})) < 1e-5f;
    };
    // The changes run in this order on the same tree and build on one another: moving elsewhere
    // can affect the leaf only after the middle has been put under it. If one kind of change
    // failed to refresh the kept matrix, agrees() would fail with that entry's text.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the top moves",
         [&] {
             top.setPosition({3.0f, 0.0f, 0.0f});
         }},
        {"the middle turns",
         [&] {
             middle.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"the top grows",
         [&] {
             top.setLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"the leaf turns in the world",
         [&] {
             leaf.setRotation(Quat::euler({30.0f, 0.0f, 0.0f}));
         }},
        {"the middle moves under another parent", [&] { middle.setParent(&elsewhere, false); }},
        {"the new parent moves",
         [&] {
             elsewhere.translate({0.0f, 0.0f, -2.0f});
         }},
        {"the middle goes to the root", [&] { middle.setParent(nullptr); }},
    };
    ASSERT_TRUE(agrees());
    for (const auto& [what, change] : changes) {
        leaf.localToWorldMatrix(); // keep one before the change
        change();
        EXPECT_TRUE(agrees()) << what;
    }
}

TEST(Hierarchy, keptObjectsSurviveSingleLoads) {
    TestWorld tw;
    tw->scenes().define("A", [](World& w) { w.keepAcrossLoads(w.createObject("hub")); });
    tw->scenes().define("B", [](World&) {});
    tw->scenes().load("A");
    tw.step();
    tw->scenes().load("B");
    tw.step();
    EXPECT_NE(tw->find("hub"), nullptr);
    // The kept object lives on, but the scene it was built in does not stay active.
    EXPECT_EQ(tw->scenes().activeSceneName(), "B");
}

} // namespace
} // namespace veradell::test
