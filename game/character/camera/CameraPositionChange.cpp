/*
 * Places the object at the current entry of two parallel lists, at start and again whenever Q
 * advances the index.
 */
#include "game/character/camera/CameraPositionChange.h"

#include "engine/core/FieldWriter.h"
#include "engine/input/Input.h"
#include "engine/kits/Tween.h"

namespace veradell::game {

void CameraPositionChange::onStart() { jumpToCurrent(); }

void CameraPositionChange::onFrame() {
    if (!engine::Input::getKeyDown(engine::Key::Q)) return;
    ++positionList;
    // The wrap looks at position alone: with 3 entries, index 2 is followed by 0. An empty list
    // also gives 0, which jumpToCurrent then rejects.
    if (positionList >= static_cast<int>(position.size())) positionList = 0;
    jumpToCurrent();
}

// At once, through zero-length tweens. A view missing from either list is skipped.
void CameraPositionChange::jumpToCurrent() {
    const auto index = static_cast<std::size_t>(positionList);
    if (positionList < 0 || index >= position.size() || index >= rotation.size()) return;
    engine::Tween::moveTo(transform(), position[index], 0.0f);
    engine::Tween::rotateTo(transform(), rotation[index], 0.0f);
}

void CameraPositionChange::describe(engine::FieldWriter& out) const { out.integer("positionList", positionList); }

} // namespace veradell::game
