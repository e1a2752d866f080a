/*
 * Checks a component that makes a spawner's NPCs follow the player and puts a copy of an item in
 * their hands. Both jobs wait until the NPCs have spawned; following also waits for the hub to
 * have a current player, while handing out does not. The hub's follower count goes in as the
 * starting point and comes out raised by the NPCs that joined, with five as the ceiling.
 * GroupScene holds the world without a test base, so a table-driven test can build a new one for
 * each row.
 */
#include "game/npc/NpcFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/core/GameState.h"
#include "game/npc/NPCAddItem.h"
#include "game/npc/NPCnav.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::NPCAddItem;

// The NPC world with the hub, its sound template and click, a player and an
// item template.
class GroupScene : public NpcWorld {
public:
    // A reference member has to be bound here; tw is ready by then because it belongs to the base,
    // which is constructed first.
    GroupScene() : hub(tw->createObject("GameState").addComponent<game::GameState>()) {
        tw->createObject("SoundPlayers").addComponent<AudioSource>();
        SceneObject& lens = tw->createObject("Main Camera");
        lens.setTag("MainCamera");
        lens.addComponent<engine::Camera>();
        // An object of its own, because clicks() recognises the sound by comparing clip pointers
        // and not names.
        auto click = std::make_shared<engine::AudioClip>();
        click->name = "click";
        click->length = 0.2f;
        hub.AudioClicMenu = click;
        item = tw->createTemplate("Bat");
        player = tw->createObject("Player");
    }

    // `count` girls spawned, and the group component on them.
    NPCAddItem& group(int count) {
        for (int i = 0; i < count; ++i) roster.npcGirls.push_back(record(i + 1));
        manager = &spawner();
        // Stepped before the component exists, so that it finds the NPCs already there; the
        // unspawned-roster test leaves this out on purpose.
        tw.step();
        auto& adder = tw->createObject("Group").addComponent<NPCAddItem>();
        adder.NPCManagerv2 = *manager;
        adder.itemAdd = item;
        return adder;
    }

    // Counts the sources that hold the click's clip, whether or not they are still playing it.
    std::size_t clicks() {
        std::size_t count = 0;
        for (auto* source : tw->findComponents<AudioSource>())
            if (source->clip == hub.AudioClicMenu) ++count;
        return count;
    }

    game::GameState& hub;
    game::NPCManagerv2* manager = nullptr;
    Ref<SceneObject> item;
    Ref<SceneObject> player;
};

class NPCAddItemTest : public GroupScene, public ::testing::Test {};

TEST(NPCAddItemLimitTest, followingStopsAtFiveFollowers) {
    // The number that joins is the smaller of the NPCs and the places left: 3 following leaves 5 -
    // 3 = 2 places for 3 NPCs, so 2 join; 0 following lets 5 of 6 in; and 4 NPCs with 5 places all
    // join.
    const struct {
        int following; // before
        int npcs;
        int joined;
    } cases[] = {{3, 3, 2}, {0, 6, 5}, {4, 2, 1}, {5, 1, 0}, {0, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.following << " following, " << c.npcs << " npcs");
        // A new world for each row keeps the follower count and flags of one row out of the next.
        GroupScene fresh;
        fresh.hub.CurrentPlayer = fresh.player;
        fresh.hub.NPCFollowing = c.following;
        NPCAddItem& adder = fresh.group(c.npcs);
        fresh.tw.step();
        EXPECT_TRUE(adder.initFollow);
        int joined = 0;
        for (const auto& npc : fresh.manager->npcs) {
            const auto& controller = GroupScene::npcOf(npc);
            if (!controller.isFollowPlayer) {
                // An NPC that was refused must not be left with a target either.
                EXPECT_FALSE(controller.Player);
                continue;
            }
            ++joined;
            EXPECT_EQ(controller.Player.get(), fresh.player.get());
            EXPECT_TRUE(controller.canWalk);
        }
        EXPECT_EQ(joined, c.joined);
        EXPECT_EQ(fresh.hub.NPCFollowing, c.following + c.joined);
    }
}

TEST_F(NPCAddItemTest, withoutAPlayerFollowingWaitsAndThenSetsTheTarget) {
    roster.npcBoy = {record(1)};
    manager = &spawner();
    tw.step();
    // Added and linked by hand, so that the target set by following can be read back from it.
    auto& nav = manager->npcs[0]->addComponent<game::NPCnav>();
    npcOf(manager->npcs[0]).NPCnav = nav;
    auto& adder = tw->createObject("Group").addComponent<NPCAddItem>();
    adder.NPCManagerv2 = *manager;
    adder.itemAdd = item;
    tw.step(2);
    EXPECT_FALSE(adder.initFollow);
    // Setting the player late and stepping once is enough, so the component keeps trying on later
    // steps and does not give up at its first.
    hub.CurrentPlayer = player;
    tw.step();
    EXPECT_TRUE(adder.initFollow);
    EXPECT_EQ(nav.GetCurrentTarget().get(), &player->transform());
    EXPECT_EQ(hub.NPCFollowing, 1);
}

TEST_F(NPCAddItemTest, everyNpcHoldsACopyAndTheGroupHearsOneClick) {
    NPCAddItem& adder = group(3);
    tw.step();
    EXPECT_TRUE(adder.isInit);
    for (const auto& npc : manager->npcs) {
        const auto& hand = npcOf(npc).RightHand->transform();
        ASSERT_EQ(hand.childCount(), 1u);
        EXPECT_EQ(hand.child(0)->object().name(), "Bat");
        EXPECT_TRUE(hand.child(0)->object().activeInHierarchy());
        // Compared in the hand's own space, so the NPC's pose in the world does not matter.
        EXPECT_EQ(hand.child(0)->localPosition(), Vec3(0.062f, -0.366f, 0.036f));
    }
    EXPECT_EQ(clicks(), 1u);
    tw.step(3);
    // Still one after three more steps: the copies are handed out once, and the sound belongs to
    // the group and not to each NPC.
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(NPCAddItemTest, handingOutStopsAtTheFirstNpcWithoutARightHand) {
    roster.npcGirls = {record(1), record(2), record(3)};
    manager = &spawner();
    tw.step();
    // Taken away after the spawn and before the component's first step. The first NPC keeps its
    // copy and the third gets none although it has a hand, so the gap ends the round instead of
    // being skipped.
    npcOf(manager->npcs[1]).RightHand = {};
    auto& adder = tw->createObject("Group").addComponent<NPCAddItem>();
    adder.NPCManagerv2 = *manager;
    adder.itemAdd = item;
    tw.step();
    EXPECT_EQ(npcOf(manager->npcs[0]).RightHand->transform().childCount(), 1u);
    EXPECT_EQ(npcOf(manager->npcs[2]).RightHand->transform().childCount(), 0u);
}

TEST_F(NPCAddItemTest, anUnspawnedRosterIsWaitedFor) {
    hub.CurrentPlayer = player;
    roster.npcGirls = {record(1)};
    // The spawner stays disabled, so the roster has a record but no NPC exists until it is enabled
    // below.
    manager = &spawner(false);
    auto& adder = tw->createObject("Group").addComponent<NPCAddItem>();
    adder.NPCManagerv2 = *manager;
    adder.itemAdd = item;
    tw.step(2);
    EXPECT_FALSE(adder.isInit);
    EXPECT_FALSE(adder.initFollow);
    manager->setEnabled(true);
    // Two steps leave room for the spawn and for the group to react to it afterwards.
    tw.step(2);
    EXPECT_TRUE(adder.isInit);
    EXPECT_TRUE(npcOf(manager->npcs[0]).isFollowPlayer);
    EXPECT_EQ(npcOf(manager->npcs[0]).RightHand->transform().childCount(), 1u);
}

} // namespace
} // namespace veradell::test
