/*
 * Takes MenuGame through starting, pausing and leaving play, and checks its clock, rewarded
 * adverts, how-to links and seasonal banner. Tests call the public operations directly, let
 * simulated time pass with steps, then read the panels, the static pause flag, the time scale, the
 * stored preferences and the log. Two derived fixtures extend the shared scene, one with an advert
 * button and a character selector, the other with a banner and a chosen date. What a test stores
 * before its first step is what the menu finds when it starts.
 */
#include "game/menu/MenuFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/kits/LocalAdService.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/CharacterSelector.h"

#include <functional>
#include <set>

namespace veradell::test {
namespace {

using game::GameState;
using game::MenuGame;

// Gives the indices of the panels whose own active flag is on. Comparing the whole set also
// catches a panel that was left open by mistake, which a check of single panels would miss.
std::set<int> shownPanels(const MenuGame& menu) {
    std::set<int> panels;
    for (std::size_t i = 0; i < menu.PanelMenu.size(); ++i)
        if (menu.PanelMenu[i]->activeSelf()) panels.insert(static_cast<int>(i));
    return panels;
}

class MenuGameTest : public MenuFixture {};

TEST_F(MenuGameTest, eachOperationShowsThePanelsItsStateHas) {
    tw.step();
    ASSERT_EQ(shownPanels(*menu), (std::set<int>{0, 7}));
    // The rows run in order on one menu, and each starts from the state the row above left, so
    // moving or inserting a row changes what later ones should expect. BackMenu(0), for example,
    // leads to {0, 7} from the main menu but to {6, 7} while paused, and the second OpenHow undoes
    // the first.
    const struct {
        const char* step;
        std::function<void()> run;
        std::set<int> panels;
    } steps[] = {
        {"PlayMainGame", [&] { menu->PlayMainGame(); }, {3, 7}},
        {"BackToMenu", [&] { menu->BackToMenu(); }, {0, 7}},
        {"OpenConfiguration", [&] { menu->OpenConfiguration(); }, {1, 7}},
        {"BackMenu(0)", [&] { menu->BackMenu(0); }, {0, 7}},
        {"OpenHow", [&] { menu->OpenHow(); }, {5, 7}},
        {"OpenHow again", [&] { menu->OpenHow(); }, {0, 7}},
        {"play", [&] { play(); }, {2, 7}},
        {"OpenPause", [&] { menu->OpenPause(); }, {6, 7}},
        {"PlacesGame(true)", [&] { menu->PlacesGame(true); }, {6, 8}},
        {"PlacesGame(false)", [&] { menu->PlacesGame(false); }, {6, 7}},
        {"OpenConfigurationPause", [&] { menu->OpenConfigurationPause(); }, {1}},
        {"BackMenu while paused", [&] { menu->BackMenu(0); }, {6, 7}},
        {"OpenPause resumes", [&] { menu->OpenPause(); }, {2, 7}},
        {"ActiveMenu(false)", [&] { menu->ActiveMenu(false); }, {7}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.run();
        EXPECT_EQ(shownPanels(*menu), step.panels);
    }
}

// OpenHow is a toggle: the first call pulls the far clip plane in to 30, the second puts it back
// to 102.
TEST_F(MenuGameTest, theHowToPanelCloseTheMenuCameraAndOpensItAgain) {
    tw.step();
    const engine::Camera& camera = *menu->CameraMenu->getComponent<engine::Camera>();
    menu->OpenHow();
    EXPECT_TRUE(menu->isSeeHowto);
    EXPECT_FLOAT_EQ(camera.farClip, 30.0f);
    menu->OpenHow();
    EXPECT_FALSE(menu->isSeeHowto);
    EXPECT_FLOAT_EQ(camera.farClip, 102.0f);
}

// After play() the view must have passed from the selector's camera to the camera rig, with
// controls enabled and time running at normal speed.
TEST_F(MenuGameTest, playStartsTheChosenBodyWithTheCameraAndInput) {
    tw.step();
    play();
    EXPECT_TRUE(menu->thidpersongame);
    EXPECT_TRUE(menu->Camera->activeSelf());
    EXPECT_FALSE(menu->CameraSelector->activeSelf());
    EXPECT_TRUE(menu->NPC->activeSelf());
    EXPECT_TRUE(engine::Controllers::enabled());
    EXPECT_EQ(tw->time().timeScale, 1.0f);
}

// From the pause menu both resume; reached while running they must not freeze the game.
TEST_F(MenuGameTest, teleportAndBackToTheCreatorResumeOnlyAPausedGame) {
    const struct {
        const char* name;
        std::function<void(MenuGame&)> run;
    } operations[] = {
        {"TeleportPlayer", [](MenuGame& m) { m.TeleportPlayer(1); }},
        {"PlayMainGameBack", [](MenuGame& m) { m.PlayMainGameBack(); }},
    };
    tw.step();
    for (const auto& operation : operations) {
        for (bool paused : {true, false}) {
            SCOPED_TRACE(std::string(operation.name) + (paused ? " paused" : " running"));
            // All four rounds share one world, so play() first brings the menu back to a running
            // game, whatever the round before left.
            play();
            if (paused) menu->OpenPause();
            // Confirms the starting state; without it the checks below could pass on a game that
            // was never paused.
            ASSERT_EQ(GameState::pause, paused);
            operation.run(*menu);
            EXPECT_FALSE(GameState::pause);
            EXPECT_EQ(tw->time().timeScale, 1.0f);
        }
    }
}

TEST_F(MenuGameTest, escapeOpensAndClosesThePauseOnlyDuringPlay) {
    auto& input = tw->system<engine::InputSystem>();
    // Press and release each get a step of their own, so that the next call counts as a new press
    // and not as a key still held.
    auto escape = [&] {
        input.pressKey(engine::Key::Escape);
        tw.step();
        input.releaseKey(engine::Key::Escape);
        tw.step();
    };
    tw.step();
    // Still in the main menu, where the key must have no effect.
    escape();
    EXPECT_FALSE(GameState::pause);
    play();
    escape();
    EXPECT_TRUE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 0.0f);
    EXPECT_TRUE(shown(MenuGame::kPauseMenu));
    escape();
    EXPECT_FALSE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 1.0f);
    EXPECT_TRUE(shown(MenuGame::kInGame));
}

TEST_F(MenuGameTest, theFirstGameRunsTheIntroAndEveryLaterStartAsksForAnInterstitial) {
    tw.stepSeconds(0.5f); // the adverts load
    // The missing key is what makes this the first game, so a leftover value would skip the intro.
    ASSERT_FALSE(engine::Prefs::hasKey("d-plays"));
    menu->PlayMainGame();
    // The count goes from 0 to 1, but this start shows the intro: play has not begun and no
    // interstitial is asked for.
    menu->StarGame();
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 1);
    EXPECT_TRUE(menu->introv2->activeSelf());
    EXPECT_TRUE(menu->camaracutscenesv2->activeSelf());
    EXPECT_FALSE(shown(MenuGame::kCreator));
    EXPECT_FALSE(menu->thidpersongame);
    EXPECT_EQ(interstitialsAsked(), 0u);

    menu->StarGame(); // the intro's end
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 2);
    EXPECT_FALSE(menu->introv2->activeSelf());
    EXPECT_TRUE(menu->thidpersongame);
    EXPECT_EQ(interstitialsAsked(), 1u);

    // Going back to the creator and starting again is an ordinary later start: the count goes from
    // 2 to 3 and the requests from 1 to 2.
    menu->PlayMainGameBack();
    menu->StarGame();
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 3);
    EXPECT_EQ(interstitialsAsked(), 2u);
}

TEST_F(MenuGameTest, anInterruptedIntroIsHiddenAtTheNextStart) {
    // Stored before the first step, because the menu reads its count at the start. A count of 1
    // with the intro still active is the state the first StarGame leaves when the intro never
    // reaches its end.
    engine::Prefs::setInt("d-plays", 1);
    menu->introv2->setActive(true);
    tw.step();
    EXPECT_EQ(menu->TotalPlay, 1);
    menu->StarGame();
    EXPECT_FALSE(menu->introv2->activeSelf());
    EXPECT_TRUE(menu->thidpersongame);
    EXPECT_EQ(engine::Prefs::getInt("d-plays"), 2);
}

TEST_F(MenuGameTest, theClockStaysEmptyWithoutASkyAndShowsItsTimeOnceThereIsOne) {
    // The hub's calendar reports the missing sky at its start; the clock must add nothing.
    tw.step();
    // Drops the hub's report from the first step, so that an error found below is a new one.
    tw.log().clear();
    // Runs well past the first second, after which the clock would show a time if there were a
    // sky.
    tw.stepSeconds(2.5f);
    EXPECT_EQ(menu->CurrentTimeText->text, "");
    // Leaves out the first letter to match both "Error" and "error".
    EXPECT_FALSE(tw.log().contains("rror"));

    engine::SkySystem& sky = tw->createObject("Sky").addComponent<engine::SkySystem>();
    // Stops the sky's own time, so the expected text is exact however long the test runs. The hour
    // and minute are padded to two digits: 7 and 5 become 07:05.
    sky.timeProgress = false;
    sky.setTime(7, 5, 0);
    tw.stepSeconds(1.0f);
    EXPECT_EQ(menu->CurrentTimeText->text, "07:05");
}

TEST_F(MenuGameTest, theClockIsEmptyForTheFirstSecond) {
    engine::SkySystem& sky = tw->createObject("Sky").addComponent<engine::SkySystem>();
    sky.timeProgress = false;
    sky.setTime(13, 40, 0);
    // The two waits lie on either side of the first second: 0.95 is still before it, 0.95 + 0.1 =
    // 1.05 is past it.
    tw.stepSeconds(0.95f);
    EXPECT_EQ(menu->CurrentTimeText->text, "");
    tw.stepSeconds(0.1f);
    EXPECT_EQ(menu->CurrentTimeText->text, "13:40");
}

TEST_F(MenuGameTest, theClearDataWipeForgetsEverythingAndStartsFromTheLogo) {
    // The wipe loads a scene by this name, so one has to be defined.
    tw->scenes().define("Logo", [](engine::World& w) { w.createObject("LogoScene"); });
    tw.step();
    // Playing and pausing first gives the wipe something to undo: a stored play count, a time
    // scale of 0 and the pause flag.
    play();
    menu->OpenPause();
    menu->ClearData();
    // Lets the scene change take place. The hub goes with the old scene, so the checks from here
    // on read only the world and static state, not the fixture's pointers.
    tw.step(2);
    EXPECT_FALSE(engine::Prefs::hasKey("d-plays"));
    EXPECT_FALSE(engine::Prefs::hasKey("CameraInvert"));
    EXPECT_EQ(tw->scenes().activeSceneName(), "Logo");
    EXPECT_EQ(tw->time().timeScale, 1.0f);
    EXPECT_FALSE(GameState::pause);
    EXPECT_FALSE(GameState::Instance());
}

// Adds the advert button with its text and the character selector to the shared scene. The
// constructor wires them before any step, so they are in place when the menu starts.
class RewardedAdvertTest : public MenuFixture {
protected:
    RewardedAdvertTest() {
        engine::SceneObject& button = tw->createObject("Button Publicidad");
        menu->btnPublicidad = button.addComponent<engine::Button>();
        tw->createObject("Text", &button.transform()).addComponent<engine::Text>();
        menu->character = menu->Player->addComponent<game::CharacterSelector>();
    }

    // The cast is to a reference, so a world with another advert service throws std::bad_cast here
    // and the test fails at once, with no null pointer to follow.
    engine::LocalAdService& service() {
        return dynamic_cast<engine::LocalAdService&>(tw->service<engine::AdService>());
    }
    bool rewarded() { return tw.log().contains("granted a reward"); }
};

TEST_F(RewardedAdvertTest, withoutALoadedAdvertThePressDoesNothing) {
    // Affects loads still to come, so it must be called before time runs and the first loads are
    // made.
    service().failNextLoads(2, "No fill.");
    tw.stepSeconds(1.5f);
    ASSERT_FALSE(menu->isAdsLoad);
    EXPECT_FALSE(menu->btnPublicidad->interactable);
    menu->BotonPublicidad();
    EXPECT_TRUE(menu->btnPublicidad->object().activeSelf());
    // No panel means that the press opened no advert.
    EXPECT_EQ(service().panel(), nullptr);
}

TEST_F(RewardedAdvertTest, aFailedLoadShowsItsErrorAndTheMenuGoesOn) {
    engine::SceneObject& status = tw->createObject("TestAds");
    menu->TestAds = status.addComponent<engine::Text>();
    service().failNextLoads(1, "No fill.");
    tw.stepSeconds(1.5f);
    EXPECT_EQ(menu->TestAds->text, "Error:No fill.");
    // The failure is shown and logged, but the menu stays on its main panel.
    EXPECT_EQ(menu->currentpanel, 0);
    EXPECT_TRUE(tw.log().contains("failed to load an ad with error : No fill."));
}

TEST_F(RewardedAdvertTest, anAdvertClosedEarlyUnlocksNothing) {
    tw.stepSeconds(1.5f);
    ASSERT_TRUE(menu->isAdsLoad);
    EXPECT_TRUE(menu->btnPublicidad->interactable);
    // Copied before the advert runs, to be compared with the limits afterwards.
    const auto limits = menu->character->limitesItem;
    menu->BotonPublicidad();
    EXPECT_FALSE(menu->btnPublicidad->object().activeSelf());
    // Gives the advert time to open; closing it makes sense only once its panel exists.
    tw.stepSeconds(1.0f);
    ASSERT_NE(service().panel(), nullptr);
    service().closeAdvert();
    // Leaves ample time for a late reward to turn up before its absence is checked.
    tw.stepSeconds(6.0f);
    EXPECT_FALSE(rewarded());
    EXPECT_EQ(menu->character->limitesItem, limits);
}

TEST_F(RewardedAdvertTest, anAdvertWatchedToTheEndGrantsTheReward) {
    tw.stepSeconds(1.5f);
    menu->BotonPublicidad();
    // Taken from the service's own duration plus a second of margin, so the test holds if the
    // advert's length changes.
    tw.stepSeconds(service().advertSeconds + 1.0f);
    EXPECT_TRUE(rewarded());
}

} // namespace
} // namespace veradell::test

namespace veradell::test {
namespace {

TEST_F(MenuGameTest, howToVideosOpenOnlyForTheFiveIdsWithAnAddress) {
    menu->URL = {"https://videos.example/1", "",
                 "https://videos.example/3", "https://videos.example/4",
                 "https://videos.example/5", "https://videos.example/6"};
    tw.step();
    // Ids count from 1, the list from 0. Id 1 opens the first entry and id 5 the fifth; id 2 meets
    // the empty entry and opens nothing. Ids 0 and 6 are out of range and ignored, although the
    // list has a sixth entry.
    for (int id : {0, 1, 2, 5, 6}) menu->BtnHowVideo(id);
    EXPECT_EQ(tw->service<engine::DeviceInfo>().openedUrls(),
              (std::vector<std::string>{"https://videos.example/1", "https://videos.example/5"}));
}

// One date and season with the banner expected for them. The date becomes the world's clock, the
// season is written to the hub, and the picture is an index into bannerEvents.
struct BannerCase {
    const char* now;
    int season;
    int picture; // -1: none
};

class BannerTest : public MenuFixture, public ::testing::WithParamInterface<BannerCase> {
protected:
    // The date has to reach the base constructor, which creates the world; withDate is static
    // because it runs before any part of this object exists.
    BannerTest() : MenuFixture(withDate(GetParam().now)) {
        engine::SceneObject& banner = tw->createObject("Banner");
        menu->bannerEvent = banner.addComponent<engine::Image>();
        // Starts hidden, so a shown banner is the menu's doing and the case without a picture can
        // check that it stays hidden.
        banner.setActive(false);
        for (int i = 0; i < 5; ++i) {
            auto picture = std::make_shared<engine::Sprite>();
            // The name carries the index, which lets the test tell which picture was chosen.
            picture->name = std::to_string(i);
            menu->bannerEvents.push_back(picture);
        }
    }

    static engine::WorldSettings withDate(const char* now) {
        engine::WorldSettings settings = GameTestWorld::settingsWith();
        settings.date = engine::DateTime::parse(now);
        return settings;
    }
};

TEST_P(BannerTest, theSeasonChoosesTheBannerPicture) {
    tw.step();
    // Set after the first step, so that the hub's own start cannot overwrite them; the menu picks
    // them up in the next step.
    hub->isMonthEvent = true;
    hub->event_season = GetParam().season;
    tw.step();
    // Holds in the case without a picture too: the choice counts as made even when it is to show
    // nothing.
    EXPECT_TRUE(menu->isBannerSet);
    EXPECT_EQ(menu->bannerEvent->object().activeSelf(), GetParam().picture >= 0);
    if (GetParam().picture >= 0) {
        EXPECT_EQ(menu->bannerEvent->sprite->name, std::to_string(GetParam().picture));
    }
}

// The December cases sit on the edges of the span for picture 4: it begins at midnight on the 27th
// and ends one second before the year's last second, when picture 3 is back. Season 10 has no
// picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerTest,
    ::testing::Values(BannerCase{"2026-12-26T23:59:59", 12, 3}, BannerCase{"2026-12-27T00:00:00", 12, 4},
                      BannerCase{"2026-12-31T23:59:58", 12, 4}, BannerCase{"2026-12-31T23:59:59", 12, 3},
                      BannerCase{"2026-11-02T10:00:00", 11, 2}, BannerCase{"2026-09-16T10:00:00", 9, 0},
                      BannerCase{"2026-10-31T10:00:00", 10, -1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the dash is replaced:
        // "2026-12-26T23:59:59" gives "12-26", then "12_26_0" with the index. The index keeps the
        // two cases of 31 December apart.
        return std::string(info.param.now).substr(5, 5).replace(2, 1, "_") + "_" + std::to_string(info.index);
    });

} // namespace
} // namespace veradell::test
