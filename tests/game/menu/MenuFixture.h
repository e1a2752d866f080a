/*
 * Builds the scene shared by the menu tests and keeps raw pointers to the components they inspect.
 * The constructor creates and wires everything without stepping the world, which leaves derived
 * fixtures and test bodies room to add objects or store preferences that the menu reads at its
 * start. The order to keep is construct, adjust, step, then call menu operations. The pointers
 * refer to objects owned by the world, so they must not be used once their scene has been
 * replaced.
 */
#pragma once

#include "game/GameTestWorld.h"

#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdvertWrapper.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/lang/TextoUI.h"
#include "game/menu/MenuGame.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

// A main scene reduced to what MenuGame works: the hub, the advert wrapper,
// ten panels, the cameras, a sun, the settings widgets, the trees and NPC
// roots and two places. The menu starts when the fixture steps.
class MenuFixture : public ::testing::Test {
protected:
    // The settings are a parameter because the world is made in the initialiser list: a derived
    // fixture that needs another date has to hand it over here.
    explicit MenuFixture(const engine::WorldSettings& settings = GameTestWorld::settingsWith()) : tw(settings) {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("AdvertWrapper").addComponent<game::AdvertWrapper>();
        sun = &tw->createObject("Directional Light").addComponent<engine::Light>();
        sun->type = engine::LightType::Directional;

        menu = &tw->createObject("MenuGame").addComponent<game::MenuGame>();
        // Panels are pushed in index order, since the menu and the tests address them by position.
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject& panel = tw->createObject("Panel" + std::to_string(i));
            panel.setActive(i == game::MenuGame::kMainMenu || i == game::MenuGame::kPauseButtons);
            menu->PanelMenu.push_back(panel);
        }
        menu->CameraMenu = tw->createObject("CameraMenu");
        menu->CameraMenu->addComponent<engine::Camera>();
        menu->CameraSelector = hidden("CameraSelector");
        menu->Player = hidden("Creator");
        menu->NPC = hidden("NPC");
        menu->Arboles = tw->createObject("Arboles");
        // Created by name and fetched by path below; the lookups have to find them although they
        // are inactive.
        for (const char* name : {"Intro", "IntroCamera", "CanvasIntro"}) hidden(name);
        menu->introv2 = tw->findPath("/Intro");
        menu->camaracutscenesv2 = tw->findPath("/IntroCamera");
        menu->canvasv2 = tw->findPath("/CanvasIntro");

        engine::SceneObject& rig = tw->createObject("CameraRig");
        // The lens sits under the rig, so switching the rig on or off does the same to the camera.
        lens = &tw->createObject("Main Camera", &rig.transform()).addComponent<engine::Camera>();
        view = &rig.addComponent<Tovrel::Camera::CameraTest>();
        rig.setActive(false);
        menu->Camera = rig;
        menu->MainCameraGame = rig;
        menu->cameraTest = *view;

        // Position matters here: the tests read shadows as toggle 0, invert as 1 and controller as
        // 2.
        for (const char* name : {"Shadows", "Invert", "Controller"})
            menu->toogles.push_back(tw->createObject(name).addComponent<engine::Toggle>());
        // One slider and one label per setting, pushed together so that a slot number means the
        // same setting in both lists.
        for (const char* name : {"Quality", "Resolution", "Sensitivity", "Distance", "Weather"}) {
            auto& slider = tw->createObject(std::string("Slider ") + name).addComponent<engine::Slider>();
            // A wide range, so that a value such as the view distance of 400 is held and not
            // clamped.
            slider.setMaxValue(1000.0f);
            menu->sliders.push_back(slider);
            engine::SceneObject& label = tw->createObject(std::string("Label ") + name);
            menu->labelSliders.push_back(label.addComponent<engine::Text>());
        }
        // Quality and resolution show a translation key, the other three labels plain text, so
        // only these two get a TextoUI.
        for (int i : {0, 1}) menu->labelSliders[static_cast<std::size_t>(i)]->object().addComponent<game::TextoUI>();
        menu->CurrentTimeText = tw->createObject("Clock").addComponent<engine::Text>();
        // Two places, which makes 1 a valid index for a teleport.
        for (float x : {10.0f, -20.0f}) {
            engine::SceneObject& place = tw->createObject("Place");
            place.transform().setPosition({x, 0.0f, 5.0f});
            menu->Places.push_back(place);
        }
    }

    engine::SceneObject& hidden(const std::string& name) {
        engine::SceneObject& object = tw->createObject(name);
        object.setActive(false);
        return object;
    }

    // The index is not checked, so it must be one of the ten panels.
    bool shown(int panel) const { return menu->PanelMenu[static_cast<std::size_t>(panel)]->activeSelf(); }

    // A start of play after the first-play intro was seen.
    void play() {
        menu->PlayMainGame();
        // At a count of 0 StarGame would run the intro and not start play; a higher count is left
        // as it is.
        if (menu->TotalPlay == 0) menu->TotalPlay = 1;
        menu->StarGame();
        tw.step();
    }

    // Counts a request whether or not an advert was ready. The log accumulates, so the result
    // covers the whole test since the log was last cleared.
    std::size_t interstitialsAsked() {
        return tw.log().count("Showing interstitial ad.") + tw.log().count("Interstitial ad is not ready yet.");
    }

    GameTestWorld tw;
    game::GameState* hub = nullptr;
    game::MenuGame* menu = nullptr;
    engine::Light* sun = nullptr;
    engine::Camera* lens = nullptr;
    Tovrel::Camera::CameraTest* view = nullptr;
};

} // namespace veradell::test
