/*
 * Trigger events are checked by letting shapes overlap and comparing the text each EventLog
 * collects. A test places or moves objects, calls step(), and reads the logs on one or both sides.
 * The exact number of steps matters: the first step of an overlap gives an enter, each later one a
 * stay, and the first step after moving apart an exit. Where that count is not the point, folded()
 * reduces a run of equal events to one. Tests that loop over cases destroy their objects and step
 * once more, so that one case cannot disturb the next.
 */
#include "PhysicsFixture.h"

#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace veradell::test {

using namespace engine;

namespace {

// Both helpers set isTrigger before returning, so their shapes are triggers from the first step
// on.
class TriggerTest : public PhysicsFixture {
protected:
    // A static trigger box with an event log.
    EventLog& triggerBox(const std::string& name, Vec3 position, Vec3 size) {
        BoxCollider& zone = box(name, position, size);
        zone.isTrigger = true;
        // Callers get the log, not the collider, and reach the collider through the log's
        // getComponent().
        return zone.object().addComponent<EventLog>();
    }

    // A kinematic trigger ball the test moves by hand.
    RigidBody& kinematicBall(const std::string& name, Vec3 position) {
        SceneObject& object = world.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<SphereCollider>().isTrigger = true;
        // The body is what makes the ball's pairs report at all, since two bare colliders stay
        // silent. Being kinematic, it stays where the test puts it.
        auto& body = object.addComponent<RigidBody>();
        body.isKinematic = true;
        return body;
    }
};

TEST_F(TriggerTest, aCapsuleWalkingThroughAZoneGetsEnterStaysAndExitOnBothSides) {
    ground();
    EventLog& zone = triggerBox("Zone", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 1.0f});
    CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
    EventLog& playerLog = player.object().addComponent<EventLog>();
    // 100 steps at 3 m/s cover about 6 m, which carries the capsule right through the zone between
    // z = 2.5 and 3.5.
    for (int i = 0; i < 100; ++i) {
        step();
        player.simpleMove({0.0f, 0.0f, 3.0f});
    }
    EXPECT_GT(player.transform().position().z, 5.0f); // triggers do not block

    const std::vector<std::string> expected{"enter Player", "stay Player", "exit Player"};
    EXPECT_EQ(zone.folded(), expected);
    EXPECT_EQ(playerLog.folded(), (std::vector<std::string>{"enter Zone", "stay Zone", "exit Zone"}));
    // About 2 m of overlap at 3 m/s, a stay every step between enter and exit.
    const auto stays = std::count(zone.events.begin(), zone.events.end(), "stay Player");
    // At 0.06 m per step, 2 m of overlap is about 33 steps. The bounds allow for the capsule's
    // rounded ends and the step on which it arrives.
    EXPECT_GT(stays, 25);
    EXPECT_LT(stays, 45);
    // The two extra events are the single enter and the single exit.
    EXPECT_EQ(zone.events.size(), static_cast<std::size_t>(stays) + 2);
}

TEST_F(TriggerTest, anObjectWhoseDestroyIsPendingHearsNoMoreStays) {
    EventLog& zone = triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    RigidBody& ball = kinematicBall("Ball", {0.0f, 0.0f, 0.0f});
    step(2);
    ASSERT_FALSE(zone.events.empty());
    // Dropping the enter and stay heard so far means that whatever is logged below came after the
    // destroy call.
    zone.events.clear();
    world.destroy(ball.object());
    world.time().fixedDelta = 0.005f; // several steps in the frame the destroy waits for
    // The ball still overlaps the zone during these steps, so silence has to come from the pending
    // destroy and not from the ball being gone.
    step();
    EXPECT_TRUE(zone.events.empty());
}

TEST_F(TriggerTest, pairsWithoutABodyOrCapsuleStaySilent) {
    EventLog& zone = triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // The crate spans x from 0 to 1 and the zone reaches from -1 to 1, so they do overlap. The
    // second zone overlaps both as well, which covers trigger against solid and trigger against
    // trigger.
    BoxCollider& crate = box("Crate", {0.5f, 0.0f, 0.0f}, Vec3::one());
    EventLog& crateLog = crate.object().addComponent<EventLog>();
    EventLog& other = triggerBox("OtherZone", {0.0f, 0.5f, 0.0f}, Vec3::one());
    step(5);
    EXPECT_TRUE(zone.events.empty());
    EXPECT_TRUE(crateLog.events.empty());
    EXPECT_TRUE(other.events.empty());
}

TEST_F(TriggerTest, triggerPairsWithAKinematicBodyReachEveryComponentOfBothObjects) {
    EventLog& zone = triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone.setEnabled(false); // disabled components hear it too

    // The body's trigger sits on a child object.
    SceneObject& carrier = world.createObject("Carrier");
    // At x = 5 the blade is clear of the zone, whose edge is at x = 1, so nothing is logged before
    // the move.
    carrier.transform().setPosition({5.0f, 0.0f, 0.0f});
    carrier.addComponent<RigidBody>().isKinematic = true;
    EventLog& carrierLog = carrier.addComponent<EventLog>();
    SceneObject& blade = world.createObject("Blade", &carrier.transform());
    blade.addComponent<SphereCollider>().isTrigger = true;
    EventLog& bladeLog = blade.addComponent<EventLog>();

    step(2);
    carrier.transform().setPosition({0.5f, 0.0f, 0.0f});
    // The first of these steps gives the enter and the second the stay. The logs are compared
    // unfolded below, so another step here would add a stay.
    step(2);
    carrier.transform().setPosition({5.0f, 0.0f, 0.0f});
    step();

    // The zone is told of the child that holds the collider, not of the carrier that holds the
    // body.
    const std::vector<std::string> seenByZone{"enter Blade", "stay Blade", "exit Blade"};
    const std::vector<std::string> seenByBlade{"enter Zone", "stay Zone", "exit Zone"};
    EXPECT_EQ(zone.events, seenByZone);
    EXPECT_EQ(bladeLog.events, seenByBlade);
    // The carrier has no collider of its own, yet it hears what its child's collider met because
    // the body is on it.
    EXPECT_EQ(carrierLog.events, seenByBlade);
}

TEST_F(TriggerTest, entersArriveInCreationOrder) {
    EventLog& zone = triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    RigidBody& first = kinematicBall("First", {10.0f, 0.0f, 0.0f});
    RigidBody& second = kinematicBall("Second", {-10.0f, 0.0f, 0.0f});
    step();
    // The second ball is moved first on purpose. Both enter in the same step, and the log must
    // still follow the order in which they were created.
    second.transform().setPosition({-0.5f, 0.0f, 0.0f});
    first.transform().setPosition({0.5f, 0.0f, 0.0f});
    step();
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter First", "enter Second"}));
}

TEST_F(TriggerTest, leavingByDeactivationDisablingOrDestructionSendsNoExit) {
    enum class Leave { Deactivate, DisableCollider, Destroy };
    for (Leave leave : {Leave::Deactivate, Leave::DisableCollider, Leave::Destroy}) {
        EventLog& zone = triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        RigidBody& ball = kinematicBall("Ball", {0.0f, 0.0f, 0.0f});
        EventLog& ballLog = ball.object().addComponent<EventLog>();
        step(2);
        ASSERT_EQ(zone.folded(), (std::vector<std::string>{"enter Ball", "stay Ball"}));
        zone.events.clear();
        ballLog.events.clear();

        auto* collider = ball.object().getComponent<SphereCollider>();
        if (leave == Leave::Deactivate) ball.object().setActive(false);
        if (leave == Leave::DisableCollider) collider->setEnabled(false);
        if (leave == Leave::Destroy) world.destroy(ball.object());
        step(3);
        // A destroyed ball cannot come back, so this case clears up its zone here and skips the
        // return below, which would use the ball again.
        if (leave == Leave::Destroy) {
            // It is there until the end of the frame, and then just gone.
            EXPECT_EQ(std::count(zone.events.begin(), zone.events.end(), "exit Ball"), 0);
            world.destroy(zone.object());
            step();
            continue;
        }
        EXPECT_TRUE(zone.events.empty()) << static_cast<int>(leave);
        EXPECT_TRUE(ballLog.events.empty());

        // Coming back inside is a new enter.
        if (leave == Leave::Deactivate) ball.object().setActive(true);
        if (leave == Leave::DisableCollider) collider->setEnabled(true);
        // One step only: the log must hold a fresh enter and not a stay carried on from before the
        // ball left.
        step();
        EXPECT_EQ(zone.events, std::vector<std::string>{"enter Ball"}) << static_cast<int>(leave);
        world.destroy(zone.object());
        world.destroy(ball.object());
        // This step completes both destroys, so the next case's ball does not meet the old zone.
        step();
    }
}

TEST_F(TriggerTest, aZoneAppearingAroundASleepingBodySeesItEnterAndLeave) {
    enum class Appear { Created, Enabled, Moved };
    for (Appear appear : {Appear::Created, Appear::Enabled, Appear::Moved}) {
        BoxCollider& floor = ground();
        RigidBody& crate = bodyBox("Crate", {0.0f, 0.6f, 0.0f});
        // Six seconds let the crate drop its last 0.1 m and fall asleep. From then on it does not
        // move, so the overlap has to be noticed because of a change to the zone.
        step(300);
        ASSERT_TRUE(crate.isSleeping());

        const Vec3 around(0.0f, 1.0f, 0.0f);
        // Ten metres along z puts the zone between z = 8 and 12, far from the crate at the origin.
        const Vec3 away(0.0f, 1.0f, 10.0f);
        EventLog* zone = nullptr;
        // For the other two cases the zone must exist beforehand without touching the crate:
        // either it is disabled before its first step or it is built far away. The steps that
        // follow make it an established part of the scene before it appears.
        if (appear != Appear::Created) {
            zone = &triggerBox("Zone", appear == Appear::Moved ? away : around, {4.0f, 2.0f, 4.0f});
            if (appear == Appear::Enabled) zone->getComponent<BoxCollider>()->setEnabled(false);
            step(2);
        }
        if (appear == Appear::Created) zone = &triggerBox("Zone", around, {4.0f, 2.0f, 4.0f});
        if (appear == Appear::Enabled) zone->getComponent<BoxCollider>()->setEnabled(true);
        if (appear == Appear::Moved) zone->transform().setPosition(around);
        // Two steps, one for the enter and one for the stay.
        step(2);
        EXPECT_EQ(zone->folded(), (std::vector<std::string>{"enter Crate", "stay Crate"})) << static_cast<int>(appear);

        zone->transform().setPosition(away);
        step();
        EXPECT_EQ(zone->folded(), (std::vector<std::string>{"enter Crate", "stay Crate", "exit Crate"}))
            << static_cast<int>(appear);
        world.destroy(zone->object());
        world.destroy(crate.object());
        world.destroy(floor.object());
        step();
    }
}

TEST_F(TriggerTest, aColliderTurnedIntoATriggerAtRunTimeStopsBlocking) {
    ground();
    RigidBody& crate = bodyBox("Crate", {0.0f, 4.0f, 0.0f});
    BoxCollider& shelf = box("Shelf", {0.0f, 2.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
    EventLog& shelfLog = shelf.object().addComponent<EventLog>();
    step(100);
    // The shelf's top is at 2 + 0.1 = 2.1, and half the crate's height on that gives 2.6.
    EXPECT_NEAR(crate.transform().position().y, 2.6f, 0.02f);
    shelf.isTrigger = true;
    step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The contact is heard once as a hit. After the switch the same pair starts again as a trigger
    // pair, and it ends when the crate has dropped below the shelf's underside at 1.9.
    EXPECT_EQ(shelfLog.folded(), (std::vector<std::string>{"hit Crate", "enter Crate", "stay Crate", "exit Crate"}));
}

// Hears only the exit of a trigger pair: the one callback it overrides.
class ExitOnlyLog : public ComponentOf<ExitOnlyLog> {
public:
    int exits = 0;
    void onTriggerExit(Collider&) override { ++exits; }
};

TEST_F(TriggerTest, aComponentHandlingOnlyOneKindOfTriggerCallbackStillHearsIt) {
    triggerBox("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    RigidBody& ball = kinematicBall("Ball", {5.0f, 0.0f, 0.0f});
    ExitOnlyLog& log = ball.object().addComponent<ExitOnlyLog>();
    step(2);
    ball.transform().setPosition({0.0f, 0.0f, 0.0f});
    step(2);
    ball.transform().setPosition({5.0f, 0.0f, 0.0f});
    step();
    // The ball's component ignored the enter and the stays, and the exit must reach it all the
    // same.
    EXPECT_EQ(log.exits, 1);
}

// A talk range on a character: a trigger on the capsule's own object.
TEST_F(TriggerTest, aCharactersOwnTriggerNeverMeetsItsOwnPartsButMeetsAnothersParts) {
    // Builds a capsule with a trigger sphere of radius 1.5 around its middle and a solid arm
    // inside that sphere. Returns the log on the capsule's object.
    auto character = [&](const std::string& name, Vec3 feet) -> EventLog& {
        CharacterCapsule& body = capsule(name, feet);
        auto& range = body.object().addComponent<SphereCollider>();
        range.isTrigger = true;
        range.radius = 1.5f;
        range.center = {0.0f, 1.0f, 0.0f};
        SceneObject& arm = world.createObject(name + "Arm", &body.transform());
        arm.transform().setLocalPosition({0.4f, 1.2f, 0.0f});
        arm.addComponent<BoxCollider>().size = {0.2f, 0.6f, 0.2f};
        // The arm has a body of its own, so sharing a body with the range cannot be what keeps the
        // two apart. Being a child of the character has to be enough.
        arm.addComponent<RigidBody>().isKinematic = true;
        return body.object().addComponent<EventLog>();
    };
    EventLog& ana = character("Ana", {0.0f, 0.0f, 0.0f});
    step(2);
    // Matches a part of the event text, so a bare name finds enters, stays and exits alike.
    const auto heard = [](const EventLog& log, const std::string& name) {
        return std::any_of(log.events.begin(), log.events.end(),
                           [&](const std::string& e) { return e.find(name) != std::string::npos; });
    };
    EXPECT_FALSE(heard(ana, "AnaArm"));

    // Beto's arm is centred at x = 1.4 and y = 1.2, about 1.41 from the middle of Ana's range, so
    // it lies within the 1.5 radius.
    character("Beto", {1.0f, 0.0f, 0.0f});
    step(2);
    EXPECT_FALSE(heard(ana, "AnaArm"));
    EXPECT_TRUE(heard(ana, "BetoArm"));
    EXPECT_TRUE(heard(ana, "enter Beto"));
}

} // namespace
} // namespace veradell::test
