/*
 * Plays through the character creator the way a user does, with arrow keys and Enter, up to the
 * chosen body walking in the world. The fixture sets up the game state and input objects, builds
 * the stage under an inactive root and then shows it. Tests drive it through the UI focus or the
 * selector itself, stepping the world so that changes take effect, and read the outcome from the
 * selector, the game state and the player.
 */
#include "content/CreatorStage.h"
#include "support/TestWorld.h"

#include "engine/input/Input.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using game::Character;
using game::CharacterSelector;

class CreatorStageTest : public ::testing::Test {
protected:
    CreatorStageTest() {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("InputController").addComponent<game::InputController>();
        // Built inactive and then shown, as a scene is.
        root = &tw->createObject("Player");
        root->setActive(false);
        selector = content::buildCreatorStage(tw.world(), *root);
        root->setActive(true);
        // Lets the shown stage start up, so that a button has the focus when a test begins.
        tw.step(2);
    }

    UiFocus& focus() { return tw->system<UiSystem>().focus(); }
    // The placeholder keeps a lost focus readable in a failed comparison and avoids a null access.
    std::string focused() { return focus().currentSelection() ? focus().currentSelection()->name() : "<none>"; }
    // An arrow key, then Return on whatever it reached.
    void arrowThenEnter(Vec2 direction, const std::string& expected, int presses = 1) {
        // A wrong focus ends this helper before anything is pressed. An ASSERT leaves just the
        // function it stands in, so the calling test carries on.
        focus().moveFocus(direction);
        ASSERT_EQ(focused(), expected);
        for (int i = 0; i < presses; ++i) focus().submit();
        tw.step();
    }

    TestWorld tw;
    game::GameState* hub = nullptr;
    SceneObject* root = nullptr;
    Ref<CharacterSelector> selector;
};

// The wearer of a copy is the body whose bones draw it.
bool drawnOn(const Ref<SceneObject>& copy, const SceneObject& body) {
    auto* mesh = copy ? copy->getComponentInChildren<SkinnedMeshRenderer>() : nullptr;
    // A copy without a skinned mesh or without bones counts as not drawn. The first bone stands
    // for the rest.
    return mesh && !mesh->bones.empty() && mesh->bones[0]->isChildOf(body.transform());
}

TEST_F(CreatorStageTest, theBoyChosenWithTheArrowsAndEnterWithHairTwoAndHatOneIsTheBodyThatWalksAfterPlay) {
    ASSERT_EQ(focused(), "Body Next") << "the creator opens with a focused button";
    arrowThenEnter(Vec2::up(), "Button Boy");
    EXPECT_EQ(selector->sw, 1);
    EXPECT_EQ(focused(), "Body Next") << "the boys' panel takes the focus";
    // Both panels have a button called "Body Next", so the name alone cannot tell them apart; its
    // parent panel can.
    EXPECT_TRUE(focus().currentSelection()->transform().isChildOf(selector->bui->transform()));
    // Two presses take the hair from 0 to 2, and one press below takes the hat to 1.
    arrowThenEnter(Vec2::down(), "Hair Next", 2);
    arrowThenEnter(Vec2::down(), "Hat Next");
    EXPECT_EQ(selector->currentBoyhair, 2);
    EXPECT_EQ(selector->currentBoyHat, 1);
    // Passes over one row without pressing it, to reach Play with the next arrow.
    focus().moveFocus(Vec2::down());
    arrowThenEnter(Vec2::down(), "Button Play");

    SceneObject* player = hub->CurrentPlayer.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player, selector->boys[0].get());
    EXPECT_EQ(hub->PlayerGener, game::CharacterGenere::Boy);
    auto& motor = *player->getComponent<Character>();
    EXPECT_EQ(motor.Genere, game::CharacterGenere::Boy);
    // Compared by name, because what the body wears is a copy and not the collection's own object.
    EXPECT_EQ(motor.currentHair->name(), selector->girlsHairCollection[2]->name());
    EXPECT_EQ(motor.currentHat->name(), selector->HatsGirl[1]->name());
    EXPECT_TRUE(drawnOn(motor.currentHair, *player));
    EXPECT_TRUE(drawnOn(motor.currentHat, *player));

    const Vec3 start = player->transform().position();
    tw->system<InputSystem>().pressKey(Key::W);
    tw.stepSeconds(1.0f);
    const Vec3 moved = player->transform().position() - start;
    // Measured on the ground plane, so that settling or falling vertically does not pass for
    // walking.
    EXPECT_GT(std::hypot(moved.x, moved.z), 1.0f) << "W walks the chosen body";
    EXPECT_EQ(selector->girls[0]->transform().position(), selector->posGirlOriginal) << "the others stay";
}

TEST_F(CreatorStageTest, aLockedEntryShowsItsLockMark) {
    // Looks a mark up by its path under the girls' panel and gives null if there is none, hence
    // the assertion before the first use.
    auto lock = [&](const char* row) { return root->transform().find(std::string("CanvasCreator/PanelGirl/") + row); };
    ASSERT_NE(lock("Body Lock"), nullptr);
    EXPECT_FALSE(lock("Body Lock")->object().activeSelf());
    while (selector->posgirl < selector->lastUnlocked(CharacterSelector::kBodiesRow)) selector->ChangeBody(1);
    // The loop above has brought posgirl up to the last unlocked body; the mark is read after a
    // step.
    tw.step();
    EXPECT_TRUE(lock("Body Lock")->object().activeSelf()) << "on the last unlocked body";
    // The selection is not touched between the two checks, so the mark goes away because of this
    // call.
    selector->AdsCharcter();
    tw.step();
    EXPECT_FALSE(lock("Body Lock")->object().activeSelf());
}

} // namespace
} // namespace veradell::test
