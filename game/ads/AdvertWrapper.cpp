/*
 * Loads, shows and releases adverts for the game through the world's advertising service. onCreate
 * settles which wrapper is the shared one and whether adverts are on, and a null m_service then
 * stands for "off" everywhere. Loading is asynchronous: a Load call asks the service, the
 * completion stores the advert in its slot, and a Show call works only once the slot is filled and
 * the advert says it can be shown. Error texts pass through redacted() before they reach the log
 * or onLoadFailed.
 */
#include "game/ads/AdvertWrapper.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/ads/AdSettings.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace veradell::game {
namespace {

// Statics outlive a world, so without this reset the next world would start with the previous
// one's identifier and reference.
const engine::ResetOnNewWorld kReset([] {
    AdvertWrapper::instance = nullptr;
    AdvertWrapper::appId.clear();
});

// Loads fail with this while adverts are off.
const char* const kAdvertsOff = "adverts are off";

std::string redacted(std::string text, const std::vector<std::string>& identifiers) {
    for (const std::string& identifier : identifiers) {
        // An empty identifier would match at every position, and the loop below would insert its
        // marker without end.
        if (identifier.empty()) continue;
        for (auto at = text.find(identifier); at != std::string::npos; at = text.find(identifier, at))
            text.replace(at, identifier.size(), "<identifier>");
    }
    return text;
}

} // namespace

engine::Ref<AdvertWrapper> AdvertWrapper::instance;
std::string AdvertWrapper::appId;

void AdvertWrapper::onCreate() {
    // A second wrapper leaves before m_service is set, so adverts stay off for it and onStart does
    // nothing.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = engine::Ref<AdvertWrapper>(this);
    world().keepAcrossLoads(object());

    const AdSettingsRead read = loadAdSettings();
    if (!read.settings) {
        engine::Log::error("Adverts are off: " + read.error);
        return;
    }
    // Set only after the settings were read, so either early return leaves the pointer null and
    // adverts off.
    m_service = world().findService<engine::AdService>();
    if (!m_service) {
        engine::Log::error("Adverts are off: the world has no advertising service.");
        return;
    }
    appId = read.settings->applicationId;
    adsInsertical = read.settings->interstitialUnit;
    adsReward = read.settings->rewardedUnit;
}

void AdvertWrapper::onStart() {
    if (instance.get() != this || !m_service) return;
    m_service->initialize(appId, [] { engine::Log::info("El sistema de Ads se inicializo"); });
}

void AdvertWrapper::onDestroy() {
    // Calls destroy() explicitly because the pointers are shared: resetting ours alone would not
    // release an advert that someone else still holds.
    if (_interstitialAd) _interstitialAd->destroy();
    if (_rewardedAd) _rewardedAd->destroy();
    _interstitialAd.reset();
    _rewardedAd.reset();
}

void AdvertWrapper::describe(engine::FieldWriter& out) const {
    out.boolean("advertsOn", advertsOn());
    out.boolean("interstitialLoaded", _interstitialAd != nullptr);
    out.boolean("rewardedLoaded", _rewardedAd != nullptr);
}

void AdvertWrapper::LoadInterstitialAd() {
    // The old advert goes before the new one is requested, so there is none to show while the load
    // runs, nor after it if it fails.
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    engine::Log::info("Loading the interstitial ad.");
    // Takes the same route as a failed load, so the log and onLoadFailed behave alike, but here
    // the callback runs before this method returns.
    if (!m_service) {
        interstitialLoaded(nullptr, engine::AdError{kAdvertsOff});
        return;
    }
    // A completion after the wrapper is gone still releases its advert.
    m_service->loadInterstitial(adsInsertical, [self = engine::Ref<AdvertWrapper>(this)](auto advert, auto error) {
        if (self)
            self->interstitialLoaded(std::move(advert), std::move(error));
        else if (advert)
            advert->destroy();
    });
}

void AdvertWrapper::interstitialLoaded(std::shared_ptr<engine::InterstitialAd> advert,
                                       std::optional<engine::AdError> error) {
    // Either a missing advert or an error counts as failure. An advert that arrives together with
    // an error is destroyed, and a missing advert without an error reports an empty message.
    if (!advert || error) {
        if (advert) advert->destroy();
        const std::string message = error ? withoutIdentifiers(error->message) : std::string();
        engine::Log::error("interstitial ad failed to load an ad with error : " + message);
        if (onLoadFailed) onLoadFailed(message);
        return;
    }
    engine::Log::info("Interstitial ad loaded.");
    // Of two loads under way at once the later completion is kept.
    if (_interstitialAd && _interstitialAd != advert) _interstitialAd->destroy();
    _interstitialAd = std::move(advert);
}

void AdvertWrapper::ShowInterstitialAd() {
    // Showing does not empty the slot: the advert stays held until the next load or onDestroy, so
    // canShowAd() has to be asked each time.
    if (!_interstitialAd || !_interstitialAd->canShowAd()) {
        engine::Log::error("Interstitial ad is not ready yet.");
        return;
    }
    engine::Log::info("Showing interstitial ad.");
    _interstitialAd->show();
}

void AdvertWrapper::LoadRewardAd() {
    if (_rewardedAd) DestroyAd();
    engine::Log::info("Loading rewarded ad.");
    if (!m_service) {
        rewardedLoaded(nullptr, engine::AdError{kAdvertsOff});
        return;
    }
    m_service->loadRewarded(adsReward, [self = engine::Ref<AdvertWrapper>(this)](auto advert, auto error) {
        if (self)
            self->rewardedLoaded(std::move(advert), std::move(error));
        else if (advert)
            advert->destroy();
    });
}

void AdvertWrapper::rewardedLoaded(std::shared_ptr<engine::RewardedAd> advert, std::optional<engine::AdError> error) {
    if (error) {
        if (advert) advert->destroy();
        const std::string message = withoutIdentifiers(error->message);
        engine::Log::error("Rewarded ad failed to load an ad with error : " + message);
        if (onLoadFailed) onLoadFailed(message);
        return;
    }
    if (!advert) {
        engine::Log::error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    engine::Log::info("Rewarded ad loaded.");
    // Comparing the pointers keeps an advert that is delivered twice from being destroyed while it
    // is being kept.
    if (_rewardedAd && _rewardedAd != advert) _rewardedAd->destroy();
    _rewardedAd = std::move(advert);
    // Handlers are attached as soon as the advert is stored, so they are in place before ShowAd
    // can show it.
    subscribe(*_rewardedAd);
}

void AdvertWrapper::ShowAd(std::function<void()> onRewarded) {
    // When nothing can be shown, onRewarded is dropped without being called, so a caller that
    // waits for it should ask hasRewardedAd() first.
    if (!hasRewardedAd()) {
        engine::Log::error("Rewarded ad is not ready yet.");
        return;
    }
    engine::Log::info("Showing rewarded ad.");
    // The closure owns onRewarded and does not capture the wrapper, so a reward granted after the
    // wrapper is gone can still be delivered.
    _rewardedAd->show([onRewarded = std::move(onRewarded)](engine::AdReward reward) {
        engine::Log::info(fmt::format("Rewarded ad granted a reward: {0} {1}", reward.amount, reward.type));
        if (onRewarded) onRewarded();
    });
}

void AdvertWrapper::DestroyAd() {
    if (!_rewardedAd) return;
    engine::Log::info("Destroying rewarded ad.");
    _rewardedAd->destroy();
    _rewardedAd.reset();
}

bool AdvertWrapper::hasRewardedAd() const { return _rewardedAd && _rewardedAd->canShowAd(); }

// The paid value and currency stay out of the log like the identifiers.
void AdvertWrapper::subscribe(engine::RewardedAd& advert) const {
    // Each assignment replaces the handler that was there, so subscribing to the same advert again
    // does not log events twice.
    engine::AdEvents& events = advert.events;
    events.paid = [](std::int64_t, const std::string&) { engine::Log::info("Rewarded ad paid."); };
    events.impressionRecorded = [] { engine::Log::info("Rewarded ad recorded an impression."); };
    events.clicked = [] { engine::Log::info("Rewarded ad was clicked."); };
    events.fullScreenOpened = [] { engine::Log::info("Rewarded ad full screen content opened."); };
    events.fullScreenClosed = [] { engine::Log::info("Rewarded ad full screen content closed."); };
    // The identifiers are copied into the closure, so a late failure can still be redacted after
    // the wrapper is gone or appId has been cleared.
    events.fullScreenFailed =
        [identifiers = std::vector<std::string>{appId, adsInsertical, adsReward}](const engine::AdError& error) {
            engine::Log::error("Rewarded ad failed to open full screen content with error : " +
                               redacted(error.message, identifiers));
        };
}

std::string AdvertWrapper::withoutIdentifiers(std::string text) const {
    return redacted(std::move(text), {appId, adsInsertical, adsReward});
}

} // namespace veradell::game
