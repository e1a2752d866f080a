/*
 * Builds the shared conversation panel under a canvas: a name box, a text box with an OK button, a
 * row of actions and a row with Yes and No. The buttons are made with empty click handlers. The
 * panel is hidden once complete, then stored in the hub and returned.
 */
#include "content/ConversationPanel.h"

#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameState.h"

#include <initializer_list>

namespace content {
namespace {

const engine::Color kBox{0.05f, 0.05f, 0.1f, 0.8f};
const engine::Vec2 kButton{170.0f, 56.0f};

engine::SceneObject& box(engine::World& world, engine::SceneObject& parent, const char* name, engine::Vec2 position,
                         engine::Vec2 size) {
    engine::SceneObject& object = ui::area(world, parent, name, position, size);
    object.addComponent<engine::Image>().color = kBox;
    return object;
}

struct Labelled {
    const char* name;
    const char* key;
};

// The buttons in a row, centred, `step` apart.
void buttonRow(engine::World& world, engine::SceneObject& row, std::initializer_list<Labelled> buttons, float step) {
    // Half the row's width to the left of the middle. Six buttons 190 apart start at -0.5 * 190 *
    // 5 = -475 and end at 475; with a button width of 170, gaps of 20 remain.
    float x = -0.5f * step * static_cast<float>(buttons.size() - 1);
    for (const Labelled& button : buttons) {
        ui::button(world, row, button.name, button.key, {x, 0.0f}, kButton, {});
        x += step;
    }
}

} // namespace

engine::SceneObject& addConversationPanel(engine::World& world, veradell::game::GameState& hub,
                                          engine::SceneObject& canvas) {
    engine::SceneObject& panel = ui::panel(world, canvas, "PanelConversation", engine::Color::clear());

    engine::SceneObject& name = box(world, panel, "P_name", {0.0f, -60.0f}, {520.0f, 54.0f});
    ui::onDark(ui::text(world, name, "Name", {0.0f, 0.0f}, {500.0f, 50.0f}, 30));

    engine::SceneObject& line = box(world, panel, "P_Conversation", {0.0f, -135.0f}, {940.0f, 90.0f});
    // The text is shifted left to make room for OK: it spans -450 to 310 inside the box, and the
    // button takes 310 to 450.
    ui::onDark(ui::text(world, line, "Conversation", {-70.0f, 0.0f}, {760.0f, 84.0f}, 26));
    ui::button(world, line, "Button OK", "npc_btn_ok", {380.0f, 0.0f}, {140.0f, 56.0f}, {}).setActive(false);

    engine::SceneObject& buttons = ui::area(world, panel, "Panel_Buttons", {0.0f, -220.0f}, {1200.0f, 70.0f});
    buttonRow(world, buttons,
              {{"Button Talk", "npc_btn_talk"},
               {"Button Follow", "npc_followme"},
               {"Button Kiss", "npc_btn_kiss"},
               {"Button Dances", "npc_btn_dances"},
               {"Button Event", "npc_btn_event"},
               {"Button Bye", "npc_btn_bye"}},
              190.0f);

    // Lies at the same place as the action row, so it starts hidden; showing both at once would
    // draw them over each other.
    engine::SceneObject& answers = ui::area(world, panel, "Panel_ButtonsEvent", {0.0f, -220.0f}, {400.0f, 70.0f});
    buttonRow(world, answers, {{"Button Yes", "npc_btn_yes"}, {"Button No", "npc_btn_no"}}, 200.0f);
    answers.setActive(false);

    panel.setActive(false);
    hub.PanelConversation = panel;
    return panel;
}

} // namespace content
