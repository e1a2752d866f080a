/*
 * Turns the entry of an object tagged "Auto" into the isFinish flag, which the class never clears,
 * so later entries only log again.
 */
#include "game/vehicles/FinishLine.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace veradell::game {

void FinishLine::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Auto") return;
    isFinish = true;
    engine::Log::info("Finish");
}

void FinishLine::describe(engine::FieldWriter& out) const { out.boolean("isFinish", isFinish); }

} // namespace veradell::game
