/*
 * Walks a player through a house with two entrances and one interior in use. Standing in a door's
 * trigger box marks the player as near a door; Q then moves them to the arrival point, with the
 * interior shown and lit, or back to the remembered entrance, with the interior hidden and dark.
 * All doors share one manager: an entrance records itself there, the door inside leaves that
 * record alone, and walking away from an entrance outdoors clears it. The tests teleport the body,
 * press Q and compare positions on the ground.
 */
#include "game/character/MotorWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/menu/CharacterSelector.h"
#include "game/npc/DoorHouseNPC.h"
#include "game/npc/HouseNPCManager.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace house_npc_test {

using engine::Vec3;
using game::DoorHouseNPC;
using game::HouseNPCManager;

const Vec3 kFront{0.0f, 0.0f, 6.0f};
const Vec3 kBack{0.0f, 0.0f, -6.0f};
const Vec3 kInterior{15.0f, 0.0f, 0.0f};
// Three units from the door inside, whose box reaches only one unit towards it (z 1 to 3, against
// z = -1 here), so a player who has just arrived is near no door and a second Q does not throw
// them out.
const Vec3 kArrival = kInterior + Vec3(0.0f, 0.0f, -1.0f);
const Vec3 kDoorInside = kInterior + Vec3(0.0f, 0.0f, 2.0f);
const Vec3 kAway{-10.0f, 0.0f, 0.0f};

// A house entered by a front and a back door, its interior (with two lights,
// its arrival point and a door inside) far from both, a second interior
// listed after it, and the player as the creator's current body.
class HouseNPCManagerTest : public MotorWorld {
protected:
    HouseNPCManagerTest() {
        engine::SceneObject& bodies = tw->createObject("Girls");
        engine::SceneObject& creator = tw->createObject("Creator");
        // Kept inactive until the player hangs under "Girls" at the end of this constructor, so
        // the selector starts with a body to find.
        creator.setActive(false);
        selector = &creator.addComponent<game::CharacterSelector>();
        selector->girl = bodies;
        house = &tw->createObject("House").addComponent<HouseNPCManager>();
        house->character = *selector;
        interior = &tw->createObject("Interior");
        interior->transform().setPosition(kInterior);
        // Named through the manager's own constant, so a change of the name there cannot leave
        // this scene behind.
        tw->createObject(HouseNPCManager::kArrivalName, &interior->transform()).transform().setPosition(kArrival);
        // A child of the interior, so it is switched on and off with it and cannot catch a player
        // while the interior is hidden.
        door(*interior, "DoorInside", kDoorInside, false);
        for (const char* name : {"Ceiling", "Lamp"}) {
            auto& light = tw->createObject(name, &interior->transform()).addComponent<engine::Light>();
            // Off at first, so that lightsOn() after entering proves that the manager switched
            // them.
            light.setEnabled(false);
            house->lights.push_back(light);
        }
        interior->setActive(false);
        other = &tw->createObject("OtherInterior");
        other->setActive(false);
        // The order matters: the first entry is the interior shown through either entrance, and
        // the second must stay hidden.
        house->Houses = {*interior, *other};
        front = &door(tw->createObject("Doors"), "Front", kFront, true);
        back = &door(tw->createObject("MoreDoors"), "Back", kBack, true);

        player = &character("Player", kAway).object();
        player->setTag("Player");
        player->transform().setParent(&bodies.transform());
        creator.setActive(true);
        tw.step();
    }

    // Puts a door under the parent with its feet at a world position. The box is 2.5 high and its
    // centre raised by 1.25, so it stands on the floor and does not sink halfway into it.
    engine::SceneObject& door(engine::SceneObject& parent, const char* name, Vec3 feet, bool isEnterDoor) {
        engine::SceneObject& object = tw->createObject(name, &parent.transform());
        object.transform().setPosition(feet);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2.0f, 2.5f, 2.0f};
        box.center = {0.0f, 1.25f, 0.0f};
        auto& component = object.addComponent<DoorHouseNPC>();
        // A door whose manager is null switches itself and its box off, so this has to be set
        // before the world steps.
        component.HouseNPCManager = *house;
        component.isEnterDoor = isEnterDoor;
        return object;
    }

    void standAt(Vec3 feet) {
        player->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        tw.step(3);
    }

    void pressQ() {
        // Held for one step and then released, so that each call counts as a new press; the last
        // three steps let the move and the trigger changes settle.
        press(engine::Key::Q);
        tw.step();
        release(engine::Key::Q);
        tw.step(3);
    }

    float distanceTo(Vec3 feet) const {
        Vec3 offset = player->transform().position() - feet;
        // Height is dropped, so the 0.08 lift that standAt gives the body does not count as
        // distance.
        offset.y = 0.0f;
        return offset.length();
    }

    bool lightsOn() const { return house->lights[0]->enabled() && house->lights[1]->enabled(); }
    // Not the opposite of lightsOn(): with one lamp lit both return false, so a half-switched pair
    // fails either check.
    bool lightsOff() const { return !house->lights[0]->enabled() && !house->lights[1]->enabled(); }

    game::CharacterSelector* selector = nullptr;
    HouseNPCManager* house = nullptr;
    engine::SceneObject* interior = nullptr;
    engine::SceneObject* other = nullptr;
    engine::SceneObject* front = nullptr;
    engine::SceneObject* back = nullptr;
    engine::SceneObject* player = nullptr;
};

TEST_F(HouseNPCManagerTest, theFrontDoorTakesThePlayerInToTheLitFirstInteriorAndTheDoorInsideBackOutThere) {
    standAt(kFront);
    EXPECT_TRUE(house->isPlayerNearDoor);
    EXPECT_EQ(house->CurrentHouseEnter.get(), front);
    EXPECT_EQ(house->Player.get(), player);
    pressQ();
    EXPECT_TRUE(house->isPlayerInHouse);
    EXPECT_TRUE(interior->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(lightsOn());
    EXPECT_LT(distanceTo(kArrival), 0.05f);
    EXPECT_FALSE(house->isPlayerNearDoor); // the front door's box was left behind
    EXPECT_EQ(house->CurrentHouseEnter.get(), front);

    standAt(kDoorInside);
    EXPECT_TRUE(house->isPlayerNearDoor);
    EXPECT_EQ(house->CurrentHouseEnter.get(), front); // a door inside is no entrance
    pressQ();
    EXPECT_FALSE(house->isPlayerInHouse);
    EXPECT_FALSE(interior->activeSelf());
    EXPECT_TRUE(lightsOff());
    EXPECT_LT(distanceTo(kFront), 0.05f);
    EXPECT_TRUE(house->isPlayerNearDoor); // back in the front door's box: Q goes in again
}

TEST_F(HouseNPCManagerTest, aPlayerWhoCameInByTheBackDoorLeavesThereAndSeesTheSameInterior) {
    standAt(kBack);
    pressQ();
    EXPECT_TRUE(interior->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    standAt(kArrival + Vec3(3.0f, 0.0f, 0.0f)); // about the room, away from its door
    // Walking about inside touches no entrance, so the back door must still be remembered when the
    // player comes to leave.
    EXPECT_EQ(house->CurrentHouseEnter.get(), back);
    standAt(kDoorInside);
    pressQ();
    EXPECT_LT(distanceTo(kBack), 0.05f);
    EXPECT_EQ(house->CurrentHouseEnter.get(), back);
}

TEST_F(HouseNPCManagerTest, theButtonAwayFromEveryDoorDoesNothing) {
    standAt(kFront);
    standAt(kAway); // left the box: nothing remembered
    EXPECT_FALSE(house->CurrentHouseEnter);
    EXPECT_FALSE(house->Player);
    pressQ();
    EXPECT_FALSE(house->isPlayerInHouse);
    EXPECT_FALSE(interior->activeSelf());
    EXPECT_TRUE(lightsOff());
    EXPECT_LT(distanceTo(kAway), 0.05f);
}

TEST_F(HouseNPCManagerTest, aDoorWithoutAManagerSwitchesItselfAndItsBoxOff) {
    engine::SceneObject& loose = door(tw->createObject("Loose"), "LooseDoor", kAway, true);
    auto* component = loose.getComponent<DoorHouseNPC>();
    // Undoes what door() set, before the step in which the component has to notice the lack and
    // switch itself off.
    component->HouseNPCManager = nullptr;
    tw.step();
    EXPECT_FALSE(component->enabled());
    EXPECT_FALSE(loose.getComponent<engine::BoxCollider>()->enabled());
    // The loose door stands at this very spot, so the player is put right into its disabled box; a
    // call through the null manager would show up here.
    EXPECT_NO_THROW(standAt(kAway));
}

// Walking in through an open doorway to the door inside leaves no entrance
// to go back out by: the player stays put, and the interior still goes dark.
TEST_F(HouseNPCManagerTest, leavingWithNoRememberedEntranceKeepsThePlayerWhereTheyStand) {
    standAt(kFront);
    pressQ();
    // Clears by hand what the front door recorded, since the entry through it would otherwise give
    // the player a way back.
    house->CurrentHouseEnter = nullptr;
    standAt(kDoorInside);
    pressQ();
    EXPECT_FALSE(house->isPlayerInHouse);
    EXPECT_FALSE(interior->activeSelf());
    EXPECT_TRUE(lightsOff());
    EXPECT_LT(distanceTo(kDoorInside), 0.05f);
}

} // namespace house_npc_test
} // namespace veradell::test
