/*
 * Feeds the motor's measured speeds and ground contact to the animation graph once a frame,
 * reading them from the Character looked up at creation.
 */
#include "game/character/CharacterAnimator.h"

#include "engine/core/FieldWriter.h"
#include "game/character/Character.h"

namespace veradell::game {

void CharacterAnimator::onCreate() { character = getComponent<Character>(); }

void CharacterAnimator::onFrame() {
    animator->setFloat(HorizontalSpeed, character->HorizontalSpeed());
    animator->setFloat(VerticalSpeed, character->VerticalSpeed());
    const bool grounded = character->IsGrounded();
    // The first frame reports ground contact whatever the capsule says; the jump trigger below
    // still goes by the real contact.
    if (!isInit) {
        animator->setBool(IsGrounded, true);
        isInit = true;
    } else {
        animator->setBool(IsGrounded, grounded);
    }
    if (!grounded && character->isPlayer) animator->setTrigger(Jump);
}

void CharacterAnimator::describe(engine::FieldWriter& out) const { out.boolean("isInit", isInit); }

} // namespace veradell::game
