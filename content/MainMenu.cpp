/*
 * Builds the main scene's menus in code and ties them to one MenuGame. addMainMenu creates that
 * component first; the builders then store the widgets it needs in its fields and bind button
 * clicks to its methods. Camera, music, mixer and creator stage are set up before the panels,
 * which go into PanelMenu in a fixed order, as they are found there by index. The main panel
 * starts shown, while the settings, in-game, how-to, pause and notice panels start hidden.
 */
#include "content/MainMenu.h"

#include "content/CreatorStage.h"
#include "content/FirstPlayIntro.h"
#include "content/Scenes.h"
#include "content/SettingsPanel.h"
#include "content/UiParts.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/input/DetecGamePad.h"
#include "game/input/UISystemSelector.h"
#include "game/menu/CharacterSelector.h"
#include "game/menu/MenuGame.h"
#include "game/ui/AnimationAppear.h"

#include <array>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using veradell::game::MenuGame;

const Color kMenuBlue{0.1f, 0.12f, 0.2f, 0.92f};
const Vec2 kButtonSize{300.0f, 52.0f};
// Puts the creator's stage, which it builds at its own spot, on the plaza.
const Vec3 kCreatorOrigin{49.45f, -10.95f, -42.43f};

// Panels pop in on real time, so they also appear while the game is paused.
SceneObject& appearing(SceneObject& panel) {
    auto& appear = panel.addComponent<veradell::game::AnimationAppear>();
    appear.timeAnimation = 0.25f;
    appear.easeType = engine::Ease::OutBack;
    appear.IgnoreTimeScale = true;
    return panel;
}

// Returns the same object, so a builder's result can be switched off and passed on in one
// expression.
SceneObject& hidden(SceneObject& object) {
    object.setActive(false);
    return object;
}

// Where the places list teleports to, named as their buttons.
struct Place {
    const char* name;
    const char* key;
    Vec3 position;
};
constexpr std::array<Place, 4> kPlaces{{
    {"Plaza", "ui_place_plaza", {0.0f, 0.05f, 10.0f}},
    {"School", "ui_place_school", {0.0f, 0.05f, 23.5f}},
    {"Street", "ui_place_street", {20.0f, 0.05f, -12.0f}},
    {"Houses", "ui_place_houses", {-40.0f, 0.05f, -18.0f}},
}};

SceneObject& buildMainPanel(engine::World& world, SceneObject& canvas, MenuGame& menu) {
    // Each callback captures its own copy of this Ref, since the buttons keep their callbacks
    // after this function returns.
    engine::Ref<MenuGame> to(menu);
    SceneObject& panel = ui::area(world, canvas, "PanelMainMenu", {0.0f, 0.0f}, {1280.0f, 720.0f});
    SceneObject& title = ui::onDark(ui::label(world, panel, "Title", "ui_title", {0.0f, 220.0f}, {900.0f, 110.0f}, 84));
    title.getComponent<engine::Text>()->color = Color(1.0f, 0.92f, 0.7f);
    focusFirst(menuButton(world, panel, "Button Play", "ui_play", {0.0f, 60.0f}, [to] { to->PlayMainGame(); }));
    menuButton(world, panel, "Button Settings", "ui_settings", {0.0f, -10.0f}, [to] { to->OpenConfiguration(); });
    menuButton(world, panel, "Button HowTo", "ui_howto", {0.0f, -80.0f}, [to] { to->OpenHow(); });
    menuButton(world, panel, "Button Privacy", "ui_privacy", {0.0f, -150.0f}, [to] { to->OpenPrivacyPolice(); });
    menuButton(world, panel, "Button Quit", "ui_quit", {0.0f, -220.0f}, [to] { to->ExitGame(); });
    menuButton(world, panel, "Button News", "news_button", {440.0f, -260.0f},
               [] { engine::Scenes::load(kLegacyMenuScene); });

    SceneObject& advert = menuButton(world, panel, "Button Publicidad", "ui_ads_loading", {-440.0f, -300.0f},
                                     [to] { to->BotonPublicidad(); });
    // The button starts out unclickable under its loading caption. MenuGame is given the button,
    // the loader and the text below, so it can reach them without searching the panel.
    advert.getComponent<engine::Button>()->interactable = false;
    menu.btnPublicidad = *advert.getComponent<engine::Button>();
    SceneObject& loader = ui::area(world, advert, "AdsLoader", {-175.0f, 0.0f}, {32.0f, 32.0f});
    loader.addComponent<engine::Image>().color = Color(0.3f, 0.3f, 0.3f);
    menu.AdsLoader = loader;

    menu.versionText = *ui::onDark(ui::text(world, panel, "Version", {540.0f, -330.0f}, {180.0f, 30.0f}, 18))
                            .getComponent<engine::Text>();
    menu.TestAds = *ui::onDark(ui::text(world, panel, "TestAds", {-440.0f, -250.0f}, {340.0f, 30.0f}, 18))
                        .getComponent<engine::Text>();
    SceneObject& banner = hidden(ui::area(world, panel, "Banner", {480.0f, 260.0f}, {260.0f, 130.0f}));
    menu.bannerEvent = banner.addComponent<engine::Image>();
    return panel;
}

// Serves both the main menu and the pause menu, which differ in what Back does. onBack may be
// empty: the pause menu passes nothing and binds the click itself once the panel exists.
SceneObject& buildHowToPanel(engine::World& world, SceneObject& canvas, const char* name,
                             std::function<void()> onBack) {
    SceneObject& panel = ui::panel(world, canvas, name, kMenuBlue);
    ui::onDark(ui::label(world, panel, "Title", "ui_howto", {0.0f, 280.0f}, {800.0f, 60.0f}, 40));
    SceneObject& text =
        ui::onDark(ui::label(world, panel, "Text", "ui_howto_text", {0.0f, 20.0f}, {1000.0f, 420.0f}, 26));
    text.getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    focusFirst(menuButton(world, panel, "Button Back", "ui_back", {0.0f, -300.0f}, std::move(onBack)));
    return panel;
}

SceneObject& buildInGamePanel(engine::World& world, SceneObject& canvas, MenuGame& menu) {
    engine::Ref<MenuGame> to(menu);
    SceneObject& panel = ui::area(world, canvas, "PanelInGame", {0.0f, 0.0f}, {1280.0f, 720.0f});
    SceneObject& clockBack = ui::area(world, panel, "ClockBack", {0.0f, 330.0f}, {140.0f, 44.0f});
    clockBack.addComponent<engine::Image>().color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    menu.CurrentTimeText = *ui::onDark(ui::text(world, clockBack, "CurrentTime", {0.0f, 0.0f}, {140.0f, 44.0f}, 28))
                                .getComponent<engine::Text>();
    // The on-screen controls of play; a TV hides them.
    SceneObject& controls = ui::area(world, panel, "OnScreenControls", {0.0f, 0.0f}, {1280.0f, 720.0f});
    // Made with ui::button directly, because menuButton fixes the size at 300 by 52 and this one
    // is a 70 by 70 square.
    ui::button(world, controls, "Button Pause", "ui_pause_short", {590.0f, 315.0f}, {70.0f, 70.0f},
               [to] { to->OpenPause(); });
    // The detector gets an object of its own outside the panel, so hiding the panel or the
    // controls does not switch it off as well.
    auto& detector = world.createObject("DetecGamePad").addComponent<veradell::game::DetecGamePad>();
    detector.canvascontrolles = controls;
    return hidden(panel);
}

// Makes a marker object and a button for each entry of kPlaces. A marker's index in menu.Places,
// its row in kPlaces and the id given to TeleportPlayer have to agree, so the list must start
// empty and be filled in table order. For i = 2, Street gets id 2 and a button at y = 130 - 140 =
// -10. The markers hang under their own world object, so hiding the panel leaves them on.
SceneObject& buildPlacesPanel(engine::World& world, SceneObject& pause, MenuGame& menu) {
    engine::Ref<MenuGame> to(menu);
    SceneObject& panel = ui::area(world, pause, "PanelPlaces", {0.0f, 0.0f}, {1280.0f, 720.0f});
    ui::onDark(ui::label(world, panel, "Title", "ui_places", {0.0f, 220.0f}, {800.0f, 60.0f}, 36));
    SceneObject& places = world.createObject("Places");
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        SceneObject& place = world.createObject(kPlaces[i].name, &places.transform());
        place.transform().setPosition(kPlaces[i].position);
        menu.Places.push_back(place);
        const int id = static_cast<int>(i);
        SceneObject& button =
            menuButton(world, panel, std::string("Button ") + kPlaces[i].name, kPlaces[i].key,
                       {0.0f, 130.0f - 70.0f * static_cast<float>(i)}, [to, id] { to->TeleportPlayer(id); });
        if (i == 0) focusFirst(button);
    }
    menuButton(world, panel, "Button Back", "ui_back", {0.0f, -220.0f}, [to] { to->PlacesGame(false); });
    return hidden(panel);
}

// The pause menu (panel 6) holds its buttons (7), the places list (8) and
// its own how-to page, which the pause buttons swap in and out.
SceneObject& buildPausePanel(engine::World& world, SceneObject& canvas, MenuGame& menu,
                             std::array<engine::Ref<SceneObject>, 2>& inside) {
    engine::Ref<MenuGame> to(menu);
    SceneObject& pause = appearing(ui::panel(world, canvas, "PanelPauseMenu", Color(0.0f, 0.0f, 0.0f, 0.6f)));
    ui::onDark(ui::label(world, pause, "Title", "ui_paused", {0.0f, 290.0f}, {800.0f, 60.0f}, 44));
    SceneObject& buttons = ui::area(world, pause, "PauseButtons", {0.0f, 0.0f}, {1280.0f, 720.0f});
    // Built with no Back action, because that action has to switch off this very panel, and a Ref
    // to it can be taken only after it is built.
    SceneObject& howTo = hidden(buildHowToPanel(world, pause, "PauseHowTo", {}));
    engine::Ref<SceneObject> buttonsRef(buttons);
    engine::Ref<SceneObject> howToRef(howTo);
    howTo.transform().find("Button Back")->object().getComponent<engine::Button>()->onClick.binding = [to, buttonsRef,
                                                                                                       howToRef] {
        to->PlayMenuSound();
        howToRef->setActive(false);
        buttonsRef->setActive(true);
    };

    const struct {
        const char* name;
        const char* key;
        std::function<void()> click;
    } left[] = {
        {"Button Resume", "ui_resume", [to] { to->OpenPause(); }},
        {"Button Places", "ui_places", [to] { to->PlacesGame(true); }},
        {"Button Settings", "ui_settings", [to] { to->OpenConfigurationPause(); }},
        {"Button HowTo", "ui_howto",
         [to, buttonsRef, howToRef] {
             to->PlayMenuSound();
             buttonsRef->setActive(false);
             howToRef->setActive(true);
         }},
        {"Button Save", "ui_save", [] { veradell::game::GameState::Instance()->SaveGame(); }},
    };
    const struct {
        const char* name;
        const char* key;
        std::function<void()> click;
    } right[] = {
        {"Button Load", "ui_load", [] { veradell::game::GameState::Instance()->LoadGame(); }},
        {"Button Creator", "ui_back_creator", [to] { to->PlayMainGameBack(); }},
        {"Button Restart", "ui_restart", [to] { to->RestarGame(); }},
        {"Button ClearData", "ui_clear_data", [to] { to->ClearData(); }},
        {"Button Quit", "ui_quit", [to] { to->ExitGame(); }},
    };
    // One index walks both tables, so left and right must keep the same number of rows; a longer
    // left would read past the end of right. Rows step down by 75, from y = 170 for i = 0 to -130
    // for i = 4. Only the first button on the left, Resume, takes the focus.
    for (std::size_t i = 0; i < std::size(left); ++i) {
        const float y = 170.0f - 75.0f * static_cast<float>(i);
        SceneObject& button = menuButton(world, buttons, left[i].name, left[i].key, {-170.0f, y}, left[i].click);
        if (i == 0) focusFirst(button);
        menuButton(world, buttons, right[i].name, right[i].key, {170.0f, y}, right[i].click);
    }
    // Hands the two inner panels back to the caller, which lists them after the pause panel. The
    // places panel comes back hidden while the buttons stay on, so switching on the pause panel
    // shows them.
    inside = {buttons, buildPlacesPanel(world, pause, menu)};
    return hidden(pause);
}

SceneObject& buildNoticePanel(engine::World& world, SceneObject& canvas, MenuGame& menu) {
    engine::Ref<MenuGame> to(menu);
    SceneObject& panel = ui::area(world, canvas, "PanelNotice", {0.0f, 0.0f}, {640.0f, 300.0f});
    panel.addComponent<engine::Image>().color = kMenuBlue;
    ui::onDark(ui::label(world, panel, "Text", "ui_notice", {0.0f, 50.0f}, {600.0f, 120.0f}, 26));
    focusFirst(menuButton(world, panel, "Button Ok", "ui_ok", {0.0f, -90.0f}, [to] { to->ClosePanelSoon(); }));
    return hidden(panel);
}

const char* const kMusicGroup = "Music";

// The music sounds open in play, muffled and softer under the pause menu and under water.
void addMixer(engine::World& world, MenuGame& menu) {
    // A mixer already registered under this name is reused as it is, so its group and snapshots
    // are not added a second time. Either way the menu looks its snapshots up by name, so the
    // names have to match those added here.
    std::shared_ptr<engine::AudioMixer> mixer = world.system<engine::AudioSystem>().findMixer("Game");
    if (!mixer) {
        mixer = world.system<engine::AudioSystem>().addMixer("Game");
        mixer->addGroup(kMusicGroup);
        mixer->addSnapshot("Main");
        mixer->addSnapshot("Pause", 0.6f, 1200.0f);
        mixer->addSnapshot("UnderWater", 0.8f, 500.0f);
    }
    menu.Amsmain = mixer->findSnapshot("Main");
    menu.Amsmainpause = mixer->findSnapshot("Pause");
    menu.AmsUnderWater = mixer->findSnapshot("UnderWater");
}

SceneObject& menuCamera(engine::World& world) {
    SceneObject& object = world.createObject("CameraMenu");
    object.setTag("MainCamera");
    object.transform().setPosition({6.0f, 2.2f, -4.0f});
    // The direction is target minus position, (-10, 0.8, 32), so the position repeated here must
    // match the one set above.
    object.transform().setRotation(engine::Quat::lookRotation(Vec3(-4.0f, 3.0f, 28.0f) - Vec3(6.0f, 2.2f, -4.0f)));
    object.addComponent<engine::Camera>().farClip = 102.0f;
    return object;
}

} // namespace

SceneObject& menuButton(engine::World& world, SceneObject& parent, std::string name, std::string key, Vec2 position,
                        std::function<void()> onClick) {
    SceneObject& button =
        ui::button(world, parent, std::move(name), std::move(key), position, kButtonSize, std::move(onClick));
    button.getComponent<engine::Button>()->colors.selectedColor = kFocusColor;
    return button;
}

void focusFirst(SceneObject& widget) { widget.addComponent<veradell::game::UISystemSelector>(); }

// The order of steps matters. MenuGame comes first because the callbacks need a Ref to it. The
// rig's CameraTest is stored before the creator stage is built, as the selector is then given it.
// The intro and the panels follow, and receive the menu with those fields filled in. The objects
// in setup must already exist: they are wired up here, not created.
MenuGame& addMainMenu(engine::World& world, const MainMenuSetup& setup) {
    SceneObject& menuObject = world.createObject("MenuGame");
    MenuGame& menu = menuObject.addComponent<MenuGame>();
    engine::Ref<MenuGame> to(menu);

    menu.CameraMenu = menuCamera(world);
    auto& music = world.createObject("MenuMusic").addComponent<engine::AudioSource>();
    music.loop = true;
    menu.AudioMenu = music.object();
    addMixer(world, menu);
    // The menu track and the hub's two sources share one group, so a mixer snapshot treats them
    // alike. The hub's sources may be unset and are then skipped.
    for (engine::AudioSource* source : {&music, setup.hub.mainGame.get(), setup.hub.asMain.get()})
        if (source) source->outputGroup = kMusicGroup;
    menu.NPC = hidden(world.createObject("NPC"));
    menu.Arboles = setup.trees;
    menu.Camera = hidden(setup.cameraRig);
    menu.MainCameraGame = setup.cameraRig;
    menu.cameraTest = setup.cameraRig.getComponent<Tovrel::Camera::CameraTest>();

    // The creator's stage lands in the plaza, where play then begins.
    SceneObject& creator = world.createObject("Creator");
    creator.transform().setPosition(kCreatorOrigin);
    content::CreatorStageSetup stage;
    stage.onPlay = [to] { to->StarGame(); };
    stage.onBack = [to] { to->BackToMenu(); };
    engine::Ref<veradell::game::CharacterSelector> selector = buildCreatorStage(world, creator, stage);
    selector->cameratest = menu.cameraTest;
    menu.Player = creator;
    menu.character = selector;
    menu.CameraSelector = selector->camaraSelector;
    hidden(creator);
    if (menu.CameraSelector) menu.CameraSelector->setActive(false);

    buildFirstPlayIntro(world, menu);

    SceneObject& canvas = ui::canvas(world, "CanvasMenu", 5);
    std::array<engine::Ref<SceneObject>, 2> pauseInside;
    // The creator's canvas is looked for at the top of the scene first, and under the creator
    // object only if that finds nothing. If neither has it, the pointer stays null and its slot in
    // PanelMenu is left empty.
    SceneObject* creatorCanvas = world.findPath("/CanvasCreator");
    if (engine::Transform* inCreator = creator.transform().find("CanvasCreator"); !creatorCanvas && inCreator)
        creatorCanvas = &inCreator->object();
    // The position in this list is the panel's index, and MenuGame::kInGame has to match the
    // in-game panel's, which is 2 counting from 0. The empty slot 4 keeps the how-to at 5 and the
    // pause panel at 6. A braced list is evaluated left to right, so buildPausePanel has filled
    // pauseInside before the next two entries read it; placed ahead of it, they would read empty
    // Refs.
    menu.PanelMenu = {
        appearing(buildMainPanel(world, canvas, menu)),
        appearing(hidden(buildSettingsPanel(world, canvas, menu))),
        buildInGamePanel(world, canvas, menu),
        creatorCanvas ? engine::Ref<SceneObject>(hidden(*creatorCanvas)) : engine::Ref<SceneObject>(),
        nullptr,
        appearing(hidden(buildHowToPanel(world, canvas, "PanelHowTo", [to] { to->OpenHow(); }))),
        buildPausePanel(world, canvas, menu, pauseInside),
        pauseInside[0],
        hidden(*pauseInside[1]),
        buildNoticePanel(world, canvas, menu),
    };
    // The hub's pause panel is what shows during play: the in-game panel with the pause button.
    setup.hub.PanelPause = menu.PanelMenu[MenuGame::kInGame];
    menu.URL = {"https://veradell.example/howto/walk", "https://veradell.example/howto/creator",
                "https://veradell.example/howto/places", "https://veradell.example/howto/settings",
                "https://veradell.example/howto/pause"};
    return menu;
}

// The flag is static, so it can be set before there is a MenuGame, and the world passed in is not
// used.
void startInPlay(engine::World&) { MenuGame::playOnStart = true; }

} // namespace content
