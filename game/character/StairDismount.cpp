/*
 * Gives the rigid bodies found under this object a script that adds to the score here, and drops
 * the body through its RagdollHelper after a delay.
 */
#include "game/character/StairDismount.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/RigidBody.h"
#include "game/character/RagdollHelper.h"
#include "game/character/RagdollPartScript.h"

namespace veradell::game {

void StairDismount::onStart() {
    for (auto* body : object().getComponentsInChildren<engine::RigidBody>(true))
        body->object().addComponent<RagdollPartScript>().mainScript = this;
}

void StairDismount::onFrame() {
    // Repeated presses start overlapping routines; setRagdolled(true) is ignored unless the body
    // is animated.
    if (engine::Input::getKeyDown(engine::Key::E) || engine::VirtualInput::getButtonUp("Attack"))
        startRoutine(dropAfterDelay());
}

engine::Routine StairDismount::dropAfterDelay() {
    co_await engine::wait::seconds(0.5f);
    if (auto* helper = getComponent<RagdollHelper>()) helper->setRagdolled(true);
}

} // namespace veradell::game
