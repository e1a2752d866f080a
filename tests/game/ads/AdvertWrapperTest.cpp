/*
 * Tests the advert wrapper against a fake service that answers nothing by itself. The fake keeps
 * each completion callback, and a test calls them later, in the order it wants, with an advert, an
 * error, both or neither. Service and adverts write into one shared journal, so the order of
 * destroying and requesting can be compared exactly. The last tests leave the fake answers behind
 * and check how the settings file is read and what happens without it.
 */
#include "game/ads/AdvertWrapper.h"
#include "engine/core/World.h"
#include "engine/kits/AdService.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TempFolder.h"
#include "game/ads/AdSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::AdError;
using game::AdvertWrapper;

// An advert whose fate the test reads: destroyed, shown, the reward callback.
template <class Kind>
class FakeAd : public Kind {
public:
    // The journal belongs to the service and is held by reference, so it has to exist whenever
    // destroy() is called. The number tells adverts apart in its lines.
    FakeAd(std::vector<std::string>& journal, int number) : journal(journal), number(number) {}
    // A shown advert is spent: it stays unavailable even though nothing has destroyed it yet.
    bool canShowAd() const override { return !destroyed && !shown; }
    void destroy() override {
        destroyed = true;
        journal.push_back("destroy " + std::to_string(number));
    }
    std::string responseInfo() const override { return "response of " + std::to_string(number); }

    std::vector<std::string>& journal;
    int number;
    bool destroyed = false;
    bool shown = false;
};

// Showing just sets the flag and raises no event, so a test has to raise opening or closing
// itself.
class FakeInterstitial : public FakeAd<engine::InterstitialAd> {
public:
    using FakeAd::FakeAd;
    void show() override { shown = true; }
};

class FakeRewarded : public FakeAd<engine::RewardedAd> {
public:
    using FakeAd::FakeAd;
    void show(std::function<void(engine::AdReward)> onReward) override {
        shown = true;
        // The callback is stored instead of called, which lets a test look at the state between
        // showing the advert and earning its reward.
        grant = std::move(onReward);
    }
    std::function<void(engine::AdReward)> grant;
};

// Notes each request; the test answers them, in any order, when it likes.
class FakeAdService : public engine::AdService {
public:
    // Keeps the completion for the test to call, so the time between the request and the finished
    // initialisation can be observed.
    void initialize(const std::string& applicationId, std::function<void()> onDone) override {
        journal.push_back("initialize " + applicationId);
        initialized = std::move(onDone);
    }
    void loadInterstitial(const std::string& unitId, engine::InterstitialLoaded onLoaded) override {
        journal.push_back("load interstitial " + unitId);
        // The position in this list is the number of the request, counted from 0, and is what the
        // answer functions take.
        interstitialLoads.push_back(std::move(onLoaded));
    }
    void loadRewarded(const std::string& unitId, engine::RewardedLoaded onLoaded) override {
        journal.push_back("load rewarded " + unitId);
        rewardedLoads.push_back(std::move(onLoaded));
    }
    void update(float) override {}

    // Completes the given request with a new advert, and the wrapper has handled it by the time
    // this returns. A request that was not made makes at() throw. The returned pointer lets the
    // test inspect the advert even after the wrapper has dropped it.
    std::shared_ptr<FakeInterstitial> answerInterstitial(std::size_t request) {
        auto advert = std::make_shared<FakeInterstitial>(journal, ++adverts);
        interstitialLoads.at(request)(advert, std::nullopt);
        return advert;
    }
    std::shared_ptr<FakeRewarded> answerRewarded(std::size_t request) {
        auto advert = std::make_shared<FakeRewarded>(journal, ++adverts);
        rewardedLoads.at(request)(advert, std::nullopt);
        return advert;
    }

    std::vector<std::string> journal;
    std::function<void()> initialized;
    std::vector<engine::InterstitialLoaded> interstitialLoads;
    std::vector<engine::RewardedLoaded> rewardedLoads;
    // One counter serves both kinds, so an interstitial answered first is 1 and a rewarded advert
    // answered next is 2.
    int adverts = 0;
};

// A world with the assets and the fake service, and a wrapper in it.
class AdvertWrapperTest : public ::testing::Test {
protected:
    // The resource loader and the service have to be in the world before the first frame, because
    // the wrapper reads its settings and starts the service then.
    AdvertWrapperTest() : world(TestWorld::defaultSettings()) {
        world.addService(std::make_unique<engine::ResourceLoader>(engine::ResourceLoader::defaultAssetsRoot()));
        // The world owns the fake and returns it as the interface, so the cast gets back to the
        // journal and the stored callbacks. The pointer is valid as long as the world is.
        ads = static_cast<FakeAdService*>(&world.addService<engine::AdService>(std::make_unique<FakeAdService>()));
        wrapper = &world.createObject("AdvertWrapper").addComponent<AdvertWrapper>();
        world.frame(dt);
        // Expected identifiers are read from the same settings the wrapper uses, so no test
        // repeats them as literals.
        settings = *game::loadAdSettings().settings;
    }

    // Both the level and the entire message have to match, so a right text logged at the wrong
    // level counts as absent.
    bool logged(engine::LogLevel level, const std::string& message) {
        for (const auto& entry : world.log().entries())
            if (entry.level == level && entry.message == message) return true;
        return false;
    }
    std::string allLog() {
        std::string text;
        for (const auto& entry : world.log().entries()) text += entry.message + "\n";
        return text;
    }

    static constexpr float dt = 0.25f;
    engine::World world;
    FakeAdService* ads = nullptr;
    AdvertWrapper* wrapper = nullptr;
    game::AdSettings settings;
};

// Comparing the whole journal also rules out a second initialisation or an early load. The log
// line waits for the service's answer, not for the request.
TEST_F(AdvertWrapperTest, startInitialisesTheServiceOnceWithTheApplicationFromTheSettings) {
    ASSERT_EQ(ads->journal, std::vector<std::string>{"initialize " + settings.applicationId});
    EXPECT_EQ(wrapper->adsInsertical, settings.interstitialUnit);
    EXPECT_EQ(wrapper->adsReward, settings.rewardedUnit);
    EXPECT_FALSE(world.log().contains("El sistema de Ads se inicializo"));
    ads->initialized();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "El sistema de Ads se inicializo"));
}

// Being not ready has two causes here: no advert was loaded, or the one held has already been
// shown. Both give the same error and no exception.
TEST_F(AdvertWrapperTest, showingWhatIsNotReadyOnlyLogsAnError) {
    wrapper->ShowInterstitialAd();
    wrapper->ShowAd();
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Rewarded ad is not ready yet."));

    wrapper->LoadInterstitialAd();
    wrapper->LoadRewardAd();
    auto interstitial = ads->answerInterstitial(0);
    auto rewarded = ads->answerRewarded(0);
    EXPECT_TRUE(wrapper->hasRewardedAd());
    wrapper->ShowInterstitialAd();
    wrapper->ShowAd();
    EXPECT_TRUE(interstitial->shown && rewarded->shown);
    EXPECT_FALSE(wrapper->hasRewardedAd());
    // The same two errors were logged above, so without clearing the log the checks below would
    // pass on the old lines.
    world.log().clear();
    wrapper->ShowInterstitialAd();
    wrapper->ShowAd();
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Rewarded ad is not ready yet."));
    // Showing does not release the advert; it stays held until the next load replaces it.
    EXPECT_EQ(wrapper->_interstitialAd, interstitial);
}

// The interstitial was answered first and is number 1, the rewarded advert number 2. Each is
// destroyed before its own new request goes out, and the wrapper holds nothing while it waits.
TEST_F(AdvertWrapperTest, aSecondLoadDestroysTheHeldAdvertBeforeItsRequest) {
    wrapper->LoadInterstitialAd();
    ads->answerInterstitial(0);
    wrapper->LoadRewardAd();
    ads->answerRewarded(0);
    ads->journal.clear();
    world.log().clear();

    wrapper->LoadInterstitialAd();
    wrapper->LoadRewardAd();
    EXPECT_EQ(ads->journal, (std::vector<std::string>{"destroy 1", "load interstitial " + settings.interstitialUnit,
                                                      "destroy 2", "load rewarded " + settings.rewardedUnit}));
    EXPECT_EQ(wrapper->_interstitialAd, nullptr);
    EXPECT_EQ(wrapper->_rewardedAd, nullptr);
    std::vector<std::string> messages;
    for (const auto& entry : world.log().entries()) messages.push_back(entry.message);
    // The log treats the kinds differently: destroying a rewarded advert has its own line,
    // destroying an interstitial is silent.
    EXPECT_EQ(messages, (std::vector<std::string>{"Loading the interstitial ad.", "Destroying rewarded ad.",
                                                  "Loading rewarded ad."}));
}

// Two loads under way at once: the completion that comes last is kept and
// the other advert is destroyed, whichever order they arrive in.
TEST_F(AdvertWrapperTest, overlappingLoadsKeepTheLastCompletionAndDestroyTheOther) {
    for (bool laterFirst : {false, true}) {
        // Emptying the list makes 0 and 1 the two requests of this pass again.
        ads->interstitialLoads.clear();
        wrapper->LoadInterstitialAd();
        wrapper->LoadInterstitialAd();
        // The names early and late follow the order of the answers. In the second pass request 1
        // is answered first and request 0 last, so the advert of the older request is the one
        // kept.
        auto early = ads->answerInterstitial(laterFirst ? 1 : 0);
        auto late = ads->answerInterstitial(laterFirst ? 0 : 1);
        EXPECT_TRUE(early->destroyed) << laterFirst;
        EXPECT_FALSE(late->destroyed) << laterFirst;
        EXPECT_EQ(wrapper->_interstitialAd, late) << laterFirst;
    }
}

// The second load already destroys the first advert, so when it fails there is nothing to fall
// back on.
TEST_F(AdvertWrapperTest, aRewardedLoadThatFailsAfterASuccessLeavesNone) {
    wrapper->LoadRewardAd();
    auto first = ads->answerRewarded(0);
    wrapper->LoadRewardAd();
    ads->rewardedLoads.at(1)(nullptr, AdError{"timeout"});
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(wrapper->_rewardedAd, nullptr);
    EXPECT_FALSE(wrapper->hasRewardedAd());
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Rewarded ad failed to load an ad with error : timeout"));
}

// Covers an error alone, neither advert nor error, and both together. With neither, an
// interstitial logs the usual text with an empty reason, while a rewarded load has a message of
// its own. An advert that comes with an error is refused and has to be destroyed, or it would
// leak.
TEST_F(AdvertWrapperTest, everyFailedLoadIsLoggedAsAnErrorAndLeavesNoAdvert) {
    const struct {
        bool rewarded;
        bool withAdvert;
        std::optional<AdError> error;
        const char* logText;
    } cases[] = {
        {false, false, AdError{"no network"}, "interstitial ad failed to load an ad with error : no network"},
        {false, false, std::nullopt, "interstitial ad failed to load an ad with error : "},
        {false, true, AdError{"late"}, "interstitial ad failed to load an ad with error : late"},
        {true, false, AdError{"no network"}, "Rewarded ad failed to load an ad with error : no network"},
        {true, false, std::nullopt, "Unexpected error: Rewarded load event fired with null ad and null error."},
        {true, true, AdError{"late"}, "Rewarded ad failed to load an ad with error : late"},
    };
    for (const auto& c : cases) {
        world.log().clear();
        // Both adverts are made in each pass, but at most one is handed over. The other cannot be
        // destroyed, so the combined check below amounts to asking about the one delivered.
        auto interstitial = std::make_shared<FakeInterstitial>(ads->journal, 0);
        auto rewarded = std::make_shared<FakeRewarded>(ads->journal, 0);
        if (c.rewarded) {
            wrapper->LoadRewardAd();
            // The list grows over the cases, so the last entry is the request made just now.
            ads->rewardedLoads.back()(c.withAdvert ? rewarded : nullptr, c.error);
        } else {
            wrapper->LoadInterstitialAd();
            ads->interstitialLoads.back()(c.withAdvert ? interstitial : nullptr, c.error);
        }
        EXPECT_TRUE(logged(engine::LogLevel::Error, c.logText)) << c.logText;
        EXPECT_EQ(wrapper->_interstitialAd, nullptr) << c.logText;
        EXPECT_EQ(wrapper->_rewardedAd, nullptr) << c.logText;
        EXPECT_EQ(interstitial->destroyed || rewarded->destroyed, c.withAdvert) << c.logText;
    }
}

// Showing alone pays nothing; the caller's function runs when the service grants the reward. The
// amount is written without padding zeros, so 2.5 stays 2.5.
TEST_F(AdvertWrapperTest, theRewardIsLoggedAndPassedOnOnlyWhenGranted) {
    wrapper->LoadRewardAd();
    auto advert = ads->answerRewarded(0);
    int rewards = 0;
    wrapper->ShowAd([&rewards] { ++rewards; });
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Showing rewarded ad."));
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(world.log().contains("granted"));
    advert->grant({2.5, "unlock"});
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Rewarded ad granted a reward: 2.5 unlock"));
}

// Raises the handlers that the wrapper attached to the advert when its load completed, and checks
// the level and text of each line. The payment line leaves out the amount and the currency it was
// given.
TEST_F(AdvertWrapperTest, aRewardedAdvertsEventsEachWriteTheirLine) {
    wrapper->LoadRewardAd();
    auto advert = ads->answerRewarded(0);
    const engine::AdEvents& events = advert->events;
    const struct {
        std::function<void()> raise;
        engine::LogLevel level;
        const char* logText;
    } cases[] = {
        {[&] { events.paid(123456, "MXN"); }, engine::LogLevel::Info, "Rewarded ad paid."},
        {[&] { events.impressionRecorded(); }, engine::LogLevel::Info, "Rewarded ad recorded an impression."},
        {[&] { events.clicked(); }, engine::LogLevel::Info, "Rewarded ad was clicked."},
        {[&] { events.fullScreenOpened(); }, engine::LogLevel::Info, "Rewarded ad full screen content opened."},
        {[&] { events.fullScreenClosed(); }, engine::LogLevel::Info, "Rewarded ad full screen content closed."},
        {[&] { events.fullScreenFailed(AdError{"busy"}); }, engine::LogLevel::Error,
         "Rewarded ad failed to open full screen content with error : busy"},
    };
    for (const auto& c : cases) {
        // Clearing first lets the size check prove that one event writes exactly one line.
        world.log().clear();
        c.raise();
        ASSERT_EQ(world.log().entries().size(), 1u) << c.logText;
        EXPECT_TRUE(logged(c.level, c.logText)) << c.logText;
    }
}

// Puts identifiers into error texts, and an amount and a currency into a payment, then searches
// the whole log for them. In error texts an identifier is replaced by a placeholder, and the words
// around it stay readable.
TEST_F(AdvertWrapperTest, noIdentifierResponseOrPaymentReachesTheLog) {
    const std::string unit = settings.rewardedUnit;
    wrapper->LoadInterstitialAd();
    ads->answerInterstitial(0);
    wrapper->LoadRewardAd();
    ads->rewardedLoads.back()(std::make_shared<FakeRewarded>(ads->journal, 7), std::nullopt);
    wrapper->_rewardedAd->events.paid(987654, "MXN");
    // Two different errors are used because opening and loading report through separate messages;
    // the second also carries the application identifier beside the unit.
    wrapper->_rewardedAd->events.fullScreenFailed(AdError{"unit " + unit + " is busy"});
    wrapper->LoadRewardAd();
    ads->rewardedLoads.back()(nullptr, AdError{"no fill for " + unit + " in app " + settings.applicationId});
    ads->initialized();

    EXPECT_TRUE(logged(engine::LogLevel::Info, "Interstitial ad loaded."));
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Rewarded ad loaded."));
    EXPECT_TRUE(logged(engine::LogLevel::Error,
                       "Rewarded ad failed to open full screen content with error : unit <identifier> is busy"));
    EXPECT_TRUE(logged(engine::LogLevel::Error,
                       "Rewarded ad failed to load an ad with error : no fill for <identifier> in app <identifier>"));
    // Joining all entries into one text catches a leak in any line, including those the test does
    // not expect.
    const std::string log = allLog();
    for (const std::string& secret : {settings.applicationId, settings.interstitialUnit, settings.rewardedUnit,
                                      std::string("response of"), std::string("987654"), std::string("MXN")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// The stored callbacks outlive the wrapper, so they have to notice that it is gone before using
// it. They still own the advert they are given and destroy it, since nobody else would.
TEST_F(AdvertWrapperTest, aCompletionAfterTheWrapperIsGoneReleasesItsAdvert) {
    wrapper->LoadInterstitialAd();
    wrapper->LoadRewardAd();
    world.destroy(wrapper->object());
    // The frame completes the removal, so the answers below arrive when the wrapper no longer
    // exists.
    world.frame(dt);
    auto interstitial = ads->answerInterstitial(0);
    auto rewarded = ads->answerRewarded(0);
    EXPECT_TRUE(interstitial->destroyed);
    EXPECT_TRUE(rewarded->destroyed);
    EXPECT_FALSE(AdvertWrapper::instance);
}

// The scene brings a new wrapper each time it loads. That one finds the first already in place and
// removes its own object, and loading twice shows that this holds repeatedly.
TEST_F(AdvertWrapperTest, aSecondWrapperDestroysItsOwnObjectAndTheFirstOutlivesSceneLoads) {
    world.scenes().define("Town",
                          [](engine::World& w) { w.createObject("AdvertWrapper").addComponent<AdvertWrapper>(); });
    for (int load = 0; load < 2; ++load) {
        world.scenes().load("Town");
        world.frame(dt);
        world.frame(dt);
        const auto wrappers = world.findComponents<AdvertWrapper>();
        ASSERT_EQ(wrappers.size(), 1u) << load;
        EXPECT_EQ(wrappers[0], wrapper) << load;
        EXPECT_EQ(AdvertWrapper::instance.get(), wrapper) << load;
    }
    // The single entry is the first wrapper's initialisation, so the duplicates did not reach the
    // service.
    EXPECT_EQ(ads->journal.size(), 1u);
}

// The name passed as the second argument appears in the error, and the content of the file does
// not: the wrong value 7 is reported by its field alone. An empty text is refused just like a
// missing field.
TEST(AdvertSettingsTest, aBadFileNamesTheFileAndFieldAndNothingElse) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{", "ads.json: not valid JSON"},
        {"[]", "ads.json: the top level is not an object"},
        {R"({"interstitialUnit": "i", "rewardedUnit": "r"})",
         "ads.json: field \"applicationId\" is missing, empty or not a text"},
        {R"({"applicationId": "a", "interstitialUnit": "", "rewardedUnit": "r"})",
         "ads.json: field \"interstitialUnit\" is missing, empty or not a text"},
        {R"({"applicationId": "a", "interstitialUnit": "i", "rewardedUnit": 7})",
         "ads.json: field \"rewardedUnit\" is missing, empty or not a text"},
    };
    for (const auto& c : cases) {
        const game::AdSettingsRead read = game::parseAdSettings(c.text, "ads.json");
        // A failed read carries an error and no settings, so a caller can test the settings to
        // tell the two outcomes apart.
        EXPECT_FALSE(read.settings) << c.text;
        EXPECT_EQ(read.error, c.error);
    }
    const game::AdSettingsRead good =
        game::parseAdSettings(R"({"applicationId": "a", "interstitialUnit": "i", "rewardedUnit": "r"})", "ads.json");
    ASSERT_TRUE(good.settings);
    EXPECT_EQ(good.settings->applicationId, "a");
    EXPECT_EQ(good.settings->interstitialUnit, "i");
    EXPECT_EQ(good.settings->rewardedUnit, "r");
}

TEST(AdvertSettingsTest, withoutReadableSettingsAdvertsAreOffAndLoadsFailInTheLog) {
    TempFolder assets("ads");
    // Two of the three fields are valid, which shows that a partly readable file still turns
    // adverts off as a whole.
    assets.write("ads.json", R"({"applicationId": "a", "interstitialUnit": "i"})");
    engine::World world(TestWorld::defaultSettings());
    world.addService(std::make_unique<engine::ResourceLoader>(assets.path()));
    auto& service = static_cast<FakeAdService&>(world.addService<engine::AdService>(std::make_unique<FakeAdService>()));
    auto& wrapper = world.createObject("AdvertWrapper").addComponent<AdvertWrapper>();
    world.frame(0.25f);

    EXPECT_FALSE(wrapper.advertsOn());
    EXPECT_TRUE(world.log().containsExactly("Adverts are off: " + (assets.path() / "ads.json").string() +
                                            ": field \"rewardedUnit\" is missing, empty or not a text"));
    // Each load fails at once inside the wrapper with its usual message, so a caller needs no
    // separate path for missing settings. ShowAd then finds no advert and logs the ordinary
    // not-ready error.
    wrapper.LoadInterstitialAd();
    wrapper.LoadRewardAd();
    wrapper.ShowAd();
    EXPECT_TRUE(world.log().containsExactly("interstitial ad failed to load an ad with error : adverts are off"));
    EXPECT_TRUE(world.log().containsExactly("Rewarded ad failed to load an ad with error : adverts are off"));
    EXPECT_TRUE(world.log().containsExactly("Rewarded ad is not ready yet."));
    // An empty journal means that not even the initialisation was requested.
    EXPECT_TRUE(service.journal.empty());
}

} // namespace
} // namespace veradell::test
