/*
 * Steers a marker icon and a distance text towards the current target. The player is looked up
 * when the component is enabled and dropped when it is disabled, while the target is assigned from
 * outside, for example by PlacesEvent. Each frame then measures the distance, projects the target
 * through the main camera and moves the icon there.
 */
#include "game/events/MissionWaypoint.h"

#include "engine/core/FieldWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameState.h"
#include "game/interaction/WaypointInteraction.h"

#include <algorithm>
#include <sstream>

namespace veradell::game {

std::string MissionWaypoint::readout(float distance, float distanceLimit) {
    // The fraction is cut off before the limit is subtracted: 12.9 with a limit of 4 gives 12 - 4,
    // shown as "8m", and 3.5 gives -1, shown as "0m".
    const float metres = static_cast<float>(static_cast<int>(distance)) - distanceLimit;
    std::ostringstream out;
    out << std::max(metres, 0.0f) << "m";
    return out.str();
}

void MissionWaypoint::onEnable() {
    const auto& hub = GameState::Instance();
    currentPlayer = hub ? hub->CurrentPlayer : engine::Ref<engine::SceneObject>();
}

void MissionWaypoint::onDisable() { currentPlayer = nullptr; }

void MissionWaypoint::onFrame() {
    if (!currentPlayer || !target) return;
    // The text is updated before the icon's checks, so the distance keeps working without an icon
    // or a camera.
    if (meter)
        meter->text = readout((target->position() - currentPlayer->transform().position()).length(), distance_limit);
    if (!img) return;
    auto* rect = img->object().getComponent<engine::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return;
    const engine::Vec2 screenSize{static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height())};
    const engine::UiRect icon = rect->screenRect(screenSize);
    // A negative dot product means the target lies behind this object's forward direction. The
    // offset is left out here and in the distance; it shifts just the icon.
    const bool behind = engine::Vec3::dot(target->position() - transform().position(), transform().forward()) < 0.0f;
    const engine::Vec2 p = WaypointInteraction::place(camera->worldToScreenPoint(target->position() + offset), behind,
                                                      icon.size() * 0.5f, screenSize);
    // The camera counts y up from the bottom, the widget from the top.
    rect->setScreenPosition({p.x, screenSize.y - p.y});
}

void MissionWaypoint::describe(engine::FieldWriter& out) const {
    out.text("target", target ? target->object().path() : std::string());
    out.text("meter", meter ? meter->text : std::string());
    out.number("distance_limit", distance_limit);
    out.text("currentPlayer", currentPlayer ? currentPlayer->path() : std::string());
}

} // namespace veradell::game
