/*
 * Turns hard impacts of one body part into points on the StairDismount it refers to, ignoring
 * contacts within the part's own hierarchy.
 */
#include "game/character/RagdollPartScript.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Contact.h"
#include "game/character/StairDismount.h"

#include <string>

namespace veradell::game {

namespace {

constexpr float kScoringSpeed = 4.0f;

} // namespace

int RagdollPartScript::pointsFor(float speed) {
    // The limit itself scores nothing, and rounding comes before the multiplication: 4.0 gives 0,
    // 4.4 gives 400 and 5.6 gives 600.
    return speed > kScoringSpeed ? engine::math::roundToInt(speed) * 100 : 0;
}

void RagdollPartScript::onCollision(const engine::Contact& contact) {
    const engine::SceneObject* other = contact.otherObject();
    if (!other || contact.otherRoot == &transform().root().object()) return;
    const int points = pointsFor(contact.relativeVelocity.length());
    if (points == 0) return;
    engine::Log::info(object().name() + " collided with " + other->name() + ", giving score " + std::to_string(points),
                      &object());
    if (mainScript) mainScript->score += points;
}

} // namespace veradell::game
