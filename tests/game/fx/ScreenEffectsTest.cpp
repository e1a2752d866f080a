/*
 * Tests the full-screen effects that sit on the main camera and redraw its picture through a
 * shader. A test adds an effect, gives it a shader, steps the world and then reads the blits
 * recorded in the first view: source image, destination and material with its parameters. Whether
 * an effect may run is decided at its start, while its parameters are passed on again in each
 * draw. Shader keywords are global to the render system, and the table tests build a fresh rig for
 * each case so that effects do not pile up.
 */
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/fx/BSC_FX.h"
#include "game/fx/ColorFX.h"
#include "game/fx/DistortionFX.h"
#include "game/fx/GrayscaleFX.h"
#include "game/fx/NightVisionFX.h"
#include "game/fx/SceneDepthFX.h"
#include "game/fx/VignetteFX.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace veradell::test {

using namespace veradell::game;

namespace {

// The main camera, which every effect sits on.
struct EffectRig {
    EffectRig() {
        SceneObject& object = tw->createObject("Eye");
        object.setTag("MainCamera");
        eye = &object.addComponent<Camera>();
    }

    // The shader is assigned after the component is added but before the first step, because the
    // effect checks at its start whether it has one that can run.
    template <class Effect>
    Effect& effect(std::string_view shader) {
        auto& fx = eye->object().addComponent<Effect>();
        fx.CurShader = Shader::find(shader);
        return fx;
    }

    RenderSystem& render() { return tw->system<RenderSystem>(); }
    // Uses at() so that a frame without views throws instead of reading past the end.
    const RenderSystem::View& view() { return render().views().at(0); }

    TestWorld tw;
    Camera* eye = nullptr;
};

// Deriving from the rig lets the tests use its helpers directly, while table tests can still make
// further rigs of their own.
class EffectCamera : public ::testing::Test, public EffectRig {};

TEST_F(EffectCamera, eachEffectDrawsThePictureThroughItsShaderWithItsParameters) {
    struct Case {
        const char* name;
        std::string_view shader;
        // Adds the effect to the rig it is handed and returns it as the common base, so one loop
        // can check different effect types.
        std::function<ImageEffect&(EffectRig&)> make;
        // Shader properties expected on the blit. Where the case sets no field, these are the
        // effect's default values.
        std::map<std::string, float> floats;
    };
    const Case cases[] = {
        {"BSC_FX",
         shaders::kBrightnessSaturationContrast,
         [](EffectRig& t) -> ImageEffect& {
             // The three amounts differ from one another, so a value sent to the wrong property
             // would be noticed.
             auto& fx = t.effect<BSC_FX>(shaders::kBrightnessSaturationContrast);
             fx.BrightnessAmount = 1.5f;
             fx.SaturationAmount = 0.5f;
             fx.ContrastAmount = 2.0f;
             return fx;
         },
         {{"_BrightnessAmount", 1.5f}, {"_SatAmount", 0.5f}, {"_ConAmount", 2.0f}}},
        {"ColorFX",
         shaders::kSepia,
         [](EffectRig& t) -> ImageEffect& { return t.effect<ColorFX>(shaders::kSepia); },
         {{"_EffectAmount", 1.0f}}},
        {"DistortionFX",
         shaders::kDistortion,
         [](EffectRig& t) -> ImageEffect& {
             auto& fx = t.effect<DistortionFX>(shaders::kDistortion);
             fx.Amount = 0.25f;
             return fx;
         },
         {{"_Strength", 0.25f}}},
        {"GrayscaleFX",
         shaders::kGrayscale,
         [](EffectRig& t) -> ImageEffect& { return t.effect<GrayscaleFX>(shaders::kGrayscale); },
         {{"_LuminosityAmount", 1.0f}}},
        {"SceneDepthFX",
         shaders::kSceneDepth,
         [](EffectRig& t) -> ImageEffect& { return t.effect<SceneDepthFX>(shaders::kSceneDepth); },
         {{"_DepthPower", 1.0f}}},
        {"NightVisionFX",
         shaders::kNightVision,
         [](EffectRig& t) -> ImageEffect& { return t.effect<NightVisionFX>(shaders::kNightVision); },
         {{"_Contrast", 2.0f}, {"_Brightness", 1.0f}, {"_distortion", 0.2f}, {"_scale", 0.8f}}},
        {"VignetteFX",
         shaders::kVignette,
         [](EffectRig& t) -> ImageEffect& { return t.effect<VignetteFX>(shaders::kVignette); },
         {{"_VignetteAmount", 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that exactly one effect is on the camera and the blit
        // count can be 1.
        EffectRig fresh;
        ImageEffect& fx = c.make(fresh);
        fresh.tw.step();
        ASSERT_TRUE(fx.enabled());
        const RenderSystem::View& view = fresh.view();
        ASSERT_EQ(view.effects.size(), 1u);
        const RenderSystem::Blit& blit = view.effects[0];
        // A lone effect is both first and last in the chain: it reads the camera's picture and
        // writes straight to the screen image.
        EXPECT_EQ(blit.source, view.image);
        EXPECT_EQ(blit.destination.get(), fresh.render().screenImage());
        ASSERT_TRUE(blit.material);
        EXPECT_EQ(blit.material->shaderName, c.shader);
        for (const auto& [property, value] : c.floats)
            EXPECT_FLOAT_EQ(blit.material->getFloat(property), value) << property;
        // The recorded blit must not change when the effect's own material is updated in a later
        // frame, so the two have to be separate objects.
        EXPECT_EQ(fx.curMaterial.get() == blit.material.get(), false) << "the blit keeps a copy as it was";
    }
}

TEST_F(EffectCamera, anEffectWithoutAShaderPassesThePictureThroughUntouched) {
    auto& fx = effect<GrayscaleFX>(shaders::kGrayscale);
    tw.step();
    // The shader goes missing after the start check has passed, so the effect stays on. It still
    // has to hand the picture on, here with a blit that has no material, or the chain would break.
    fx.CurShader = nullptr;
    tw.step();
    ASSERT_EQ(view().effects.size(), 1u);
    EXPECT_EQ(view().effects[0].material, nullptr);
    EXPECT_EQ(view().effects[0].source, view().image);
}

TEST_F(EffectCamera, atStartAnEffectTheDeviceOrItsShaderCannotRunIsDisabled) {
    // Two effects run through the same conditions because they differ in one: GrayscaleFX needs a
    // device that can do image effects, ColorFX does not ask.
    struct Case {
        const char* what;
        bool deviceCan;
        std::string_view shader; // empty: none
        bool shaderSupported;
        bool gray;  // GrayscaleFX stays on
        bool color; // ColorFX stays on
    };
    const Case cases[] = {
        {"all there", true, shaders::kGrayscale, true, true, true},
        {"no image effects on the device: only ColorFX goes on", false, shaders::kGrayscale, true, false, true},
        {"no shader", true, "", true, false, false},
        {"shader not supported", true, shaders::kGrayscale, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectRig fresh;
        // The device and shader support are set before the step, since the effects look at them
        // when they start.
        fresh.render().setImageEffectsSupported(c.deviceCan);
        if (!c.shader.empty()) fresh.render().setShaderSupported(c.shader, c.shaderSupported);
        auto& gray = fresh.effect<GrayscaleFX>(c.shader);
        auto& color = fresh.effect<ColorFX>(c.shader);
        fresh.tw.step();
        EXPECT_EQ(gray.enabled(), c.gray);
        EXPECT_EQ(color.enabled(), c.color);
    }
}

TEST_F(EffectCamera, disablingAndEnablingAgainMakesAFreshMaterial) {
    auto& fx = effect<BSC_FX>(shaders::kBrightnessSaturationContrast);
    tw.step();
    const Material* first = fx.curMaterial.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&fx.material(), first) << "later calls return the same material";
    fx.setEnabled(false);
    // The material is dropped as soon as the effect is disabled, without waiting for a frame.
    EXPECT_EQ(fx.curMaterial, nullptr);
    // The list of views is from the last frame drawn, so a step is needed before it shows the
    // effect gone.
    tw.step();
    EXPECT_TRUE(view().effects.empty());
    fx.setEnabled(true);
    tw.step();
    // Checked only for presence: the first material may be freed by now, and a new one could get
    // the same address.
    ASSERT_NE(fx.curMaterial, nullptr);
    EXPECT_EQ(view().effects.size(), 1u);
}

TEST_F(EffectCamera, aVignetteLeavesOnlyTheKeywordOfItsBlendModeOn) {
    // Turned on from outside the effect, to show that the vignette also clears blend keywords it
    // did not set itself.
    Shader::enableKeyword("SCREEN");
    auto& fx = effect<VignetteFX>(shaders::kVignette);
    fx.blendMode = VignetteFX::BlendMode::Exclusion;
    tw.step();
    // Compares the whole set, so any extra keyword left on fails the test.
    EXPECT_EQ(render().globalKeywords(), (std::set<std::string, std::less<>>{"EXCLUSION"}));
    fx.blendMode = VignetteFX::BlendMode::Darken;
    // A new blend mode takes effect when the vignette next draws, which is also when the old
    // keyword goes off.
    tw.step();
    EXPECT_TRUE(Shader::isKeywordEnabled("DARKEN"));
    EXPECT_FALSE(Shader::isKeywordEnabled("EXCLUSION"));
}

TEST_F(EffectCamera, nightVisionSetsItsTexturesOnlyWhenItHasThem) {
    auto& fx = effect<NightVisionFX>(shaders::kNightVision);
    tw.step();
    // Belongs to this frame's blit, so it is read only before the next step.
    const Material& bare = *view().effects[0].material;
    // The properties must be absent, not merely empty: the effect skips a texture it lacks
    // together with the numbers that go with it.
    for (const char* property : {"_Vignette", "_ScanLineTex", "_ScanLineTileAmount", "_NoiseTex", "_NoiseXSpeed"})
        EXPECT_FALSE(bare.hasProperty(property)) << property;
    EXPECT_GE(fx.randomValue, -1.0f);
    EXPECT_LE(fx.randomValue, 1.0f);

    auto picture = std::make_shared<Texture2D>();
    // Two textures are set and the vignette is left out, which shows that each one is decided by
    // itself.
    fx.scanLineTexture = picture;
    fx.nightVisionNoise = picture;
    tw.step();
    const Material& full = *view().effects[0].material;
    EXPECT_EQ(full.getTexture("_ScanLineTex"), picture);
    EXPECT_FLOAT_EQ(full.getFloat("_ScanLineTileAmount"), 4.0f);
    EXPECT_FLOAT_EQ(full.getFloat("_NoiseYSpeed"), 100.0f);
    EXPECT_FALSE(full.hasProperty("_Vignette"));
    // The copy in the blit was taken after this frame's random value was set, so the two agree.
    EXPECT_FLOAT_EQ(full.getFloat("_RandomValue"), fx.randomValue);
}

TEST_F(EffectCamera, sceneDepthAsksTheMainCameraForDepth) {
    effect<SceneDepthFX>(shaders::kSceneDepth);
    // Adding the component is not enough; the depth mode changes only once the effect runs.
    EXPECT_EQ(eye->depthTextureMode, DepthTextureMode::None);
    // The second frame leaves room for a mode set during the first to reach the view.
    tw.step(2);
    EXPECT_EQ(eye->depthTextureMode, DepthTextureMode::Depth);
    EXPECT_TRUE(view().depthTexture);
}

TEST_F(EffectCamera, twoEffectsAreChainedOneAfterTheOther) {
    // The order in which the effects are added is the order in which they draw.
    effect<GrayscaleFX>(shaders::kGrayscale);
    effect<VignetteFX>(shaders::kVignette);
    tw.step();
    ASSERT_EQ(view().effects.size(), 2u);
    const RenderSystem::Blit& first = view().effects[0];
    const RenderSystem::Blit& second = view().effects[1];
    EXPECT_EQ(first.source, view().image);
    EXPECT_EQ(second.source, first.destination) << "the vignette reads what the greyscale drew";
    // The first effect writes to an image in between, so no pass reads and writes the same one.
    EXPECT_NE(first.destination, view().image);
    EXPECT_EQ(second.destination.get(), render().screenImage());
}

} // namespace
} // namespace veradell::test
