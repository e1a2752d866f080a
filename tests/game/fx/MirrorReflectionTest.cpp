/*
 * Tests a planar mirror that draws the scene from a mirrored viewpoint into a texture, on demand,
 * just before the view that shows the mirror. The fixture sets up an eye, a mirror and three
 * boxes; a test changes the mirror's fields, steps the world and then reads the render system's
 * list of views for that frame. Culling, the pixel light count and the inside-rendering flag are
 * shared state that a reflection changes while it draws, so several tests check that they are back
 * to normal afterwards, even when the render fails.
 */
#include "game/fx/MirrorReflection.h"
#include "../../engine/math/MathExpect.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veradell::test {

using game::MirrorReflection;

namespace {

// A camera at z = -5 looking at a mirror at z = 5 that faces it, with boxes
// in front of the mirror, behind it and (on the water layer) in front.
class MirrorScene : public ::testing::Test {
protected:
    MirrorScene() {
        eye = &addCamera("Eye", {0, 1, -5});
        eye->object().setTag("MainCamera");
        // Turning by -90 degrees about x takes the mirror's local up from (0, 1, 0) to (0, 0, -1),
        // so the reflecting side looks back at the eye.
        mirror = &addMirror("Mirror", {0, 1, 5}, Quat::euler(-90, 0, 0));
        inFront = &addBox("InFront", {0, 1, 0});
        behind = &addBox("Behind", {0, 1, 8});
        // Stands at z = 1, on the eye's side of the glass and a little to the side, so only its
        // layer can keep it out of the reflection.
        water = &addBox("Water", {0.5f, 1, 1});
        water->object().setLayer(MirrorReflection::kWaterLayer);
    }

    Camera& addCamera(const std::string& name, Vec3 position) {
        SceneObject& object = tw->createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<Camera>();
    }

    MirrorReflection& addMirror(const std::string& name, Vec3 position, Quat rotation) {
        SceneObject& object = tw->createObject(name);
        object.transform().setPositionAndRotation(position, rotation);
        object.transform().setLocalScale({4, 1, 4});
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = Mesh::primitive("grid");
        auto glass = std::make_shared<Material>(std::string(shaders::kMirror));
        // The slot starts empty, so a texture found there after a frame was put there by the
        // mirror.
        glass->setRenderTexture("_ReflectionTex", nullptr);
        renderer.setSharedMaterial(glass);
        return object.addComponent<MirrorReflection>();
    }

    MeshRenderer& addBox(const std::string& name, Vec3 position) {
        SceneObject& object = tw->createObject(name);
        object.transform().setPosition(position);
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = Mesh::primitive("box");
        return renderer;
    }

    const std::vector<RenderSystem::View>& views() { return tw->system<RenderSystem>().views(); }

    // Reflections are told apart from ordinary camera views by their onDemand flag. The pointers
    // lead into the render system's own list, so fetch them anew after a step instead of keeping
    // them.
    std::vector<const RenderSystem::View*> reflectionViews() {
        std::vector<const RenderSystem::View*> out;
        for (const RenderSystem::View& view : views())
            if (view.onDemand) out.push_back(&view);
        return out;
    }

    // Compares addresses, so two boxes with the same mesh still count as different renderers.
    static bool sees(const RenderSystem::View& view, const Renderer* renderer) {
        return std::any_of(view.renderers.begin(), view.renderers.end(),
                           [&](const Ref<Renderer>& r) { return r.get() == renderer; });
    }

    TestWorld tw;
    Camera* eye = nullptr;
    MirrorReflection* mirror = nullptr;
    MeshRenderer* inFront = nullptr;
    MeshRenderer* behind = nullptr;
    MeshRenderer* water = nullptr;
};

// Worked numbers for the mirrored eye: the plane at z = 5 is pushed 0.07 towards the eye, to 4.93.
// The eye at z = -5 is 9.93 in front of it, so its image is at 4.93 + 9.93 = 14.86, which is 15 -
// 2 * 0.07.
TEST_F(MirrorScene, rendersTheMirroredViewIntoItsTextureBeforeTheViewThatShowsIt) {
    ASSERT_TRUE(near(mirror->transform().up(), {0, 0, -1}, 1e-5f));
    tw.step();

    // One reflection and one eye view, in that order: the texture has to be filled before the
    // eye's view draws the glass with it.
    ASSERT_EQ(views().size(), 2u);
    const RenderSystem::View& reflected = views()[0];
    EXPECT_TRUE(reflected.onDemand);
    EXPECT_EQ(views()[1].camera.get(), eye);
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    const RenderTexture& texture = *mirror->m_ReflectionTexture;
    EXPECT_EQ(reflected.target.get(), &texture);
    EXPECT_EQ(texture.width, 256);
    EXPECT_EQ(texture.height, 256);
    EXPECT_EQ(texture.depthBits, 16);
    EXPECT_TRUE(texture.isPowerOfTwo);
    EXPECT_EQ(texture.name, "__MirrorReflection" + std::to_string(mirror->instanceId()));

    // The mirrored eye stands behind the glass, 10 m behind the plane pushed out by the offset.
    EXPECT_TRUE(near(reflected.eye, {0, 1, 15 - 2 * 0.07f}, 1e-3f));
    // Mirroring reverses the winding of the triangles, so without inverted culling the reflection
    // would show back faces and drop front ones.
    EXPECT_TRUE(reflected.invertCulling);
    // With the mirror's default settings the reflection is drawn without pixel lights; the limit
    // applies to this view alone, as the global count is still 2 below.
    EXPECT_EQ(reflected.pixelLightLimit, 0);
    EXPECT_TRUE(sees(reflected, inFront));
    EXPECT_FALSE(sees(reflected, behind)) << "the oblique near plane cuts off what is behind the glass";
    EXPECT_FALSE(sees(reflected, water)) << "water is never reflected";

    auto* renderer = mirror->getComponent<Renderer>();
    EXPECT_EQ(renderer->sharedMaterial()->getRenderTexture("_ReflectionTex"), mirror->m_ReflectionTexture);
    // These are global, so a value left behind by the reflection would spoil whatever is drawn
    // next.
    EXPECT_FALSE(Graphics::invertCulling());
    EXPECT_EQ(QualitySettings::pixelLightCount(), 2);
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
}

TEST_F(MirrorScene, keepsPixelLightsWhenAskedAndReflectsAllButWater) {
    mirror->m_DisablePixelLights = false;
    // The shift binds tighter than the bitwise or, so the mask holds the water layer's bit and bit
    // 0. Water is asked for here on purpose, and still has to stay out.
    mirror->m_ReflectLayers = 1u << MirrorReflection::kWaterLayer | 1u;
    tw.step();
    ASSERT_EQ(reflectionViews().size(), 1u);
    EXPECT_EQ(reflectionViews()[0]->pixelLightLimit, 2);
    EXPECT_TRUE(sees(*reflectionViews()[0], inFront));
    EXPECT_FALSE(sees(*reflectionViews()[0], water));
}

// The viewpoints differ, so each eye needs its own reflection camera, while one texture serves
// both in turn. Two frames are run so that a camera made anew in each frame, instead of reused,
// would push the count past two.
TEST_F(MirrorScene, twoCamerasGetTwoReflectionCamerasSharingOneTexture) {
    addCamera("Second", {1, 1, -4});
    tw.step(2);
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
    ASSERT_EQ(reflectionViews().size(), 2u);
    EXPECT_EQ(reflectionViews()[0]->target, reflectionViews()[1]->target);
    EXPECT_NE(reflectionViews()[0]->camera.get(), reflectionViews()[1]->camera.get());
    EXPECT_NE(tw->find("Mirror Refl Camera id" + std::to_string(mirror->instanceId()) + " for " +
                       std::to_string(eye->instanceId())),
              nullptr);
}

TEST_F(MirrorScene, aNewTextureSizeMakesANewTextureAtTheNextDraw) {
    tw.step();
    const auto first = mirror->m_ReflectionTexture;
    mirror->m_TextureSize = 128;
    // Writing the field does nothing by itself; the size is compared with the remembered one when
    // the mirror is next drawn.
    EXPECT_EQ(mirror->m_ReflectionTexture, first);
    tw.step();
    ASSERT_NE(mirror->m_ReflectionTexture, first);
    EXPECT_EQ(mirror->m_ReflectionTexture->width, 128);
    EXPECT_EQ(mirror->m_OldReflectionTextureSize, 128);
    // The old texture is released on replacement, not just forgotten. The local copy keeps the
    // object reachable so that this can be checked.
    EXPECT_FALSE(first->isCreated());
}

TEST_F(MirrorScene, aMirrorSeenInAReflectionKeepsItsLastTexture) {
    // A second mirror behind the camera, facing the first: each shows in the other's reflection.
    MirrorReflection& back = addMirror("Back", {0, 1, -8}, Quat::euler(90, 0, 0));
    tw.step();
    EXPECT_EQ(reflectionViews().size(), 1u) << "only the mirror the eye sees renders, and nothing recurses";
    // The back mirror at z = -8 is behind the eye at z = -5, which looks towards +z. Only the
    // first mirror's reflection could show it, and no reflection is started from within another,
    // so it never gets a texture.
    EXPECT_FALSE(back.m_ReflectionTexture);
}

TEST_F(MirrorScene, aReflectionThatFailsPartWayLetsTheOtherMirrorsGoOn) {
    MirrorReflection& side = addMirror("Side", {2, 1, 5}, Quat::euler(-90, 0, 0));
    // Any value other than the usual 2 will do: it shows that the count found before the render is
    // put back, not a fixed one.
    QualitySettings::setPixelLightCount(3);
    mirror->m_TextureSize = 0; // a texture with no pixels: its render fails
    tw.step();
    EXPECT_TRUE(tw.log().contains("cannot render into '__MirrorReflection"));
    // The flag is static and so common to both mirrors: if the failed render left it set, the side
    // mirror would be taken for one seen inside a reflection.
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
    EXPECT_FALSE(Graphics::invertCulling());
    EXPECT_EQ(QualitySettings::pixelLightCount(), 3);
    ASSERT_EQ(reflectionViews().size(), 1u) << "the other mirror rendered in the same frame";
    EXPECT_EQ(reflectionViews()[0]->target, side.m_ReflectionTexture);

    // The failure does not switch the mirror off, so a usable size is enough to get its reflection
    // back in the next frame.
    mirror->m_TextureSize = 64;
    tw.step();
    EXPECT_EQ(reflectionViews().size(), 2u);
    EXPECT_EQ(mirror->m_ReflectionTexture->width, 64);
}

TEST_F(MirrorScene, disablingDropsTheTextureAndTheReflectionCameras) {
    tw.step();
    // The camera's name is built from both instance ids and kept, so the same lookup can be
    // repeated after the mirror is disabled.
    const std::string camera =
        "Mirror Refl Camera id" + std::to_string(mirror->instanceId()) + " for " + std::to_string(eye->instanceId());
    ASSERT_NE(tw->find(camera), nullptr);
    mirror->setEnabled(false);
    tw.step();
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    EXPECT_EQ(tw->find(camera), nullptr);
    EXPECT_TRUE(reflectionViews().empty());

    // Disabling dropped the texture and the cameras, so this frame has to build them again from
    // nothing.
    mirror->setEnabled(true);
    tw.step();
    EXPECT_EQ(reflectionViews().size(), 1u);
}

TEST(MirrorReflectionMatrix, reflectsPointsAcrossItsPlane) {
    // The plane is given as normal and distance, with n.p + d = 0. Here y - 2 = 0, so a point at y
    // = 5 is 3 above the plane and lands 3 below it, at y = -1, while x and z stay the same.
    const Mat4 r = MirrorReflection::reflectionMatrix({0, 1, 0, -2}); // y = 2
    EXPECT_TRUE(near(r.multiplyPoint3x4({1, 5, 3}), {1, -1, 3}, 1e-5f));
    // A point on the plane is its own reflection.
    EXPECT_TRUE(near(r.multiplyPoint3x4({1, 2, 3}), {1, 2, 3}, 1e-5f));
    // A negative determinant means the matrix flips handedness, which is why the reflected view
    // needs its culling inverted.
    EXPECT_LT(r.determinant(), 0.0f);
}

} // namespace
} // namespace veradell::test
