#pragma once

#include "engine/core/Ref.h"
#include "engine/kits/AdService.h"
#include "engine/kits/CallbackQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Text;
class World;

// Adverts without a network, drawn by the game's own UI: a shown advert is a
// full-screen canvas with the title "Advert", a countdown and a close button.
// The countdown runs in unscaled time, so it runs while the game is paused;
// when it ends a rewarded advert earns its reward and the panel closes;
// closing it earlier earns nothing. Loads answer after latencySeconds of
// unscaled time, in a later frame than the request.
class LocalAdService : public AdService {
public:
    explicit LocalAdService(World& world);
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    float latencySeconds = 0.0f;
    // The share of loads that get an advert; the others fail with "No fill.".
    float fillRate = 1.0f;
    float advertSeconds = 5.0f;
    AdReward reward{1.0, "unlock"};
    // Reported by the paid event when an advert opens, in micros of the currency.
    std::int64_t paidValue = 1000;
    std::string paidCurrency = "USD";

    // The next `count` loads, of either kind, fail with `message`.
    void failNextLoads(int count, std::string message);

    // A local provider has no account to sign in to: it is ready in the next frame.
    void initialize(const std::string& applicationId, std::function<void()> onDone) override;
    void loadInterstitial(const std::string& unitId, InterstitialLoaded onLoaded) override;
    void loadRewarded(const std::string& unitId, RewardedLoaded onLoaded) override;
    void update(float unscaledDelta) override;

    // The panel of the advert on screen, or null.
    SceneObject* panel() const;
    // What the panel's close button does.
    void closeAdvert();
    // Adverts loaded and not yet released by destroy().
    int liveAdverts() const { return m_liveAdverts; }

private:
    template <class Kind>
    class Handle;
    class Interstitial;
    class Rewarded;

    struct PendingLoad {
        std::string unitId;
        InterstitialLoaded onInterstitial;
        RewardedLoaded onRewarded;
        double waited = 0.0;
    };

    struct AdState {
        std::string responseInfo;
        bool shown = false;
        bool destroyed = false;
    };

    struct Screen {
        std::shared_ptr<FullScreenAd> advert;
        AdState* state = nullptr;
        std::function<void(AdReward)> onReward;
        double elapsed = 0.0;
        Ref<SceneObject> panel;
        Ref<Text> countdown;
        Ref<SceneObject> previousFocus;
    };

    void advanceLoads(float delta);
    void complete(PendingLoad& load);
    std::optional<AdError> loadOutcome();
    std::string nextResponseInfo(const std::string& unitId);
    void advanceScreen(float delta);
    void present(std::shared_ptr<FullScreenAd> advert, AdState& state, std::function<void(AdReward)> onReward);
    void finishShowing(bool watched);
    void release(AdState& state);
    void buildPanel(Screen& screen);
    void showCountdown();
    void postEvent(const std::shared_ptr<FullScreenAd>& advert, std::function<void(const AdEvents&)> raise);

    World& m_world;
    // Handles reach the service through this, and do nothing once it is gone.
    std::shared_ptr<LocalAdService*> m_self;
    CallbackQueue m_calls;
    std::vector<PendingLoad> m_loads;
    std::optional<Screen> m_screen;
    int m_failuresLeft = 0;
    std::string m_failureMessage;
    int m_liveAdverts = 0;
    int m_requests = 0;
    std::minstd_rand m_fill{1};
};

} // namespace engine
