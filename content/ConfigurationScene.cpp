/*
 * Builds the configuration screen and connects its widgets to one Configuration component. The
 * sliders, toggles and save button call that component through bindings. The component in turn is
 * given the widgets, labels and panels it works with, along with the scene to load. The
 * Configuration object is made before the widgets because their bindings need it, and its fields
 * are filled last, when everything they point to exists.
 */
#include "content/MainMenu.h"
#include "content/Scenes.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/Configuration.h"

namespace content {
namespace {

using veradell::game::Configuration;

// A slider with its own bar, moving in whole steps up to top. The caller binds it; the loading bar
// also comes from here and then undoes the stepping.
engine::Slider& levelSlider(engine::World& world, engine::SceneObject& panel, const char* name, float y, float top) {
    engine::SceneObject& bar = ui::area(world, panel, name, {0.0f, y}, {460.0f, 20.0f});
    bar.addComponent<engine::Image>().color = engine::Color(0.55f, 0.55f, 0.6f);
    auto& slider = bar.addComponent<engine::Slider>();
    slider.setMaxValue(top);
    slider.setWholeNumbers(true);
    slider.colors.selectedColor = kFocusColor;
    return slider;
}

// The first-run configuration: quality and resolution on the first panel,
// trees and people on the second, then a save that loads the town.
void buildConfiguration(engine::World& world) {
    engine::SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;

    engine::SceneObject& canvas = ui::canvas(world, "Canvas");
    ui::panel(world, canvas, "Background", engine::Color(0.1f, 0.12f, 0.2f));
    engine::SceneObject& configurationObject = world.createObject("Configuration");
    auto& configuration = configurationObject.addComponent<Configuration>();
    // The bindings run long after this function has returned, so each keeps its own copy of this
    // Ref and none relies on a local variable.
    engine::Ref<Configuration> to(configuration);

    engine::SceneObject& panel1 = ui::area(world, canvas, "Panel1", {0.0f, 80.0f}, {1280.0f, 360.0f});
    ui::onDark(ui::label(world, panel1, "Title", "ui_config_title", {0.0f, 150.0f}, {900.0f, 60.0f}, 40));
    engine::SceneObject& quality =
        ui::onDark(ui::label(world, panel1, "Quality", "ui_quality0", {0.0f, 60.0f}, {600.0f, 34.0f}));
    engine::Slider& qualitySlider = levelSlider(world, panel1, "Slider Quality", 20.0f, 2.0f);
    // Values arrive as floats but are whole numbers, at most 2 here and at most 5 for the
    // resolution. The labels start on the texts for level 0.
    qualitySlider.onValueChanged.binding = [to](float v) { to->ChangeShadowQuality(v); };
    focusFirst(qualitySlider.object());
    engine::SceneObject& resolution =
        ui::onDark(ui::label(world, panel1, "Resolution", "ui_res0", {0.0f, -40.0f}, {600.0f, 34.0f}));
    engine::Slider& resolutionSlider = levelSlider(world, panel1, "Slider Resolution", -80.0f, 5.0f);
    resolutionSlider.onValueChanged.binding = [to](float v) { to->ChangeResolution(v); };

    engine::SceneObject& panel2 = ui::area(world, canvas, "Panel2", {0.0f, -170.0f}, {1280.0f, 120.0f});
    // One row for each check box: object name, text key, place and the Configuration method it
    // calls. Another option needs only another row with a method taking a bool.
    const struct {
        const char* name;
        const char* key;
        float x;
        void (Configuration::*change)(bool);
    } toggles[] = {{"Toggle Trees", "ui_trees", -200.0f, &Configuration::ToggleTree},
                   {"Toggle NPC", "ui_npc", 160.0f, &Configuration::ToggleNPC}};
    for (const auto& entry : toggles) {
        engine::SceneObject& box = ui::area(world, panel2, entry.name, {entry.x, 0.0f}, {40.0f, 40.0f});
        auto& toggle = box.addComponent<engine::Toggle>();
        toggle.colors.selectedColor = kFocusColor;
        // The method pointer is copied into the binding because entry refers to the local table,
        // which is gone by the time the box is clicked.
        toggle.onValueChanged.binding = [to, change = entry.change](bool on) { ((*to).*change)(on); };
        ui::onDark(ui::label(world, box, "Label", entry.key, {130.0f, 0.0f}, {200.0f, 40.0f}));
    }

    engine::SceneObject& panelLoad = ui::panel(world, canvas, "PanelLoad", engine::Color::black());
    ui::onDark(ui::label(world, panelLoad, "Text", "ui_loading", {0.0f, 40.0f}, {600.0f, 50.0f}, 32));
    // This bar shows progress from the load and takes no input. Whole steps are switched off
    // again, since with a top of 1 it could show no fraction in between.
    engine::Slider& progress = levelSlider(world, panelLoad, "Slider", -30.0f, 1.0f);
    progress.setWholeNumbers(false);
    progress.interactable = false;
    // Hidden only after its children are built; Configuration receives the panel below and can
    // show it when loading begins.
    panelLoad.setActive(false);

    engine::SceneObject& save =
        menuButton(world, canvas, "Button Save", "ui_config_save", {0.0f, -290.0f}, [to] { to->SaveConfiguration(); });

    // The labels go in as Text components, while the panels and the save button go in as objects.
    // A widget added to this screen has to be handed over here too if Configuration is to use it.
    configuration.sliderGraficos = qualitySlider;
    configuration.sliderResolution = resolutionSlider;
    configuration.qualityLabel = *quality.getComponent<engine::Text>();
    configuration.resolutionLabel = *resolution.getComponent<engine::Text>();
    configuration.panel1 = panel1;
    configuration.panel2 = panel2;
    configuration.panelLoad = panelLoad;
    configuration.Level = save;
    // The scene to load once the settings are saved.
    configuration.NivelaCargar = kMainScene;
    configuration.slider = progress;
}

} // namespace

void defineConfiguration(engine::World& world) { world.scenes().define(kConfigurationScene, buildConfiguration); }

} // namespace content
