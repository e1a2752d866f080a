/*
 * Loads the wardrobe scene and checks that its outfits follow the bodies that wear them and that
 * the bodies move. The fixture defines the scene before loading it and runs three frames so the
 * objects are set up. Each outfit is found by name, and its bones are traced up through their
 * parents to the body beside it.
 */
#include "game/GameTestWorld.h"

#include "content/Wardrobe.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {
namespace {

// Climbs from the transform through its parents until it meets the root or runs out. A transform
// counts as below itself.
bool isBelow(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* at = &t; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

class WardrobeTest : public ::testing::Test {
protected:
    WardrobeTest() {
        content::defineWardrobe(tw.world());
        tw->scenes().load(content::kWardrobeScene);
        tw.step(3);
    }

    GameTestWorld tw;
};

// Each outfit draws with the bones of the body it is worn on, none empty, so
// it moves as the body idles.
TEST_F(WardrobeTest, everyOutfitIsWornOnItsBodysBones) {
    const std::vector<std::string> outfits{"hair_short",  "hair_ponytail",   "hair_long",       "hair_bun",
                                           "hair_spiky",  "hat_cap",         "hat_beanie",      "hat_sombrero",
                                           "wings_angel", "wings_butterfly", "backpack_school", "backpack_round"};
    for (const std::string& name : outfits) {
        SCOPED_TRACE(name);
        engine::SceneObject* person = tw->find(name);
        ASSERT_NE(person, nullptr);
        // The order of the children matters: the body is child 0 and the outfit child 1. Both hang
        // under the same person, so a search from the person would not tell their bones apart.
        engine::Transform& body = *person->transform().child(0);
        engine::Transform& worn = *person->transform().child(1);
        auto* renderer = worn.object().getComponentInChildren<engine::SkinnedMeshRenderer>(true);
        ASSERT_NE(renderer, nullptr);
        ASSERT_FALSE(renderer->bones.empty());
        for (const auto& bone : renderer->bones) {
            // An empty entry in the bone list would be dereferenced on the next line, so it ends
            // the test here.
            ASSERT_TRUE(bone);
            EXPECT_TRUE(isBelow(*bone, body)) << bone->object().name();
        }
    }
    // Everything logged so far has to be below warning level, so an outfit that loads with a
    // complaint fails even if its bones are right.
    for (const auto& entry : tw.log().entries()) EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.message;
}

TEST_F(WardrobeTest, theBodiesIdle) {
    engine::SceneObject* girl = tw->find("girl");
    ASSERT_NE(girl, nullptr);
    engine::Transform* chest = girl->transform().find("girl/girl/Hips/Spine/Chest");
    ASSERT_NE(chest, nullptr);
    // The local rotation is compared, so turning the whole girl would not pass for idling; the
    // chest itself has to move against the spine.
    const engine::Quat before = chest->localRotation();
    tw.stepSeconds(1.0f);
    EXPECT_GT(engine::Quat::angle(before, chest->localRotation()), 0.1f);
}

} // namespace
} // namespace veradell::test
