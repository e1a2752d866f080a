#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnimationController;
class Button;
class Image;
class OrbitCamera;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace Tovrel::Camera {
class CameraTest;
}

namespace veradell::game {

class CharacterSelector;

// The main scene's switchboard: the main menu, the character creator, the
// first-play intro, play, the pause menu with its places and settings, and
// the how-to panel, shown one at a time through PanelMenu. It also counts the
// games started, asks for adverts, runs the in-game clock and the seasonal
// banner, and carries the settings handlers (MenuGameSettings.cpp).
class MenuGame : public engine::ComponentOf<MenuGame> {
public:
    // Panels of PanelMenu, by index.
    static constexpr int kMainMenu = 0;
    static constexpr int kSettings = 1;
    static constexpr int kInGame = 2;
    static constexpr int kCreator = 3;
    static constexpr int kHowTo = 5;
    static constexpr int kPauseMenu = 6;
    static constexpr int kPauseButtons = 7;
    static constexpr int kPlaces = 8;
    static constexpr int kNotice = 9;

    // Set before the main scene loads (--play): its start goes straight to
    // play with the creator's first choices, as after the first-play intro.
    static bool playOnStart;

    int currentpanel = 0;
    int TotalPlay = 0;
    bool thidpersongame = false;
    bool isAdsLoad = false;
    bool isBannerSet = false;
    bool isSeeHowto = false;
    bool canSoundSelection = false;
    std::vector<std::shared_ptr<const engine::Sprite>> bannerEvents;

    std::vector<engine::Ref<engine::SceneObject>> PanelMenu;
    engine::Ref<engine::SceneObject> CameraMenu;
    engine::Ref<engine::SceneObject> CameraSelector;
    engine::Ref<engine::SceneObject> Camera;
    engine::Ref<engine::SceneObject> MainCameraGame;
    // May be empty: the town's rig turns with cameraTest alone.
    engine::Ref<engine::OrbitCamera> freeLookCam;
    engine::Ref<Tovrel::Camera::CameraTest> cameraTest;
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<CharacterSelector> character;
    engine::Ref<engine::SceneObject> NPC;
    engine::Ref<engine::SceneObject> Arboles;
    engine::Ref<engine::SceneObject> Controllers;
    engine::Ref<engine::SceneObject> AudioMenu;
    engine::Ref<engine::AnimationController> menuCharacter;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Text> TestAds;
    engine::Ref<engine::Button> btnPublicidad;
    engine::Ref<engine::SceneObject> AdsLoader;
    std::shared_ptr<const engine::Sprite> AdsLoad;
    engine::Ref<engine::Text> CurrentTimeText;
    engine::Ref<engine::Image> bannerEvent;
    std::vector<engine::Ref<engine::SceneObject>> Places;
    std::vector<std::string> URL;
    std::vector<engine::Ref<engine::SceneObject>> cutscenes;
    engine::Ref<engine::SceneObject> introv2;
    engine::Ref<engine::SceneObject> camaracutscenesv2;
    engine::Ref<engine::SceneObject> canvasv2;
    // The template until the intro starts, then the copy made from it.
    engine::Ref<engine::SceneObject> chickenIntro;
    std::shared_ptr<const engine::AudioClip> chickenScream;
    std::shared_ptr<const engine::AudioClip> audioTeleport;
    std::shared_ptr<engine::AudioMixerSnapshot> Amsmain;
    std::shared_ptr<engine::AudioMixerSnapshot> Amsmainpause;
    std::shared_ptr<engine::AudioMixerSnapshot> AmsUnderWater;
    // Settings widgets: toogles (shadows, inverted, controller), sliders and
    // their labels (quality, resolution, sensitivity, distance, weather).
    std::vector<engine::Ref<engine::Toggle>> toogles;
    std::vector<engine::Ref<engine::Slider>> sliders;
    std::vector<engine::Ref<engine::Text>> labelSliders;
    std::string privacyPolicyUrl = "https://veradell.example/privacy";

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    void PlayMainGame();
    void StarGame();
    void BackToMenu();
    void PlayMainGameBack();
    void OpenPause();
    void PlacesGame(bool action);
    void TeleportPlayer(int id);
    void OpenConfiguration();
    void OpenConfigurationPause();
    void BackMenu(int panel);
    void ChangePanel(int newPanel);
    void ActiveMenu(bool action);
    void OpenHow();
    void BtnHowVideo(int id);
    void OpenURL(const std::string& url);
    void OpenPrivacyPolice();
    void CutScenes(int i);
    void BotonPublicidad();
    void ClosePanelSoon();
    void RestarGame();
    void ExitGame();
    void ClearData();
    void PlayMenuSound();
    void SelectedSound();
    void ShowArshiachievements();
    void SavePlayed();
    void CheckBanner();
    engine::Routine CheckAds();
    engine::Routine TimeParser();

    // Settings handlers; each stores its key at once and applies it.
    void ToggleShadows(bool active);
    void ToggleCameraInverted(bool active);
    void ToggleController(bool active);
    void ChangeInputMetod(bool action);
    void ChangeResolution(float value);
    void ChangeShadowQuality(float value);
    void ChangeCameraSentive(float value);
    void ChangeCameraDistance(float value);
    void ChangeWeatherEffects(float value);
    void ToggleTree(bool active);
    void ToggleHair(bool active);
    void ToggleNPC(bool active);
    void ToggleEffects(bool active);

private:
    void applyStoredSettings();
    void startIntro();
    void setPanel(int index, bool active);
    void transitionTo(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot);
    void setSkyRunning(bool running);
    void followPlayerWithSky();
    void showWeather(float value);
    void showAdsError(const std::string& message);
    engine::Routine PlayAtOnce();

    bool m_skipInterstitial = false;
    std::optional<engine::ListenerToken> m_focusListener;
};

} // namespace veradell::game
