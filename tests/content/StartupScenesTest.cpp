/*
 * Plays the game from its start scene, or from a named one, and checks the way from the logo
 * through the language screen to the town, then the hub, the pause panel and a reload of the town.
 * One data folder serves the whole test, so a second call of run() starts a new world that sees
 * what the first one stored. Scene changes are followed through the name of the active scene, and
 * buttons are clicked by path or through the focus.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"
#include "game/core/SaveGolden.h"

#include "content/Content.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/core/LogoManager.h"
#include "game/input/InputController.h"
#include "game/menu/MenuGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {
namespace {

using game::GameState;

const char* const kSave = "/CanvasMenu/PanelPauseMenu/PauseButtons/Button Save";
const char* const kLoad = "/CanvasMenu/PanelPauseMenu/PauseButtons/Button Load";

class StartupScenesTest : public ::testing::Test {
protected:
    StartupScenesTest() : data("scenes") {}

    // A run of the game on the data folder, from the start scene unless told otherwise.
    GameTestWorld& run(float seconds, const std::string& device = "english", const std::string& scene = {}) {
        // The assignment below would build the new world before destroying the old one. Resetting
        // first keeps two worlds from being alive on the same data folder.
        tw.reset();
        tw = std::make_unique<GameTestWorld>(GameTestWorld::settingsWith(data.path(), {}, device));
        content::registerScenes(tw->world());
        (*tw)->scenes().load(scene.empty() ? content::startScene() : scene);
        (*tw)->scenes().processPending();
        // The load has already been carried out by processPending, so even run(0.0f) returns with
        // the scene's objects there to be found.
        tw->stepSeconds(seconds);
        return *tw;
    }

    std::string active() { return (*tw)->scenes().activeSceneName(); }

    TempFolder data;
    std::unique_ptr<GameTestWorld> tw;
};

TEST_F(StartupScenesTest, theFirstRunGoesFromTheLogoToTheLanguageScreenAndLaterRunsToTheTown) {
    EXPECT_EQ(content::startScene(), "Intro_Tovrel");
    run(1.0f);
    EXPECT_EQ(active(), "Intro_Tovrel");
    tw->stepSeconds(7.0f);
    EXPECT_EQ(active(), "LanguageSelection");
    // Stored without any button having been clicked: the device's language is taken over as soon
    // as the screen comes up.
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
    EXPECT_EQ(engine::Prefs::getInt("lang_set"), 1);
    EXPECT_TRUE(tw->log().containsExactly("Language load english"));
    ASSERT_NE((*tw)->find("Btn-English"), nullptr);
    EXPECT_NE((*tw)->find("Btn-Español"), nullptr);

    // A new world on the same folder: what the first run stored makes this one pass over the
    // language screen.
    run(8.0f);
    EXPECT_EQ(active(), "VeradellDia");
    EXPECT_TRUE(GameState::Instance());
}

TEST_F(StartupScenesTest, aSpanishDeviceGetsTheLanguageScreenInSpanish) {
    run(8.0f, "spanish");
    EXPECT_EQ(active(), "LanguageSelection");
    EXPECT_EQ(engine::Prefs::getString("lang"), "spanish");
    EXPECT_EQ((*tw)->find("Title")->getComponent<engine::Text>()->text, "Elige tu idioma");
    EXPECT_TRUE(engine::Ui::click("/Canvas/Button Continue"));
    // One frame after the click is enough for the town to be the active scene.
    tw->step();
    EXPECT_EQ(active(), "VeradellDia");
}

TEST_F(StartupScenesTest, aDeviceLanguageWithoutTextsLeavesTheFocusOnTheFirstLanguageButton) {
    run(8.0f, "german");
    ASSERT_EQ(active(), "LanguageSelection");
    engine::UiFocus& focus = (*tw)->system<engine::UiSystem>().focus();
    ASSERT_NE(focus.currentSelection(), nullptr);
    EXPECT_EQ(focus.currentSelection(), (*tw)->find("Btn-English"));
    // Submitting presses the focused button, so a player without a pointer gets English from here.
    EXPECT_TRUE(focus.submit());
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
}

TEST_F(StartupScenesTest, theLogoFadesInAndOutAndTheLoadingBarStaysLongEnoughToRead) {
    run(0.0f);
    const engine::Image& logo = *(*tw)->find("Logo")->getComponent<engine::Image>();
    const engine::Text& studio = *(*tw)->find("Studio")->getComponent<engine::Text>();
    // Frames of 1/60 s into a logo of 2.5 s: rising, full, falling.
    const struct {
        // The alphas fit a fade of 0.75 s at either end. Frame 30 is 0.5 s in, and 0.5 / 0.75 =
        // 0.67; frame 135 is 2.25 s in, 0.25 s before the end, and 0.25 / 0.75 = 0.33.
        int frame;
        float alpha;
    } samples[] = {{5, 0.11f}, {30, 0.67f}, {90, 1.0f}, {135, 0.33f}};
    // Counting starts at 1, so the first sample takes 5 - 1 = 4 steps and the second 30 - 5 = 25.
    int frame = 1;
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.frame);
        tw->step(sample.frame - frame);
        frame = sample.frame;
        // One frame changes the alpha by about 0.022 during a fade, so the tolerance forgives
        // being one frame off but not two.
        EXPECT_NEAR(logo.color.a, sample.alpha, 0.03f);
        EXPECT_FLOAT_EQ(studio.color.a, logo.color.a);
    }

    // Both loops have a frame limit, so a panel that never appears or a scene that never changes
    // ends in a failed check instead of a hang.
    while (!(*tw)->find("PanelLoad") && frame < 200) {
        tw->step();
        ++frame;
    }
    int loadingFrames = 0;
    while (active() == "Intro_Tovrel" && loadingFrames < 120) {
        tw->step();
        ++loadingFrames;
    }
    EXPECT_EQ(active(), "LanguageSelection");
    // Thirty frames are half a second of loading bar.
    EXPECT_GE(loadingFrames, 30);
}

TEST_F(StartupScenesTest, theDataWipeSceneLogoIsTheLogoScene) {
    run(0.1f, "english", "Logo");
    EXPECT_NE((*tw)->findComponent<Tovrel::Utils::Logo::LogoManager>(), nullptr);
    tw->stepSeconds(8.0f);
    EXPECT_EQ(active(), "LanguageSelection");
}

TEST_F(StartupScenesTest, theTownHoldsTheHubWithItsPanelsCameraAndSoundTemplate) {
    run(0.1f, "english", "VeradellDia");
    const engine::Ref<GameState>& hub = GameState::Instance();
    ASSERT_TRUE(hub);
    for (const engine::Ref<engine::SceneObject>* panel :
         {&hub->PanelBlack, &hub->PanelPause, &hub->PanelConversation, &hub->PanelInformation, &hub->CanvasManager,
          &hub->Waypointer})
        EXPECT_TRUE(*panel);
    EXPECT_NE(hub->PanelInformation->transform().find("Panel/Text"), nullptr);
    ASSERT_TRUE(hub->MainCameraGame);
    // The path is looked up from the main camera object, so the camera has to sit below it in the
    // hierarchy.
    engine::Transform* camera = hub->MainCameraGame->transform().find(game::GlobalsKeys::CameraPath);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->object().getComponent<engine::Camera>(), nullptr);
    ASSERT_TRUE(hub->audioSource);
    EXPECT_EQ(hub->audioSource->name(), "SoundPlayers");
    EXPECT_TRUE(hub->mainGame && hub->asMain);
    EXPECT_NE((*tw)->findComponent<game::GameController>(), nullptr);
    EXPECT_NE((*tw)->findComponent<game::InputController>(), nullptr);
}

TEST_F(StartupScenesTest, thePausePanelButtonsSaveAndLoadTheGame) {
    run(0.1f, "english", "VeradellDia");
    (*tw)->findComponent<game::MenuGame>()->OpenPause();
    EXPECT_TRUE(engine::Ui::click(kSave));
    // Compared byte for byte with the expected starting save, so a change in the save format or in
    // the starting values shows up here. The load that follows reads the file just written.
    EXPECT_EQ(TempFolder::read(data.path() / "gamesave.save"), std::string(kStartingSave.begin(), kStartingSave.end()));
    EXPECT_TRUE(engine::Ui::click(kLoad));
    EXPECT_TRUE(tw->log().containsExactly("Game Loaded"));
    EXPECT_TRUE(GameState::Instance()->game);
}

TEST_F(StartupScenesTest, aReloadedTownKeepsTheFirstHubWorkingWithTheNewPanels) {
    run(0.1f, "english", "VeradellDia");
    GameState* first = GameState::Instance().get();
    (*tw)->scenes().load("VeradellDia");
    tw->step(2);
    // The reload brings the town's objects in again, yet the first hub must survive as the sole
    // GameState.
    EXPECT_EQ(GameState::Instance().get(), first);
    EXPECT_EQ((*tw)->findComponents<GameState>().size(), 1u);
    ASSERT_TRUE(first->PanelPause && first->PanelBlack && first->MainCameraGame && first->audioSource);
    // The surviving hub must point at the new scene's panel; a reference kept from the first load
    // would not match the object found now.
    EXPECT_EQ(first->PanelPause.get(), (*tw)->findPath("/CanvasMenu/PanelPauseMenu"));
    (*tw)->findComponent<game::MenuGame>()->OpenPause();
    EXPECT_TRUE(engine::Ui::click(kLoad));
    // Nothing has been saved in this test's folder, so this message shows that the button reached
    // the hub and that the hub looked for a save.
    EXPECT_TRUE(tw->log().containsExactly("No game saved!"));
}

} // namespace
} // namespace veradell::test
