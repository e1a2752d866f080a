/*
 * Loads the town and drives its houses, computer, street cutscene, classroom cutscene and lamps
 * through the same keys, buttons and triggers a player meets. A test first calls load(), which
 * chooses between play and the main menu and looks up the player. standAt() and tap() then move
 * that player and press keys, stepping enough frames for the game to react. The results are read
 * from components and active flags found by path.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/events/CityManager.h"
#include "game/events/PCplayer.h"
#include "game/npc/ClassRoomManager.h"
#include "game/npc/CutSceneActivator.h"
#include "game/npc/HouseNPCManager.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace town_houses_content_test {

using engine::Key;
using engine::Vec3;

// The town loaded, in play or at its main menu.
class TownHousesContentTest : public ::testing::Test {
protected:
    // The data folder is declared before the world because the world's settings take its path. The
    // scenes are registered here, as load() refers to the town by name.
    TownHousesContentTest() : data("townhouses"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
    }

    // Starting in play has to be arranged before the scene loads. The ten frames let the scene's
    // objects start, and the player is looked up only after them; it stays null when there is no
    // game state.
    void load(bool inPlay) {
        if (inPlay) content::startInPlay(tw.world());
        tw->scenes().load("VeradellDia");
        tw.step(10);
        player = game::GameState::Instance() ? game::GameState::Instance()->CurrentPlayer.get() : nullptr;
    }

    // Needs the player found by load(). The feet are set 0.08 above the given point, so the
    // capsule does not begin inside the ground, and the frames after it let triggers notice the
    // new place.
    void standAt(Vec3 feet, int frames = 3) {
        player->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        tw.step(frames);
    }

    // The key is down for exactly one frame and up for three, so a handler that reacts to the
    // press sees it once and its effects have time to show.
    void tap(Key key) {
        tw->system<engine::InputSystem>().pressKey(key);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(key);
        tw.step(3);
    }

    template <class T>
    T& component(const std::string& path) {
        engine::SceneObject* object = tw->findPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<T>();
    }

    bool active(const std::string& path) { return tw->findPath(path)->activeInHierarchy(); }

    TempFolder data;
    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
};

TEST_F(TownHousesContentTest, eachHouseOpensOnQAtItsFrontDoorAndLetsThePlayerOutThere) {
    load(true);
    ASSERT_NE(player, nullptr);
    // The use button talks to anybody near; the walkers keep away here.
    tw->findPath("/NPC")->setActive(false);
    for (const char* house : {"House1", "House3", "House5"}) {
        const std::string name(house);
        auto& manager = component<game::HouseNPCManager>("/" + name + "Manager");
        // Copied before going in, as the way out is measured against it: leaving through DoorOut
        // must put the player back within 0.2 of this point.
        const Vec3 entrance = tw->findPath("/" + name + "Entrance")->transform().position();
        standAt(entrance);
        tap(Key::Q);
        EXPECT_TRUE(manager.isPlayerInHouse) << house;
        EXPECT_TRUE(active("/" + name + "Interior")) << house;
        for (const engine::Ref<engine::Light>& light : manager.lights) EXPECT_TRUE(light->enabled()) << house;
        standAt(tw->findPath("/" + name + "Interior/DoorOut")->transform().position());
        tap(Key::Q);
        EXPECT_FALSE(manager.isPlayerInHouse) << house;
        EXPECT_FALSE(active("/" + name + "Interior")) << house;
        for (const engine::Ref<engine::Light>& light : manager.lights) EXPECT_FALSE(light->enabled()) << house;
        EXPECT_LT((player->transform().position() - entrance).length(), 0.2f) << house;
    }
}

TEST_F(TownHousesContentTest, theFirstHousesComputerStartsUpAndShowsADesktop) {
    load(true);
    standAt(tw->findPath("/House1Entrance")->transform().position());
    tap(Key::Q);
    const std::string computer = "/House1Interior/Computer";
    // standAt() takes the position of the feet, so the mark is lowered one unit from the trigger's
    // own position. With the lift of 0.08 the feet end up 0.92 below it.
    standAt(tw->findPath(computer + "/PCTrigger")->transform().position() - Vec3(0.0f, 1.0f, 0.0f));
    tap(Key::F);
    auto& pc = component<game::PCplayer>(computer);
    EXPECT_TRUE(pc.isOn);
    // Looks the texture up anew at each call, because the computer shows its state by changing the
    // picture on its screen.
    auto screen = [&] { return component<engine::MeshRenderer>(computer + "/Screen").material()->mainTexture()->name; };
    EXPECT_EQ(screen(), "pc_startup");
    // tap() has already run frames since the press, so a full start-up time on top of them is
    // enough to reach the desktop.
    tw.stepSeconds(game::PCplayer::kStartUpSeconds);
    // A part of the name is enough here, which leaves room for more than one desktop picture; the
    // start-up and off pictures are matched exactly.
    EXPECT_NE(screen().find("pc_desktop"), std::string::npos) << screen();
    tap(Key::F);
    EXPECT_EQ(screen(), "pc_off");
}

TEST_F(TownHousesContentTest, theStreetCutSceneHoldsThePlayerUntilItsFlightEnds) {
    load(true);
    auto& activator = component<game::CutSceneActivator>("/StreetCutSceneTrigger");
    standAt({-52.0f, 0.0f, -12.0f});
    EXPECT_TRUE(activator.EventIsOn);
    EXPECT_FALSE(player->getComponent<game::Character>()->enabled());
    EXPECT_TRUE(active("/StreetCutSceneCamera"));
    // The flight must be over within these 8.2 seconds. The player's Character component, switched
    // off on entering the trigger, has to be on again by then.
    tw.stepSeconds(8.2f);
    EXPECT_FALSE(activator.EventIsOn);
    EXPECT_TRUE(player->getComponent<game::Character>()->enabled());
    EXPECT_FALSE(active("/StreetCutSceneCamera"));
}

TEST_F(TownHousesContentTest, theMenusClassSeatsEveryChairAndThenBringsTheMenuAndThePeopleBack) {
    // The class is started from the main menu, so the town is loaded without going into play.
    load(false);
    component<engine::Button>("/CanvasMenu/PanelMainMenu/Button Class").click();
    tw.step(2);
    auto& manager = component<game::ClassRoomManager>("/ClassCutScene");
    EXPECT_TRUE(manager.isOnClass);
    // One person for each of the twelve chairs.
    EXPECT_EQ(manager.NPCTEMP.size(), 12u);
    EXPECT_TRUE(active("/ClassRoomCameras/ClassRoomCutscene0/CameraCutScenes"));
    EXPECT_FALSE(active("/CanvasMenu/PanelMainMenu"));
    EXPECT_FALSE(active("/NPC"));
    tw.stepSeconds(12.0f);
    EXPECT_FALSE(manager.isOnClass);
    EXPECT_TRUE(active("/NPC"));
    EXPECT_TRUE(active("/CanvasMenu/PanelMainMenu"));
    EXPECT_FALSE(active("/ClassRoomCameras/ClassRoomCutscene0/CameraCutScenes"));

    // A second class must start as the first did, which shows that the first one left no state
    // behind that blocks it.
    component<engine::Button>("/CanvasMenu/PanelMainMenu/Button Class").click(); // and again
    tw.step(2);
    EXPECT_TRUE(manager.isOnClass);
}

TEST_F(TownHousesContentTest, theStreetLampsAreLitAtNightOnly) {
    load(true);
    auto& city = component<game::CityManager>("/CityManager");
    // The count is asserted before the first lamp is indexed, so an empty collection stops the
    // test here.
    ASSERT_EQ(city.ligthsCollection.size(), 6u);
    EXPECT_FALSE(city.ligthsCollection[0]->enabled()); // the town starts in the morning
    // The clock is set straight to nine in the evening; one frame is then enough for the city
    // manager to switch the lamps.
    engine::SkySystem::find(tw.world())->setTime(21, 0, 0);
    tw.step();
    for (const engine::Ref<engine::Light>& lamp : city.ligthsCollection) EXPECT_TRUE(lamp->enabled());
}

} // namespace town_houses_content_test
} // namespace veradell::test
