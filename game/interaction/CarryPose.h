#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace veradell::game {

// Shows what the player carries: the right arm's carrying pose on one
// animation layer and the upper body's on another, over the graph's pose, so
// the legs walk on. The bools "Lamp", "Umbrella" and "GrabSingleItem" (the
// first one set, in that order, picks the pose) hold one-handed items;
// "GrabItemfront" holds a load in both arms; the trigger "Punch" is taken
// and answered with one swing, which covers the upper body while it lasts.
class CarryPose : public engine::ComponentOf<CarryPose> {
public:
    // After the actions of the frame have set the parameters.
    static constexpr int kExecutionOrder = 10;
    static constexpr const char* kCarryLayer = "Carry";
    static constexpr const char* kUpperBodyLayer = "UpperBody";

    engine::Ref<engine::AnimationController> animator;
    std::shared_ptr<const engine::AnimationClip> grab;
    std::shared_ptr<const engine::AnimationClip> umbrella;
    std::shared_ptr<const engine::AnimationClip> lamp;
    std::shared_ptr<const engine::AnimationClip> punch;
    std::shared_ptr<const engine::AnimationClip> front; // both arms round a load

    // The clips playing now on the arm's and the upper body's layers; null for none.
    const engine::AnimationClip* armPose() const { return m_arm.get(); }
    const engine::AnimationClip* upperBodyPose() const { return m_upperBody.get(); }

    void onStart() override;
    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    // The poses the bools ask for; null for none.
    std::shared_ptr<const engine::AnimationClip> wantedArm() const;
    std::shared_ptr<const engine::AnimationClip> wantedUpperBody() const;
    // Plays `clip` on `layer` unless it already plays there.
    static void show(engine::AnimationController& animator, int layer,
                     std::shared_ptr<const engine::AnimationClip> clip,
                     std::shared_ptr<const engine::AnimationClip>& playing);
    int layer(const char* name, engine::BoneMask mask);

    int m_carry = -1;
    int m_upper = -1;
    std::shared_ptr<const engine::AnimationClip> m_arm;
    std::shared_ptr<const engine::AnimationClip> m_upperBody;
    float m_swingLeft = 0.0f;
};

} // namespace veradell::game
