/*
 * Drives a menu by switching scene objects on and off: starting a play mode swaps the menu objects
 * for that mode's objects, and MenuAbrir swaps them back. Two flags carry state between the
 * handlers: isInGame tells that play is running, and thidpersongame tells MenuAbrir whether to
 * return to the character selection instead of the main menu. News downloads run as routines, with
 * one routine slot and one request slot per kind, so that they can be replaced or stopped as a
 * pair. Settings read in onStart pass through the same handlers that the widgets' values go to.
 */
#include "game/menu/MenuCodigo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/PrefsKeys.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/CharacterSelector.h"
#include "game/menu/NewsText.h"
#include "game/menu/SettingsCommon.h"

#include <exception>

namespace veradell::game {
namespace {

// With the news open the camera draws nothing beyond 1 unit, which leaves out the scene behind the
// panels; closing them sets 1000 again.
constexpr float kNewsFarClip = 1.0f;
constexpr float kMenuFarClip = 1000.0f;
constexpr int kFrameRate = 30;
const char* const kLogoScene = "Intro_Tovrel";

// An empty reference is skipped, so a scene may leave out objects that a handler switches.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Zero seconds makes this a cut, not a fade.
void transitionAtOnce(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot) {
    if (snapshot) snapshot->transitionTo(0.0f);
}

void setFarClip(const engine::Ref<engine::SceneObject>& cameraObject, float farClip) {
    if (!cameraObject) return;
    if (auto* camera = cameraObject->getComponent<engine::Camera>()) camera->farClip = farClip;
}

// News and changelog texts never read markup: what the server sent is shown as written.
void showPlain(const engine::Ref<engine::Text>& widget, std::string text) {
    if (!widget) return;
    // Set on every write, before the text, so that tags in a downloaded text are never parsed
    // whatever the widget was set to in the scene.
    widget->richText = false;
    widget->text = std::move(text);
}

// Levels 0 and 1 have no sun shadows, 2 to 4 have hard ones and 5 has soft ones. The sun's shadow
// map stays at low resolution throughout. A level outside 0 to 5 changes nothing here.
void applyQuality(int level) {
    using engine::QualitySettings;
    using settings::setSunResolution;
    using settings::setSunShadows;
    switch (level) {
    case 0:
    case 1:
        setSunShadows(engine::LightShadows::None);
        QualitySettings::setLevel(level);
        setSunResolution(engine::ShadowResolution::Low);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        setSunShadows(level == 5 ? engine::LightShadows::Soft : engine::LightShadows::Hard);
        setSunResolution(engine::ShadowResolution::Low);
        // Level 2 draws shadows to 10 units, 3 and 4 to 30, and 5 to 50. Levels 0 and 1 need no
        // distance, since their sun casts none.
        QualitySettings::setShadowDistance(level == 2 ? 10.0f : level == 5 ? 50.0f : 30.0f);
        QualitySettings::setLevel(level);
        break;
    default: break;
    }
}

} // namespace

void MenuCodigo::onStart() {
    // An advert failure is caught and logged here, so the settings below are still restored.
    try {
        if (AdvertWrapper* wrapper = adverts()) wrapper->LoadRewardAd();
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("The rewarded advert could not be asked for: ") + error.what(), &object());
    }
    if (versionText) versionText->text = engine::Device::appVersion();
    // Set without notifying, because the toggle is only being brought in line with the stored
    // value; its handlers must not take this for a change by the player.
    if (toogleEffects)
        toogleEffects->setIsOnWithoutNotify(
            engine::Prefs::getInt(PrefsKeys::ShowEffects, PrefsKeys::ShowEffectsLegacyMenuDefault) == 1);
    // One read feeds both the toggle and the trees. ToggleTree writes the value back, so after the
    // first start the default is itself stored.
    const bool trees = engine::Prefs::getInt(PrefsKeys::ShowTree, PrefsKeys::ShowTreeLegacyMenuDefault) == 1;
    if (toogleTree) toogleTree->setIsOnWithoutNotify(trees);
    ToggleTree(trees);
    // Characters start hidden, and this also stores ShowNPC as 0. PlayGame switches them on again.
    ToggleNPC(false);
    // A stored value outside the range is pulled to its nearest end: 9 becomes 5 and -1 becomes 0.
    const int resolution =
        engine::math::clamp(engine::Prefs::getInt(PrefsKeys::Resolution, PrefsKeys::ResolutionLegacyMenuDefault), 0, 5);
    const int quality = engine::math::clamp(engine::Prefs::getInt(PrefsKeys::Shadows, PrefsKeys::ShadowsDefault), 0, 5);
    // The handlers are called directly because the sliders below are set without notifying, which
    // would otherwise leave the stored values shown but not applied.
    ChangeResolution(static_cast<float>(resolution));
    ChangeShadowQuality(static_cast<float>(quality));
    if (sliderResolution) sliderResolution->setValueWithoutNotify(static_cast<float>(resolution));
    if (sliderGraficos) sliderGraficos->setValueWithoutNotify(static_cast<float>(quality));
    transitionAtOnce(underwaterAudio);
    // The scene's own address is passed as the default, so it stays in use when the key is absent.
    newsUrl = engine::Prefs::getString(kNewsUrlKey, newsUrl);
    imageUrl = engine::Prefs::getString(kImageUrlKey, imageUrl);
    changelogUrl = engine::Prefs::getString(kChangelogUrlKey, changelogUrl);
}

// Polled each frame, so the advert buttons follow the advert's state without a callback.
void MenuCodigo::onFrame() { IsRewardReady(); }

// Routines stop with the object; their requests go with them.
void MenuCodigo::onDisable() { releaseAll(); }

// The scene's own wrapper wins over the shared instance. The result may be null, so callers test
// it before use.
AdvertWrapper* MenuCodigo::adverts() const { return ads ? ads.get() : AdvertWrapper::instance.get(); }

void MenuCodigo::click() {
    if (soruceAudioMenu && audioClic) soruceAudioMenu->playOneShot(audioClic);
}

void MenuCodigo::startSound() {
    if (soruceAudioMenu && audioClipInicio) soruceAudioMenu->playOneShot(audioClipInicio);
}

// The old selection is cleared before the new one is made. With an empty widget nothing ends up
// selected.
void MenuCodigo::focus(const engine::Ref<engine::SceneObject>& widget) {
    engine::UiFocus& focus = engine::Ui::focus();
    focus.setFirstSelected(widget.get());
    focus.clearSelection();
    if (widget) focus.select(*widget);
}

void MenuCodigo::IniciarJuego() {
    // Cleared so that MenuAbrir later returns to the main menu and not to the character selection.
    thidpersongame = false;
    isInGame = true;
    startSound();
    transitionAtOnce(normalAudio);
    setActive(Personaje, true);
    setActive(Controles, true);
    setActive(Extras, false);
    setActive(Camara, false);
    setActive(MenuIngame, true);
    engine::Device::reclaimMemory();
}

void MenuCodigo::IniciarGhostcam() {
    thidpersongame = false;
    isInGame = true;
    startSound();
    transitionAtOnce(normalAudio);
    setActive(GhostCam, true);
    setActive(Controles, true);
    setActive(Extras, false);
    setActive(Camara, false);
    setActive(Menu, false);
    setActive(Opciones, false);
    setActive(MenuIngame, true);
    engine::Device::setCursorVisible(true);
    engine::Device::reclaimMemory();
}

// A modo of 0 opens Tour and 1 opens TourTwo.
void MenuCodigo::IniciarTour(int modo) {
    thidpersongame = false;
    isInGame = true;
    startSound();
    transitionAtOnce(normalAudio);
    if (modo == 1) setActive(TourTwo, true);
    if (modo == 0) setActive(Tour, true);
    engine::Device::reclaimMemory();
    setActive(Menu, false);
    setActive(Camara, false);
    setActive(MenuIngame, true);
}

// First of two steps: this shows the selection panel and the third-person body, and PlayGame
// starts the play itself. isInGame is therefore left alone until then, while thidpersongame is
// already set.
void MenuCodigo::IniciarJuegoTercera() {
    engine::Ui::focus().clearSelection();
    setActive(Camara, false);
    setActive(Menu, false);
    setActive(panelSeleccion, true);
    setActive(PersonajeTercera, true);
    thidpersongame = true;
}

// Second step of third-person play, after a body has been chosen in the panel opened by
// IniciarJuegoTercera.
void MenuCodigo::PlayGame() {
    isInGame = true;
    setActive(panelSeleccion, false);
    setActive(CamaraTerceraPersona, true);
    setActive(controllerMobileThird, true);
    startSound();
    transitionAtOnce(normalAudio);
    engine::Device::reclaimMemory();
    ToggleNPC(true);
}

// The ghost camera is put away too, so the menu camera is the only one left.
void MenuCodigo::MenuAbrir() {
    engine::Device::reclaimMemory();
    startSound();
    transitionAtOnce(underwaterAudio);
    // Every mode's objects are put away without asking which one ran; switching off an inactive
    // one does no harm. The list holds pointers, so the references are not copied.
    for (const engine::Ref<engine::SceneObject>* away : {&Personaje, &Tour, &TourTwo, &Controles, &GhostCam})
        setActive(*away, false);
    setActive(Menu, true);
    setActive(Camara, true);
    setActive(MenuIngame, false);
    focus(btnPlay);
    // Third-person play goes back to the character selection, so this undoes the main menu and
    // menu camera switched on just above. It must come after them.
    if (thidpersongame) {
        if (CharacterSelector) CharacterSelector->ResetPositionPlay();
        setActive(Camara, false);
        setActive(CamaraTerceraPersona, false);
        setActive(Menu, false);
        setActive(panelSeleccion, true);
        setActive(PersonajeTercera, true);
        setActive(controllerMobileThird, false);
    }
    isInGame = false;
    // Asks for the next rewarded advert on the way back to the menu; a failure is logged and the
    // menu still opens.
    try {
        if (AdvertWrapper* wrapper = adverts()) wrapper->LoadRewardAd();
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("The rewarded advert could not be asked for: ") + error.what(), &object());
    }
}

// Leaves the character selection before play has begun, undoing what IniciarJuegoTercera switched.
void MenuCodigo::Back_tomenu() {
    click();
    engine::Ui::focus().clearSelection();
    setActive(Camara, true);
    setActive(Menu, true);
    setActive(panelSeleccion, false);
    setActive(PersonajeTercera, false);
}

void MenuCodigo::OpcionesVer() {
    click();
    setActive(Menu, false);
    setActive(Opciones, true);
    focus(btnVolver);
    engine::Device::reclaimMemory();
}

void MenuCodigo::OpcionesSalir() {
    click();
    setActive(Menu, true);
    setActive(Opciones, false);
    focus(btnPlay);
}

void MenuCodigo::OpenExtras() {
    click();
    setActive(Menu, false);
    setActive(Extras, true);
}

void MenuCodigo::BackExtras() {
    click();
    setActive(Extras, false);
    setActive(Menu, true);
}

void MenuCodigo::MiniGameCar() {
    startSound();
    setActive(Extras, false);
    setActive(panelJuego, true);
    // This local hides the method of the same name, so the focus is set by hand here.
    engine::UiFocus& focus = engine::Ui::focus();
    focus.setFirstSelected(btnMiniGame.get());
    if (btnPlay) focus.select(*btnPlay);
}

void MenuCodigo::StartMiniGameCar() {
    startSound();
    transitionAtOnce(normalAudio);
    isInGame = true;
    setActive(Camara, false);
    setActive(panelJuego, false);
    setActive(MiniGameCarOb, true);
}

void MenuCodigo::Back_tomenu_miniGame() {
    click();
    engine::Ui::focus().clearSelection();
    setActive(panelJuego, false);
    setActive(Extras, true);
}

void MenuCodigo::BotonPublicidad() {
    click();
    try {
        AdvertWrapper* wrapper = adverts();
        if (!wrapper) return;
        // With no advert ready, a press asks for one and ends; the button stays for a later press.
        if (!wrapper->hasRewardedAd()) {
            wrapper->LoadRewardAd();
            return;
        }
        wrapper->ShowAd();
        // The next advert is requested straight after showing this one, since loading takes time.
        wrapper->LoadRewardAd();
        if (btnPublicidad2) btnPublicidad2->object().setActive(false);
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("The rewarded advert failed: ") + error.what(), &object());
    }
}

void MenuCodigo::IsRewardReady() {
    AdvertWrapper* wrapper = adverts();
    // A missing wrapper counts as not ready, which leaves both buttons disabled.
    const bool ready = wrapper && wrapper->hasRewardedAd();
    for (const engine::Ref<engine::Button>* button : {&btnPublicidad, &btnPublicidad2})
        if (*button) (*button)->interactable = ready;
}

void MenuCodigo::OpenURL(const std::string& url) {
    if (!url.empty()) engine::Device::openUrl(url);
}

void MenuCodigo::RestarGame() { engine::Scenes::load(kLogoScene); }

void MenuCodigo::Salirdeljuego() { engine::Device::quit(); }

void MenuCodigo::Seenewandchangelogs() {
    // Both downloads are started before the panels open, so the loading notices stand in for the
    // texts until they arrive.
    SeeNews();
    SeeChangelogs();
    setActive(Menu, false);
    // Opens the frame and the news page, entries 0 and 1; the changelog page, entry 2, waits for
    // Seechangelog. The size test allows a shorter list.
    for (std::size_t i = 0; i < 2 && i < panelNew.size(); ++i) setActive(panelNew[i], true);
    setFarClip(Camara, kNewsFarClip);
    setActive(NPC, false);
}

void MenuCodigo::SeeNews() {
    // Text and picture use separate slots, so one can fail or finish without touching the other.
    start(kNews, DownloadText(kNews, newsUrl, texto));
    start(kPicture, DownloadPicture(imageUrl));
}

void MenuCodigo::SeeChangelogs() { start(kChangelog, DownloadText(kChangelog, changelogUrl, textoChangelogs)); }

void MenuCodigo::Seechangelog() {
    // Swapping the pages needs entries 1 and 2, so a list shorter than three is left as it is.
    if (panelNew.size() < 3) return;
    setActive(panelNew[1], false);
    setActive(panelNew[2], true);
}

void MenuCodigo::SeeNew() {
    if (panelNew.size() < 3) return;
    setActive(panelNew[2], false);
    setActive(panelNew[1], true);
}

void MenuCodigo::CloseNewsChangeLogs() {
    // Downloads are stopped first, so none of them writes into a panel that has been closed.
    releaseAll();
    engine::Device::reclaimMemory();
    setFarClip(Camara, kMenuFarClip);
    setActive(NPC, true);
    setActive(Menu, true);
    for (const engine::Ref<engine::SceneObject>& panel : panelNew) setActive(panel, false);
}

// A new download of the same kind replaces the one still running.
void MenuCodigo::start(Download which, engine::Routine routine) {
    // The slot must be emptied before the new handle is stored, or the old routine could no longer
    // be stopped and would write to the same widget.
    release(which);
    m_routines[which] = startRoutine(std::move(routine));
}

void MenuCodigo::release(Download which) {
    // The routine is stopped before its request is released, so it cannot wake up and read a
    // request that has been let go.
    if (m_routines[which]) stopRoutine(m_routines[which]);
    finished(which);
}

// Also called by a download on itself as its last step, which is why it drops the handle without
// stopping the routine. Empty slots are accepted, so calling it twice is harmless.
void MenuCodigo::finished(Download which) {
    m_routines[which] = {};
    if (m_requests[which]) m_requests[which]->release();
    m_requests[which].reset();
}

void MenuCodigo::releaseAll() {
    // kDownloads is the enumerator after the last kind, so it serves as the count: the loop visits
    // 0, 1 and 2.
    for (int which = 0; which < kDownloads; ++which) release(static_cast<Download>(which));
}

// The address and widget are taken by value because the routine outlives the call that made it; a
// reference could dangle after the first wait.
engine::Routine MenuCodigo::DownloadText(Download which, std::string url, engine::Ref<engine::Text> into) {
    if (url.empty()) {
        showPlain(into, LanguageManager::GetText("news_no_address"));
        co_return;
    }
    showPlain(into, LanguageManager::GetText("news_loading"));
    std::shared_ptr<engine::HttpRequest> request = engine::Http::getText(url);
    // Kept in the slot as well as locally: the slot lets release() reach the request from outside,
    // and the local pointer keeps it alive across the wait.
    m_requests[which] = request;
    co_await engine::wait::done(request);
    if (request->succeeded()) {
        showPlain(into, newsPlainText(request->text()));
    } else {
        engine::Log::warning("News download failed: " + request->error(), &object());
        showPlain(into, LanguageManager::GetText("news_failed"));
    }
    // Comes last, because it releases the request whose text or error was read above.
    finished(which);
}

engine::Routine MenuCodigo::DownloadPicture(std::string url) {
    // The old picture is hidden before anything else, so an empty address or a failed download
    // shows no picture instead of a stale one.
    if (sprite1) sprite1->object().setActive(false);
    if (url.empty()) co_return;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::getPicture(url);
    m_requests[kPicture] = request;
    co_await engine::wait::done(request);
    if (!request->succeeded()) {
        engine::Log::warning("News picture download failed: " + request->error(), &object());
    } else if (sprite1) {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->name = "news picture";
        // Size and pixels are taken over into the texture here, before finished() releases the
        // request.
        texture->width = request->picture().width;
        texture->height = request->picture().height;
        texture->rgba = request->picture().rgba;
        sprite1->sprite = engine::Sprite::fromTexture(std::move(texture), {0.0f, 0.0f});
        sprite1->object().setActive(true);
    }
    finished(kPicture);
}

void MenuCodigo::ChangeResolution(float value) {
    // The cast drops any fraction, so a slider value of 2.9 selects entry 2.
    settings::applyResolution(static_cast<int>(value), resolutionLabel.get());
}

void MenuCodigo::ChangeShadowQuality(float value) {
    const int level = static_cast<int>(value);
    // Applies the level first, then hands it to the shared settings code with the label. The frame
    // rate target of 30 is set again at every change, including the call from onStart.
    applyQuality(level);
    settings::keepShadowQuality(level, qualityLabel.get());
    engine::Time::setTargetFrameRate(kFrameRate);
}

void MenuCodigo::ToggleTree(bool active) {
    // Hides or shows the trees and stores the choice as 1 or 0, the form onStart compares against.
    setActive(Arboles, active);
    engine::Prefs::setInt(PrefsKeys::ShowTree, active ? 1 : 0);
}

void MenuCodigo::ToggleNPC(bool active) {
    setActive(NPC, active);
    engine::Prefs::setInt(PrefsKeys::ShowNPC, active ? 1 : 0);
}

void MenuCodigo::describe(engine::FieldWriter& out) const {
    out.boolean("thidpersongame", thidpersongame);
    out.boolean("isInGame", isInGame);
    // A filled request slot is what counts as downloading; finished() empties it at the end.
    out.boolean("newsDownloading", m_requests[kNews] != nullptr);
    out.boolean("pictureDownloading", m_requests[kPicture] != nullptr);
    out.boolean("changelogDownloading", m_requests[kChangelog] != nullptr);
}

} // namespace veradell::game
