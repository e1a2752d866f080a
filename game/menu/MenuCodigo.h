#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HttpRequest.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace veradell::game {

class AdvertWrapper;
class CharacterSelector;

// The older full menu: free walk, a ghost camera, two tours, third-person
// play through the creator, options, a rewarded advert, extras with the car
// time-trial, and a news panel with a news text, a news picture and a
// changelog downloaded over HTTP.
//
// The three addresses are settings: the scene's fields, replaced by the
// prefs keys below when present; an empty address downloads nothing. A
// download shows its text as plain text (markup as written) and its picture
// only once checked; a failed one shows a short notice and logs why.
class MenuCodigo : public engine::ComponentOf<MenuCodigo> {
public:
    static constexpr const char* kNewsUrlKey = "newsUrl";
    static constexpr const char* kImageUrlKey = "imageUrl";
    static constexpr const char* kChangelogUrlKey = "changelogUrl";

    engine::Ref<engine::SceneObject> Menu;
    engine::Ref<engine::SceneObject> Opciones;
    engine::Ref<engine::SceneObject> Extras;
    engine::Ref<engine::SceneObject> panelJuego;
    engine::Ref<engine::SceneObject> MenuIngame;
    engine::Ref<engine::SceneObject> panelSeleccion;
    // The news frame, the news page, the changelog page.
    std::vector<engine::Ref<engine::SceneObject>> panelNew;
    engine::Ref<engine::SceneObject> Camara;
    engine::Ref<engine::SceneObject> Personaje;
    engine::Ref<engine::SceneObject> Controles;
    engine::Ref<engine::SceneObject> PersonajeTercera;
    engine::Ref<engine::SceneObject> CamaraTerceraPersona;
    engine::Ref<engine::SceneObject> controllerMobileThird;
    engine::Ref<veradell::game::CharacterSelector> CharacterSelector;
    engine::Ref<engine::SceneObject> GhostCam;
    engine::Ref<engine::SceneObject> Tour;
    engine::Ref<engine::SceneObject> TourTwo;
    engine::Ref<engine::SceneObject> MiniGameCarOb;
    engine::Ref<engine::SceneObject> Arboles;
    engine::Ref<engine::SceneObject> NPC;
    engine::Ref<engine::SceneObject> btnPlay;
    engine::Ref<engine::SceneObject> btnVolver;
    engine::Ref<engine::SceneObject> btnMiniGame;
    engine::Ref<engine::Button> btnPublicidad;
    engine::Ref<engine::Button> btnPublicidad2;
    // Empty: the game's advert wrapper.
    engine::Ref<AdvertWrapper> ads;
    engine::Ref<engine::AudioSource> soruceAudioMenu;
    std::shared_ptr<const engine::AudioClip> audioClic;
    std::shared_ptr<const engine::AudioClip> audioClipInicio;
    std::shared_ptr<engine::AudioMixerSnapshot> normalAudio;
    std::shared_ptr<engine::AudioMixerSnapshot> underwaterAudio;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Slider> sliderGraficos;
    engine::Ref<engine::Slider> sliderResolution;
    engine::Ref<engine::Text> qualityLabel;
    engine::Ref<engine::Text> resolutionLabel;
    engine::Ref<engine::Toggle> toogleTree;
    engine::Ref<engine::Toggle> toogleEffects;
    engine::Ref<engine::Text> texto;
    engine::Ref<engine::Text> textoChangelogs;
    engine::Ref<engine::Image> sprite1;
    std::string newsUrl;
    std::string imageUrl;
    std::string changelogUrl;
    bool thidpersongame = false;
    bool isInGame = false;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    void IniciarJuego();
    void IniciarGhostcam();
    void IniciarTour(int modo);
    void IniciarJuegoTercera();
    void PlayGame();
    void MenuAbrir();
    void Back_tomenu();
    void OpcionesVer();
    void OpcionesSalir();
    void OpenExtras();
    void BackExtras();
    void MiniGameCar();
    void StartMiniGameCar();
    void Back_tomenu_miniGame();
    void BotonPublicidad();
    void IsRewardReady();
    void OpenURL(const std::string& url);
    void RestarGame();
    void Salirdeljuego();
    void Seenewandchangelogs();
    void SeeNews();
    void SeeChangelogs();
    void Seechangelog();
    void SeeNew();
    void CloseNewsChangeLogs();

    // Settings handlers, with the legacy menu's six-level quality table.
    void ChangeResolution(float value);
    void ChangeShadowQuality(float value);
    void ToggleTree(bool active);
    void ToggleNPC(bool active);

    // The request of a download still running or just ended; empty otherwise.
    const std::shared_ptr<engine::HttpRequest>& newsRequest() const { return m_requests[kNews]; }
    const std::shared_ptr<engine::HttpRequest>& pictureRequest() const { return m_requests[kPicture]; }
    const std::shared_ptr<engine::HttpRequest>& changelogRequest() const { return m_requests[kChangelog]; }

private:
    enum Download { kNews, kPicture, kChangelog, kDownloads };

    void click();
    void startSound();
    void focus(const engine::Ref<engine::SceneObject>& widget);
    AdvertWrapper* adverts() const;
    void start(Download which, engine::Routine routine);
    // Stops the download's routine and releases its request.
    void release(Download which);
    // Releases the request of a download whose routine has ended.
    void finished(Download which);
    void releaseAll();
    engine::Routine DownloadText(Download which, std::string url, engine::Ref<engine::Text> into);
    engine::Routine DownloadPicture(std::string url);

    std::array<std::shared_ptr<engine::HttpRequest>, kDownloads> m_requests;
    std::array<engine::RoutineHandle, kDownloads> m_routines;
};

} // namespace veradell::game
