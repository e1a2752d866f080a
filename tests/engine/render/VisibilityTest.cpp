/*
 * Checks when renderers become visible or invisible, where their bounds lie, and which camera
 * draws what in which order. Probes write callbacks to a shared journal as "label:event", so one
 * list shows both the events and their order. Visibility is worked out during world.step(), so
 * each test changes the scene, steps, and then compares.
 */
#include "RenderFixture.h"

#include "../math/MathExpect.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/Journal.h"

#include <functional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Notes visibility changes and draw hooks, with the camera current during them.
class Probe : public ComponentOf<Probe> {
public:
    // Must be set before the first step, since the callbacks use it without a check;
    // VisibilityTest::probe does this.
    Journal* journal = nullptr;
    std::string label = "probe";
    std::vector<Camera*> drawnBy;
    std::vector<Camera*> currentDuringDraw;
    bool visibleInCallback = false;
    RenderTexture* lastDestination = nullptr;

    void onBecameVisible() override {
        journal->add(label, "visible");
        // Asks the renderer from inside the callback, to show that isVisible() has already changed
        // by then. A probe on a camera's object has no renderer and skips this.
        if (auto* r = getComponent<Renderer>()) visibleInCallback = r->isVisible();
    }
    void onBecameInvisible() override { journal->add(label, "invisible"); }
    void onBeforeCameraDraw(Camera& camera) override {
        drawnBy.push_back(&camera);
        currentDuringDraw.push_back(Camera::current());
    }
    void onAfterCameraRender(RenderTexture&, RenderTexture& destination) override {
        journal->add(label, "afterRender");
        // Just the address is kept, for comparing with the expected target after the step.
        lastDestination = &destination;
    }
};

class VisibilityTest : public RenderFixture {
protected:
    Probe& probe(SceneObject& object, const std::string& label, bool enabled = true) {
        auto& p = object.addComponent<Probe>();
        p.journal = &journal;
        p.label = label;
        p.setEnabled(enabled);
        return p;
    }

    Journal journal;
};

TEST_F(VisibilityTest, eachChangeIsDeliveredOnceAlsoToDisabledComponents) {
    camera("Eye");
    // The cube starts behind the camera, and a renderer starts out invisible, so the first two
    // steps have no change to report.
    MeshRenderer& cube = box("Cube", {0, 0, -10});
    probe(cube.object(), "on");
    Probe& off = probe(cube.object(), "off", false);

    world.step(2);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(cube.isVisible());

    cube.transform().setPosition({0, 0, 10});
    // Three steps but one entry per probe: the callback marks the change, not each frame in view.
    // The disabled probe is told as well.
    world.step(3);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"on:visible", "off:visible"}));
    EXPECT_TRUE(cube.isVisible());
    EXPECT_TRUE(off.visibleInCallback);

    journal.clear();
    // At distance 10 the default 60-degree view reaches about 5.8 up, so a height of 50 is far
    // outside it.
    cube.transform().setPosition({0, 50, 10}); // above the view
    world.step(3);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"on:invisible", "off:invisible"}));
    EXPECT_FALSE(cube.isVisible());
}

TEST_F(VisibilityTest, aRendererOnlyCountsWhenEnabledWithGeometryOnALayerTheCameraDraws) {
    Camera& eye = camera("Eye");
    MeshRenderer& cube = box("Cube", {0, 0, 10});
    cube.object().setLayer(3);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    // The rows run in order on one scene, each change on top of the earlier ones. A row that hides
    // the cube is therefore undone by the next before something else is tried, and reordering them
    // would change the expected results.
    const Case cases[] = {
        {"seen", [] {}, true},
        {"layer 3 culled", [&] { eye.cullingMask = ~(1u << 3); }, false},
        {"only layer 3 drawn", [&] { eye.cullingMask = 1u << 3; }, true},
        {"renderer disabled", [&] { cube.setEnabled(false); }, false},
        {"renderer enabled", [&] { cube.setEnabled(true); }, true},
        {"no mesh", [&] { cube.mesh.reset(); }, false},
        {"mesh back", [&] { cube.mesh = Mesh::primitive("sphere"); }, true},
        {"camera disabled", [&] { eye.setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        world.step();
        // The scene is stepped after each change, as visibility is brought up to date there and
        // not by the setter.
        EXPECT_EQ(cube.isVisible(), c.visible);
    }
}

TEST_F(VisibilityTest, boundsFollowTheTransformAndTheRootBone) {
    MeshRenderer& cube = box("Cube", {1, 2, 3});
    cube.transform().setLocalScale({4, 1, 1});
    cube.transform().setRotation(Quat::euler(0, 90, 0));
    EXPECT_TRUE(near(cube.bounds().center, {1, 2, 3}, 1e-5f));
    // The unit box scaled by 4 along x has half sizes (2, 0.5, 0.5). The quarter turn about y
    // carries the long side from x to z.
    EXPECT_TRUE(near(cube.bounds().extents, {0.5f, 0.5f, 2.0f}, 1e-5f));

    SceneObject& body = world->createObject("Body");
    SceneObject& hips = world->createObject("Hips", &body.transform());
    hips.transform().setLocalPosition({0, 1, 0});
    auto& skin = body.addComponent<SkinnedMeshRenderer>();
    skin.mesh = Mesh::primitive("capsule");
    skin.rootBone = hips.transform();
    // With a root bone but no bones bound, the mesh bounds are centred on the bone, here one unit
    // above the body.
    EXPECT_TRUE(near(skin.bounds().center, {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(near(skin.bounds().extents, {0.5f, 1, 0.5f}, 1e-5f));

    // Bound to the root bone: the mesh's own space reaches the bone through
    // its bind pose, so the bounds sit where the mesh was modelled.
    auto mesh = std::make_shared<Mesh>(*Mesh::primitive("capsule"));
    // The bind pose moves the mesh down by 1 and the bone moves it up by 1, so the centre comes
    // out at 0. With the bone at {2, 1, 0} the same sum gives {2, 0, 0}.
    mesh->setBindPoses({Mat4::translate({0, -1, 0})});
    skin.mesh = mesh;
    skin.bones = {hips.transform()};
    EXPECT_TRUE(near(skin.bounds().center, {0, 0, 0}, 1e-5f));
    hips.transform().setLocalPosition({2, 1, 0});
    EXPECT_TRUE(near(skin.bounds().center, {2, 0, 0}, 1e-5f)) << "they follow the bone";
}

// The cameras are created out of order on purpose: depths -1, default and 5 must decide the
// sequence, not the order of creation.
TEST_F(VisibilityTest, drawHooksRunPerCameraInDepthOrderWithThatCameraCurrent) {
    Camera& late = camera("Late");
    late.depth = 5;
    late.targetTexture = std::make_shared<RenderTexture>(64, 64, 16, "Mirror");
    Camera& early = camera("Early");
    early.depth = -1;
    // Turned around, this camera sees no cube, yet it still gets a view and its after-render hook.
    Camera& away = camera("Away", {}, Quat::euler(0, 180, 0));
    Probe& lateHooks = probe(late.object(), "late");
    Probe& earlyHooks = probe(early.object(), "early");
    probe(away.object(), "away");

    MeshRenderer& cube = box("Cube", {0, 0, 10});
    Probe& seen = probe(cube.object(), "cube");
    Probe& disabled = probe(cube.object(), "cubeOff", false);

    world.step();
    EXPECT_EQ(seen.drawnBy, (std::vector<Camera*>{&early, &late}));
    EXPECT_EQ(seen.currentDuringDraw, seen.drawnBy);
    // Unlike the visibility callbacks, draw hooks skip disabled components.
    EXPECT_TRUE(disabled.drawnBy.empty());
    EXPECT_EQ(Camera::current(), nullptr);

    // After-render hooks go to each camera's own object, in draw order.
    std::vector<std::string> afterRender;
    for (const std::string& entry : journal.entries)
        if (entry.ends_with(":afterRender")) afterRender.push_back(entry);
    EXPECT_EQ(afterRender, (std::vector<std::string>{"early:afterRender", "away:afterRender", "late:afterRender"}));
    // A camera with a target texture hands that texture to the hook as destination; one without
    // gets an image as wide as the screen.
    EXPECT_EQ(lateHooks.lastDestination, late.targetTexture.get());
    ASSERT_NE(earlyHooks.lastDestination, nullptr);
    EXPECT_EQ(earlyHooks.lastDestination->width, world->service<DeviceInfo>().screenWidth());

    ASSERT_EQ(render().views().size(), 3u);
    EXPECT_EQ(render().views()[1].camera.get(), &away);
    EXPECT_TRUE(render().views()[1].renderers.empty());
}

} // namespace
} // namespace veradell::test
