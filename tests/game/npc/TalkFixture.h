/*
 * Sets up a world in which a test can put the player before an NPC, start a talk by key and click
 * through the conversation panel. The constructor builds hub, panel, player and camera and equips
 * both NPC templates; spawn then makes the people and must come before anything that uses npcs.
 * The helpers that act, such as standBy, press and walked, step the world themselves, so a test
 * can read the outcome as soon as they return.
 */
#pragma once

#include "game/npc/NpcFixture.h"

#include "content/ConversationPanel.h"
#include "content/PlayerKit.h"
#include "content/UiParts.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InputController.h"
#include "game/lang/LanguageManager.h"
#include "game/npc/NPCnav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

// The town's conversation panel over a floor with the hub, the input state,
// a pause panel, the player from the player kit with its camera rig, and
// NPCs standing in a row along x, 4 m apart, spawned by a spawner.
class TalkWorld : public NpcWorld {
public:
    // With the 1.5 m trigger radius set below, two neighbours reach 3 m towards each other, so 4 m
    // keeps their zones 1 m apart and the player stands in one at a time.
    static constexpr float kSpacing = 4.0f;

    TalkWorld() {
        tw->createObject("InputController").addComponent<game::InputController>();
        SceneObject& floor = tw->createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {80.0f, 1.0f, 80.0f};
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("SoundPlayers").addComponent<AudioSource>();
        SceneObject& canvas = content::ui::canvas(tw.world(), "Canvas");
        hub->PanelPause = content::ui::area(tw.world(), canvas, "PanelPause", {0.0f, 0.0f}, {100.0f, 100.0f});
        panel = &content::addConversationPanel(tw.world(), *hub, canvas);
        // Ten metres from the row the player is outside every trigger, so no talk is on offer
        // until standBy is called.
        player = content::buildPlayer(tw.world(), {0.0f, 0.0f, -10.0f});
        hub->CurrentPlayer = player;
        hub->MainCameraGame = content::buildCameraRig(tw.world(), player.get());
        // Only the templates are changed, so this has to be done before spawn; NPCs already made
        // would not gain these parts.
        for (const auto& npcTemplate : {roster.girl, roster.boy}) {
            npcTemplate->getComponent<CapsuleCollider>()->radius = 1.5f;
            npcTemplate->addComponent<game::NPCnav>();
            npcTemplate->addComponent<AnimationController>().graph = graph();
        }
    }

    // `girls` girls then `boys` boys, numbered from 1, the first at x = 0.
    void spawn(int girls, int boys) {
        int place = 0;
        for (int i = 1; i <= girls; ++i) roster.npcGirls.push_back(placed(i, place++));
        for (int i = 1; i <= boys; ++i) roster.npcBoy.push_back(placed(i, place++));
        manager = &spawner();
        tw.step();
        for (const auto& npc : manager->npcs) npcs.push_back(&npcOf(npc));
    }

    // The player put `gap` metres in front of NPC `index`, settled there.
    void standBy(std::size_t index, float gap = 1.0f) {
        // Front is towards negative z. The default gap of 1 m is inside the 1.5 m radius of the
        // trigger.
        const Vec3 at = npcs[index]->transform().position() + Vec3(0.0f, 0.0f, -gap);
        player->transform().setPosition(at);
        tw.step(20);
    }

    void press(Key key) {
        tw->system<InputSystem>().pressKey(key);
        // One frame sees the key down and the next sees it up, so a following press counts as a
        // new one.
        tw.step();
        tw->system<InputSystem>().releaseKey(key);
        tw.step();
    }
    void talk() { press(Key::F); }
    void talkTo(std::size_t index) {
        standBy(index);
        talk();
    }

    // Clicks a button of the panel by its path under PanelConversation, then
    // runs a frame unless told not to.
    void click(const std::string& path, bool thenStep = true) {
        Button* button = panel->transform().find(path)->object().getComponent<Button>();
        // A failed ASSERT leaves only this helper, and the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(button->click()) << path << " is not clickable";
        if (thenStep) tw.step();
    }

    SceneObject& part(const std::string& path) { return panel->transform().find(path)->object(); }
    bool shown(const std::string& path) { return part(path).activeInHierarchy(); }
    std::string textOf(const std::string& path) { return part(path).getComponentInChildren<Text>(true)->text; }

    // Either of two greetings may be shown, so both are accepted, each looked up through the
    // language manager and not written out here.
    static bool isGreeting(const std::string& text) {
        return text == game::LanguageManager::GetText("npcg_saludo0") ||
               text == game::LanguageManager::GetText("npcg_saludo1");
    }

    bool driverEnabled() { return player->getComponent<game::CharacterControllerUser>()->enabled(); }
    bool cameraEnabled() { return hub->MainCameraGame->getComponent<Tovrel::Camera::CameraTest>()->enabled(); }

    // How far the player walks holding W for `frames` frames.
    float walked(int frames) {
        const Vec3 from = player->transform().position();
        tw->system<InputSystem>().pressKey(Key::W);
        tw.step(frames);
        tw->system<InputSystem>().releaseKey(Key::W);
        // The player is given 30 frames to come to rest, so the distance includes the run-out
        // after the key is released. Height is then dropped, so settling on the floor does not
        // count as walking.
        tw.step(30);
        Vec3 moved = player->transform().position() - from;
        moved.y = 0.0f;
        return moved.length();
    }

    game::GameState* hub = nullptr;
    SceneObject* panel = nullptr;
    Ref<SceneObject> player;
    game::NPCManagerv2* manager = nullptr;
    std::vector<game::NPCcontroller*> npcs;

private:
    static game::NPCData placed(int nameKey, int place) {
        game::NPCData data = record(nameKey);
        data.initPosition = {kSpacing * static_cast<float>(place), 0.0f, 0.0f};
        return data;
    }

    // The parameters are there for game code to set by name. Idle is the only state and no
    // transition is added, so setting them changes nothing in the pose.
    static std::shared_ptr<const AnimatorGraph> graph() {
        AnimatorGraphBuilder builder("NPC");
        for (const char* trigger : {"Hi", "Kiss", "Dances", "Angry"}) builder.triggerParameter(trigger);
        builder.boolParameter("IsTalking").boolParameter("Dancing").floatParameter("HorizontalSpeed");
        builder.state("Idle", 1.0f).loop();
        return builder.build();
    }
};

} // namespace veradell::test
