/*
 * Plays conversations through their panel: tests spawn NPCs, bring the player near, open the talk,
 * click buttons and read back texts, flags and animator parameters. Opening stops the player's
 * driver and camera and marks the hub as talking; Bye, a click on follow, a started event or the
 * player's leaving undoes that. The NPCs share one panel, so several tests check that only the one
 * whose conversation is open reacts. Two fakes offer a challenge and a seasonal event whose states
 * the event tests set directly.
 */
#include "game/npc/TalkFixture.h"

#include "game/npc/NPCConversation.h"
#include "game/npc/NPCEventOffer.h"

#include <cmath>
#include <functional>

namespace veradell::test {
namespace {

using game::LanguageManager;
using game::NPCcontroller;

class NpcConversationTest : public TalkWorld, public ::testing::Test {};

TEST_F(NpcConversationTest, talkNearAnNpcOpensThePanelAndStopsThePlayerUntilBye) {
    spawn(1, 0);
    // A check on the scene itself: if the player could not walk here, the stillness measured
    // during the conversation would prove nothing.
    ASSERT_GT(walked(30), 0.5f) << "the player does not walk at all";
    standBy(0);
    // The key is down when the talk opens, so the conversation has to stop a player who is already
    // walking.
    tw->system<InputSystem>().pressKey(Key::W);
    tw.step(10);
    talk();
    NPCcontroller& npc = *npcs[0];
    ASSERT_TRUE(npc.isConversation);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(textOf("P_name/Name"), "Valeria");
    EXPECT_TRUE(isGreeting(textOf("P_Conversation/Conversation")));
    EXPECT_TRUE(hub->playerIsTalking);
    EXPECT_EQ(hub->CurrentNPC.get(), &npc.object());
    EXPECT_FALSE(hub->PanelPause->activeSelf());
    EXPECT_FALSE(driverEnabled());
    EXPECT_FALSE(cameraEnabled());
    EXPECT_TRUE(Device::cursorVisible());
    EXPECT_TRUE(shown("Panel_Buttons/Button Kiss"));
    EXPECT_FALSE(shown("P_Conversation/Button OK"));
    EXPECT_TRUE(tw.log().containsExactly("Dialog Open"));
    // Lets the remaining speed die away first, so the measurement covers only what the input could
    // still cause.
    tw.step(30);
    EXPECT_LT(walked(60), 0.01f) << "the player walked during the conversation";

    click("Panel_Buttons/Button Bye", false);
    // Checked ahead of the step below, while the other effects of Bye are read after it.
    EXPECT_TRUE(Controllers::touchControlsEnabled());
    tw.step();
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hub->playerIsTalking);
    EXPECT_TRUE(hub->PanelPause->activeSelf());
    EXPECT_TRUE(driverEnabled());
    EXPECT_TRUE(cameraEnabled());
    EXPECT_FALSE(Device::cursorVisible());
    EXPECT_TRUE(tw.log().containsExactly("Cerrando Conversion"));
    EXPECT_GT(walked(30), 0.5f) << "the player does not walk again after Bye";
}

TEST_F(NpcConversationTest, theFKeyTheTalkButtonAndTheTalkActionEachOpen) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    standBy(0);
    const struct {
        const char* input;
        std::function<void()> press;
    } cases[] = {
        {"F", [&] { press(Key::F); }},
        {"Talk",
         [&] {
             // Held over one step and released over another, so it counts as a single press and is
             // up again for the next case.
             VirtualInput::setButtonDown("Talk");
             tw.step();
             VirtualInput::setButtonUp("Talk");
             tw.step();
         }},
        {"action3 (Q)", [&] { press(Key::Q); }},
    };
    for (const auto& c : cases) {
        c.press();
        EXPECT_TRUE(npc.isConversation) << c.input;
        // Closed after each case, so the next input has to open the conversation by itself.
        if (npc.isConversation) click("Panel_Buttons/Button Bye");
    }
    press(Key::E);
    EXPECT_FALSE(npc.isConversation) << "another key opens the conversation";
}

TEST_F(NpcConversationTest, talkOpensAtExactlyTheTalkingDistanceAndNotAHairBeyond) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    standBy(0, 1.2f);
    // Measured from the transforms and not taken as 1.2, because a test of the exact limit needs
    // the distance as it really is.
    const float d = (player->transform().position() - npc.transform().position()).length();
    // With the reach equal to the distance the talk opens; with the next smaller float it does
    // not. The limit itself is therefore included, and a change from "at most" to "less than"
    // would fail the first row.
    const struct {
        float reach;
        bool opens;
    } cases[] = {{d, true}, {std::nextafter(d, 0.0f), false}};
    for (const auto& c : cases) {
        npc.distanceForTalking = c.reach;
        tw.log().clear();
        talk();
        EXPECT_EQ(npc.isConversation, c.opens) << c.reach;
        EXPECT_TRUE(tw.log().contains("Detecta teclado  ")) << "the distance is logged either way";
        if (npc.isConversation) click("Panel_Buttons/Button Bye");
    }
}

TEST_F(NpcConversationTest, aKnockedDownNpcOrOneTooFarNeverOpens) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    // An NPC that is down is ruled out before the distance is looked at: the press is logged, but
    // the line with the distance is not.
    npc.isLive = false;
    talkTo(0);
    EXPECT_FALSE(npc.isConversation);
    EXPECT_TRUE(tw.log().containsExactly("Se preciono Talk"));
    EXPECT_FALSE(tw.log().contains("Detecta teclado"));
    npc.isLive = true;
    // Ten units off, with twenty steps for the trigger to notice that the player has gone.
    player->transform().setPosition({0.0f, 0.0f, -10.0f});
    tw.step(20);
    talk();
    EXPECT_FALSE(npc.isConversation) << "opened without the player in the trigger";
    EXPECT_FALSE(hub->playerIsTalking);
}

TEST_F(NpcConversationTest, thePlayerLeavingTheNpcClosesTheConversation) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    talkTo(0);
    ASSERT_TRUE(npc.isConversation);
    // Leaving the trigger has to do the work of Bye without a click, and the NPC must let go of
    // its player as well.
    player->transform().setPosition({0.0f, 0.0f, -10.0f});
    tw.step(20);
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hub->playerIsTalking);
    EXPECT_FALSE(npc.Player);
    EXPECT_TRUE(driverEnabled());
    EXPECT_TRUE(cameraEnabled());
}

TEST_F(NpcConversationTest, aSecondNpcsTalkCheckWhileOneIsOpenDoesNothing) {
    spawn(2, 0);
    NPCcontroller& first = *npcs[0];
    NPCcontroller& second = *npcs[1];
    second.transform().setPosition(first.transform().position() + Vec3(1.0f, 0.0f, 0.0f));
    tw.step();
    talkTo(0);
    ASSERT_TRUE(first.isConversation);
    // The second NPC must have the player in its trigger too; otherwise it would stay silent for
    // that reason and the test would show nothing about the open conversation.
    ASSERT_TRUE(second.playerStay);
    talk();
    EXPECT_FALSE(second.isConversation);
    EXPECT_TRUE(first.isConversation);
    EXPECT_EQ(hub->CurrentNPC.get(), &first.object());
    EXPECT_EQ(textOf("P_name/Name"), "Valeria");
}

TEST_F(NpcConversationTest, talkShowsALineOfTheNpcsOwnKeysAndOkGoesBack) {
    // One girl and one boy, in this order, each with number 1, which is where the prefixes
    // "NPC_gcon1" and "NPC_bcon1" below come from.
    spawn(1, 1);
    // The third row gives the boy a conversationID, which then replaces the key made from gender
    // and number.
    const struct {
        std::size_t npc;
        std::string conversationID;
        std::string keyPrefix;
    } cases[] = {{0, "", "NPC_gcon1"}, {1, "", "NPC_bcon1"}, {1, "npcbrother", "npcbrother_"}};
    for (const auto& c : cases) {
        NPCcontroller& npc = *npcs[c.npc];
        npc.conversationID = c.conversationID;
        talkTo(c.npc);
        click("Panel_Buttons/Button Talk");
        const std::string line = textOf("P_Conversation/Conversation");
        // Either of the two lines may come up, so both are accepted.
        EXPECT_TRUE(line == LanguageManager::GetText(c.keyPrefix + "0") ||
                    line == LanguageManager::GetText(c.keyPrefix + "1"))
            << line;
        EXPECT_TRUE(shown("P_Conversation/Button OK"));
        EXPECT_FALSE(shown("Panel_Buttons"));
        EXPECT_TRUE(npc.Animator->getBool("IsTalking"));
        click("P_Conversation/Button OK");
        EXPECT_TRUE(isGreeting(textOf("P_Conversation/Conversation")));
        EXPECT_TRUE(shown("Panel_Buttons"));
        EXPECT_FALSE(shown("P_Conversation/Button OK"));
        EXPECT_FALSE(npc.Animator->getBool("IsTalking"));
        click("Panel_Buttons/Button Bye");
    }
}

TEST_F(NpcConversationTest, lineKeysFollowGenderNumberOrOwnPrefix) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    const struct {
        game::CharacterGenere gender;
        int id;
        std::string conversationID;
        int which;
        std::string key;
    } cases[] = {
        {game::CharacterGenere::Girl, 4, "", 0, "NPC_gcon40"},
        {game::CharacterGenere::Girl, 4, "", 1, "NPC_gcon41"},
        {game::CharacterGenere::Boy, 4, "", 1, "NPC_bcon41"},
        {game::CharacterGenere::Boy, 12, "", 0, "NPC_bcon120"},
        {game::CharacterGenere::Girl, 4, "maestra", 1, "maestra_1"},
        {static_cast<game::CharacterGenere>(2), 4, "", 0, ""},
    };
    for (const auto& c : cases) {
        npc.nPCGenere = c.gender;
        npc.idNPC = c.id;
        npc.conversationID = c.conversationID;
        EXPECT_EQ(game::NPCConversation::lineKey(npc, c.which), c.key);
    }
    // The NPC still has the values of the last row, so its line key is empty and the panel shows
    // the error text in place of a line.
    talkTo(0);
    click("Panel_Buttons/Button Talk");
    EXPECT_EQ(textOf("P_Conversation/Conversation"), "ERROR EN LA CONVERSACION");
}

TEST_F(NpcConversationTest, followSwitchesItsLabelAndClosesAndTheFifthFollowerIsTheLast) {
    spawn(2, 0);
    NPCcontroller& first = *npcs[0];
    NPCcontroller& second = *npcs[1];
    talkTo(0);
    EXPECT_EQ(textOf("Panel_Buttons/Button Follow"), "Follow me");
    // Set by hand so that this click makes the fifth follower: a place is free as long as the
    // count is below five.
    hub->NPCFollowing = 4;
    click("Panel_Buttons/Button Follow");
    EXPECT_TRUE(first.isFollowPlayer) << "the fifth follower is refused";
    EXPECT_EQ(hub->NPCFollowing, 5);
    EXPECT_FALSE(first.isConversation);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hub->playerIsTalking);
    EXPECT_TRUE(driverEnabled());
    EXPECT_TRUE(cameraEnabled());

    talkTo(1);
    ASSERT_TRUE(second.isConversation);
    // The count is now 5, so this click is refused; it must leave the count alone and still close
    // the conversation.
    click("Panel_Buttons/Button Follow");
    EXPECT_FALSE(second.isFollowPlayer) << "a sixth follower is accepted";
    EXPECT_EQ(hub->NPCFollowing, 5);
    EXPECT_FALSE(second.isConversation) << "a refused follow leaves the conversation open";
    EXPECT_FALSE(hub->playerIsTalking);

    talkTo(0);
    // The label is set from the NPC's own state when the panel opens, so it changes back and forth
    // with each visit. Stopping frees a place, 5 - 1 = 4.
    EXPECT_EQ(textOf("Panel_Buttons/Button Follow"), "Stop following");
    click("Panel_Buttons/Button Follow");
    EXPECT_FALSE(first.isFollowPlayer);
    EXPECT_EQ(hub->NPCFollowing, 4);
    talkTo(0);
    EXPECT_EQ(textOf("Panel_Buttons/Button Follow"), "Follow me");
}

TEST_F(NpcConversationTest, anNpcThatMayNotFollowShowsNoFollowButton) {
    spawn(2, 0);
    npcs[0]->canNPCFollowePlayer = false;
    talkTo(0);
    EXPECT_FALSE(shown("Panel_Buttons/Button Follow"));
    click("Panel_Buttons/Button Bye");
    // The panel is shared, so the button hidden for the first NPC has to come back for the second.
    talkTo(1);
    EXPECT_TRUE(shown("Panel_Buttons/Button Follow"));
}

TEST_F(NpcConversationTest, theButtonsActOnlyForTheNpcWhoseConversationIsOpen) {
    spawn(2, 0);
    NPCcontroller& first = *npcs[0];
    NPCcontroller& second = *npcs[1];
    // Talks to the first NPC and closes again, so that a button still tied to it would show up as
    // a reaction of the wrong NPC below.
    talkTo(0);
    click("Panel_Buttons/Button Bye");
    talkTo(1);
    click("Panel_Buttons/Button Kiss");
    EXPECT_TRUE(second.Animator->getBool("Kiss"));
    EXPECT_FALSE(first.Animator->getBool("Kiss"));
    click("Panel_Buttons/Button Dances");
    EXPECT_TRUE(second.Animator->getBool("Dances"));
    EXPECT_FALSE(first.Animator->getBool("Dances"));
    EXPECT_TRUE(second.isConversation) << "Kiss and Dances leave the conversation open";
    EXPECT_TRUE(second.Animator->getBool("Hi"));
    click("Panel_Buttons/Button Bye");
    EXPECT_FALSE(second.Animator->getBool("Hi")) << "Bye resets the greeting's trigger";
}

// A collection challenge or a seasonal event as its component offers it.
class FakeChallenge : public ComponentOf<FakeChallenge>, public game::ChallengeOffer {
public:
    bool complete = false;
    bool inProcess = false;
    // A counter and not a flag, so a test can tell exactly one start from none or several.
    int starts = 0;
    bool challengeComplete() const override { return complete; }
    bool challengeInProcess() const override { return inProcess; }
    void startChallenge() override { ++starts; }
};

class FakeSeason : public ComponentOf<FakeSeason>, public game::SeasonOffer {
public:
    bool complete = false;
    bool inProgress = false;
    // When false, the stage text is shown with OK alone and no question is put.
    bool asksFirst = true;
    int starts = 0;
    bool seasonComplete() const override { return complete; }
    bool seasonInProgress() const override { return inProgress; }
    bool seasonAsksFirst() const override { return asksFirst; }
    // The tests expect these keys themselves as the panel's text, so each state needs a key of its
    // own to be told apart.
    std::string stageKey() const override { return "season_stage"; }
    std::string progressKey() const override { return "season_progress"; }
    std::string finishKey() const override { return "season_finish"; }
    void startSeason() override { ++starts; }
};

class NpcEventTest : public NpcConversationTest {
protected:
    FakeChallenge& giveChallenge(NPCcontroller& npc, int eventId) {
        SceneObject& event = tw->createObject("Challenge");
        // Inactive at first, so that a test can see Yes activate it.
        event.setActive(false);
        npc.hasEvent = true;
        npc.EventID = eventId;
        npc.EventGame = event;
        return event.addComponent<FakeChallenge>();
    }
    FakeSeason& giveSeason(NPCcontroller& npc) {
        auto& season = tw->createObject("Season").addComponent<FakeSeason>();
        // Disabled at first for the same purpose: Yes has to enable the component before the
        // season runs.
        season.setEnabled(false);
        npc.SeasonEvents = {season};
        npc.isSeasonEvent = true;
        npc.hasEvent = true;
        return season;
    }
};

TEST_F(NpcEventTest, aChallengeTellsItsStateByItsEventKeys) {
    spawn(1, 0);
    FakeChallenge& challenge = giveChallenge(*npcs[0], 3);
    // The key ends in the event's number and a digit for the state: 0 for not yet started, 1 for
    // in process and 2 for complete. Event 3 gives "npc_event30", "npc_event31" and "npc_event32",
    // and only the first comes with a question.
    const struct {
        bool complete;
        bool inProcess;
        std::string text;
        bool asks;
    } cases[] = {
        {true, false, "npc_event32", false}, {false, false, "npc_event30", true}, {false, true, "npc_event31", false}};
    for (const auto& c : cases) {
        challenge.complete = c.complete;
        challenge.inProcess = c.inProcess;
        talkTo(0);
        ASSERT_TRUE(shown("Panel_Buttons/Button Event"));
        click("Panel_Buttons/Button Event");
        EXPECT_EQ(textOf("P_Conversation/Conversation"), c.text);
        EXPECT_FALSE(shown("Panel_Buttons"));
        EXPECT_EQ(shown("Panel_ButtonsEvent"), c.asks) << c.text;
        EXPECT_EQ(shown("P_Conversation/Button OK"), !c.asks) << c.text;
        // The question is answered with No and a plain statement with OK; either way the main
        // buttons must come back.
        click(c.asks ? "Panel_ButtonsEvent/Button No" : "P_Conversation/Button OK");
        EXPECT_TRUE(shown("Panel_Buttons"));
        EXPECT_FALSE(shown("Panel_ButtonsEvent"));
        click("Panel_Buttons/Button Bye");
    }
    // No was clicked in the second row only, and the parameter is still set after the third.
    EXPECT_TRUE(npcs[0]->Animator->getBool("Angry")) << "No makes the NPC angry";
    EXPECT_EQ(challenge.starts, 0);
}

TEST_F(NpcEventTest, yesStartsTheChallengeUnlessAnotherEventRuns) {
    spawn(1, 0);
    FakeChallenge& challenge = giveChallenge(*npcs[0], 0);
    // Yes is refused while the hub reports a running event. Because the question then stays on
    // screen, the second Yes below needs no new conversation.
    hub->playerisOnEvent = true;
    talkTo(0);
    click("Panel_Buttons/Button Event");
    click("Panel_ButtonsEvent/Button Yes");
    EXPECT_EQ(challenge.starts, 0);
    EXPECT_TRUE(shown("Panel_ButtonsEvent")) << "the question leaves the screen";
    EXPECT_TRUE(npcs[0]->isConversation);

    hub->playerisOnEvent = false;
    click("Panel_ButtonsEvent/Button Yes");
    EXPECT_EQ(challenge.starts, 1);
    EXPECT_TRUE(challenge.object().activeSelf());
    // Starting claims the hub's event flag, the same flag that blocked the first Yes.
    EXPECT_TRUE(hub->playerisOnEvent);
    EXPECT_FALSE(npcs[0]->isConversation);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(driverEnabled());
}

TEST_F(NpcEventTest, aSeasonalEventTellsItsStateAndYesEnablesAndStartsIt) {
    spawn(1, 0);
    FakeSeason& season = giveSeason(*npcs[0]);
    // Complete and in progress each settle the text and never ask. Whether the season asks first
    // matters only when neither holds, and then it changes the buttons but not the text.
    const struct {
        bool complete;
        bool inProgress;
        bool asksFirst;
        std::string text;
        bool asks;
    } cases[] = {{true, false, true, "season_finish", false},
                 {false, true, true, "season_progress", false},
                 {false, false, false, "season_stage", false},
                 {false, false, true, "season_stage", true}};
    for (const auto& c : cases) {
        season.complete = c.complete;
        season.inProgress = c.inProgress;
        season.asksFirst = c.asksFirst;
        talkTo(0);
        click("Panel_Buttons/Button Event");
        EXPECT_EQ(textOf("P_Conversation/Conversation"), c.text);
        EXPECT_FALSE(shown("Panel_Buttons"));
        EXPECT_EQ(shown("Panel_ButtonsEvent"), c.asks) << c.text;
        EXPECT_EQ(shown("P_Conversation/Button OK"), !c.asks) << c.text;
        // The asking row has to come last: it leaves its conversation open, because the Yes after
        // the loop needs the question on screen.
        if (c.asks) continue;
        click("P_Conversation/Button OK");
        click("Panel_Buttons/Button Bye");
    }
    click("Panel_ButtonsEvent/Button Yes");
    EXPECT_EQ(season.starts, 1);
    EXPECT_TRUE(season.enabled());
    EXPECT_TRUE(hub->playerisOnEvent);
}

TEST_F(NpcEventTest, anEventObjectWithoutItsGameEventShowsNoEventButtonAndWarns) {
    spawn(1, 0);
    NPCcontroller& npc = *npcs[0];
    npc.hasEvent = true;
    // The object exists but carries no component that offers an event, which has to be noticed
    // when the panel opens.
    npc.EventGame = tw->createObject("EmptyChallenge");
    talkTo(0);
    ASSERT_TRUE(npc.isConversation);
    EXPECT_FALSE(shown("Panel_Buttons/Button Event"));
    EXPECT_TRUE(tw.log().contains("NPC npcgirlname1 (" + npc.object().name() +
                                  ") offers an event but its event "
                                  "object has no GameEvent"));
    // Called directly because the button is hidden. Without an offer both calls must do nothing,
    // neither closing the talk nor claiming the hub's event flag.
    npc.EventConversation();
    npc.StartEvent();
    EXPECT_TRUE(npc.isConversation) << "a lacking event still closed the conversation";
    EXPECT_FALSE(hub->playerisOnEvent);
}

} // namespace
} // namespace veradell::test
