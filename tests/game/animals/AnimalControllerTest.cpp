/*
 * Drives an animal controller through patrol, barking, flight and capture in a small simulated
 * world, and checks what it does from its flags, its agent's settings and its position. Each test
 * builds an inactive animal, sets its fields, switches it on and then steps the simulated clock,
 * so the controller starts with the chosen values already in place. The player is moved by
 * teleport and the use key is pressed through the input system, so reactions come out of the
 * normal step. Thresholds are tested by bracketing them closely from both sides, in time or in
 * distance.
 */
#include "game/animals/AnimalWorld.h"

#include "game/npc/NPCManagerv2.h"

#include <cmath>
#include <set>

namespace veradell::test {
namespace {

using game::AnimalController;

TEST(AnimalPatrol, noPointStandsStillOnePointStaysThereTwoPointsTakeTurns) {
    const struct {
        int points;
        const char* told; // said once, or nothing
        std::size_t visited;
    } cases[] = {{0, "has no patrol point and no target: it stands still", 0},
                 {1, "has one patrol point: it stays there", 1},
                 {2, nullptr, 2}};
    for (const auto& c : cases) {
        // A fresh scene for each case keeps the log count and the animal's state from carrying
        // over.
        AnimalScene scene;
        std::vector<SceneObject*> places;
        const Vec3 spots[] = {{6.0f, 0.0f, 0.0f}, {-6.0f, 0.0f, 0.0f}};
        for (int i = 0; i < c.points; ++i) places.push_back(&scene.place("Place", spots[i]));
        AnimalController& animal = scene.animal(Vec3::zero(), places);
        // With isInit set, the first arrival would end the patrol and the two-point case would
        // visit one place.
        animal.isInit = false;
        animal.timewait = 0.5f;
        animal.distanceStopPatrol = 0.5f;
        animal.isPatrolling = true;
        animal.object().setActive(true);

        std::set<Transform*> visited;
        // Forty steps of 0.25 s give 10 s of patrol. The 0.5 s wait at a place is longer than the
        // gap between two samples, so a stop at a place is not missed.
        for (int i = 0; i < 40; ++i) {
            scene.tw.stepSeconds(0.25f);
            for (SceneObject* place : places)
                if (AnimalScene::flat(animal.transform().position(), place->transform().position()) < 0.6f)
                    visited.insert(&place->transform());
        }
        EXPECT_EQ(visited.size(), c.visited) << c.points;
        const std::size_t told = c.told ? scene.tw.log().count(c.told) : 0;
        EXPECT_EQ(told, c.told ? 1u : 0u) << c.points;
        if (c.points == 0) {
            EXPECT_LT(AnimalScene::flat(animal.transform().position(), Vec3::zero()), 0.01f);
        }
    }
}

// Fixture with two places 8 m apart and an animal 1 m from the first, so the first arrival comes
// quickly and the second takes a real walk. The isInit argument picks whether the patrol goes on
// after that arrival.
class AnimalAtPlaces : public AnimalWorld {
protected:
    AnimalController& patroller(bool isInit) {
        SceneObject& a = place("PlaceA", {4.0f, 0.0f, 0.0f});
        SceneObject& b = place("PlaceB", {-4.0f, 0.0f, 0.0f});
        AnimalController& animal = AnimalScene::animal({3.0f, 0.0f, 0.0f}, {&a, &b});
        animal.CurrentTarget = a.transform();
        // Index 0 matches PlaceA, the target set by hand above; the two have to agree for a later
        // switch to lead to PlaceB.
        animal.lastplaces = 0;
        animal.isInit = isInit;
        animal.timewait = 2.0f;
        animal.distanceStopPatrol = 0.5f;
        animal.isPatrolling = true;
        animal.object().setActive(true);
        return animal;
    }

    // Steps until the animal is on its way nowhere: at a place.
    void arrive(AnimalController& animal) {
        // The bound of 300 steps turns an animal that gets stuck into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 300 && animal.isCalculatinPath; ++i) tw.step();
        ASSERT_FALSE(animal.isCalculatinPath);
    }
};

TEST_F(AnimalAtPlaces, waitsTimewaitSecondsAtAPlaceBeforeHeadingForTheOther) {
    AnimalController& animal = patroller(false);
    arrive(animal);
    Transform* first = animal.CurrentTarget.get();
    // The two steps bracket the 2 s wait: at 1.95 s the target must be unchanged, at 2.05 s it
    // must have switched.
    tw.stepSeconds(1.95f);
    EXPECT_EQ(animal.CurrentTarget.get(), first);
    tw.stepSeconds(0.1f);
    EXPECT_NE(animal.CurrentTarget.get(), first);
    EXPECT_EQ(animal.lastplaces, 1);
    // The walk is about 7 m, from within 0.5 m of one place to within reach of the other. The 0.6
    // m limit is the stopping distance plus a little slack.
    tw.stepSeconds(3.0f);
    EXPECT_LT(flat(animal.transform().position(), {-4.0f, 0.0f, 0.0f}), 0.6f);
}

TEST_F(AnimalAtPlaces, theFirstArrivalEndsThePatrolUnlessTheSceneClearedIsInit) {
    AnimalController& animal = patroller(true);
    arrive(animal);
    EXPECT_FALSE(animal.isInit);
    // Five seconds is more than twice timewait, so a patrol that went on would have changed
    // lastplaces and left the place by now.
    tw.stepSeconds(5.0f);
    EXPECT_EQ(animal.lastplaces, 0);
    EXPECT_LT(flat(animal.transform().position(), {4.0f, 0.0f, 0.0f}), 0.6f);
}

// The place lies just past a wall, closer in a straight line than the
// stopping distance, yet the walk round the wall is longer.
// An animal a spawner lists walks by the spawner's step alone.
TEST_F(AnimalWorld, theSpawnerStepsTheAnimalsItLists) {
    SceneObject& there = place("There", {8.0f, 0.0f, 0.0f});
    AnimalController& dog = animal({0.0f, 0.0f, 0.0f}, {&there});
    dog.isPatrolling = true;
    // animal() attaches a step driver of its own. Taking it off before activation leaves the
    // animal without anything to step it until the spawner lists it.
    tw->destroy(*dog.object().getComponent<game::AnimalStepDriver>());
    auto& spawner = tw->createObject("Spawner").addComponent<game::NPCManagerv2>();
    dog.object().setActive(true);
    tw.stepSeconds(1.0f);
    EXPECT_LT(flat(dog.transform().position(), {0.0f, 0.0f, 0.0f}), 0.01f) << "nobody steps it yet";
    // Being listed is the sole change between the two one-second runs, so the movement in the
    // second comes from the spawner.
    spawner.npcsAnimals.emplace_back(dog.object());
    tw.stepSeconds(1.0f);
    EXPECT_GT(flat(dog.transform().position(), {0.0f, 0.0f, 0.0f}), 0.5f);
}

TEST_F(AnimalWorld, aPlaceBehindAWallIsReachedOnlyByWalkingRoundIt) {
    SceneObject& wall = tw->createObject("Wall");
    wall.transform().setPosition({0.0f, 1.0f, 0.0f});
    // The wall is 8 m long and centred on the line between animal and place. The straight distance
    // is 2.4 m, under the stopping distance of 3 m, while the way round an end is over 8.6 m.
    wall.addComponent<BoxCollider>().size = {0.4f, 2.0f, 8.0f};
    // The scene baked its mesh before the wall existed, so without a new bake the path would run
    // straight through it.
    tw->system<NavigationSystem>().rebake(tw.world());
    SceneObject& there = place("There", {1.2f, 0.0f, 0.0f});
    AnimalController& dog = animal({-1.2f, 0.0f, 0.0f}, {&there});
    dog.isPatrolling = true;
    dog.distanceStopPatrol = 3.0f;
    dog.object().setActive(true);
    tw.stepSeconds(1.0f);
    // If arrival were judged by straight distance, the animal would count as arrived from the
    // start and would not move.
    EXPECT_TRUE(dog.isCalculatinPath) << "still on its way";
    EXPECT_GT(flat(dog.transform().position(), {-1.2f, 0.0f, 0.0f}), 1.0f);
}

// Standing at its place, the animal sees the player once the player's
// capsule reaches into its trigger volume.
TEST_F(AnimalAtPlaces, barksAndStopsWhenThePlayerComesJustInsideItsReachAndNotJustOutside) {
    // The edge lies at 2.0 + 0.3 = 2.3 m, so the cases stand at 2.25 m and 2.35 m. The trigger's
    // centre is at a height where the player's capsule has straight sides, so horizontal distance
    // alone decides.
    const float edge = kNotice + kPlayerRadius;
    const struct {
        float distance;
        bool near;
    } cases[] = {{edge - 0.05f, true}, {edge + 0.05f, false}};
    // With isInit set the animal stays at its place after arriving, so no patrol walk disturbs the
    // distances.
    AnimalController& animal = patroller(true);
    arrive(animal);
    ASSERT_TRUE(animal.canBark);
    for (const auto& c : cases) {
        const Vec3 at = animal.transform().position();
        putPlayer({at.x, 0.0f, at.z + c.distance});
        EXPECT_EQ(animal.isPlayerNear, c.near) << c.distance;
        EXPECT_EQ(animal.canWalk, !c.near) << c.distance;
        EXPECT_EQ(animal.agent->enabled(), !c.near) << c.distance;
        EXPECT_EQ(barks(), c.near ? 1u : 0u) << c.distance;
        // Both cases must end with the animal free to walk, whether or not it was stopped.
        putPlayerFar();
        EXPECT_TRUE(animal.canWalk);
        EXPECT_TRUE(animal.agent->enabled());
        // The bark lasts 0.3 s, so half a second outlasts it. Sources still holding the clip are
        // then destroyed, because barks() counts sources and the second case expects none.
        tw.stepSeconds(0.5f);
        for (AudioSource* source : tw->findComponents<AudioSource>())
            if (source->clip == bark) tw->destroy(source->object());
        tw.step();
    }
}

TEST_F(AnimalAtPlaces, aWalkingAnimalHoldsStillWhileThePlayerIsNearAndWalksOnOnceThePlayerLeaves) {
    AnimalController& animal = patroller(false);
    // The new target is 23 m from the start, so the animal is still well on its way when the
    // player steps in.
    animal.CurrentTarget = place("FarPlace", {-20.0f, 0.0f, 0.0f}).transform();
    tw.stepSeconds(0.5f);
    ASSERT_TRUE(animal.isCalculatinPath);
    const Vec3 at = animal.transform().position();
    putPlayer({at.x, 0.0f, at.z + 1.5f});
    EXPECT_EQ(barks(), 1u);
    // Read after putPlayer has run its steps, so the distance covered before the animal reacted
    // does not count as movement while held.
    const Vec3 held = animal.transform().position();
    tw.stepSeconds(1.0f);
    EXPECT_LT(flat(animal.transform().position(), held), 0.05f);
    EXPECT_FALSE(animal.Animator->getBool("CanMove"));

    putPlayerFar();
    tw.stepSeconds(1.0f);
    EXPECT_GT(flat(animal.transform().position(), held), 1.0f);
    EXPECT_TRUE(animal.Animator->getBool("CanMove"));
}

// Fixture with a chicken that lives at the origin and flees until the player is 8 m away. Its one
// patrol place is also where it returns after a flight.
class FleeingAnimal : public AnimalWorld {
protected:
    FleeingAnimal() {
        SceneObject& home = place("Home", {0.0f, 0.0f, 0.0f});
        chicken = &animal({0.0f, 0.0f, 0.0f}, {&home});
        chicken->canflee = true;
        chicken->range = 8.0f;
        chicken->object().setActive(true);
        tw.step(5);
    }

    // The player walks up from the side, the chicken starts its flight and
    // the test holds it still there.
    void startFlight() {
        const Vec3 at = chicken->transform().position();
        putPlayer({at.x + 1.5f, 0.0f, at.z});
        ASSERT_TRUE(chicken->flee);
        // Clearing canWalk after the flight has begun keeps the chicken in flight but in place, so
        // the distances set by playerAt stay exact while keys are pressed.
        chicken->canWalk = false;
    }

    // Puts the player `distance` from the chicken, origin to origin.
    void playerAt(float distance) {
        // Catch reach is measured origin to origin in three dimensions, and the two origins may
        // differ in height. The horizontal offset is therefore shortened: for a distance of 1.0
        // and a rise of 0.1 it is sqrt(0.99), about 0.995. The distance must not be smaller than
        // the rise, or the root has no real value.
        const Vec3 at = chicken->transform().position();
        const float rise = player->getComponent<CharacterCapsule>()->skinWidth - at.y;
        putPlayer({at.x + std::sqrt(distance * distance - rise * rise), 0.0f, at.z});
        // Checked after the steps have run; 0.002 is well under the 0.01 margin used around the
        // reach.
        const float now = Vec3::distance(player->transform().position(), chicken->transform().position());
        ASSERT_NEAR(now, distance, 0.002f);
    }

    AnimalController* chicken = nullptr;
};

TEST_F(FleeingAnimal, runsFromThePlayerAtTheFlightsSpeedUntilOutOfRangeAndKeepsTheSpeed) {
    const Vec3 from = chicken->transform().position();
    putPlayer({from.x + 1.5f, 0.0f, from.z});
    EXPECT_TRUE(chicken->flee);
    EXPECT_EQ(barks(), 1u);
    EXPECT_EQ(chicken->agent->speed, 6.0f);
    EXPECT_EQ(chicken->agent->acceleration, 8.0f);
    EXPECT_EQ(chicken->agent->stoppingDistance, 0.0f);

    float apart = 0.0f;
    for (int i = 0; i < 600 && chicken->flee; ++i) {
        // Taken before each step, so when the loop ends it holds the last distance at which the
        // chicken was still fleeing. A flight that ran on past its range would push this above
        // 8.2.
        apart = Vec3::distance(chicken->transform().position(), player->transform().position());
        tw.step();
    }
    ASSERT_FALSE(chicken->flee);
    EXPECT_GE(Vec3::distance(chicken->transform().position(), player->transform().position()), 8.0f);
    EXPECT_LT(apart, 8.0f + 0.2f) << "the flight ends as soon as it is out of range";
    EXPECT_EQ(chicken->agent->speed, 6.0f);
    putPlayerFar();
    tw.stepSeconds(4.0f);
    EXPECT_LT(flat(chicken->transform().position(), Vec3::zero()), 0.6f) << "back home";
    // The agent stands slightly above the floor, so arrival must not depend on its height matching
    // that of the place.
    EXPECT_FALSE(chicken->isCalculatinPath) << "and arrived there, on the mesh above the floor";
}

// Runs the same six presses just inside and just outside the reach. Inside, the second press
// catches; outside, neither the second nor the sixth does.
TEST_F(FleeingAnimal, theSecondPressCatchesWithinReachAndTheSixthIsTheNextAttempt) {
    const float reach = AnimalController::kCatchReach;
    const struct {
        float distance;
        int pressesToCatch; // 0: none of six
    } cases[] = {{reach - 0.01f, 2}, {reach + 0.01f, 0}};
    for (const auto& c : cases) {
        // Both cases start from the same count, whatever the one before left in it.
        chicken->tryits = 2;
        startFlight();
        playerAt(c.distance);
        int caughtAt = 0;
        // Stops at the catch, because one more press would let the chicken go.
        for (int press = 1; press <= 6 && caughtAt == 0; ++press) {
            pressUse();
            if (chicken->isCaught()) caughtAt = press;
        }
        EXPECT_EQ(caughtAt, c.pressesToCatch) << c.distance;
        EXPECT_TRUE(tw.log().contains("toca"));
        // Lets a caught chicken go, so the next case starts with it free.
        if (caughtAt) pressUse();
        tw.stepSeconds(0.5f);
    }
}

TEST_F(FleeingAnimal, pressesCountWhereverThePlayerStands) {
    startFlight();
    // At 5 m the attempt on the second press fails, yet both presses count. Presses three to five
    // then catch nothing even at 1 m, and the sixth is the next attempt.
    playerAt(5.0f);
    pressUse();
    pressUse();
    EXPECT_FALSE(chicken->isCaught());
    playerAt(1.0f);
    for (int press = 3; press <= 5; ++press) {
        pressUse();
        EXPECT_FALSE(chicken->isCaught()) << press;
    }
    pressUse();
    EXPECT_TRUE(chicken->isCaught());
}

TEST_F(FleeingAnimal, aCaughtAnimalIsCarriedUnderTheHandUntilLetGoAndThenRunsOff) {
    startFlight();
    playerAt(1.0f);
    pressUse();
    pressUse();
    ASSERT_TRUE(chicken->isCaught());
    // The extra steps would reveal a single press being handled twice, once as the catch and once
    // as the drop.
    tw.step(5);
    EXPECT_TRUE(actions->isTwohands) << "the catching press is not also a drop";
    EXPECT_EQ(chicken->transform().parent(), &hand->transform());
    EXPECT_LT(Vec3::distance(chicken->transform().position(), hand->transform().position()), 0.01f);
    EXPECT_TRUE(actions->animator->getBool("GrabItemfront"));
    EXPECT_FALSE(chicken->enabled());
    EXPECT_FALSE(chicken->agent->enabled());
    EXPECT_FALSE(chicken->character->enabled());

    // Moving the player checks that the chicken follows the hand and was not just placed there
    // once.
    putPlayer({5.0f, 0.0f, 5.0f});
    EXPECT_LT(Vec3::distance(chicken->transform().position(), hand->transform().position()), 0.01f);

    // startFlight cleared this to hold the chicken still; it has to be set again for the run at
    // the end.
    chicken->canWalk = true;
    pressUse();
    tw.step(3);
    EXPECT_FALSE(chicken->isCaught());
    EXPECT_FALSE(actions->hasWeapon);
    EXPECT_EQ(chicken->transform().parent(), nullptr);
    EXPECT_FALSE(actions->animator->getBool("GrabItemfront"));
    EXPECT_TRUE(chicken->enabled());
    EXPECT_TRUE(chicken->agent->enabled());
    EXPECT_TRUE(chicken->character->enabled());
    EXPECT_NEAR(chicken->transform().position().y, 0.0f, 0.1f) << "put down on the floor";
    // Measured once the chicken is down. At the flight's speed of 6 and acceleration of 8, a
    // second from rest covers about 3.75 m, which leaves room above the 2 m asked for.
    const float letGo = flat(chicken->transform().position(), player->transform().position());
    tw.stepSeconds(1.0f);
    EXPECT_GT(flat(chicken->transform().position(), player->transform().position()), letGo + 2.0f);
}

} // namespace
} // namespace veradell::test
