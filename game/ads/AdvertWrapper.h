#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/AdService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veradell::game {

// The game's one way to the advertising service: it keeps at most one loaded
// interstitial and one loaded rewarded advert, and writes every outcome to
// the log (never an identifier or the response information); a failed or
// missing advert never stops the game. The first wrapper survives scene
// loads, later ones destroy their own object. Its identifiers come from
// assets/ads.json; when that file cannot be read, or the world has no
// advertising service, adverts are off and every load fails.
class AdvertWrapper : public engine::ComponentOf<AdvertWrapper> {
public:
    static engine::Ref<AdvertWrapper> instance;
    static std::string appId;

    std::string adsInsertical;
    std::string adsReward;
    std::shared_ptr<engine::InterstitialAd> _interstitialAd;
    std::shared_ptr<engine::RewardedAd> _rewardedAd;
    // Told the error's text (identifiers left out) when a load fails, after it is logged.
    std::function<void(const std::string&)> onLoadFailed;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void describe(engine::FieldWriter& out) const override;

    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardAd();
    // onRewarded runs when the service grants the reward, after it is logged.
    void ShowAd(std::function<void()> onRewarded = {});
    void DestroyAd();

    // Holds a rewarded advert that can be shown.
    bool hasRewardedAd() const;
    bool advertsOn() const { return m_service != nullptr; }

private:
    void interstitialLoaded(std::shared_ptr<engine::InterstitialAd> advert, std::optional<engine::AdError> error);
    void rewardedLoaded(std::shared_ptr<engine::RewardedAd> advert, std::optional<engine::AdError> error);
    void subscribe(engine::RewardedAd& advert) const;
    // The error's text with the identifiers taken out.
    std::string withoutIdentifiers(std::string text) const;

    engine::AdService* m_service = nullptr;
};

} // namespace veradell::game
