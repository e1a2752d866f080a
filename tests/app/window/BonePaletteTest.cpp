/*
 * Tests how a skinned mesh's bones become matrices for the shader. skinFit decides from three
 * counts whether a mesh can be skinned, and appendBonePalette writes one matrix per bone from the
 * bone's present transform and its bind pose. The palette tests share a fixture with a two-bone
 * arm and judge a matrix by where it sends a known vertex.
 */
#include "app/window/BonePalette.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;
using app::SkinFit;

namespace {

void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(BonePalette, aMeshIsSkinnedOnlyWhenItsBonesFitTheShaderAndAreAllThere) {
    struct Case {
        const char* what;
        std::size_t bones, bindPoses, used;
        SkinFit expected;
    };
    // The limit is 64 bones. Below it, both lists must reach as far as the weights do: 12 used
    // bones fit in lists of 30, but fail when either list holds 11.
    const std::vector<Case> cases = {
        {"as many bones as the shader takes", 64, 64, 64, SkinFit::Skinned},
        {"one bone more", 65, 65, 65, SkinFit::TooManyBones},
        {"weights use fewer bones than the list", 30, 30, 12, SkinFit::Skinned},
        {"weights name one bone past the list", 11, 12, 12, SkinFit::BonesMissing},
        {"weights name one bone past the bind poses", 12, 11, 12, SkinFit::BonesMissing},
        {"an empty list", 0, 0, 1, SkinFit::BonesMissing},
    };
    for (const Case& c : cases) EXPECT_EQ(app::skinFit(c.bones, c.bindPoses, c.used), c.expected) << c.what;
}

// A two-bone arm under a figure standing at (5, 0, 0): the elbow bound 1 m
// above the shoulder, then bent 90 degrees and the figure moved.
class BonePaletteChain : public ::testing::Test {
protected:
    BonePaletteChain()
        : figure(tw->createObject("Figure")), shoulder(tw->createObject("Shoulder", &figure.transform())),
          elbow(tw->createObject("Elbow", &shoulder.transform())) {
        figure.transform().setPosition({5.0f, 0.0f, 0.0f});
        shoulder.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        elbow.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        // Bound while the arm stood straight up from the figure's origin.
        bindPoses = {Mat4::translate({0.0f, -1.0f, 0.0f}), Mat4::translate({0.0f, -2.0f, 0.0f})};
        bones = {Ref<Transform>(shoulder.transform()), Ref<Transform>(elbow.transform())};
    }

    // Must stay declared before the references below: members are built in this order, and the
    // constructor creates the objects through tw.
    TestWorld tw;
    SceneObject& figure;
    SceneObject& shoulder;
    SceneObject& elbow;
    std::vector<Mat4> bindPoses;
    std::vector<Ref<Transform>> bones;
};

TEST_F(BonePaletteChain, eachBoneCarriesItsVerticesFromTheBindPoseToWhereItIsNow) {
    // Straight, the palette places the mesh like the figure's own transform.
    std::vector<Mat4> palette;
    app::appendBonePalette(bones, bindPoses, 2, figure.transform().localToWorldMatrix(), palette);
    ASSERT_EQ(palette.size(), 2u);
    // The elbow's bind pose takes y 2.5 to 0.5, and the elbow now stands at (5, 2, 0), which gives
    // (5, 2.5, 0).
    expectNear(palette[1].multiplyPoint3x4({0.0f, 2.5f, 0.0f}), {5.0f, 2.5f, 0.0f}, "straight");

    // Bend the elbow: a vertex half a metre up the forearm swings to the side,
    // one on the upper arm stays.
    elbow.transform().setLocalRotation(Quat::euler(0.0f, 0.0f, -90.0f));
    // The palette is appended to, so without this index 1 would still hold the straight arm's
    // matrix.
    palette.clear();
    app::appendBonePalette(bones, bindPoses, 2, figure.transform().localToWorldMatrix(), palette);
    const Vec3 forearm = palette[1].multiplyPoint3x4({0.0f, 2.5f, 0.0f});
    expectNear(forearm, elbow.transform().position() + elbow.transform().up() * 0.5f, "bent forearm");
    // The bent vertex lies 0.5 m to the side of x = 5. Checking that apart from the elbow's own
    // transform catches a rotation that had no effect on either side above.
    EXPECT_GT(std::abs(forearm.x - 5.0f), 0.49f);
    expectNear(palette[0].multiplyPoint3x4({0.0f, 1.5f, 0.0f}), {5.0f, 1.5f, 0.0f}, "upper arm");
}

TEST_F(BonePaletteChain, aBoneThatIsGoneLeavesItsVerticesAsBoundOnTheMesh) {
    // Bent first, so that a matrix left over from the elbow would miss the straight position
    // expected below.
    elbow.transform().setLocalRotation(Quat::euler(0.0f, 0.0f, -90.0f));
    tw->destroy(elbow);
    tw.step();
    ASSERT_FALSE(bones[1]);

    // One matrix is already there, so the shoulder lands at index 1 and the elbow at index 2.
    std::vector<Mat4> palette{Mat4::identity()};
    app::appendBonePalette(bones, bindPoses, 2, figure.transform().localToWorldMatrix(), palette);
    ASSERT_EQ(palette.size(), 3u) << "appends after what is there";
    expectNear(palette[2].multiplyPoint3x4({0.0f, 2.5f, 0.0f}), {5.0f, 2.5f, 0.0f}, "gone");
}

} // namespace
} // namespace veradell::test
