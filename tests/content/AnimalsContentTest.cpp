/*
 * Runs the real scenes for many steps and checks that their animals and the ice cream cart keep
 * moving without complaints in the log. The fixture registers the scenes once, and each test loads
 * what it needs by name. Behaviour is sampled after every step into sets, so the tests ask which
 * places and states were visited and not exactly when.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/anim/AnimationController.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/animals/AnimalController.h"
#include "game/animals/PathFollower.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::Vec3;

class AnimalsContentTest : public ::testing::Test {
protected:
    AnimalsContentTest() : data("animals"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
    }

    game::AnimalController& animal(const std::string& path) {
        engine::SceneObject* object = tw->findPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<game::AnimalController>();
    }

    // Warnings and errors about the object at `path` or below it.
    std::vector<std::string> complaints(const std::string& path) {
        // Asking rfind to search at position 0 makes it a prefix test: "/Dog" also takes in a
        // child such as "/Dog/Body", but not a path that has it further on.
        std::vector<std::string> found;
        for (const engine::LogEntry& entry : tw.log().entries())
            if (entry.level >= engine::LogLevel::Warning && entry.context.rfind(path, 0) == 0)
                found.push_back(entry.message);
        return found;
    }

    // Must come before tw, whose settings need the folder's path; it also outlives tw, since
    // members are destroyed in reverse order.
    TempFolder data;
    GameTestWorld tw;
};

// Far from the player, each animal walks its round: it changes places, its
// clips play walking and standing, and nothing about it is logged as wrong.
TEST_F(AnimalsContentTest, theAnimalsWalkTheirRoundsInTheTownAndThePlayground) {
    const struct {
        const char* scene;
        std::vector<std::string> animals;
    } cases[] = {{"Playground", {"/Dog", "/Chicken"}}, {"VeradellDia", {"/Dog", "/Chicken1", "/Chicken2"}}};
    for (const auto& c : cases) {
        tw->scenes().load(c.scene);
        // Gives the scene a few steps to settle before the current player is looked up.
        tw.step(10);
        engine::SceneObject* player = game::GameState::Instance()->CurrentPlayer.get();
        ASSERT_NE(player, nullptr) << c.scene;
        // Moves the player out of the way, so that the animals are left to their rounds.
        player->getComponent<engine::CharacterCapsule>()->teleport({-4.0f, 0.08f, -17.0f});
        std::vector<std::set<int>> places(c.animals.size());
        std::vector<std::set<std::string>> states(c.animals.size());
        // 1800 steps per scene, long enough for an animal to change places and to show both clips.
        for (int i = 0; i < 60 * 30; ++i) {
            tw.step();
            for (std::size_t a = 0; a < c.animals.size(); ++a) {
                game::AnimalController& walker = animal(c.animals[a]);
                places[a].insert(walker.lastplaces);
                states[a].insert(walker.Animator->currentStateName());
            }
        }
        for (std::size_t a = 0; a < c.animals.size(); ++a) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.animals[a]);
            EXPECT_GE(places[a].size(), 2u);
            EXPECT_TRUE(states[a].count("Walk"));
            EXPECT_TRUE(states[a].count("Idle"));
            // Comparing with an empty list, instead of checking a size, prints the messages
            // themselves on failure.
            EXPECT_EQ(complaints(c.animals[a]), std::vector<std::string>{});
        }
    }
}

TEST_F(AnimalsContentTest, theIceCreamCartLoopsTheStreetLeavingPaletas) {
    tw->scenes().load("VeradellDia");
    tw.step(10);
    auto* cart = tw->findPath("/IceCreamCart")->getComponent<Tovrel::HighSchool::Events::PathFollower>();
    ASSERT_NE(cart, nullptr);
    engine::SceneObject* paletas = tw->findPath("/Paletas");
    ASSERT_NE(paletas, nullptr);
    // Taken before the long run: one paleta already lies there after ten steps, and the count at
    // the end builds on it.
    EXPECT_EQ(paletas->transform().childCount(), 1u) << "the first corner is where it starts";
    std::set<int> corners;
    // 2700 steps, which take the cart around most of its loop but not back to heading for corner
    // 0.
    for (int i = 0; i < 60 * 45; ++i) {
        tw.step();
        corners.insert(cart->waypointIndex);
    }
    EXPECT_EQ(corners, (std::set<int>{1, 2, 3})) << "sixty metres along the street, then three across it";
    // Three were dropped in all, so a count of two shows both that the cart goes on dropping them
    // and that old ones are removed.
    EXPECT_EQ(paletas->transform().childCount(), 2u) << "the first paleta is gone, the last two lie there";
    EXPECT_EQ(complaints("/IceCreamCart"), std::vector<std::string>{});
}

} // namespace
} // namespace veradell::test
