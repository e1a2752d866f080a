/*
 * Plays the whole game from its start scenes, with clicks on real buttons and simulated time.
 * start builds a new game on the fixture's data folder, so a second call in the same test acts as
 * a later launch that finds what the first one stored.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/core/GameState.h"
#include "game/menu/MenuGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {
namespace {

using game::MenuGame;

// Runs of the whole game on one data folder, as an install sees them.
class MainMenuFlowTest : public ::testing::Test {
protected:
    MainMenuFlowTest() : data("menu-flow") {}

    void start(const std::string& scene, bool play = false) {
        // The old game must be gone before the new one opens the same folder; assigning alone
        // would build the new one while the old still lived.
        tw.reset();
        tw = std::make_unique<GameTestWorld>(GameTestWorld::settingsWith(data.path()));
        content::registerScenes(tw->world());
        if (play) content::startInPlay(tw->world());
        (*tw)->scenes().load(scene);
        (*tw)->scenes().processPending();
    }

    MenuGame& menu() { return *(*tw)->findComponent<MenuGame>(); }
    std::string active() { return (*tw)->scenes().activeSceneName(); }
    // Counts inactive parents too, so a panel under a hidden canvas is not shown. The path must
    // exist, as the result is dereferenced.
    bool shown(const char* path) { return (*tw)->findPath(path)->activeInHierarchy(); }

    // Declared before tw and so destroyed after it: the folder outlasts the game that uses it.
    TempFolder data;
    std::unique_ptr<GameTestWorld> tw;
};

// The play counter is 1 while the intro runs and 2 once play begins. The second launch finds that
// 2 as TotalPlay and goes to the menu without asking for a language.
TEST_F(MainMenuFlowTest, aFirstInstallGoesThroughTheMenuCreatorAndIntroIntoPlayAndLaterStartsAtTheMenu) {
    start("Intro_Tovrel");
    tw->stepSeconds(8.0f);
    ASSERT_EQ(active(), "LanguageSelection");
    EXPECT_TRUE(engine::Ui::click("/Canvas/Button Continue"));
    tw->stepSeconds(1.0f);
    ASSERT_EQ(active(), "VeradellDia");
    EXPECT_TRUE(shown("/CanvasMenu/PanelMainMenu"));
    EXPECT_FALSE(shown("/Creator"));

    EXPECT_TRUE(engine::Ui::click("/CanvasMenu/PanelMainMenu/Button Play"));
    tw->step();
    EXPECT_TRUE(shown("/Creator/CanvasCreator"));
    EXPECT_TRUE(engine::Ui::click("/Creator/CanvasCreator/Button Play"));
    tw->step();
    EXPECT_TRUE(shown("/Intro"));
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 1);
    tw->stepSeconds(8.0f);
    EXPECT_FALSE(shown("/Intro"));
    EXPECT_TRUE(menu().thidpersongame);
    EXPECT_TRUE(shown("/CanvasMenu/PanelInGame"));
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 2);
    EXPECT_TRUE(game::GameState::Instance()->CurrentPlayer);

    start("Intro_Tovrel");
    tw->stepSeconds(8.0f);
    EXPECT_EQ(active(), "VeradellDia");
    EXPECT_TRUE(shown("/CanvasMenu/PanelMainMenu"));
    EXPECT_EQ(menu().TotalPlay, 2);
}

// Starting in play skips the menu, the intro and the advert, and time must run at normal speed.
TEST_F(MainMenuFlowTest, aRunStartedInPlayReachesTheTownAtOnce) {
    start("VeradellDia", true);
    tw->step(3);
    EXPECT_TRUE(menu().thidpersongame);
    EXPECT_FALSE(shown("/Intro"));
    EXPECT_TRUE(shown("/CanvasMenu/PanelInGame"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(game::GameState::Instance()->CurrentPlayer);
    EXPECT_FALSE(tw->log().contains("Showing interstitial ad."));
}

} // namespace
} // namespace veradell::test
