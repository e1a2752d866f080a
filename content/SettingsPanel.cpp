/*
 * Builds the settings panel as two columns that share one row grid, toggles on the left and
 * captioned sliders on the right. Each widget passes its new value straight to a MenuGame handler,
 * and the menu receives lists of widgets and captions that it can address by index. The order
 * inside those lists therefore matters as much as the layout. No widget is given a starting value
 * here.
 */
#include "content/SettingsPanel.h"

#include "content/MainMenu.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MenuGame.h"

#include <functional>
#include <string>

namespace content {
namespace {

using veradell::game::MenuGame;

constexpr float kLeftColumn = -330.0f;
constexpr float kRightColumn = 250.0f;
constexpr float kRowHeight = 78.0f;
constexpr float kTopRow = 200.0f;

// Row 0 is at y 200 and each further row is 78 lower, so row 4 is at -112.
float row(int index) { return kTopRow - kRowHeight * static_cast<float>(index); }

engine::Toggle& toggle(engine::World& world, engine::SceneObject& panel, std::string name, std::string key, int index,
                       std::function<void(bool)> onChange) {
    // The box is centred at x -460 and its caption, 170 to the right and 280 wide, starts at -430,
    // leaving a gap of 10 after the box.
    engine::SceneObject& box =
        ui::area(world, panel, std::move(name), {kLeftColumn - 130.0f, row(index)}, {40.0f, 40.0f});
    auto& widget = box.addComponent<engine::Toggle>();
    widget.colors.selectedColor = kFocusColor;
    widget.onValueChanged.binding = std::move(onChange);
    engine::SceneObject& caption =
        ui::onDark(ui::label(world, box, "Label", std::move(key), {170.0f, 0.0f}, {280.0f, 40.0f}, 24));
    caption.getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    return widget;
}

engine::Slider& slider(engine::World& world, engine::SceneObject& panel, std::string name, int index, float low,
                       float high, bool whole, std::function<void(float)> onChange) {
    // The bar sits 22 below the row line and its caption 12 above it. With half heights of 10 and
    // 17 that leaves 7 between them, and 17 down to the next row's caption.
    engine::SceneObject& bar =
        ui::area(world, panel, std::move(name), {kRightColumn, row(index) - 22.0f}, {420.0f, 20.0f});
    bar.addComponent<engine::Image>().color = engine::Color(0.55f, 0.55f, 0.6f);
    auto& widget = bar.addComponent<engine::Slider>();
    widget.setMinValue(low);
    widget.setMaxValue(high);
    widget.setWholeNumbers(whole);
    widget.colors.selectedColor = kFocusColor;
    // The handler is bound last, so setting the range above cannot call into the menu while the
    // panel is being built.
    widget.onValueChanged.binding = std::move(onChange);
    return widget;
}

// With a key the text is a label made from that key; without one it is a plain text that starts
// with no key.
engine::Text& caption(engine::World& world, engine::SceneObject& panel, std::string name, int index,
                      std::string key = {}) {
    const engine::Vec2 where{kRightColumn, row(index) + 12.0f};
    const engine::Vec2 size{420.0f, 34.0f};
    engine::SceneObject& object = key.empty()
                                      ? ui::text(world, panel, std::move(name), where, size, 22)
                                      : ui::label(world, panel, std::move(name), std::move(key), where, size, 22);
    return *ui::onDark(object).getComponent<engine::Text>();
}

} // namespace

engine::SceneObject& buildSettingsPanel(engine::World& world, engine::SceneObject& canvas, MenuGame& menu) {
    // The handlers run long after this function has returned, so each keeps its own copy of this
    // Ref.
    engine::Ref<MenuGame> to(menu);
    engine::SceneObject& panel = ui::panel(world, canvas, "PanelSettings", engine::Color(0.1f, 0.12f, 0.2f, 0.92f));
    ui::onDark(ui::label(world, panel, "Title", "ui_settings", {0.0f, 300.0f}, {800.0f, 60.0f}, 40));

    menu.toogles = {
        toggle(world, panel, "Toggle Shadows", "ui_shadows", 0, [to](bool on) { to->ToggleShadows(on); }),
        toggle(world, panel, "Toggle Invert", "ui_camera_invert", 1, [to](bool on) { to->ToggleCameraInverted(on); }),
        toggle(world, panel, "Toggle Controller", "ui_controller", 2, [to](bool on) { to->ToggleController(on); }),
    };
    // These two call the menu like the others but are not put in menu.toogles, which holds three
    // entries: shadows, invert and controller.
    toggle(world, panel, "Toggle Trees", "ui_trees", 3, [to](bool on) { to->ToggleTree(on); });
    toggle(world, panel, "Toggle NPC", "ui_npc", 4, [to](bool on) { to->ToggleNPC(on); });

    // Captions and sliders use the same order and the same row numbers, so entry i of labelSliders
    // belongs to entry i of sliders. Insert a new setting at the same place in both.
    menu.labelSliders = {
        caption(world, panel, "Quality", 0, "ui_quality0"),
        caption(world, panel, "Resolution", 1, "ui_res0"),
        caption(world, panel, "Sensitivity", 2),
        caption(world, panel, "Distance", 3),
        caption(world, panel, "Weather", 4),
    };
    // Whole-number sliders still pass a float: quality takes the three values 0 to 2 and
    // resolution the six values 0 to 5. Only weather moves continuously.
    menu.sliders = {
        slider(world, panel, "Slider Quality", 0, 0.0f, 2.0f, true, [to](float v) { to->ChangeShadowQuality(v); }),
        slider(world, panel, "Slider Resolution", 1, 0.0f, 5.0f, true, [to](float v) { to->ChangeResolution(v); }),
        slider(world, panel, "Slider Sensitivity", 2, 1.0f, 10.0f, true, [to](float v) { to->ChangeCameraSentive(v); }),
        slider(world, panel, "Slider Distance", 3, 50.0f, 1000.0f, true,
               [to](float v) { to->ChangeCameraDistance(v); }),
        slider(world, panel, "Slider Weather", 4, 0.0f, 1.0f, false, [to](float v) { to->ChangeWeatherEffects(v); }),
    };

    // This reads the list filled above, so it has to come after that assignment.
    focusFirst(menu.toogles[0]->object());
    menuButton(world, panel, "Button Back", "ui_back", {0.0f, -300.0f}, [to] { to->BackMenu(MenuGame::kMainMenu); });
    return panel;
}

} // namespace content
