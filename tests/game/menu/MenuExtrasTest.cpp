/*
 * Drives a MenuExtras component through a small hand-built menu scene and checks which panels and
 * objects are active and how wide the loading bar gets. The fixture builds the scene, wires it
 * into the component's public fields and runs one step, so a test begins with a menu that has
 * already been stepped. One test follows an asynchronous load from the request to the takeover by
 * a stub scene; the other calls the menu operations in sequence, where each relies on the state
 * left by the one before.
 */
#include "game/GameTestWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MenuExtras.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

class MenuExtrasTest : public ::testing::Test {
protected:
    MenuExtrasTest() {
        // Registered under the same name that NivelaCargar gets below, so the load has a scene to
        // find.
        tw->scenes().define("Target", [](engine::World& w) { w.createObject("TargetGround"); });
        extras = &tw->createObject("MenuExtras").addComponent<game::MenuExtras>();
        extras->camera = tw->createObject("Camera");
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& panel = tw->createObject("Panel" + std::to_string(i));
            panel.setActive(i == game::MenuExtras::kMainPanel);
            extras->panels.push_back(panel);
        }
        extras->Personaje = tw->createObject("Personaje");
        extras->Personaje->setActive(false);
        extras->MiniGameCarOb = tw->createObject("MiniGameCar");
        extras->MiniGameCarOb->setActive(false);
        engine::SceneObject& canvas = tw->createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& bar = tw->createObject("Loader", &canvas.transform());
        auto& rect = bar.addComponent<engine::RectTransform>();
        // Starts with no width of its own, so the width read later comes from the progress times
        // loaderWidth: 0.9 * 100 = 90.
        rect.sizeDelta = {0.0f, 120.0f};
        extras->loader = bar.addComponent<engine::Image>();
        extras->NivelaCargar = "Target";
        extras->loaderWidth = 100.0f;
        tw.step();
    }

    float barWidth() const { return extras->loader->object().getComponent<engine::RectTransform>()->width(); }

    GameTestWorld tw;
    game::MenuExtras* extras = nullptr;
};

TEST_F(MenuExtrasTest, theLoadingBarFillsToTheProgressAndNoFurther) {
    extras->BackToMain();
    EXPECT_TRUE(extras->panels[game::MenuExtras::kLoadingPanel]->activeSelf());
    tw.step();
    EXPECT_TRUE(tw.log().contains("Async not loaded!"));
    // The load does not begin inside BackToMain: async stays empty for some frames, so wait up to
    // 30 and let the assertion report a load that never came.
    for (int frame = 0; frame < 30 && !extras->async; ++frame) tw.step();
    ASSERT_TRUE(extras->async);
    // Held at 0.9 until allowed to take over.
    extras->async->allowSceneActivation = false;
    // Many more steps than the load needs, so a bar that kept growing past 90 would show here.
    tw.step(120);
    EXPECT_FLOAT_EQ(extras->async->progress(), 0.9f);
    EXPECT_FLOAT_EQ(extras->tempval, 90.0f);
    EXPECT_NEAR(barWidth(), 90.0f, 0.01f);

    extras->async->allowSceneActivation = true;
    tw.step(10);
    EXPECT_TRUE(engine::Scenes::isLoaded("Target"));
}

TEST_F(MenuExtrasTest, panelsSwitchForTheTimeTrialAndFreeWalk) {
    extras->MiniGameCar();
    EXPECT_FALSE(extras->panels[game::MenuExtras::kMainPanel]->activeSelf());
    EXPECT_TRUE(extras->panels[game::MenuExtras::kTimeTrialPanel]->activeSelf());
    extras->StartMiniGameCar();
    EXPECT_TRUE(extras->MiniGameCarOb->activeSelf());
    EXPECT_FALSE(extras->camera->activeSelf());
    extras->Back_tomenu();
    EXPECT_TRUE(extras->camera->activeSelf());

    extras->IniciarJuego();
    EXPECT_TRUE(extras->Personaje->activeSelf());
    EXPECT_TRUE(extras->panels[game::MenuExtras::kInGamePanel]->activeSelf());
    extras->MenuAbrir();
    EXPECT_FALSE(extras->Personaje->activeSelf());
    EXPECT_TRUE(extras->panels[game::MenuExtras::kMainPanel]->activeSelf());
}

} // namespace
} // namespace veradell::test
