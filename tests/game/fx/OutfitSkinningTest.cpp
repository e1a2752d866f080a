/*
 * Tests two components that make a skinned outfit move with another character's skeleton by
 * swapping entries in its bone list. Equipmentizer replaces the outfit's bones by name and keeps
 * the list's order and length, while CombineAnimation rebuilds the list from the source's bones
 * and may shorten it. Both do their work in the first frame after they are added, so the tests
 * wire up two rigs, step once and compare bone pointers.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/CombineAnimation.h"
#include "game/fx/Equipmentizer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

using game::CombineAnimation;
using game::Equipmentizer;

namespace {

// A character (or outfit) object with a chain of named bone objects and a
// skinned mesh on a child whose bone list names them in the given order.
struct Rig {
    SceneObject* root = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;

    // Hangs the bones directly from the root, next to the mesh object, in the order given. A
    // repeated name makes a second, separate object, which the duplicate test relies on.
    Rig(World& world, const std::string& name, const std::vector<std::string>& bones) {
        root = &world.createObject(name);
        renderer = &world.createObject(name + "Mesh", &root->transform()).addComponent<SkinnedMeshRenderer>();
        for (const std::string& bone : bones)
            renderer->bones.push_back(&world.createObject(bone, &root->transform()).transform());
    }

    // The index follows the order of the names passed in and is not checked against the size.
    Transform* bone(std::size_t i) const { return renderer->bones[i].get(); }
};

// Gives an empty entry a visible name, so a failed comparison shows where the hole is.
std::vector<std::string> names(const SkinnedMeshRenderer& renderer) {
    std::vector<std::string> out;
    for (const auto& bone : renderer.bones) out.push_back(bone ? bone->object().name() : "<empty>");
    return out;
}

// The renderer of an outfit that sits on its own object, as the outfit models do.
SkinnedMeshRenderer& outfitOn(SceneObject& object, const Rig& rig) {
    // Copies the rig's bone list, so the outfit starts on its own skeleton while the rig's mesh
    // keeps its list for later comparison.
    auto& renderer = object.addComponent<SkinnedMeshRenderer>();
    renderer.bones = rig.renderer->bones;
    return renderer;
}

TEST(Equipmentizer, theOutfitsBonesBecomeTheTargetsBonesOfTheSameName) {
    TestWorld tw;
    // Spine appears at index 1 and again at index 3, and the lookup by name has to settle on one
    // of them.
    Rig body(tw.world(), "Girl", {"Hips", "Spine", "Head", "Spine"});
    Rig hat(tw.world(), "Hat", {"Head", "Hips", "Spine"});
    auto& outfit = outfitOn(*hat.root, hat);
    hat.root->addComponent<Equipmentizer>().target = body.root;
    tw.step();
    ASSERT_EQ(outfit.bones.size(), 3u);
    // The hat's order decides the result: Head, Hips, Spine become the body's bones 2, 0 and 3.
    EXPECT_EQ(outfit.bones[0].get(), body.bone(2));
    EXPECT_EQ(outfit.bones[1].get(), body.bone(0));
    EXPECT_EQ(outfit.bones[2].get(), body.bone(3)) << "a later bone of the same name replaces an earlier one";
    EXPECT_EQ(tw.log().count("Unable to map bone"), 0u);

    body.bone(2)->setPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(outfit.bones[0]->position(), Vec3(1.0f, 2.0f, 3.0f)) << "the outfit follows the body's bone";
}

TEST(Equipmentizer, theOutfitsBoundsFollowTheTargetsRootBone) {
    TestWorld tw;
    Rig body(tw.world(), "Boy", {"Hips", "Head"});
    Rig hat(tw.world(), "Hat", {"Hips", "Head"});
    auto& outfit = outfitOn(*hat.root, hat);
    // The root bone is a field of its own beside the bone list, so it has to be remapped
    // separately. Here it goes from the hat's Hips to the body's Hips.
    outfit.rootBone = hat.bone(0);
    hat.root->addComponent<Equipmentizer>().target = body.root;
    tw.step();
    EXPECT_EQ(outfit.rootBone.get(), body.bone(0));
}

TEST(Equipmentizer, aBoneTheTargetLacksIsLoggedAndItAndTheRestKeepTheOutfitsOwnBones) {
    TestWorld tw;
    Rig body(tw.world(), "Girl", {"Hips", "Spine", "Head"});
    // The missing bone is in the middle on purpose, with one that matches before it and one after
    // it.
    Rig wings(tw.world(), "Wings", {"Spine", "WingTip", "Head"});
    auto& outfit = outfitOn(*wings.root, wings);
    wings.root->addComponent<Equipmentizer>().target = body.root;
    tw.step();
    EXPECT_TRUE(tw.log().contains("Unable to map bone \"WingTip\" to target skeleton."));
    EXPECT_EQ(names(outfit), (std::vector<std::string>{"Spine", "WingTip", "Head"})) << "no empty bone";
    // Both skeletons use the same names, so only the pointers show whose bone it is: index 0 has
    // moved to the body, while 1 and 2 are still the wings' own.
    EXPECT_EQ(outfit.bones[0].get(), body.bone(1));
    EXPECT_EQ(outfit.bones[1].get(), wings.bone(1));
    EXPECT_EQ(outfit.bones[2].get(), wings.bone(2)) << "matching stops at the missing bone";
}

TEST(Equipmentizer, withoutATargetSkeletonTheOutfitKeepsItsBones) {
    TestWorld tw;
    Rig hat(tw.world(), "Hat", {"Head"});
    SceneObject& bare = tw->createObject("NoMesh");
    auto& outfit = outfitOn(*hat.root, hat);
    auto& equip = hat.root->addComponent<Equipmentizer>();
    // The target is set but has no skinned mesh, so there is no skeleton to map to.
    equip.target = &bare;
    tw.step();
    EXPECT_EQ(outfit.bones[0].get(), hat.bone(0));
}

// Walks the source's list and keeps what the mesh also names: Hips and Head stay, in that order,
// although the mesh had Head first. Ponytail is unknown to the source and drops out, so three
// bones become two.
TEST(CombineAnimation, keepsTheSourcesBonesThatTheMeshAlsoNamesInTheSourcesOrder) {
    TestWorld tw;
    Rig source(tw.world(), "Boy", {"Hips", "Spine", "Chest", "Head", "LeftHand"});
    Rig hair(tw.world(), "Hair", {"Head", "Ponytail", "Hips"});
    auto& mesh = outfitOn(*hair.root, hair);
    hair.root->addComponent<CombineAnimation>().SourceObject = source.root;
    tw.step();
    ASSERT_EQ(mesh.bones.size(), 2u);
    EXPECT_EQ(mesh.bones[0].get(), source.bone(0));
    EXPECT_EQ(mesh.bones[1].get(), source.bone(3));
}

TEST(CombineAnimation, doesNothingWithoutASourceOrARenderer) {
    TestWorld tw;
    Rig hair(tw.world(), "Hair", {"Head"});
    auto& mesh = outfitOn(*hair.root, hair);
    auto& combine = hair.root->addComponent<CombineAnimation>();
    // The first frame runs without any source. The second case, a source without a renderer, then
    // calls Copy directly, because the component has already started.
    tw.step();
    combine.SourceObject = &tw->createObject("NoMesh");
    combine.Copy();
    EXPECT_EQ(names(mesh), (std::vector<std::string>{"Head"}));
    EXPECT_EQ(mesh.bones[0].get(), hair.bone(0));
}

} // namespace
} // namespace veradell::test
