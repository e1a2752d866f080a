/*
 * Runs the main menu from title to play, pause and back, mostly by switching entries of PanelMenu
 * and a few cameras. PlayMainGame opens the creator and StarGame starts play, with a detour
 * through an intro when TotalPlay is 0. ChangePanel tracks the current full page in currentpanel,
 * while the pause pages are switched by setPanel and leave it alone. thidpersongame lets the pause
 * keys work, and GameState::pause decides what several handlers do. Adverts are polled by a
 * routine, and most advert calls sit in try blocks so that play goes on without them.
 */
#include "game/menu/MenuGame.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "engine/kits/OrbitCamera.h"
#include "engine/kits/SkySystem.h"
#include "engine/kits/Tween.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"
#include "game/core/PrefsKeys.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/CharacterSelector.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace veradell::game {
namespace {

// playOnStart is static and not tied to one menu object, so it needs a reset of its own.
const engine::ResetOnNewWorld kReset([] { MenuGame::playOnStart = false; });

constexpr float kMixerSeconds = 0.1f;
constexpr float kHowToFarClip = 30.0f;
constexpr float kMenuFarClip = 102.0f;
constexpr int kHowToVideos = 5;

// Requires a GameState to exist, since the instance is dereferenced unchecked. Code that may run
// without one tests Instance() first, as CheckBanner does.
GameState& hub() { return *GameState::Instance(); }

// Every advert call is guarded: a scene without the wrapper only loses its adverts.
AdvertWrapper& adverts() {
    // Throwing lets a missing wrapper and a failing advert call end in the same catch block.
    if (!AdvertWrapper::instance) throw std::runtime_error("the advert wrapper is missing");
    return *AdvertWrapper::instance;
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Controllers and touch controls go together when play starts, pauses or resumes; other handlers
// switch the touch controls alone.
void setInput(bool enabled) {
    engine::Controllers::setEnabled(enabled);
    engine::Controllers::setTouchControlsEnabled(enabled);
}

std::string twoDigits(int value) {
    char text[8];
    // Pads with a zero, so 7 gives "07". snprintf keeps within the buffer for any int.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The banner picture of a seasonal month; -1 where the month has none.
int bannerIndex(int season, const engine::DateTime& now) {
    // The season picks the picture, and the clock matters only in December: picture 3 before the
    // 27th, picture 4 from midnight on the 27th into the 31st.
    if (season == 12) {
        const engine::DateTime from{now.year, 12, 27, 0, 0, 0};
        const engine::DateTime to{now.year, 12, 31, 23, 59, 59};
        return (now >= from && now < to) ? 4 : 3;
    }
    if (season == 11) return 2;
    if (season == 9) return 0;
    return -1;
}

} // namespace

bool MenuGame::playOnStart = false;

void MenuGame::onStart() {
    engine::Controllers::setEnabled(false);
    // Without the key, TotalPlay keeps the value it already has; 0 is what makes StarGame run the
    // intro.
    if (engine::Prefs::hasKey(PrefsKeys::DPlays)) TotalPlay = engine::Prefs::getInt(PrefsKeys::DPlays);
    if (versionText) versionText->text = engine::Device::appVersion();
    applyStoredSettings();
    engine::Controllers::setTouchControlsEnabled(false);
    if (sliders.size() > 0 && sliders[0]) sliders[0]->setMaxValue(2.0f);
    try {
        // The callback is held by the wrapper, which may outlive this menu, so it captures a
        // reference it can test instead of a bare this.
        engine::Ref<MenuGame> menu(this);
        adverts().onLoadFailed = [menu](const std::string& message) {
            if (menu) menu->showAdsError(message);
        };
        adverts().LoadInterstitialAd();
        adverts().LoadRewardAd();
        startRoutine(CheckAds());
    } catch (const std::exception& error) {
        // Also reached when the wrapper is missing; the message goes to the advert label and the
        // rest of the start goes on.
        showAdsError(error.what());
    }
    engine::Ref<MenuGame> self(this);
    // The handle is kept so that onDestroy can take the listener off the shared focus object
    // again.
    m_focusListener = engine::Ui::focus().selected.addListener([self](engine::SceneObject&) {
        if (self) self->SelectedSound();
    });
    if (CurrentTimeText) CurrentTimeText->text.clear();
    startRoutine(TimeParser());
    if (menuCharacter) menuCharacter->setTrigger("Hi");

    if (playOnStart) startRoutine(PlayAtOnce());
}

// Play is pressed in the first frame and the creator's Play in the next,
// once the creator has started and chosen its first body.
engine::Routine MenuGame::PlayAtOnce() {
    // A count of 0 would send StarGame into the intro; 1 skips it and also makes StarGame switch
    // the intro's objects off.
    if (TotalPlay == 0) TotalPlay = 1;
    // A run started in play reaches the town at once, without an advert over it.
    m_skipInterstitial = true;
    PlayMainGame();
    co_await engine::wait::nextFrame();
    StarGame();
}

// Escape, a pad's Start or the on-screen pause button open and close the pause menu.
void MenuGame::onDestroy() {
    if (m_focusListener) engine::Ui::focus().selected.removeListener(*m_focusListener);
}

void MenuGame::onFrame() {
    CheckBanner();

    // Pausing works only during play, so the same keys do nothing in the menu, the creator or the
    // first intro. The banner check above runs in all of them.
    if (!thidpersongame) return;
    const bool start = engine::Controllers::activeDevice().control(engine::ControlId::Start).wasPressed();
    if (engine::Input::getKeyDown(engine::Key::Escape) || start) OpenPause();
}

void MenuGame::showAdsError(const std::string& message) {
    if (TestAds) TestAds->text = "Error:" + message;
}

void MenuGame::setPanel(int index, bool active) {
    // An index without a panel is ignored, so callers need no range check.
    if (index >= 0 && index < static_cast<int>(PanelMenu.size()))
        setActive(PanelMenu[static_cast<std::size_t>(index)], active);
}

void MenuGame::ChangePanel(int newPanel) {
    // Hiding comes before showing, so changing to the page already open leaves it visible. Pages
    // opened with setPanel are not recorded in currentpanel and must be closed by whoever opened
    // them.
    setPanel(currentpanel, false);
    setPanel(newPanel, true);
    currentpanel = newPanel;
}

void MenuGame::ActiveMenu(bool action) { setPanel(kInGame, action); }

void MenuGame::PlayMenuSound() { hub().Create2DSound(hub().AudioClicMenu, 90.0f, 110.0f, 1.0f); }

void MenuGame::SelectedSound() {
    if (canSoundSelection) hub().Create2DSound(hub().AudioSelected, 90.0f, 110.0f, 1.0f);
}

void MenuGame::ShowArshiachievements() { PlayMenuSound(); }

// Counts and stores at once. The first full play counts twice: once before the intro and once when
// play begins.
void MenuGame::SavePlayed() {
    ++TotalPlay;
    engine::Prefs::setInt(PrefsKeys::DPlays, TotalPlay);
}

void MenuGame::transitionTo(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot) {
    if (snapshot) snapshot->transitionTo(kMixerSeconds);
}

void MenuGame::setSkyRunning(bool running) {
    // The sky is looked up at each call and may be absent, in which case nothing happens.
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) sky->timeProgress = running;
}

// The sky's weather falls round the body that plays, seen by the game camera.
void MenuGame::followPlayerWithSky() {
    engine::SkySystem* sky = engine::SkySystem::find(world());
    if (!sky || !GameState::Instance()) return;
    // The player is read at this moment, so the sky keeps its earlier target until this is called
    // again.
    if (hub().CurrentPlayer) sky->setFollowed(hub().CurrentPlayer);
    if (MainCameraGame) sky->setCamera(MainCameraGame->getComponentInChildren<engine::Camera>(true));
}

void MenuGame::PlayMainGame() {
    PlayMenuSound();
    // The creator opens even when no advert can be requested. adverts() throws before the label is
    // touched, so without a wrapper its text stays as it was.
    try {
        adverts().LoadRewardAd();
        if (TestAds) TestAds->text = "Cargando!";
    } catch (const std::exception&) {
    }
    setActive(CameraMenu, false);
    setActive(CameraSelector, true);
    setActive(Player, true);
    ChangePanel(kCreator);
    setActive(AudioMenu, false);
}

// Enters play, or the intro at the first start. With TotalPlay at 0 it stores 1, starts the intro
// and returns; the call at the timeline's end finds 1, clears the intro away, goes on into play
// and stores 2. From 2 on it goes straight to play.
void MenuGame::StarGame() {
    engine::Device::setCursorVisible(false);
    setSkyRunning(true);
    if (TotalPlay == 0) {
        // The count must rise before the intro starts, or the second call would start the intro
        // again.
        SavePlayed();
        startIntro();
        return;
    }
    if (TotalPlay == 1) {
        // Put away here because the call that ends the intro is the one that arrives with a count
        // of 1.
        setActive(introv2, false);
        setActive(camaracutscenesv2, false);
        setActive(canvasv2, false);
    }
    startRoutine(CheckAds());
    try {
        // A failed or missing advert is logged and play still starts.
        if (!m_skipInterstitial) adverts().ShowInterstitialAd();
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
    // The skip holds for one start; later ones may show the advert again.
    m_skipInterstitial = false;
    ChangePanel(kInGame);
    setActive(CameraSelector, false);
    setActive(Camera, true);
    // The selector starts play before the sky is pointed at the player and before input is let
    // through at the end.
    if (Player)
        if (auto* selector = Player->getComponentInChildren<CharacterSelector>(true)) selector->PlayGame();
    followPlayerWithSky();
    if (freeLookCam) freeLookCam->setEnabled(true);
    setActive(NPC, true);
    thidpersongame = true;
    SavePlayed();
    PlayMenuSound();
    setInput(true);
}

// The chicken screams on the school's roof while the intro's timeline plays;
// the timeline's end calls StarGame again.
void MenuGame::startIntro() {
    if (chickenIntro) {
        engine::SceneObject& chicken = world().instantiate(*chickenIntro);
        chicken.setActive(true);
        // The field now refers to the spawned copy and no longer to the source it was made from.
        chickenIntro = chicken;
        // Navigation is switched off before the move, so the agent does not steer the chicken away
        // from its place on the roof.
        if (auto* agent = chicken.getComponent<engine::NavAgent>()) agent->setEnabled(false);
        // Tweens of zero seconds, used to place and turn it without visible movement. The scream
        // below uses the same coordinates, so the two must be changed together.
        engine::Tween::moveTo(chicken.transform(), {-35.95f, 16.22f, 39.78f}, 0.0f);
        engine::Tween::rotateTo(chicken.transform(), engine::Vec3(0.0f, 126.0797f, 0.0f), 0.0f);
        if (auto* animation = chicken.getComponent<engine::AnimationController>()) animation->setTrigger("ScreamingT");
        hub().CreateSound(chickenScream, {-35.95f, 16.22f, 39.78f}, 90.0f, 110.0f, 1.0f, 20.0f);
    }
    setActive(CameraSelector, false);
    setActive(introv2, true);
    setActive(camaracutscenesv2, true);
    setActive(canvasv2, true);
    setActive(NPC, true);
    // Hidden without ChangePanel, so currentpanel still names the creator until StarGame changes
    // to the in-game page.
    setPanel(kCreator, false);
}

void MenuGame::BackToMenu() {
    PlayMenuSound();
    setActive(NPC, false);
    setActive(Player, false);
    setActive(CameraSelector, false);
    setActive(CameraMenu, true);
    ChangePanel(kMainMenu);
    transitionTo(Amsmain);
    setActive(AudioMenu, true);
    engine::Controllers::setTouchControlsEnabled(false);
    try {
        adverts().LoadInterstitialAd();
        adverts().LoadRewardAd();
    } catch (const std::exception&) {
    }
    if (menuCharacter) menuCharacter->setTrigger("Hi");
    // Points the sky's weather back at the menu's character and camera, undoing
    // followPlayerWithSky.
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) {
        if (menuCharacter) sky->setFollowed(menuCharacter->object());
        if (CameraMenu) sky->setCamera(CameraMenu->getComponent<engine::Camera>());
    }
}

// Leaves play for the creator, not for the main menu; BackToMenu goes the rest of the way.
void MenuGame::PlayMainGameBack() {
    setSkyRunning(false);
    transitionTo(Amsmain);
    // Pause() serves both to pause and to resume, so it is called only when paused; otherwise
    // leaving play would pause the game.
    if (GameState::pause) hub().Pause();
    setPanel(kPauseMenu, false);
    setActive(Camera, false);
    // Unqualified, this is the menu's own scene object and not engine::Controllers.
    setActive(Controllers, false);
    ChangePanel(kCreator);
    setActive(CameraSelector, true);
    ActiveMenu(false);
    setActive(CameraMenu, false);
    if (character) {
        // Selects the character already chosen once more, then resets its position for the
        // creator.
        character->SwitchCharacter(character->sw);
        character->ResetPositionPlay();
    }
    setActive(Player, true);
    // From here Escape and Start no longer open the pause menu.
    thidpersongame = false;
    PlayMenuSound();
}

void MenuGame::OpenPause() {
    PlayMenuSound();
    // The flag is read before Pause() flips it: set means this call closes the menu, clear means
    // it opens it.
    if (GameState::pause) {
        engine::Device::setCursorVisible(false);
        setInput(true);
        if (freeLookCam) freeLookCam->setEnabled(true);
        setPanel(kPauseMenu, false);
        // Settings or places may be open when the game resumes. Both are closed and the buttons
        // restored, so the next pause starts on its first page.
        setPanel(kSettings, false);
        setPanel(kInGame, true);
        setPanel(kPlaces, false);
        setPanel(kPauseButtons, true);
        engine::Device::reclaimMemory();
        hub().Pause();
        transitionTo(Amsmain);
    } else {
        setInput(false);
        if (freeLookCam) freeLookCam->setEnabled(false);
        setPanel(kInGame, false);
        setPanel(kPauseMenu, true);
        engine::Device::reclaimMemory();
        transitionTo(Amsmainpause);
        hub().Pause();
    }
}

void MenuGame::PlacesGame(bool action) {
    PlayMenuSound();
    // Exactly one of the two is shown: the places list while action is true, the pause buttons
    // otherwise.
    setPanel(kPauseButtons, !action);
    setPanel(kPlaces, action);
}

void MenuGame::TeleportPlayer(int id) {
    engine::Controllers::setTouchControlsEnabled(false);
    // Resumes first if paused, since the teleport is chosen from a page of the pause menu.
    if (GameState::pause) hub().Pause();
    PlayMenuSound();
    setPanel(kPlaces, false);
    setPanel(kPauseButtons, true);
    setPanel(kPauseMenu, false);
    // An id outside the list, an empty place or a missing character skips only the move; the menu
    // still closes and play resumes.
    if (id >= 0 && id < static_cast<int>(Places.size()) && Places[static_cast<std::size_t>(id)] && character)
        character->SetPositionCurrentCharacter(*Places[static_cast<std::size_t>(id)]);
    hub().Create2DSound(audioTeleport, 90.0f, 110.0f, 1.0f);
    setPanel(kInGame, true);
    transitionTo(Amsmain);
    setInput(true);
    engine::Device::setCursorVisible(false);
}

void MenuGame::OpenConfiguration() {
    PlayMenuSound();
    ChangePanel(kSettings);
}

// Uses setPanel so that currentpanel keeps naming the page of play under the pause menu.
void MenuGame::OpenConfigurationPause() {
    PlayMenuSound();
    setPanel(kPauseMenu, false);
    setPanel(kPauseButtons, false);
    setPanel(kSettings, true);
}

void MenuGame::BackMenu(int panel) {
    PlayMenuSound();
    // Settings are reached from two places. Outside a pause the given page is opened; during one
    // the argument is not used and the pause menu comes back.
    if (!GameState::pause) {
        ChangePanel(panel);
        return;
    }
    setPanel(kSettings, false);
    setPanel(kPauseMenu, true);
    setPanel(kPauseButtons, true);
}

void MenuGame::OpenHow() {
    PlayMenuSound();
    auto* camera = CameraMenu ? CameraMenu->getComponent<engine::Camera>() : nullptr;
    // isSeeHowto tells whether the help page is open before this press. The first press sets the
    // far clip to 30 and shows the help; the next sets 102 and returns to the main menu.
    if (camera) camera->farClip = isSeeHowto ? kMenuFarClip : kHowToFarClip;
    ChangePanel(isSeeHowto ? kMainMenu : kHowTo);
    isSeeHowto = !isSeeHowto;
}

void MenuGame::BtnHowVideo(int id) {
    // Ids count from 1 to 5 and the list from 0, so id 3 opens URL[2]. An id past the list, or an
    // empty entry, opens nothing.
    const bool known = id >= 1 && id <= kHowToVideos && id <= static_cast<int>(URL.size());
    const std::string address = known ? URL[static_cast<std::size_t>(id - 1)] : std::string();
    if (address.empty()) return;
    try {
        engine::Device::openUrl(address);
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void MenuGame::OpenURL(const std::string& url) {
    PlayMenuSound();
    if (!url.empty()) engine::Device::openUrl(url);
}

void MenuGame::OpenPrivacyPolice() {
    try {
        engine::Device::openUrl(privacyPolicyUrl);
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void MenuGame::CutScenes(int i) {
    // Only switches a scene on; i counts from 0, and values outside the list are ignored.
    if (i >= 0 && i < static_cast<int>(cutscenes.size())) setActive(cutscenes[static_cast<std::size_t>(i)], true);
}

// The creator's items unlock only once the advert has been watched to its reward.
void MenuGame::BotonPublicidad() {
    if (!AdvertWrapper::instance || !AdvertWrapper::instance->hasRewardedAd()) return;
    PlayMenuSound();
    engine::Ref<CharacterSelector> selector = character;
    // The reward arrives later through the callback, so it holds a reference that it tests in case
    // the selector has gone by then.
    adverts().ShowAd([selector] {
        if (selector) selector->AdsCharcter();
    });
    if (!btnPublicidad) return;
    if (auto* label = btnPublicidad->object().getComponentInChildren<engine::Text>(true))
        label->color = engine::Color::white();
    btnPublicidad->colors.normalColor = engine::Color::black();
    btnPublicidad->object().setActive(false);
}

engine::Routine MenuGame::CheckAds() {
    // StarGame starts this again after onStart did, so a run that finds the advert already loaded
    // ends at once.
    if (isAdsLoad) co_return;
    co_await engine::wait::seconds(1.0f);
    while (true) {
        try {
            // Looks once a second until an advert is ready, then stops the spinner, swaps its
            // picture and enables the button. Until then the button stays disabled.
            if (adverts().hasRewardedAd()) {
                isAdsLoad = true;
                if (AdsLoader) {
                    if (auto* spinner = AdsLoader->getComponent<engine::AnimationController>())
                        spinner->setEnabled(false);
                    if (auto* image = AdsLoader->getComponent<engine::Image>()) image->sprite = AdsLoad;
                    // The spinner may have stopped at any angle; this sets the loaded picture
                    // upright.
                    AdsLoader->transform().setLocalRotation(engine::Quat::identity());
                }
                if (btnPublicidad) {
                    btnPublicidad->interactable = true;
                    if (auto* label = btnPublicidad->object().getComponentInChildren<engine::Text>(true))
                        label->text = LanguageManager::GetText("more_characters");
                }
            } else {
                if (btnPublicidad) btnPublicidad->interactable = false;
                isAdsLoad = false;
            }
        } catch (const std::exception& error) {
            engine::Log::error(error.what());
        }
        if (isAdsLoad) co_return;
        // The wait lies outside the try block, so after an exception the next attempt also comes a
        // second later.
        co_await engine::wait::seconds(1.0f);
    }
}

engine::Routine MenuGame::TimeParser() {
    co_await engine::wait::seconds(1.0f);
    while (true) {
        // Found anew each second, so a sky that appears later is picked up. At five past seven the
        // label reads "07:05"; until the first pass it stays empty, as onStart cleared it.
        engine::SkySystem* sky = engine::SkySystem::find(world());
        if (sky && CurrentTimeText) CurrentTimeText->text = twoDigits(sky->hour()) + ":" + twoDigits(sky->minute());
        co_await engine::wait::seconds(1.0f);
    }
}

void MenuGame::CheckBanner() {
    // Returns each frame until the event is flagged, then runs through once, because isBannerSet
    // is set at the end even if no picture was found.
    if (!GameState::Instance() || !hub().isMonthEvent || isBannerSet) return;
    const int index = bannerIndex(hub().event_season, engine::Device::now());
    // With no picture for the month, or too short a list, the banner keeps the sprite it has and
    // is shown only if it has one.
    if (bannerEvent && index >= 0 && index < static_cast<int>(bannerEvents.size()))
        bannerEvent->sprite = bannerEvents[static_cast<std::size_t>(index)];
    if (bannerEvent && bannerEvent->hasSprite()) bannerEvent->object().setActive(true);
    isBannerSet = true;
}

void MenuGame::ClosePanelSoon() {
    setPanel(kNotice, false);
    try {
        adverts().ShowInterstitialAd();
        engine::Log::info("ShowInterstitial!");
    } catch (const std::exception&) {
        engine::Log::info("Ocurrio un error en ShowInterstitial");
    }
    // Outside the try block, so the touch controls come back even when the advert fails.
    engine::Controllers::setTouchControlsEnabled(true);
}

void MenuGame::RestarGame() {
    PlayMenuSound();
    // Both are destroyed explicitly before the load is requested, and either may be empty.
    if (NPC) world().destroy(*NPC);
    if (Arboles) world().destroy(*Arboles);
    engine::Scenes::load("Intro_Tovrel");
}

void MenuGame::ExitGame() {
    PlayMenuSound();
    engine::Device::quit();
}

void MenuGame::ClearData() {
    // The kept objects are listed inside the GameState, so its own object is destroyed after the
    // loop has finished with the list.
    GameState& state = hub();
    for (const auto& kept : state.DontLoad)
        if (kept) world().destroy(*kept);
    world().destroy(state.object());
    // Time scale and the pause flag are global and would carry over, leaving the next scene paused
    // if this was called from a pause.
    engine::Time::setTimeScale(1.0f);
    GameState::pause = false;
    // Removes every stored preference, the play count included, so the next start counts as the
    // first.
    engine::Prefs::deleteAll();
    engine::Scenes::load("Logo");
}

void MenuGame::describe(engine::FieldWriter& out) const {
    out.integer("currentpanel", currentpanel);
    out.integer("TotalPlay", TotalPlay);
    out.boolean("thidpersongame", thidpersongame);
    // Pause and time scale are read from global state, the rest from this menu's fields.
    out.boolean("paused", GameState::pause);
    out.number("timeScale", engine::Time::timeScale());
    out.boolean("isSeeHowto", isSeeHowto);
    out.boolean("isAdsLoad", isAdsLoad);
    out.boolean("isBannerSet", isBannerSet);
    out.boolean("canSoundSelection", canSoundSelection);
}

} // namespace veradell::game
