#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

// What a full-screen advert reports while it is shown. Unset handlers are skipped.
struct AdEvents {
    std::function<void(std::int64_t value, const std::string& currencyCode)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> fullScreenOpened;
    std::function<void()> fullScreenClosed;
    std::function<void(const AdError&)> fullScreenFailed;
};

// A loaded full-screen advert. It can be shown once. destroy() releases it;
// an advert on screen finishes its showing first, its reward and events
// still arriving.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual bool canShowAd() const = 0;
    virtual void destroy() = 0;
    // The provider's description of the response; it may carry unit and
    // request identifiers, so it is not for the log.
    virtual std::string responseInfo() const = 0;

    AdEvents events;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onReward runs when the advert was watched long enough to earn it.
    virtual void show(std::function<void(AdReward)> onReward) = 0;
};

// The advert or the error; both empty means the provider had nothing to say.
using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

// A world service that loads and shows adverts. Every callback (completions,
// rewards, events) runs on the thread that runs the world, at the start of a
// frame (AdSystem calls update), never inside the call that asked for it.
class AdService {
public:
    virtual ~AdService() = default;

    virtual void initialize(const std::string& applicationId, std::function<void()> onDone) = 0;
    virtual void loadInterstitial(const std::string& unitId, InterstitialLoaded onLoaded) = 0;
    virtual void loadRewarded(const std::string& unitId, RewardedLoaded onLoaded) = 0;

    // Once a frame, with the frame's unscaled time: runs what has become due.
    virtual void update(float unscaledDelta) = 0;
};

} // namespace engine
