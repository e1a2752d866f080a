/*
 * Projects the target through the main camera each frame, clamps the result to the screen and
 * moves the icon's rectangle there. Enabling and disabling switch the pointer object, while
 * setPicture changes the sprite independently of both. A frame without a target, image, rectangle
 * or camera leaves the icon where it was.
 */
#include "game/interaction/WaypointInteraction.h"

#include "engine/core/FieldWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace veradell::game {

void WaypointInteraction::setPicture(int index) {
    if (index < 0 || index >= static_cast<int>(Images.size())) return;
    // Remembered even without an image, since the use prompt chooses its words by this index.
    m_picture = index;
    if (img) img->sprite = Images[static_cast<std::size_t>(index)];
}

// On a 1920 by 1080 screen with a half size of 32, x stays within 32 to 1888. A point in front at
// x 2000 lands at 1888; one behind at x 500 is left of the middle, 960, and goes to 1888 as well.
// The height is clamped but never mirrored.
engine::Vec2 WaypointInteraction::place(engine::Vec3 screenPoint, bool behind, engine::Vec2 half,
                                        engine::Vec2 screenSize) {
    const float minX = half.x;
    const float maxX = screenSize.x - half.x;
    const float minY = half.y;
    const float maxY = screenSize.y - half.y;
    float x = screenPoint.x;
    if (behind) {
        const float middle = static_cast<float>(static_cast<int>(screenSize.x) / 2);
        x = x < middle ? maxX : minX;
    }
    // std::clamp wants low <= high; an icon wider than the screen sits at minX.
    return {std::max(minX, std::min(x, maxX)), std::max(minY, std::min(screenPoint.y, maxY))};
}

void WaypointInteraction::onEnable() {
    if (pointer) pointer->setActive(true);
}

void WaypointInteraction::onDisable() {
    if (pointer) pointer->setActive(false);
}

void WaypointInteraction::onFrame() {
    if (!target || !img) return;
    auto* rect = img->object().getComponent<engine::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return;

    const engine::Vec2 screenSize{static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height())};
    const engine::UiRect icon = rect->screenRect(screenSize);
    const engine::Vec3 aim = target->position() + offset;
    // The side is judged from the target itself, without the offset, and a target exactly level
    // with this object counts as in front.
    const bool behind = engine::Vec3::dot(target->position() - transform().position(), transform().forward()) < 0.0f;
    const engine::Vec2 p = place(camera->worldToScreenPoint(aim), behind, icon.size() * 0.5f, screenSize);
    // The camera counts y up from the bottom, the widget from the top.
    rect->setScreenPosition({p.x, screenSize.y - p.y});
}

void WaypointInteraction::describe(engine::FieldWriter& out) const {
    out.text("target", target ? target->object().path() : std::string());
    out.vector("offset", offset);
    out.integer("picture", m_picture);
    out.boolean("pointerActive", pointer && pointer->activeSelf());
}

} // namespace veradell::game
