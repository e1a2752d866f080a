/*
 * Switches a computer on and off with the F key and checks which screen its monitor shows. The
 * fixture supplies a controller with four named screens and a latch that stands for the player
 * being at the machine; start activates the computer, and pressF plays a full key press over two
 * frames. A press with the latch set begins a timed start-up, after which one of two desktops is
 * drawn, and a further press turns the machine off.
 */
#include "game/GameTestWorld.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/EventCollider.h"
#include "game/events/PCcontroller.h"
#include "game/events/PCplayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {
namespace pc_player_test {

using game::PCcontroller;
using game::PCplayer;

// A computer whose four screens are told apart by name, its monitor and its
// trigger volume's latch, which the tests set by hand.
class PCplayerTest : public ::testing::Test {
protected:
    PCplayerTest() {
        auto& controller = tw->createObject("PCcontroller").addComponent<PCcontroller>();
        // The order is part of the set-up, as screens are picked by index: 0 is off, 1 the
        // start-up, 2 and 3 the desktops.
        for (const char* name : {"off", "startup", "desktop2", "desktop3"}) {
            auto screen = std::make_shared<engine::Texture2D>();
            screen->name = name;
            controller.PCScreens.push_back(screen);
        }
        engine::SceneObject& root = tw->createObject("Computer");
        // The computer stays inactive until start, so that a test can choose its availability
        // before the component begins to run.
        root.setActive(false);
        monitor = &tw->createObject("Screen", &root.transform());
        // Each test gets its own material without a texture, so no screen is carried over from
        // another test.
        monitor->addComponent<engine::MeshRenderer>().setSharedMaterial(std::make_shared<engine::Material>());
        trigger = &tw->createObject("PCTrigger", &root.transform());
        auto& box = trigger->addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        latch = &trigger->addComponent<game::EventCollider>();
        pc = &root.addComponent<PCplayer>();
        pc->PCcontroller = controller;
        pc->pcScreen = *monitor;
        pc->eventCollider = *latch;
    }

    void start(bool available = true) {
        pc->isAvailable = available;
        pc->object().setActive(true);
        tw.step();
    }

    // The key is released and stepped as well, so that the next call counts as a new press and not
    // as a key still held down. Together this costs two frames.
    void pressF() {
        tw->system<engine::InputSystem>().pressKey(engine::Key::F);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(engine::Key::F);
        tw.step();
    }

    std::string screen() const {
        // A monitor that has not shown anything yet has no texture to ask for a name.
        const auto texture = monitor->getComponent<engine::MeshRenderer>()->material()->mainTexture();
        return texture ? texture->name : "";
    }

    GameTestWorld tw;
    engine::SceneObject* monitor = nullptr;
    engine::SceneObject* trigger = nullptr;
    game::EventCollider* latch = nullptr;
    PCplayer* pc = nullptr;
};

TEST_F(PCplayerTest, aPressStartsItUpThenADesktopShowsAndTheNextPressSwitchesItOff) {
    start();
    latch->playerIsOnEvent = true;
    pressF();
    EXPECT_TRUE(pc->isOn);
    EXPECT_TRUE(pc->canoff);
    EXPECT_EQ(screen(), "startup");
    EXPECT_TRUE(latch->playerIsOnEvent); // the latch is left as it is

    // Just before the 2.5 s end of the start-up (two frames of the press
    // gone): a press is ignored and the start-up screen stays.
    tw.stepSeconds(PCplayer::kStartUpSeconds - 2.0f / 60.0f - 0.1f);
    // The ignored press comes about 2.4 seconds into the start-up and takes two frames itself, so
    // the 0.1 s wait below crosses the 2.5 s mark.
    pressF();
    EXPECT_TRUE(pc->isOn);
    EXPECT_TRUE(pc->canoff);
    EXPECT_EQ(screen(), "startup");
    tw.stepSeconds(0.1f);
    EXPECT_FALSE(pc->canoff);
    EXPECT_TRUE(screen() == "desktop2" || screen() == "desktop3") << screen();

    pressF();
    EXPECT_FALSE(pc->isOn);
    EXPECT_EQ(screen(), "off");
}

TEST_F(PCplayerTest, aPressWithNobodyAtTheComputerDoesNothing) {
    start();
    pressF();
    EXPECT_FALSE(pc->isOn);
    EXPECT_EQ(screen(), "");
}

TEST_F(PCplayerTest, anUnavailableComputerLosesItsTriggerVolumeAndNeverReacts) {
    // Taken before the start because the raw pointer cannot tell that its object is gone, whereas
    // this reference turns empty.
    const engine::Ref<engine::SceneObject> volume(*trigger);
    start(false);
    EXPECT_FALSE(volume);
    EXPECT_FALSE(pc->enabled());
}

// Each start-up draws anew: screen 2 one time in three, screen 3 two in three.
TEST_F(PCplayerTest, eachStartUpDrawsItsDesktopAnew) {
    start();
    latch->playerIsOnEvent = true;
    int second = 0;
    int third = 0;
    // Every run ends with a press that switches off, so the next one begins from the same state.
    // The latch stays set throughout.
    for (int run = 0; run < 90; ++run) {
        pressF();
        tw.stepSeconds(PCplayer::kStartUpSeconds);
        second += screen() == "desktop2";
        third += screen() == "desktop3";
        pressF();
    }
    // All runs must end on a desktop. About 30 of the 90 should be screen 2; the limits of 15 and
    // 45 lie more than three standard deviations (about 4.5 each) away, which leaves room for
    // chance but still rejects an even split only when it strays past 45.
    EXPECT_EQ(second + third, 90);
    EXPECT_GT(second, 15);
    EXPECT_LT(second, 45);
}

} // namespace pc_player_test
} // namespace veradell::test
