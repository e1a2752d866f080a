/*
 * Checks the hint for the use button in two layers: the static promptKey, which picks a text key
 * from the player's action flags and the waypoint marker, and the UsePrompt component, which
 * writes the resulting line to a label and switches its panel. The first test sets flags and
 * marker by hand; the other two step the world and read what the component shows. World, actions,
 * marker and hub come from the ActionsWorld fixture.
 */
#include "game/interaction/UsePrompt.h"
#include "game/interaction/ActionsWorld.h"

namespace veradell::test {
namespace {

using game::UsePrompt;
using game::WaypointInteraction;

TEST_F(ActionsWorld, thePromptSaysWhatTheUseButtonDoesNow) {
    SceneObject& somewhere = tw->createObject("Somewhere");
    // setPicture ignores an index outside the list, so the list needs its room before the rows
    // choose their pictures.
    marker->Images.resize(6);
    const struct {
        const char* what;
        bool holding;
        bool attacking;
        bool doorNear;
        bool nearItem;
        int picture; // -1: the marker is off
        std::string key;
    } cases[] = {
        {"nothing", false, false, false, false, -1, ""},
        {"an item within reach", false, false, false, true, WaypointInteraction::kPictureUse, "ui_prompt_pickup"},
        {"something to use", false, false, false, false, WaypointInteraction::kPictureUse, "ui_prompt_use"},
        {"someone", false, false, false, false, WaypointInteraction::kPictureTalk, "ui_prompt_talk"},
        {"a door", false, false, true, false, WaypointInteraction::kPictureOpen, "ui_prompt_open"},
        {"a chair", false, false, false, false, WaypointInteraction::kPictureSit, "ui_prompt_sit"},
        {"seated", false, false, false, false, WaypointInteraction::kPictureStand, "ui_prompt_stand"},
        {"holding", true, false, false, false, -1, "ui_prompt_drop"},
        {"holding by a door", true, false, true, false, WaypointInteraction::kPictureOpen, "ui_prompt_open"},
        {"swinging", true, true, false, false, -1, ""},
    };
    // The rows share one actions and one marker, so each pass sets the flags again. Order of
    // precedence shows in the last rows: a near door beats dropping the held item, and an attack
    // silences the prompt even while holding.
    for (const auto& c : cases) {
        actions->hasWeapon = c.holding;
        actions->isAttacking = c.attacking;
        actions->isDoorNear = c.doorNear;
        actions->isNearWeapon = c.nearItem;
        // A picture of -1 turns the marker off; setPicture then gets 0, which is a valid index.
        marker->setEnabled(c.picture >= 0);
        marker->target = somewhere.transform();
        marker->setPicture(c.picture >= 0 ? c.picture : 0);
        EXPECT_EQ(UsePrompt::promptKey(actions, marker), c.key) << c.what;
    }
}

TEST_F(ActionsWorld, thePromptShowsOnItsPanelOnlyWhileThereIsOne) {
    SceneObject& hud = tw->createObject("UsePrompt");
    SceneObject& panel = tw->createObject("PanelUse", &hud.transform());
    auto& prompt = hud.addComponent<UsePrompt>();
    prompt.actions = *actions;
    prompt.marker = *marker;
    prompt.label = panel.addComponent<Text>();
    prompt.panel = panel;
    item("Bat", Kind::Weapon, {1.0f, 0.0f, 0.0f});
    tw.step(3);
    EXPECT_EQ(prompt.text(), "Pick up");
    EXPECT_EQ(prompt.label->text, "F  Pick up");
    EXPECT_TRUE(panel.activeSelf());
    pickUp();
    EXPECT_EQ(prompt.text(), "Drop");
    // The label joins two hints, F for use and E for the held item, while text() returns just the
    // use part.
    EXPECT_EQ(prompt.label->text, "F  Drop     E  Swing");
    actions->isAttacking = true;
    tw.step();
    EXPECT_EQ(prompt.text(), "");
    EXPECT_FALSE(panel.activeSelf());
    // With the F part gone the E part stands alone on the label, so an empty use text does not by
    // itself mean an empty line.
    actions->isAttacking = false;
    actions->isLamp = true;
    actions->isNPCNear = true;
    tw.step();
    EXPECT_EQ(prompt.label->text, "E  Light") << "next to someone F talks; the lamp still switches";
}

// Without actions of its own the prompt reads the hub's player, and it says
// nothing while that player talks with someone.
TEST_F(ActionsWorld, thePromptFollowsTheHubsPlayerAndKeepsQuietInAConversation) {
    SceneObject& hud = tw->createObject("UsePrompt");
    SceneObject& panel = tw->createObject("PanelUse", &hud.transform());
    auto& prompt = hud.addComponent<UsePrompt>();
    prompt.marker = *marker;
    prompt.label = panel.addComponent<Text>();
    prompt.panel = panel;
    item("Bat", Kind::Weapon, {1.0f, 0.0f, 0.0f});
    pickUp();
    EXPECT_EQ(prompt.text(), "Drop");
    hub->playerIsTalking = true;
    tw.step();
    EXPECT_EQ(prompt.text(), "");
    EXPECT_FALSE(panel.activeSelf());
    // Clearing the flag brings "Drop" back without a new pickup: the conversation hides the hint
    // and leaves the held item alone.
    hub->playerIsTalking = false;
    tw.step();
    EXPECT_EQ(prompt.text(), "Drop");
}

} // namespace
} // namespace veradell::test
