/*
 * Holds a conversation in the yard and checks where the camera looks during it and after the
 * goodbye. The fixture loads the yard, puts the player before the townsperson and lets the scene
 * settle. The test then talks with the F key, compares the lens with the conversation view, clicks
 * the Bye button and expects the camera back near its old place.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/npc/NPCInteraction.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Vec3;

// The yard's standing older townsperson with the player right before her.
class YardConversationCameraTest : public ::testing::Test {
protected:
    // The hub, the townsperson and the lens are looked up only after the scene has loaded and run.
    // The 60 frames after moving the player let the townsperson notice the player and the camera
    // catch up.
    YardConversationCameraTest() : data("yardcamera"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        tw->scenes().load("NpcYard");
        tw.step(10);
        hub = game::GameState::Instance().get();
        npc = tw->find("LegacyStander")->getComponent<game::NPCInteraction>();
        lens = hub->MainCameraGame->transform().find(game::GlobalsKeys::CameraPath);
        hub->CurrentPlayer->transform().setPosition(npc->transform().position() + Vec3{0.0f, 0.0f, 1.2f});
        tw.step(60);
    }

    // The key is down for one frame. Its release is seen by the next step the test makes.
    void pressTalk() {
        tw->system<engine::InputSystem>().pressKey(engine::Key::F);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(engine::Key::F);
    }

    // How nearly the lens looks at the NPC's face: 1 straight at it.
    float onTheFace() const {
        // The face is taken as 1.55 above the townsperson's origin. The result is the cosine of
        // the angle off that point, so the limit of 0.99 used below allows about 8 degrees.
        const Vec3 face = npc->transform().position() + Vec3{0.0f, 1.55f, 0.0f};
        return Vec3::dot(lens->forward(), (face - lens->position()).normalized());
    }

    TempFolder data;
    GameTestWorld tw;
    game::GameState* hub = nullptr;
    game::NPCInteraction* npc = nullptr;
    engine::Transform* lens = nullptr;
};

TEST_F(YardConversationCameraTest, theConversationHoldsTheViewOnTheNpcsFaceAndByeGivesTheCameraBack) {
    // Talking needs the player to be within reach, so this premise is checked before the key is
    // pressed.
    ASSERT_TRUE(npc->playerStay);
    // A copy of the lens position during play, for comparison after the conversation.
    const Vec3 playing = lens->position();
    pressTalk();
    ASSERT_TRUE(npc->isConversation);
    const Vec3 view = npc->CamaraPosition->transform().position();
    tw.stepSeconds(1.0f);
    // Checked after a whole second rather than at once, so that a camera still following the
    // player would have had time to drift away.
    EXPECT_LT(Vec3::distance(lens->position(), view), 0.01f) << "the camera was pulled off the conversation view";
    EXPECT_GT(onTheFace(), 0.99f);

    auto* bye = hub->PanelConversation->transform().find("Panel_Buttons/Button Bye");
    ASSERT_TRUE(bye->object().getComponent<engine::Button>()->click());
    tw.stepSeconds(1.0f);
    EXPECT_FALSE(npc->isConversation);
    EXPECT_TRUE(hub->MainCameraGame->getComponent<Tovrel::Camera::CameraTest>()->enabled());
    // Looser than the 0.01 asked of the conversation view, since the following camera need not
    // settle on exactly its earlier point.
    EXPECT_LT(Vec3::distance(lens->position(), playing), 0.3f) << "the camera did not come back behind the player";
}

} // namespace
} // namespace veradell::test
