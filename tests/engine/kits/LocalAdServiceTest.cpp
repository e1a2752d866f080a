/*
 * Exercises the local advert service: loading adverts, showing them on a panel with a countdown,
 * closing, destroying and failing. Loads answer through callbacks in a later frame, so a test
 * requests an advert, steps the world and then shows what it received. The advert's events and its
 * reward go into one list, `events`, whose order is what most of the showing tests compare. Two
 * tests work without the fixture: one for a handle that outlives its service, one for the callback
 * queue that carries calls between threads.
 */
#include "engine/kits/LocalAdService.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace veradell::test {
namespace {

using namespace engine;

// Quarter-second frames keep the countdown's sums exact.
class LocalAdServiceTest : public ::testing::Test {
protected:
    // `ads` refers to the service held by `world`, so `world` must be declared first. The cast
    // throws std::bad_cast if the world has another kind of AdService registered.
    LocalAdServiceTest() : world(0.25f), ads(dynamic_cast<LocalAdService&>(world->service<AdService>())) {
        // Four frames from show() to the reward, which the step counts in the tests rely on.
        ads.advertSeconds = 1.0f;
    }

    // Loads an advert and steps one frame to get the answer; gives null if the load failed. The
    // callback writes into a local, so the answer must come within that frame, which means a
    // latency of 0.25 s at most.
    std::shared_ptr<RewardedAd> loadedRewarded() {
        std::shared_ptr<RewardedAd> loaded;
        ads.loadRewarded("unit", [&loaded](std::shared_ptr<RewardedAd> advert, std::optional<AdError>) {
            loaded = std::move(advert);
        });
        world.step();
        return loaded;
    }

    // Notes every event of the advert, and the reward, in `events`.
    void record(FullScreenAd& advert) {
        // Takes the base class, so it suits any full-screen advert. The callbacks refer to the
        // fixture and may run only while it exists.
        advert.events.fullScreenOpened = [this] { events.push_back("opened"); };
        advert.events.impressionRecorded = [this] { events.push_back("impression"); };
        advert.events.paid = [this](std::int64_t value, const std::string& currency) {
            events.push_back("paid " + std::to_string(value) + " " + currency);
        };
        advert.events.clicked = [this] { events.push_back("clicked"); };
        advert.events.fullScreenClosed = [this] { events.push_back("closed"); };
        advert.events.fullScreenFailed = [this](const AdError& error) { events.push_back("failed " + error.message); };
    }
    std::function<void(AdReward)> rewardRecorder() {
        // Writes to the same list as the events, so a test can see that the reward comes before
        // "closed".
        return [this](AdReward reward) { events.push_back("reward " + reward.type); };
    }

    TestWorld world;
    LocalAdService& ads;
    std::vector<std::string> events;
};

TEST_F(LocalAdServiceTest, aLoadAnswersOnTheMainThreadInTheFrameItsLatencyIsReachedNeverInsideTheCall) {
    const struct {
        float latency;
        int framesToAnswer;
    } cases[] = {{0.0f, 1}, {0.5f, 2}, {0.75f, 3}};
    // The latency is rounded up to whole frames, with one as the minimum: 0.5 s takes two frames
    // of 0.25 s, and 0 s still waits for the next frame.
    for (const auto& c : cases) {
        ads.latencySeconds = c.latency;
        int answers = 0;
        std::thread::id answeredOn;
        ads.loadInterstitial("unit", [&](std::shared_ptr<InterstitialAd> advert, std::optional<AdError> error) {
            ++answers;
            answeredOn = std::this_thread::get_id();
            EXPECT_TRUE(advert && advert->canShowAd());
            EXPECT_FALSE(error);
        });
        EXPECT_EQ(answers, 0) << c.latency;
        // For zero latency this steps no frames, and the check after it repeats the one before.
        world.step(c.framesToAnswer - 1);
        EXPECT_EQ(answers, 0) << c.latency;
        world.step();
        EXPECT_EQ(answers, 1) << c.latency;
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        // Two further frames show that the answer isn't given twice.
        world.step(2);
        EXPECT_EQ(answers, 1) << c.latency;
    }
}

TEST_F(LocalAdServiceTest, scriptedFailuresComeFirstThenFillDecides) {
    ads.failNextLoads(2, "network down");
    std::vector<std::string> outcomes;
    // Accepts the base class, so one callback serves both kinds of load. It keeps only a text and
    // no handle to the advert.
    auto note = [&outcomes](std::shared_ptr<FullScreenAd> advert, std::optional<AdError> error) {
        outcomes.push_back(advert ? "advert" : error ? error->message : "nothing");
    };
    ads.loadRewarded("unit", note);
    ads.loadInterstitial("unit", note);
    ads.loadRewarded("unit", note);
    world.step();
    // Changed only after the first three loads have been answered, so it decides the fourth alone.
    // The two scripted failures were used up by the first two loads, whatever their kind.
    ads.fillRate = 0.0f;
    ads.loadInterstitial("unit", note);
    world.step();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"network down", "network down", "advert", "No fill."}));
    // The one successful load still counts although the test kept no handle: an advert stays live
    // until it is destroyed.
    EXPECT_EQ(ads.liveAdverts(), 1);
}

TEST_F(LocalAdServiceTest, aRewardedAdvertEarnsItsRewardWhenTheCountdownReachesZeroEvenWhilePaused) {
    auto advert = loadedRewarded();
    ASSERT_TRUE(advert);
    record(*advert);
    // Stops scaled time. The countdown must run on unscaled time to reach its end.
    world->time().timeScale = 0.0f;
    advert->show(rewardRecorder());
    ASSERT_NE(ads.panel(), nullptr);
    EXPECT_EQ(ads.panel()->transform().find("Title")->object().getComponent<Text>()->text, "Advert");
    // Points into the panel, so it may be read only while the advert is on screen.
    const Text& countdown = *ads.panel()->transform().find("Countdown")->object().getComponent<Text>();
    EXPECT_EQ(countdown.text, "1");

    // Reaches 0.75 s of 1 s, one frame short of the reward; the single step after the checks
    // completes it.
    world.step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD"}));
    EXPECT_NE(ads.panel(), nullptr);
    world.step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD", "reward unlock", "closed"}));
    EXPECT_EQ(ads.panel(), nullptr);
    EXPECT_EQ(world->find("Advert"), nullptr);
    // Nothing more is recorded after closing, and an advert that has been shown can't be shown
    // again.
    world.step(8);
    EXPECT_EQ(events.size(), 5u);
    EXPECT_FALSE(advert->canShowAd());
}

TEST_F(LocalAdServiceTest, closingThePanelEarlyEarnsNothingAndGivesTheFocusBack) {
    SceneObject& before = world->createObject("Before");
    world->system<UiSystem>().focus().select(before);
    auto advert = loadedRewarded();
    record(*advert);
    advert->show(rewardRecorder());
    // Stops one frame before the reward would be earned, so closing now is as late as it can be
    // and still early.
    world.step(3);
    SceneObject& close = ads.panel()->transform().find("Close")->object();
    EXPECT_EQ(world->system<UiSystem>().focus().currentSelection(), &close);

    EXPECT_TRUE(world->system<UiSystem>().click(ads.panel()->transform().find("Background")->object()));
    EXPECT_TRUE(world->system<UiSystem>().click(close));
    // Steps past the moment the countdown would have ended, to show that no reward arrives after
    // the panel was closed.
    world.step(8);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD", "clicked", "closed"}));
    EXPECT_EQ(world->find("Advert"), nullptr);
    EXPECT_EQ(world->system<UiSystem>().focus().currentSelection(), &before);
    // Closing an advert doesn't release it; that takes destroy().
    EXPECT_EQ(ads.liveAdverts(), 1);
}

TEST_F(LocalAdServiceTest, anAdvertDestroyedOnScreenFinishesItsShowingBeforeItIsReleased) {
    auto advert = loadedRewarded();
    record(*advert);
    advert->show(rewardRecorder());
    // Only marks the advert while it is on screen: it still counts as live, the showing runs to
    // its reward, and the release follows. The second call changes nothing.
    advert->destroy();
    advert->destroy();
    EXPECT_EQ(ads.liveAdverts(), 1);
    world.step(4);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(events[events.size() - 2], "reward unlock");
    EXPECT_EQ(ads.liveAdverts(), 0);
}

TEST_F(LocalAdServiceTest, anAdvertThatCannotBeShownReportsWhyAndShowsNothing) {
    auto first = loadedRewarded();
    auto second = loadedRewarded();
    record(*first);
    record(*second);
    first->show(rewardRecorder());
    // Refused because the first advert is still up, which is why its failure stands between the
    // first one's "paid" and "reward".
    second->show(rewardRecorder());
    world.step(4);
    first->show(rewardRecorder());
    world.step(4);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD",
                                                "failed Another advert is on screen.", "reward unlock", "closed",
                                                "failed The advert was shown or destroyed already."}));
    EXPECT_EQ(ads.panel(), nullptr);
    // A refused showing doesn't use the advert up.
    EXPECT_TRUE(second->canShowAd());
}

TEST(LocalAdServiceLifetimeTest, aHandleThatOutlivesItsServiceDoesNothing) {
    TestWorld world;
    // Created by hand rather than taken from the world, so the test can destroy it while the world
    // lives on. It also has to call update() itself to have the load answered.
    auto service = std::make_unique<LocalAdService>(world.world());
    std::shared_ptr<InterstitialAd> kept;
    service->loadInterstitial("unit", [&kept](std::shared_ptr<InterstitialAd> advert, auto) { kept = advert; });
    service->update(0.0f);
    ASSERT_TRUE(kept && kept->canShowAd());
    service.reset();
    EXPECT_FALSE(kept->canShowAd());
    // Both calls must return without touching the service, which is gone.
    kept->show();
    kept->destroy();
    world.step();
    EXPECT_EQ(world->find("Advert"), nullptr);
}

TEST(CallbackQueueTest, callsPostedFromAnyThreadRunInOrderOnTheDeliveringOneDespiteAThrow) {
    CallbackQueue queue;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        queue.post([&] {
            ran.push_back("first");
            threads.push_back(std::this_thread::get_id());
        });
        queue.post([] { throw std::runtime_error("bad call"); });
        queue.post([&] {
            ran.push_back("third");
            queue.post([&] { ran.push_back("posted while delivering"); });
        });
    });
    // Joining first means the three calls are queued before delivery starts, so their order
    // doesn't depend on thread timing.
    poster.join();
    std::vector<std::string> errors;
    auto onError = [&errors](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    };
    queue.deliver(onError);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(errors, std::vector<std::string>{"bad call"});
    // A call posted during delivery waits for the next deliver(), so a call that posts again can't
    // keep one delivery running forever.
    EXPECT_FALSE(queue.empty());
    queue.deliver(onError);
    EXPECT_EQ(ran.back(), "posted while delivering");
    EXPECT_TRUE(queue.empty());
}

} // namespace
} // namespace veradell::test
