/*
 * Checks how materialKind sorts a material into blended, cutout and two-sided from its colour,
 * keywords and shader name. The first test changes one property at a time on a fresh material; the
 * second builds up keywords on a single material and reads the result after each change.
 */
#include "app/window/MaterialKind.h"

#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TEST(MaterialKind, seeThroughMaterialsAreKnownByAlphaKeywordOrShader) {
    struct Case {
        const char* what;
        std::function<void(Material&)> make;
        bool blended;
    };
    // Any alpha below one is enough to blend, so 0.999 counts and 1.0 does not. Cutout is kept
    // apart from blending: its keyword leaves blended false.
    const std::vector<Case> cases = {
        {"plain", [](Material&) {}, false},
        {"alpha just under one",
         [](Material& m) {
             m.setColor({1.0f, 1.0f, 1.0f, 0.999f});
         },
         true},
        {"alpha one",
         [](Material& m) {
             m.setColor({0.2f, 0.3f, 0.4f, 1.0f});
         },
         false},
        {"alpha-blend keyword", [](Material& m) { m.enableKeyword("_ALPHABLEND_ON"); }, true},
        {"cutout keyword", [](Material& m) { m.enableKeyword("_ALPHATEST_ON"); }, false},
        {"transparent shader", [](Material& m) { m.shaderName = "Legacy Shaders/Transparent/Diffuse"; }, true},
        {"fade shader", [](Material& m) { m.shaderName = "Mobile/Particles/Fade"; }, true},
        {"other shader", [](Material& m) { m.shaderName = "Unlit/Texture"; }, false},
    };
    for (const Case& c : cases) {
        Material material;
        c.make(material);
        EXPECT_EQ(app::materialKind(&material).blended, c.blended) << c.what;
    }
    // A missing material is accepted and treated as opaque.
    EXPECT_FALSE(app::materialKind(nullptr).blended);
}

TEST(MaterialKind, cutoutAndTwoSidedComeFromTheirKeywords) {
    Material material;
    EXPECT_FALSE(app::materialKind(&material).cutout);
    EXPECT_FALSE(app::materialKind(&material).twoSided);

    material.enableKeyword("_ALPHATEST_ON");
    EXPECT_TRUE(app::materialKind(&material).cutout);
    EXPECT_FLOAT_EQ(app::materialKind(&material).cutoff, 0.5f) << "without a _Cutoff";
    // Zero is a valid cutoff, so the 0.5 default must depend on the property being unset and not
    // on its value.
    material.setFloat("_Cutoff", 0.0f);
    EXPECT_FLOAT_EQ(app::materialKind(&material).cutoff, 0.0f) << "a zero cutoff is kept";

    material.enableKeyword("_TWO_SIDED");
    EXPECT_TRUE(app::materialKind(&material).twoSided);
}

} // namespace
} // namespace veradell::test
