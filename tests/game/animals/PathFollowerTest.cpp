/*
 * Walks a follower round a loop of waypoints and checks the order of its visits and the gifts it
 * drops on the way. Progress is read from waypointIndex, which moves on when a waypoint is
 * reached, and gifts are counted as children of the dump object. The second test follows one gift
 * from its drop to its removal.
 */
#include "support/TestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/animals/PathFollower.h"
#include "game/core/DestroyObjectTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace veradell::test {
namespace {

using Tovrel::HighSchool::Events::PathFollower;

class PathWalk : public ::testing::Test {
protected:
    PathWalk() {
        SceneObject& floor = tw->createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        dump = &tw->createObject("Gifts");
        SceneObject& gift = tw->createTemplate("Gift");
        gift.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        gift.addComponent<RigidBody>();

        SceneObject& object = tw->createObject("Walker");
        object.setActive(false);
        walker = &object.addComponent<PathFollower>();
        // With the start at the origin these form a 3 m square. The loop itself leaves out the
        // start: after the third point the walker cuts the diagonal back to the first.
        const Vec3 spots[] = {{3.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 3.0f}, {0.0f, 0.5f, 3.0f}};
        for (const Vec3& spot : spots) {
            SceneObject& point = tw->createObject("WayPoint");
            point.transform().setPosition(spot);
            walker->wayPoints.emplace_back(point.transform());
        }
        walker->gif = gift;
        walker->dumpObject = *dump;
        object.transform().setPosition({0.0f, 0.5f, 0.0f});
        // Activated last, once the route, the gift and the dump object are set.
        object.setActive(true);
    }

    TestWorld tw;
    SceneObject* dump = nullptr;
    PathFollower* walker = nullptr;
};

TEST_F(PathWalk, visitsTheLoopInOrderAndDropsOneGiftAtEachWaypointItReaches) {
    std::vector<int> reached;
    std::vector<std::size_t> gifts;
    int last = walker->waypointIndex;
    for (int i = 0; i < 400 && reached.size() < 5; ++i) {
        tw.step();
        // An unchanged index means the walker is still between waypoints.
        if (walker->waypointIndex == last) continue;
        // The index now names the next goal, so the old value is the one just reached: a change
        // from 2 to 0 records 2.
        reached.push_back(last);
        gifts.push_back(dump->transform().childCount());
        last = walker->waypointIndex;
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(gifts, (std::vector<std::size_t>{1, 2, 3, 4, 5}));

    SceneObject& first = dump->transform().child(0)->object();
    EXPECT_TRUE(first.activeInHierarchy());
    ASSERT_NE(first.getComponent<Tovrel::HighSchool::Utils::DestroyObjectTimer>(), nullptr);
    EXPECT_EQ(first.getComponent<Tovrel::HighSchool::Utils::DestroyObjectTimer>()->timer, 10.0f);
}

TEST_F(PathWalk, aGiftIsPushedForwardAndGoneTenSecondsAfterItsDrop) {
    while (dump->transform().childCount() == 0) tw.step();
    // A Ref turns false once its object is destroyed, which the end of the test relies on.
    Ref<SceneObject> gift = dump->transform().child(0)->object();
    // Taken right at the drop, before the walker turns towards its next waypoint.
    const Vec3 forward = walker->transform().forward();
    tw.step(3);
    const Vec3 velocity = gift->getComponent<RigidBody>()->velocity();
    // Heights are left out so that falling does not affect the result; a positive product means
    // the gift moves the way the walker was facing.
    EXPECT_GT(Vec3::dot(Vec3(velocity.x, 0.0f, velocity.z), Vec3(forward.x, 0.0f, forward.z)), 0.0f);
    // The three steps plus 9.9 s stay just short of the ten-second life, and 0.2 s more goes past
    // it.
    tw.stepSeconds(9.9f);
    EXPECT_TRUE(gift);
    tw.stepSeconds(0.2f);
    EXPECT_FALSE(gift);
}

} // namespace
} // namespace veradell::test
