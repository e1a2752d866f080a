/*
 * Steps a small world and reads back the views the render system recorded, to pin down on-demand
 * renders, oblique clipping, image-effect chains and texture slots. Small components hook into
 * drawing: one renders a second camera, one notes who draws, one blits through a material. Hooks
 * run inside world.step(), so scenes are set up before it and views are read after it. The
 * material slot test at the end needs no world.
 */
#include "RenderFixture.h"

#include "../math/MathExpect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

#include <stdexcept>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Notes the cameras it is drawn by and the current camera meanwhile.
class RenderTestDrawnBy : public ComponentOf<RenderTestDrawnBy> {
public:
    std::vector<Camera*> cameras;
    std::vector<Camera*> current;
    void onBeforeCameraDraw(Camera& camera) override {
        cameras.push_back(&camera);
        current.push_back(Camera::current());
    }
};

// Renders a hidden camera into a texture whenever the eye is about to draw it.
class RenderTestRendersOnDraw : public ComponentOf<RenderTestRendersOnDraw> {
public:
    Ref<Camera> hidden;
    void onBeforeCameraDraw(Camera&) override {
        // The position is put back after the render, so the recorded view must have taken its own
        // copy of it. When the hidden camera draws this same object, the hook runs again inside
        // itself: the inner run reads and restores {0, 5, 0}, the outer one the origin.
        Vec3 back = hidden->transform().position();
        hidden->transform().setPosition({0, 5, 0});
        hidden->render();
        hidden->transform().setPosition(back);
    }
};

// Draws its picture through a material, once or not at all.
class RenderTestPass : public ComponentOf<RenderTestPass> {
public:
    bool draws = true;
    float amount = 1.0f;
    void onAfterCameraRender(RenderTexture& source, RenderTexture& destination) override {
        if (!draws) return;
        // The material lives just for this call, so the recorded effect cannot depend on it once
        // the hook returns.
        Material m("ImageEffects/Grayscale");
        m.setFloat("_LuminosityAmount", amount);
        Graphics::blit(source, destination, &m);
        amount = -1.0f; // changed after the blit: the recorded copy keeps the old value
    }
};

using CameraRenderTest = RenderFixture;

// The eye's pass reaches the cube, whose hook renders the hidden camera before the eye's view is
// finished. The picture therefore stands at index 0 and the eye's view at index 1.
TEST_F(CameraRenderTest, renderingOnDemandTakesTheCameraAsItStandsBeforeTheViewBeingMade) {
    Camera& eye = camera("Eye");
    Camera& hidden = camera("Hidden");
    // Disabled, so a view of this camera can come from render() alone and not from the regular
    // pass.
    hidden.setEnabled(false);
    hidden.targetTexture = std::make_shared<RenderTexture>(64, 64, 16, "Picture");
    MeshRenderer& cube = box("Cube", {0, 0, 10});
    cube.object().addComponent<RenderTestRendersOnDraw>().hidden = hidden;
    // Added after the rendering component, so its note for the eye comes after the nested render
    // has ended. That order gives hidden first and eye second below.
    RenderTestDrawnBy& seen = cube.object().addComponent<RenderTestDrawnBy>();

    world.step();
    ASSERT_EQ(render().views().size(), 2u);
    const RenderSystem::View& picture = render().views()[0];
    EXPECT_EQ(picture.camera.get(), &hidden);
    EXPECT_TRUE(picture.onDemand);
    EXPECT_EQ(picture.target, hidden.targetTexture);
    EXPECT_TRUE(near(picture.eye, {0, 5, 0}, 1e-5f)) << "where it stood when it rendered";
    EXPECT_TRUE(near(hidden.transform().position(), {0, 0, 0}, 1e-5f));
    EXPECT_EQ(render().views()[1].camera.get(), &eye);
    EXPECT_FALSE(render().views()[1].onDemand);

    // The cube's first hook renders the hidden camera, whose hooks run at once.
    EXPECT_EQ(seen.cameras, (std::vector<Camera*>{&hidden, &eye}));
    EXPECT_EQ(seen.current, seen.cameras) << "the hidden camera is current inside its render";
    EXPECT_EQ(Camera::current(), nullptr);
    // From {0, 5, 0} the hidden camera still sees the cube, so the cube's hook asks for the same
    // render again. That second request is logged and adds no view, which keeps the count at 2.
    EXPECT_TRUE(world.log().contains("Camera 'Hidden' is rendering already")) << "it sees the cube that renders it";
    EXPECT_EQ(render().views().size(), 2u);
}

TEST_F(CameraRenderTest, aRenderOutsideThePassComesFirstInTheNextFrame) {
    camera("Eye");
    Camera& hidden = camera("Hidden");
    hidden.setEnabled(false);
    hidden.targetTexture = std::make_shared<RenderTexture>(1, 1, 0, "Tiny");
    // No frame is under way here, so the request is held until the next step and placed ahead of
    // the eye's view.
    hidden.render();
    world.step();
    ASSERT_EQ(render().views().size(), 2u);
    EXPECT_EQ(render().views()[0].camera.get(), &hidden);
    world.step();
    EXPECT_EQ(render().views().size(), 1u) << "taken once";
}

TEST_F(CameraRenderTest, aTargetWithoutPixelsCannotBeRenderedInto) {
    Camera& hidden = camera("Hidden");
    // One zero side is enough to refuse the target, as are negative sides. The texture itself can
    // be made with such sizes; it is render() that throws.
    for (auto [w, h] : {std::pair{0, 64}, std::pair{64, 0}, std::pair{-1, -1}}) {
        hidden.targetTexture = std::make_shared<RenderTexture>(w, h, 0, "Empty");
        EXPECT_THROW(hidden.render(), std::invalid_argument);
    }
    hidden.targetTexture = std::make_shared<RenderTexture>(1, 1, 0, "Tiny");
    EXPECT_NO_THROW(hidden.render());
}

TEST_F(CameraRenderTest, theObliqueNearPlaneLiesOnTheClipPlane) {
    Camera& eye = camera("Eye");
    // Keep what lies beyond z = 5 and a little up: 0.2 y + z >= 5.
    const Vec4 plane(0, 0.2f, 1, -5);
    eye.setProjectionMatrix(eye.calculateObliqueMatrix(plane));
    const Mat4 p = eye.projectionMatrix();
    // Tests depth alone: a point passes when its clip z lies between -w and w. Points off to the
    // side would pass too.
    const auto inside = [&](Vec3 v) {
        const Vec4 clip = p * Vec4(v, 1);
        return clip.z >= -clip.w && clip.z <= clip.w;
    };
    EXPECT_FALSE(inside({0, 0, 4.99f}));
    EXPECT_TRUE(inside({0, 0, 5.01f}));
    // One unit up, the plane is crossed at z = 5 - 0.2 = 4.8, so 4.79 is cut away and 4.81 is
    // kept.
    EXPECT_FALSE(inside({0, 1, 4.79f}));
    EXPECT_TRUE(inside({0, 1, 4.81f}));
    EXPECT_TRUE(inside({0, 0, 900})) << "the far plane still holds the view's depth";
    eye.resetProjectionMatrix();
    // p was copied before the reset, so inside() still answers for the oblique matrix, where z = 1
    // lies in front of the plane.
    EXPECT_TRUE(inside({0, 0, 1}) == false);
    EXPECT_EQ(eye.projectionMatrix(), Mat4::perspective(60, eye.aspect(), 0.3f, 1000));
}

// Four passes sit on the camera and one stays idle, so three effects are recorded. Each reads what
// the one before wrote: view image, first in-between image, second in-between image, screen.
TEST_F(CameraRenderTest, effectsAreChainedAndTheLastOneDrawsToTheDestination) {
    Camera& eye = camera("Eye");
    RenderTestPass& one = eye.object().addComponent<RenderTestPass>();
    RenderTestPass& idle = eye.object().addComponent<RenderTestPass>();
    idle.draws = false;
    eye.object().addComponent<RenderTestPass>();
    RenderTestPass& three = eye.object().addComponent<RenderTestPass>();

    world.step();
    const RenderSystem::View& view = render().views()[0];
    ASSERT_EQ(view.effects.size(), 3u);
    EXPECT_EQ(view.effects[0].source, view.image);
    EXPECT_EQ(view.effects[1].source, view.effects[0].destination);
    EXPECT_EQ(view.effects[2].source, view.effects[1].destination);
    // An effect that read and wrote the same image would spoil its own source, so neighbouring
    // steps need different images.
    EXPECT_NE(view.effects[0].destination, view.effects[1].destination);
    EXPECT_EQ(view.effects[2].destination.get(), render().screenImage());
    // The first pass set its amount to -1 after the blit; the recorded material must still hold 1.
    EXPECT_FLOAT_EQ(view.effects[0].material->getFloat("_LuminosityAmount"), 1.0f);

    // Just the unnamed third pass still draws. Being both first and last, it goes straight from
    // the view's image to the screen.
    one.draws = false;
    three.draws = false;
    world.step();
    ASSERT_EQ(render().views()[0].effects.size(), 1u);
    EXPECT_EQ(render().views()[0].effects[0].source, render().views()[0].image);
    EXPECT_EQ(render().views()[0].effects[0].destination.get(), render().screenImage());
}

// The separate image exists to be the first effect's source; with no effects the view keeps a null
// image.
TEST_F(CameraRenderTest, withoutEffectsAViewHasNoImageOfItsOwn) {
    camera("Eye");
    world.step();
    EXPECT_TRUE(render().views()[0].effects.empty());
    EXPECT_EQ(render().views()[0].image, nullptr);
}

TEST_F(CameraRenderTest, aBlitOutsideAnAfterRenderHookIsLeftOutWithAWarning) {
    camera("Eye");
    // Neither texture belongs to a camera's after-render hook, so the blit is dropped with a
    // warning instead of becoming an effect.
    RenderTexture a(4, 4), b(4, 4);
    Graphics::blit(a, b);
    world.step();
    EXPECT_TRUE(world.log().contains("outside the images of a camera's after-render hook is left out"));
    EXPECT_TRUE(render().views()[0].effects.empty());
}

TEST_F(CameraRenderTest, shadersAreFoundByNameAndKeywordsAreShared) {
    ASSERT_TRUE(Shader::find("Mirror"));
    EXPECT_TRUE(Shader::find("Mirror")->isSupported());
    EXPECT_FALSE(Shader::find("Nowhere"));
    // Support can be switched off per shader by name; the shader is still found afterwards and
    // just reports itself unsupported.
    render().setShaderSupported("Mirror", false);
    EXPECT_FALSE(Shader::find("Mirror")->isSupported());
    Shader::enableKeyword("OVERLAY");
    EXPECT_TRUE(Shader::isKeywordEnabled("OVERLAY"));
    Shader::disableKeyword("OVERLAY");
    EXPECT_FALSE(Shader::isKeywordEnabled("OVERLAY"));
}

TEST(MaterialSlots, aSlotHoldsAPictureOrARenderTexture) {
    Material m;
    auto picture = std::make_shared<Texture2D>();
    auto target = std::make_shared<RenderTexture>(8, 8);
    m.setTexture("_MainTex", picture);
    // Both kinds share one slot per name: setting the render texture drops the picture, and
    // setting the picture further down drops the render texture.
    m.setRenderTexture("_MainTex", target);
    EXPECT_EQ(m.getRenderTexture("_MainTex"), target);
    EXPECT_EQ(m.mainTexture(), nullptr);
    m.setMainTexture(picture);
    EXPECT_EQ(m.mainTexture(), picture);
    EXPECT_EQ(m.getRenderTexture("_MainTex"), nullptr);
    m.setRenderTexture("_ReflectionTex", nullptr);
    EXPECT_TRUE(m.hasProperty("_ReflectionTex")) << "an empty slot still declares the property";
    EXPECT_NE(RenderTexture(*target).id(), target->id()) << "a copy is another image";
}

} // namespace
} // namespace veradell::test
