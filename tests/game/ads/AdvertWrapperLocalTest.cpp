/*
 * Runs the advert wrapper against the engine's local advert service, with time advanced frame by
 * frame. A load is answered in a later frame, a shown advert occupies a panel until it ends or is
 * closed, and the wrapper logs each stage. The tests follow that cycle through success, early
 * closing and failure. The last one reloads a scene to check that the hub and the wrapper survive
 * as a pair.
 */
#include "content/AdsKit.h"
#include "engine/core/World.h"
#include "engine/kits/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTestWorld.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using game::AdvertWrapper;

// The wrapper on the world's own local service, in quarter-second frames.
class AdvertWrapperLocalTest : public ::testing::Test {
protected:
    // Both references point into the world, so tw has to be declared before them. An advert of 1
    // second at 0.25 a frame lasts four steps, and the first step lets the wrapper start before a
    // test uses it.
    AdvertWrapperLocalTest()
        : ads(dynamic_cast<engine::LocalAdService&>(tw->service<engine::AdService>())),
          wrapper(tw->createObject("AdvertWrapper").addComponent<AdvertWrapper>()) {
        tw.dt = 0.25f;
        ads.advertSeconds = 1.0f;
        tw.step();
    }

    GameTestWorld tw;
    engine::LocalAdService& ads;
    AdvertWrapper& wrapper;
};

TEST_F(AdvertWrapperLocalTest, anAdvertArrivesInTheFrameAfterTheLoadNeverInsideIt) {
    wrapper.LoadInterstitialAd();
    EXPECT_EQ(wrapper._interstitialAd, nullptr);
    EXPECT_FALSE(tw.log().contains("Interstitial ad loaded."));
    tw.step();
    EXPECT_NE(wrapper._interstitialAd, nullptr);
    EXPECT_TRUE(tw.log().containsExactly("Interstitial ad loaded."));
    EXPECT_TRUE(tw.log().containsExactly("El sistema de Ads se inicializo"));
}

// Closed after `watchedFrames` frames of a one-second advert, or left to end.
TEST_F(AdvertWrapperLocalTest, theRewardComesOnceAndOnlyForAnAdvertWatchedToTheEnd) {
    // Three frames are 0.75 seconds, so closing then earns nothing. Four frames reach the full
    // second and earn the one reward.
    const struct {
        int watchedFrames;
        bool closeEarly;
        int rewards;
    } cases[] = {{0, true, 0}, {3, true, 0}, {4, false, 1}};
    for (const auto& c : cases) {
        wrapper.LoadRewardAd();
        tw.step();
        ASSERT_TRUE(wrapper.hasRewardedAd());
        int rewards = 0;
        tw.log().clear();
        wrapper.ShowAd([&rewards] { ++rewards; });
        tw.step(c.watchedFrames);
        if (c.closeEarly) ads.closeAdvert();
        // Eight more frames are two seconds, longer than a whole advert, so a late or repeated
        // reward would show up in the count.
        tw.step(8);
        EXPECT_EQ(rewards, c.rewards) << c.watchedFrames;
        EXPECT_EQ(tw.log().count("Rewarded ad granted a reward: 1 unlock"), static_cast<std::size_t>(c.rewards));
        EXPECT_EQ(tw.log().count("Rewarded ad full screen content closed."), 1u) << c.watchedFrames;
        EXPECT_EQ(ads.panel(), nullptr);
    }
    // Each new load releases the advert held before it, so after three rounds the last one is all
    // that remains.
    EXPECT_EQ(ads.liveAdverts(), 1);
}

TEST_F(AdvertWrapperLocalTest, aFailedLoadIsLoggedAndTheGameGoesOn) {
    // Just one failure is queued, so the second load below succeeds on the same service.
    ads.failNextLoads(1, "network down");
    wrapper.LoadInterstitialAd();
    tw.step();
    EXPECT_TRUE(tw.log().containsExactly("interstitial ad failed to load an ad with error : network down"));
    wrapper.ShowInterstitialAd();
    EXPECT_TRUE(tw.log().containsExactly("Interstitial ad is not ready yet."));
    EXPECT_EQ(ads.panel(), nullptr);
    wrapper.LoadInterstitialAd();
    tw.step();
    wrapper.ShowInterstitialAd();
    EXPECT_NE(ads.panel(), nullptr);
    tw.step(4);
    EXPECT_EQ(ads.panel(), nullptr);
}

TEST_F(AdvertWrapperLocalTest, noIdentifierReachesTheLogThroughAWholeRound) {
    const game::AdSettings settings = *game::loadAdSettings().settings;
    // The unit identifier is planted in the error text itself, because a failure message is the
    // one place where the service's own words reach the log.
    ads.failNextLoads(1, "unit " + settings.rewardedUnit + " unknown");
    wrapper.LoadRewardAd();
    tw.step();
    for (int round = 0; round < 2; ++round) {
        wrapper.LoadInterstitialAd();
        wrapper.LoadRewardAd();
        tw.step();
        wrapper.ShowInterstitialAd();
        // Five frames outlast the one-second advert, so its panel is gone before the next advert
        // is shown.
        tw.step(5);
        wrapper.ShowAd();
        tw.step(5);
    }
    EXPECT_EQ(tw.log().count("Rewarded ad granted a reward: 1 unlock"), 2u);
    EXPECT_TRUE(tw.log().containsExactly("Rewarded ad paid."));
    std::string log;
    for (const auto& entry : tw.log().entries()) log += entry.message + "\n";
    for (const std::string& secret : {settings.applicationId, settings.interstitialUnit, settings.rewardedUnit,
                                      std::string("request"), std::string("USD"), std::string("1000")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// The town's hub is made before its wrapper; a reloaded town brings a second
// of each, and the first hub keeps naming the first wrapper.
TEST(AdvertWrapperRestartTest, theSurvivingHubKeepsTheSurvivingWrapper) {
    GameTestWorld tw;
    tw->scenes().define("Town", [](engine::World& w) {
        auto& hub = w.createObject("GameState").addComponent<game::GameState>();
        content::addAdverts(w, hub);
    });
    // Two steps give the scene load and the start of its new components time to finish before the
    // instances are read.
    tw->scenes().load("Town");
    tw.step(2);
    game::GameState* hub = game::GameState::Instance().get();
    ASSERT_NE(hub, nullptr);
    AdvertWrapper* first = AdvertWrapper::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hub->ads.get(), first);

    // The second load runs the same scene function again, so a duplicate hub and wrapper do appear
    // for a while. The identity checks below would fail if either duplicate took over.
    tw->scenes().load("Town");
    tw.step(2);
    EXPECT_EQ(game::GameState::Instance().get(), hub);
    EXPECT_EQ(AdvertWrapper::instance.get(), first);
    EXPECT_EQ(hub->ads.get(), first);
    EXPECT_EQ(tw->findComponents<AdvertWrapper>().size(), 1u);
}

} // namespace
} // namespace veradell::test
