/*
 * Turns animator parameters into clips on two masked layers. Each frame the swing timer is brought
 * up to date first, then the wanted clip for each layer is worked out and handed to show, which
 * touches the animator only when the clip differs from the one last shown. Without an animator at
 * start the layer indexes stay -1 and onFrame does nothing.
 */
#include "game/interaction/CarryPose.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"

namespace veradell::game {

// The mask counts only for a layer that has to be added; one already there is used as found.
int CarryPose::layer(const char* name, engine::BoneMask mask) {
    const int found = animator->findLayer(name);
    return found >= 0 ? found : animator->addLayer(name, std::move(mask));
}

void CarryPose::onStart() {
    if (!animator) return;
    m_carry = layer(kCarryLayer, engine::BoneMask::of({engine::HumanBone::RightShoulder}));
    m_upper = layer(kUpperBodyLayer, engine::BoneMask::upperBody());
    animator->setLayerWeight(m_carry, 0.0f);
    animator->setLayerWeight(m_upper, 0.0f);
}

std::shared_ptr<const engine::AnimationClip> CarryPose::wantedArm() const {
    if (animator->getBool("Lamp")) return lamp;
    if (animator->getBool("Umbrella")) return umbrella;
    if (animator->getBool("GrabSingleItem")) return grab;
    return nullptr;
}

std::shared_ptr<const engine::AnimationClip> CarryPose::wantedUpperBody() const {
    if (m_swingLeft > 0.0f) return punch;
    return animator->getBool("GrabItemfront") ? front : nullptr;
}

void CarryPose::show(engine::AnimationController& animator, int layer,
                     std::shared_ptr<const engine::AnimationClip> clip,
                     std::shared_ptr<const engine::AnimationClip>& playing) {
    if (clip == playing) return;
    playing = clip;
    animator.playOnLayer(layer, clip);
    animator.setLayerWeight(layer, clip ? 1.0f : 0.0f);
}

void CarryPose::onFrame() {
    if (!animator || m_carry < 0) return;
    if (animator->getBool("Punch")) {
        animator->resetTrigger("Punch");
        // Without a punch clip the time is 0, so the trigger is used up and no swing shows.
        m_swingLeft = punch ? punch->length : 0.0f;
        // A swing that follows another starts from its beginning.
        m_upperBody = nullptr;
    } else if (m_swingLeft > 0.0f) {
        // A 0.5 s swing at 0.2 s a frame goes 0.3, 0.1, -0.1; at -0.1 the load pose or weight 0
        // returns in that same frame.
        m_swingLeft -= engine::Time::delta();
    }
    show(*animator, m_carry, wantedArm(), m_arm);
    show(*animator, m_upper, wantedUpperBody(), m_upperBody);
}

void CarryPose::describe(engine::FieldWriter& out) const {
    out.text("arm", m_arm ? m_arm->name : std::string());
    out.text("upperBody", m_upperBody ? m_upperBody->name : std::string());
}

} // namespace veradell::game
