/*
 * Builds the older menu scene: a small town square as backdrop, hidden objects that stand for the
 * play modes, sounds, and a canvas of panels. The MenuCodigo component is the centre of it: the
 * builders store what they make in its fields, and buttons, sliders and toggles call back into its
 * methods. It must therefore exist before any builder runs. Most panels start hidden and only the
 * main menu panel is visible. Callbacks capture engine refs instead of the builders' references,
 * since they run after those functions have returned.
 */
#include "content/LegacyMenuParts.h"
#include "content/MainMenu.h"
#include "content/PlayerKit.h"
#include "content/Playground.h"
#include "content/Scenes.h"
#include "content/SoundMaking.h"
#include "content/UiParts.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdvertWrapper.h"
#include "game/menu/MenuCodigo.h"

#include <cmath>

namespace content {
namespace {

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using veradell::game::MenuCodigo;

// Slightly see-through, so the square stays faintly visible behind an open panel.
const Color kPanelBlue{0.08f, 0.1f, 0.18f, 0.94f};

// Returns the same object, so a creation call can be wrapped in it and still be used in one
// expression.
SceneObject& hidden(SceneObject& object) {
    object.setActive(false);
    return object;
}

// A short tone: the menu's click and start sounds.
std::shared_ptr<engine::AudioClip> tone(const char* name, float seconds, float hertz) {
    return writtenClip(name, seconds, [&](float t) {
        // Falls in a straight line from 1 to 0 over the clip, so the tone ends in silence and not
        // with a crack.
        const float fade = 1.0f - t / seconds;
        return 0.3f * fade * std::sin(2.0f * 3.14159265f * hertz * t);
    });
}

// Fills the menu's Arboles, NPC, Camara and GhostCam. Blocks are placed by their centre, so one
// that stands on the ground has a y of half its height.
void buildSquare(engine::World& world, MenuCodigo& menu) {
    sunlight(world, "Directional Light", {45.0f, -35.0f, 0.0f});
    // Centre -0.05 and thickness 0.1 put the walkable surface exactly at y = 0.
    block(world, "Ground", {0.0f, -0.05f, 0.0f}, {80.0f, 0.1f, 80.0f}, Color(0.55f, 0.5f, 0.42f));
    block(world, "Church", {0.0f, 4.0f, 18.0f}, {10.0f, 8.0f, 6.0f}, Color(0.92f, 0.86f, 0.72f));
    // Reaches from y = 7 to y = 13, so its foot is sunk one unit into the church, whose roof is at
    // 8, and no gap shows.
    block(world, "Tower", {0.0f, 10.0f, 18.0f}, {3.0f, 6.0f, 3.0f}, Color(0.9f, 0.8f, 0.62f));
    block(world, "Shop", {-12.0f, 2.0f, 10.0f}, {6.0f, 4.0f, 5.0f}, Color(0.8f, 0.4f, 0.35f));
    block(world, "House", {12.0f, 2.0f, 10.0f}, {6.0f, 4.0f, 5.0f}, Color(0.35f, 0.55f, 0.75f));
    block(world, "Kiosk", {0.0f, 0.6f, 4.0f}, {4.0f, 1.2f, 4.0f}, Color(0.95f, 0.95f, 0.9f));

    // One parent for the trees, so the menu can show or hide them together through a single
    // object.
    SceneObject& trees = world.createObject("Arboles");
    for (int i = 0; i < 6; ++i) {
        // The first three trees stand on the left and the other three on the right. Index 4, for
        // example, gives x = 18 and z = -4 + 7 * 1 = 3.
        const float x = i < 3 ? -18.0f : 18.0f;
        const float z = -4.0f + 7.0f * static_cast<float>(i % 3);
        SceneObject& trunk = block(world, "Trunk", {x, 1.0f, z}, {0.4f, 2.0f, 0.4f}, Color(0.45f, 0.3f, 0.18f));
        trunk.transform().setParent(&trees.transform());
        // The crown begins at y = 1.8 while the trunk ends at 2, so the two overlap and look
        // joined.
        SceneObject& crown = block(world, "Crown", {x, 2.8f, z}, {2.0f, 2.0f, 2.0f}, Color(0.25f, 0.55f, 0.25f));
        crown.transform().setParent(&trees.transform());
    }
    menu.Arboles = trees;

    // Grouped like the trees, so that the figures are switched through one object.
    SceneObject& people = world.createObject("NPC");
    const Color shirts[] = {Color(0.9f, 0.3f, 0.3f), Color(0.3f, 0.4f, 0.9f), Color(0.95f, 0.8f, 0.2f)};
    for (int i = 0; i < 3; ++i) {
        SceneObject& figure =
            block(world, "Person", {-4.0f + 4.0f * static_cast<float>(i), 0.9f, 7.0f}, {0.6f, 1.8f, 0.4f}, shirts[i]);
        figure.transform().setParent(&people.transform());
    }
    menu.NPC = people;

    SceneObject& camera = world.createObject("Camara");
    camera.setTag("MainCamera");
    const Vec3 eye{0.0f, 8.0f, -24.0f};
    camera.transform().setPosition(eye);
    // Direction from the eye to a point in front of the church, so the camera looks slightly down
    // over the square. Moving the eye keeps the aim.
    camera.transform().setRotation(engine::Quat::lookRotation(Vec3(0.0f, 3.0f, 12.0f) - eye));
    camera.addComponent<engine::Camera>().farClip = 1000.0f;
    menu.Camara = camera;

    // Starts from the same point as the menu camera, so switching to free flight does not jump to
    // another place. It stays hidden, so the scene begins with a single active camera.
    SceneObject& ghost = hidden(world.createObject("GhostCam"));
    ghost.transform().setPosition(eye);
    ghost.addComponent<engine::Camera>();
    ghost.addComponent<LegacyGhostFlight>().pitch = 5.0f;
    menu.GhostCam = ghost;
}

// Makes a hidden object that carries the name of a scene and a play flag. The menu can treat it
// like any other object it shows, without knowing that the mode lives in another scene.
SceneObject& launcher(engine::World& world, const char* name, const std::string& scene, bool play) {
    SceneObject& object = hidden(world.createObject(name));
    auto& launch = object.addComponent<LegacySceneLauncher>();
    launch.scene = scene;
    launch.play = play;
    return object;
}

// The two modes that lead to the main scene set the play flag; the playground and the creator do
// not.
void buildPlayModes(engine::World& world, MenuCodigo& menu) {
    menu.Personaje = launcher(world, "Personaje", kMainScene, true);
    menu.Tour = launcher(world, "Tour", kMainScene, true);
    menu.TourTwo = launcher(world, "TourTwo", kPlaygroundScene, false);
    menu.PersonajeTercera = launcher(world, "PersonajeTercera", kCreatorScene, false);
}

// Returns the slider without a handler, so the caller must bind one and store the slider in the
// menu.
engine::Slider& levelSlider(engine::World& world, SceneObject& panel, const char* name, float y, float top) {
    SceneObject& bar = ui::area(world, panel, name, {0.0f, y}, {460.0f, 20.0f});
    bar.addComponent<engine::Image>().color = Color(0.55f, 0.55f, 0.6f);
    auto& slider = bar.addComponent<engine::Slider>();
    slider.setMaxValue(top);
    // The handler still receives a float, but it can only be a whole level.
    slider.setWholeNumbers(true);
    slider.colors.selectedColor = kFocusColor;
    return slider;
}

engine::Toggle& toggle(engine::World& world, SceneObject& panel, const char* name, const char* key, float x, float y) {
    SceneObject& box = ui::area(world, panel, name, {x, y}, {40.0f, 40.0f});
    auto& widget = box.addComponent<engine::Toggle>();
    widget.colors.selectedColor = kFocusColor;
    // The label is centred 130 to the right and is 200 wide, so it starts at 30, ten units beyond
    // the edge of the 40-wide box.
    ui::onDark(ui::label(world, box, "Label", key, {130.0f, 0.0f}, {200.0f, 40.0f}));
    return widget;
}

SceneObject& buildMenuPanel(engine::World& world, SceneObject& canvas, MenuCodigo& menu) {
    Ref<MenuCodigo> to(menu);
    SceneObject& panel = ui::area(world, canvas, "Menu", {0.0f, 0.0f}, {1280.0f, 720.0f});
    ui::onDark(ui::label(world, panel, "Title", "news_menu_title", {0.0f, 280.0f}, {1000.0f, 80.0f}, 56));
    // The left column holds the ways to walk or fly around. The number given to IniciarTour
    // chooses the tour: 0 for the town button, 1 for the playground button.
    const struct {
        const char* name;
        const char* key;
        std::function<void()> click;
    } left[] = {
        {"Button FreeWalk", "news_free_walk", [to] { to->IniciarJuego(); }},
        {"Button GhostCam", "news_ghost_cam", [to] { to->IniciarGhostcam(); }},
        {"Button TourTown", "news_tour_town", [to] { to->IniciarTour(0); }},
        {"Button TourPlayground", "news_tour_playground", [to] { to->IniciarTour(1); }},
        {"Button ThirdPerson", "news_third_person", [to] { to->IniciarJuegoTercera(); }},
    };
    // Must have as many rows as the left table, because the loop below takes its count from the
    // left one and uses the same index here. The town button loads its scene directly and does not
    // go through the menu.
    const struct {
        const char* name;
        const char* key;
        std::function<void()> click;
    } right[] = {
        {"Button News", "news_news", [to] { to->Seenewandchangelogs(); }},
        {"Button Options", "news_options", [to] { to->OpcionesVer(); }},
        {"Button Extras", "news_extras", [to] { to->OpenExtras(); }},
        {"Button Town", "news_back_town", [] { engine::Scenes::load(kMainScene); }},
        {"Button Quit", "ui_quit", [to] { to->Salirdeljuego(); }},
    };
    for (std::size_t i = 0; i < std::size(left); ++i) {
        // Rows are 70 apart, at y = 150, 80, 10, -60 and -130. A sixth row would land at -200 and
        // crowd the pair of buttons at -230.
        const float y = 150.0f - 70.0f * static_cast<float>(i);
        SceneObject& button = menuButton(world, panel, left[i].name, left[i].key, {-180.0f, y}, left[i].click);
        // The first left button, free walk, takes the initial focus, so keyboard or gamepad
        // players have a starting point; the menu also keeps it as btnPlay.
        if (i == 0) {
            focusFirst(button);
            menu.btnPlay = button;
        }
        menuButton(world, panel, right[i].name, right[i].key, {180.0f, y}, right[i].click);
    }
    SceneObject& advert = menuButton(world, panel, "Button Publicidad", "news_advert", {-180.0f, -230.0f},
                                     [to] { to->BotonPublicidad(); });
    // The menu wants the Button component here and not the object. The extras panel has a second
    // advert button, kept in btnPublicidad2.
    menu.btnPublicidad = *advert.getComponent<engine::Button>();
    menuButton(world, panel, "Button Restart", "news_restart", {180.0f, -230.0f}, [to] { to->RestarGame(); });
    // Created without text; only the reference is stored here.
    menu.versionText = *ui::onDark(ui::text(world, panel, "Version", {540.0f, -330.0f}, {180.0f, 30.0f}, 18))
                            .getComponent<engine::Text>();
    return panel;
}

// Builds the settings panel hidden. The sliders and the tree toggle report changes to the menu,
// and the menu gets references back so that it can set the widgets and their captions itself.
SceneObject& buildOptionsPanel(engine::World& world, SceneObject& canvas, MenuCodigo& menu) {
    Ref<MenuCodigo> to(menu);
    SceneObject& panel = hidden(ui::panel(world, canvas, "Opciones", kPanelBlue));
    ui::onDark(ui::label(world, panel, "Title", "news_options", {0.0f, 280.0f}, {800.0f, 60.0f}, 44));
    // The key is only the caption the panel starts with; the menu receives this text as
    // qualityLabel so that it can follow the slider.
    SceneObject& quality =
        ui::onDark(ui::label(world, panel, "Quality", "ui_quality0", {0.0f, 170.0f}, {600.0f, 34.0f}));
    engine::Slider& qualitySlider = levelSlider(world, panel, "Slider Quality", 130.0f, 5.0f);
    qualitySlider.onValueChanged.binding = [to](float v) { to->ChangeShadowQuality(v); };
    SceneObject& resolution =
        ui::onDark(ui::label(world, panel, "Resolution", "ui_res4", {0.0f, 70.0f}, {600.0f, 34.0f}));
    engine::Slider& resolutionSlider = levelSlider(world, panel, "Slider Resolution", 30.0f, 5.0f);
    // The slider's float goes on unchanged; turning the level into a resolution is left to the
    // menu.
    resolutionSlider.onValueChanged.binding = [to](float v) { to->ChangeResolution(v); };
    engine::Toggle& trees = toggle(world, panel, "Toggle Trees", "ui_trees", -200.0f, -60.0f);
    trees.onValueChanged.binding = [to](bool on) { to->ToggleTree(on); };
    engine::Toggle& effects = toggle(world, panel, "Toggle Effects", "news_effects", 160.0f, -60.0f);
    SceneObject& back =
        menuButton(world, panel, "Button Back", "ui_back", {0.0f, -250.0f}, [to] { to->OpcionesSalir(); });
    menu.sliderGraficos = qualitySlider;
    menu.sliderResolution = resolutionSlider;
    menu.qualityLabel = *quality.getComponent<engine::Text>();
    menu.resolutionLabel = *resolution.getComponent<engine::Text>();
    menu.toogleTree = trees;
    menu.toogleEffects = effects;
    // The back button is kept by the menu as well, beside its click handler.
    menu.btnVolver = back;
    return panel;
}

// Three hidden panels that follow one another: extras opens the time trial's start panel, whose
// start button calls StartMiniGameCar, and the third is the trial's own screen. The first two have
// a back button that goes through the menu.
void buildExtrasPanels(engine::World& world, SceneObject& canvas, MenuCodigo& menu) {
    Ref<MenuCodigo> to(menu);
    SceneObject& extras = hidden(ui::panel(world, canvas, "Extras", kPanelBlue));
    ui::onDark(ui::label(world, extras, "Title", "news_extras", {0.0f, 280.0f}, {800.0f, 60.0f}, 44));
    // Each panel that names a first button does so for play without a pointer; here it is the time
    // trial.
    focusFirst(
        menuButton(world, extras, "Button TimeTrial", "news_time_trial", {0.0f, 80.0f}, [to] { to->MiniGameCar(); }));
    SceneObject& advert =
        menuButton(world, extras, "Button Publicidad2", "news_advert", {0.0f, 10.0f}, [to] { to->BotonPublicidad(); });
    menuButton(world, extras, "Button Back", "ui_back", {0.0f, -250.0f}, [to] { to->BackExtras(); });
    menu.Extras = extras;
    menu.btnPublicidad2 = *advert.getComponent<engine::Button>();

    SceneObject& trial = hidden(ui::panel(world, canvas, "panelJuego", kPanelBlue));
    ui::onDark(ui::label(world, trial, "Title", "news_time_trial", {0.0f, 280.0f}, {800.0f, 60.0f}, 44));
    SceneObject& start =
        menuButton(world, trial, "Button Start", "news_start", {0.0f, 40.0f}, [to] { to->StartMiniGameCar(); });
    menuButton(world, trial, "Button Back", "ui_back", {0.0f, -250.0f}, [to] { to->Back_tomenu_miniGame(); });
    menu.panelJuego = trial;
    menu.btnMiniGame = start;

    // Where the time-trial will run; until it exists, a notice and the way back.
    SceneObject& race = hidden(ui::panel(world, canvas, "MiniGameCarOb", kPanelBlue));
    ui::onDark(ui::label(world, race, "Text", "news_trial_soon", {0.0f, 60.0f}, {900.0f, 80.0f}, 32));
    // The click below outlives the local reference, so it needs a ref to the panel it closes.
    Ref<SceneObject> raceRef(race);
    focusFirst(menuButton(world, race, "Button Menu", "news_menu", {0.0f, -80.0f}, [to, raceRef] {
        // The notice closes itself before the menu opens, so the two are not left showing
        // together.
        raceRef->setActive(false);
        to->MenuAbrir();
    }));
    menu.MiniGameCarOb = race;
}

void buildInGamePanels(engine::World& world, SceneObject& canvas, MenuCodigo& menu) {
    Ref<MenuCodigo> to(menu);
    // A plain area instead of a coloured panel, so the view stays clear behind the menu button and
    // the help line.
    SceneObject& inGame = hidden(ui::area(world, canvas, "MenuIngame", {0.0f, 0.0f}, {1280.0f, 720.0f}));
    menuButton(world, inGame, "Button Menu", "news_menu", {-480.0f, 310.0f}, [to] { to->MenuAbrir(); });
    ui::onDark(ui::label(world, inGame, "Help", "news_ghost_help", {0.0f, -320.0f}, {1100.0f, 40.0f}, 22));
    menu.MenuIngame = inGame;

    // A full panel with only the loading text, which covers the square while another scene is on
    // its way.
    SceneObject& creator = hidden(ui::panel(world, canvas, "panelSeleccion", kPanelBlue));
    ui::onDark(ui::label(world, creator, "Text", "ui_loading", {0.0f, 0.0f}, {600.0f, 60.0f}, 36));
    menu.panelSeleccion = creator;
}

// The frame with its tabs and Close, the news page (text and picture) and the changelog page.
void buildNewsPanels(engine::World& world, SceneObject& canvas, MenuCodigo& menu) {
    Ref<MenuCodigo> to(menu);
    // The frame holds only the title, the tabs and the close button. The two pages are its
    // siblings on the canvas, not its children, so hiding the frame does not hide them and they
    // must be switched separately.
    SceneObject& frame = hidden(ui::panel(world, canvas, "PanelNews", kPanelBlue));
    ui::onDark(ui::label(world, frame, "Title", "news_title", {0.0f, 300.0f}, {800.0f, 60.0f}, 44));
    menuButton(world, frame, "Button NewsTab", "news_title", {-330.0f, 230.0f}, [to] { to->SeeNew(); });
    menuButton(world, frame, "Button ChangesTab", "news_changelog", {0.0f, 230.0f}, [to] { to->Seechangelog(); });
    focusFirst(
        menuButton(world, frame, "Button Close", "news_close", {330.0f, 230.0f}, [to] { to->CloseNewsChangeLogs(); }));

    // Centred at -60 with height 480, the page tops out at y = 180, below the row of tabs at 230.
    SceneObject& page = hidden(ui::area(world, canvas, "NewsPage", {0.0f, -60.0f}, {1160.0f, 480.0f}));
    SceneObject& text = ui::onDark(ui::text(world, page, "Texto", {-200.0f, 0.0f}, {720.0f, 460.0f}, 24));
    text.getComponent<engine::Text>()->alignment = engine::TextAnchor::UpperLeft;
    // Starts at x = 200, while the text ends at 160, so text and picture never overlap. It is
    // hidden by itself, so a news item without a picture can leave it off.
    SceneObject& picture = hidden(ui::area(world, page, "Picture", {380.0f, 60.0f}, {360.0f, 240.0f}));
    menu.sprite1 = picture.addComponent<engine::Image>();
    menu.texto = *text.getComponent<engine::Text>();

    SceneObject& changes = hidden(ui::area(world, canvas, "ChangelogPage", {0.0f, -60.0f}, {1160.0f, 480.0f}));
    SceneObject& log = ui::onDark(ui::text(world, changes, "Texto", {0.0f, 0.0f}, {1100.0f, 460.0f}, 24));
    log.getComponent<engine::Text>()->alignment = engine::TextAnchor::UpperLeft;
    menu.textoChangelogs = *log.getComponent<engine::Text>();
    // The order is part of the arrangement with the menu: 0 is the frame, 1 the news page, 2 the
    // changelog.
    menu.panelNew = {frame, page, changes};
}

void addAudio(engine::World& world, MenuCodigo& menu) {
    auto& source = world.createObject("AudioMenu").addComponent<engine::AudioSource>();
    menu.soruceAudioMenu = source;
    // A short high tick for clicks; the start sound below is five times as long and lower.
    menu.audioClic = tone("Click", 0.05f, 880.0f);
    menu.audioClipInicio = tone("Start", 0.25f, 523.0f);
    // Looked up first, because the audio system may still have the mixer from an earlier visit to
    // this scene. Adding it again would make a second mixer under the same name.
    std::shared_ptr<engine::AudioMixer> mixer = world.system<engine::AudioSystem>().findMixer("Legacy");
    if (!mixer) {
        mixer = world.system<engine::AudioSystem>().addMixer("Legacy");
        // The group and the snapshots are added only to a new mixer, since one that was found
        // already has them.
        mixer->addGroup("Music");
        mixer->addSnapshot("Normal");
        mixer->addSnapshot("UnderWater", 0.8f, 500.0f);
    }
    // Fetched by name whether the mixer is new or reused, so the names must match those added
    // above.
    menu.normalAudio = mixer->findSnapshot("Normal");
    menu.underwaterAudio = mixer->findSnapshot("UnderWater");
}

void buildLegacyMenu(engine::World& world) {
    MenuCodigo& menu = world.createObject("MenuCodigo").addComponent<MenuCodigo>();
    // Only one advert wrapper should exist. If an earlier scene left one, none is made and
    // menu.ads is not set here.
    if (!veradell::game::AdvertWrapper::instance)
        menu.ads = world.createObject("AdvertWrapper").addComponent<veradell::game::AdvertWrapper>();
    buildSquare(world, menu);
    buildPlayModes(world, menu);
    addAudio(world, menu);
    // One canvas for the whole menu, so the panel builders below receive it as their parent.
    SceneObject& canvas = ui::canvas(world, "CanvasLegacy", 5);
    // These two builders return their panel and it is stored here, while the remaining ones fill
    // several menu fields themselves.
    menu.Menu = buildMenuPanel(world, canvas, menu);
    menu.Opciones = buildOptionsPanel(world, canvas, menu);
    buildExtrasPanels(world, canvas, menu);
    buildInGamePanels(world, canvas, menu);
    buildNewsPanels(world, canvas, menu);
}

} // namespace

// Only registers the builder under the scene's name; nothing is created until that scene is
// loaded.
void defineLegacyMenu(engine::World& world) { world.scenes().define(kLegacyMenuScene, buildLegacyMenu); }

} // namespace content
