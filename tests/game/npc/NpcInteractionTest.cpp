/*
 * Plays whole conversations with an NPC built by hand, from the player's arrival in its trigger to
 * the closing of the panel, and checks that NPC, camera, driver and panel change together. A test
 * calls legacy() to build the NPC, then stand() to bring the player into the trigger, and after
 * that presses talk and clicks buttons by their path in the panel. The order matters, because the
 * trigger needs some frames to report the player before a press can open anything. Later tests
 * cover following, the challenge texts and an NPC that is no longer alive.
 */
#include "game/npc/TalkFixture.h"

#include "engine/physics/RigidBody.h"
#include "game/animals/CharacterIA.h"
#include "game/character/CharacterHit.h"
#include "game/character/camera/CamaraPlayer.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCEventOffer.h"
#include "game/npc/NPCInteraction.h"

namespace veradell::test {
namespace {

using game::LanguageManager;
using game::NPCInteraction;

// A challenge whose two answers are plain flags, so a test can set its state without playing it.
// Starting it does nothing, so the flags stay as the test left them.
class LegacyChallenge : public ComponentOf<LegacyChallenge>, public game::ChallengeOffer {
public:
    bool complete = false;
    bool inProcess = false;
    bool challengeComplete() const override { return complete; }
    bool challengeInProcess() const override { return inProcess; }
    void startChallenge() override {}
};

// The talk world's player given a conversation camera (a plain lens, so
// nothing else moves it), and older NPCs placed by hand along x.
class NpcInteractionTest : public TalkWorld, public ::testing::Test {
protected:
    // The lens is compared with this place after a conversation to show that the camera was put
    // back and not left at the NPC.
    static constexpr Vec3 kLensAt{0.0f, 2.0f, -14.0f};

    // The camera component gets its lens, panel and controls by reference here, so the tests can
    // watch the same objects that it switches and moves.
    NpcInteractionTest() {
        lens = &tw->createObject("Lens");
        lens->transform().setPosition(kLensAt);
        controls = &tw->createObject("Controls");
        camera = &player->addComponent<game::CamaraPlayer>();
        camera->camaraCurrent = tw->createObject("FreeRig");
        camera->gameCamera = *lens;
        camera->CanvasConversation = *panel;
        camera->InputMobile = *controls;
    }

    // Builds an NPC at x with a trigger of radius 1.5 m. The members brain, home and agent are
    // overwritten on each call, so after two calls they belong to the second NPC.
    NPCInteraction& legacy(float x, const char* name = "Legacy") {
        SceneObject& npc = tw->createObject(name);
        npc.transform().setPosition({x, 0.0f, 0.0f});
        auto& trigger = npc.addComponent<CapsuleCollider>();
        trigger.isTrigger = true;
        trigger.radius = 1.5f;
        trigger.center = {0.0f, 1.0f, 0.0f};
        brain = &npc.addComponent<game::CharacterIA>();
        home = &tw->createObject("Home");
        // The target is set before any talk, because following has to remember it and unfollowing
        // has to return to it.
        brain->SetTarget(&home->transform());
        agent = &npc.addComponent<engine::NavAgent>();
        auto& talk = npc.addComponent<NPCInteraction>();
        talk.NPC = npc;
        talk.npcNav = *agent;
        talk.nameString = "npcgirlname1";
        talk.idNPC = "3";
        // As a child of the NPC, this place swings round when the NPC turns, so its position has
        // to be read at the time of the check.
        SceneObject& view = tw->createObject("CamaraPosition", &npc.transform());
        view.transform().setPosition({x, 1.5f, -2.0f});
        talk.CamaraPosition = view;
        return talk;
    }

    // Puts the player 1 m from the NPC toward -z, inside the 1.5 m trigger, and runs 20 frames so
    // that the trigger can report it.
    void stand(const NPCInteraction& npc) {
        player->transform().setPosition(npc.transform().position() + Vec3(0.0f, 0.0f, -1.0f));
        tw.step(20);
    }

    SceneObject* lens = nullptr;
    SceneObject* controls = nullptr;
    SceneObject* home = nullptr;
    game::CamaraPlayer* camera = nullptr;
    game::CharacterIA* brain = nullptr;
    engine::NavAgent* agent = nullptr;
};

TEST_F(NpcInteractionTest, talkOpensThroughTheConversationCameraAndByeGivesMovementAndCameraBack) {
    NPCInteraction& npc = legacy(0.0f);
    stand(npc);
    ASSERT_TRUE(npc.playerStay);
    EXPECT_FALSE(agent->enabled()) << "a walking NPC stops while the player is near";
    // Switched off beforehand, so that finding the controls active after Bye proves that closing
    // the conversation switched them on.
    controls->setActive(false);
    tw.step(240); // the NPC has turned to face the player, and its camera place with it
    talk();

    ASSERT_TRUE(npc.isConversation);
    EXPECT_TRUE(camera->isinConversation);
    EXPECT_FALSE(driverEnabled());
    EXPECT_TRUE(panel->activeSelf());
    // Compared with the place as it is now, not with the position given in legacy(), since the
    // turn has moved it.
    EXPECT_LT(Vec3::distance(lens->transform().position(), npc.CamaraPosition->transform().position()), 1e-4f);
    EXPECT_EQ(textOf("P_name/Name"), LanguageManager::GetText("npcgirlname1"));
    EXPECT_TRUE(isGreeting(textOf("P_Conversation/Conversation")));
    // legacy() gives the NPC no event, so the button for it stays hidden.
    EXPECT_FALSE(shown("Panel_Buttons/Button Event"));
    EXPECT_EQ(textOf("Panel_Buttons/Button Follow"), LanguageManager::GetText("npc_followme"));
    EXPECT_TRUE(tw.log().contains("[False] Se inicia la conversacion con el NPC "));
    EXPECT_LT(walked(60), 0.01f) << "the player walked during the conversation";

    click("Panel_Buttons/Button Bye");
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(camera->isinConversation);
    EXPECT_TRUE(driverEnabled());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_LT(Vec3::distance(lens->transform().position(), kLensAt), 1e-4f);
    EXPECT_GT(walked(30), 0.5f) << "the player does not walk again after Bye";
}

// Walking away has to undo the same things as Bye without a click, and also give the agent back
// its movement.
TEST_F(NpcInteractionTest, leavingTheVolumeClosesTheConversationAndTheNpcWalksOn) {
    NPCInteraction& npc = legacy(0.0f);
    stand(npc);
    talk();
    ASSERT_TRUE(npc.isConversation);
    // This is 8 m from the NPC, far outside the 1.5 m trigger.
    player->transform().setPosition({0.0f, 0.0f, -8.0f});
    tw.step(5);
    EXPECT_FALSE(npc.playerStay);
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(camera->isinConversation);
    EXPECT_TRUE(driverEnabled());
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(npc.camaraScript);
    EXPECT_LT(Vec3::distance(lens->transform().position(), kLensAt), 1e-4f);
}

// The NPCs stand 1 m apart with the player between them and 1 m back, so each is about 1.12 m away
// (the root of 0.25 + 1) and both triggers hold the player.
TEST_F(NpcInteractionTest, onlyOneConversationOpensAndFurtherPressesAreIgnored) {
    NPCInteraction& first = legacy(-0.5f, "First");
    NPCInteraction& second = legacy(0.5f, "Second");
    player->transform().setPosition({0.0f, 0.0f, -1.0f});
    tw.step(20);
    ASSERT_TRUE(first.playerStay && second.playerStay);
    talk();
    // Two flags that differ mean exactly one open conversation; which NPC wins is left open.
    EXPECT_NE(first.isConversation, second.isConversation);
    // A second press must neither open the other NPC's conversation nor close the one that is
    // open.
    talk();
    EXPECT_NE(first.isConversation, second.isConversation);
    EXPECT_TRUE(camera->isinConversation);
}

TEST_F(NpcInteractionTest, followTakesThePlayerAsTargetWithoutLimitAndUnfollowGoesHome) {
    NPCInteraction& npc = legacy(0.0f);
    stand(npc);
    talk();
    // The count already stands at the limit, so an NPC that obeyed it would refuse to follow, and
    // one that counted itself would change the number.
    hub->NPCFollowing = game::NPCcontroller::kMostFollowers;
    click("Panel_Buttons/Button Follow");
    EXPECT_TRUE(npc.isFollowPlayer);
    EXPECT_EQ(brain->GetCurrentTarget(), &player->transform());
    // The former target is kept here while the NPC follows, which is how unfollowing finds the way
    // home.
    EXPECT_EQ(npc.firtsPlaces.get(), &home->transform());
    EXPECT_FLOAT_EQ(agent->speed, 0.2f);
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(camera->isinConversation);
    EXPECT_TRUE(driverEnabled());
    EXPECT_EQ(hub->NPCFollowing, game::NPCcontroller::kMostFollowers) << "followers are not counted";

    // The player has not left the trigger, so talk can be pressed again without another stand().
    talk();
    ASSERT_TRUE(npc.isConversation);
    EXPECT_EQ(textOf("Panel_Buttons/Button Follow"), LanguageManager::GetText("npc_unfollowme"));
    click("Panel_Buttons/Button Follow");
    EXPECT_FALSE(npc.isFollowPlayer);
    EXPECT_EQ(brain->GetCurrentTarget(), &home->transform());
    EXPECT_FLOAT_EQ(agent->speed, 0.1f);
}

TEST_F(NpcInteractionTest, talkShowsALineWithOkAndOkBringsTheButtonsBack) {
    NPCInteraction& npc = legacy(0.0f);
    stand(npc);
    talk();
    click("Panel_Buttons/Button Talk");
    const std::string line = textOf("P_Conversation/Conversation");
    // Either line is accepted, because the test does not control which one is picked.
    EXPECT_TRUE(line == LanguageManager::GetText("NPC_gcon30") || line == LanguageManager::GetText("NPC_gcon31"))
        << line;
    EXPECT_TRUE(shown("P_Conversation/Button OK"));
    EXPECT_FALSE(shown("Panel_Buttons"));
    click("P_Conversation/Button OK");
    EXPECT_TRUE(isGreeting(textOf("P_Conversation/Conversation")));
    EXPECT_TRUE(shown("Panel_Buttons"));
    EXPECT_FALSE(shown("P_Conversation/Button OK"));
}

TEST_F(NpcInteractionTest, theEventTextFollowsTheChallengeAndYesOnlyActivatesIt) {
    NPCInteraction& npc = legacy(0.0f);
    SceneObject& challengeObject = tw->createObject("Challenge");
    auto& challenge = challengeObject.addComponent<LegacyChallenge>();
    // Starts inactive, so that its being active at the end shows that Yes did it.
    challengeObject.setActive(false);
    npc.hasEvent = true;
    npc.EventID = 3;
    npc.EventGame = challengeObject;
    stand(npc);
    // The key ends in 2 for a complete challenge, 1 for one in process and 0 for one not begun.
    // The case that asks yes or no has to come last, because it leaves its question open for the
    // click after the loop.
    const struct {
        bool complete, inProcess;
        const char* key;
        bool askYesNo;
    } cases[] = {
        {true, false, "npc_event32", false}, {false, true, "npc_event31", false}, {false, false, "npc_event30", true}};
    for (const auto& c : cases) {
        challenge.complete = c.complete;
        challenge.inProcess = c.inProcess;
        talk();
        ASSERT_TRUE(npc.isConversation) << c.key;
        EXPECT_TRUE(shown("Panel_Buttons/Button Event"));
        click("Panel_Buttons/Button Event");
        EXPECT_EQ(textOf("P_Conversation/Conversation"), LanguageManager::GetText(c.key));
        EXPECT_EQ(shown("Panel_ButtonsEvent"), c.askYesNo) << c.key;
        EXPECT_FALSE(shown("Panel_Buttons")) << c.key;
        EXPECT_EQ(shown("P_Conversation/Button OK"), !c.askYesNo) << c.key;
        // Skips the closing clicks, so the question stays on the panel.
        if (c.askYesNo) continue;
        // OK brings the buttons back, which makes Bye reachable; Bye then closes the conversation
        // so that the next case can open a new one.
        click("P_Conversation/Button OK");
        click("Panel_Buttons/Button Bye");
    }
    // Answers the question left open by the last case.
    click("Panel_ButtonsEvent/Button Yes");
    EXPECT_FALSE(npc.isConversation);
    EXPECT_TRUE(challengeObject.activeSelf());
    EXPECT_TRUE(driverEnabled());
}

TEST_F(NpcInteractionTest, knockedDownByAHitItStopsWalkingAndDoesNotTalk) {
    NPCInteraction& npc = legacy(0.0f);
    npc.object().addComponent<game::CharacterHit>();
    SceneObject& stick = tw->createObject("Stick");
    stick.setTag("WeaponHand");
    stick.transform().setPosition({0.0f, 1.0f, 6.0f});
    stick.addComponent<BoxCollider>().isTrigger = true;
    stick.addComponent<RigidBody>().isKinematic = true;
    stick.addComponent<game::Weapon>().isAttacking = true;
    // One frame with the stick still 6 m away, so that the move below is a fresh entry into the
    // NPC and not an overlap from the start.
    tw.step();
    stick.transform().setPosition({0.0f, 1.0f, 0.0f});
    tw.step(2);

    EXPECT_FALSE(npc.isLive);
    EXPECT_FALSE(npc.enabled());
    EXPECT_FALSE(brain->enabled());
    // The player now stands where a living NPC would answer, so the silence comes from the
    // knock-down and not from distance.
    stand(npc);
    talk();
    EXPECT_FALSE(npc.isConversation);
    EXPECT_FALSE(camera->isinConversation);
}

// The flag is cleared directly, without a hit, so the component stays enabled and its own update
// has to drop the target. After a real hit the component is disabled instead.
TEST_F(NpcInteractionTest, aDeadNpcLeftEnabledForgetsItsTarget) {
    NPCInteraction& npc = legacy(0.0f);
    npc.isLive = false;
    tw.step();
    EXPECT_EQ(brain->GetCurrentTarget(), nullptr);
}

} // namespace
} // namespace veradell::test
