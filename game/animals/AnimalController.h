#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterCapsule.h"

#include <memory>
#include <string_view>
#include <vector>

namespace veradell::game {

class PlayerUserActions;

// An animal of the town. It walks between its patrol points on its
// navigation agent with a pause at each; a patrolling one stops and barks
// while the player stands in its trigger volume; a fleeing one runs from the
// player and is caught with the use button, then carried in both hands. Its
// step, UpdateActionManual, is called once per physics step by whoever lists
// the animal.
//
// A patrol list of one point keeps the animal there, and an empty list with
// no CurrentTarget leaves it standing; both say so once in the log. The
// agent's path is planned anew only when its destination moves, and within
// a few centimetres of its stopping distance the animal has arrived.
//
// The use button is read once per frame, in the frame callback: a frame
// without a physics step would miss a press, and a frame with several would
// count it more than once. That callback comes after the player's actions
// (kExecutionOrder), so the press that catches is not also the press that
// drops. Once the player lets go, the next step puts the animal down on the
// navigation mesh below and it runs off again.
class AnimalController : public engine::ComponentOf<AnimalController> {
public:
    static constexpr std::string_view players = "Player";
    static constexpr int kExecutionOrder = 5;
    // Within this distance of the player a catch attempt succeeds.
    static constexpr float kCatchReach = 2.2f;

    engine::Ref<engine::CharacterCapsule> character;
    engine::Ref<engine::NavAgent> agent;
    bool canWalk = true;
    engine::Ref<engine::Transform> CurrentTarget;
    engine::Vec3 vector3;
    engine::Vec3 moveVector;
    engine::Ref<engine::AnimationController> Animator;
    float acceleration = 10.0f;
    float walkSpeed = 2.0f;
    float jogSpeed = 4.0f;
    float sprintSpeed = 6.0f;
    float maxHorizontalSpeed = 1.0f;
    float targetHorizontalSpeed = 0.0f;
    float currentHorizontalSpeed = 0.0f;
    float currentVerticalSpeed = 0.0f;
    std::shared_ptr<const engine::AudioClip> audio1;
    std::shared_ptr<const engine::AudioClip> audioScream;
    std::vector<engine::Ref<engine::SceneObject>> PlacesPatrol;
    bool canBark = false;
    bool isFollow = false;
    bool isPatrolling = false;
    bool isCalculatinPath = true;
    bool isInit = true;
    bool isPlayerNear = false;
    float timewait = 5.0f;
    float distanceStopPatrol = 3.0f;
    int lastplaces = 0;
    // The running place change; empty when none runs.
    engine::RoutineHandle Calculating;
    bool canflee = false;
    bool flee = false;
    engine::Ref<engine::SceneObject> Player;
    int multiplier = 1;
    float range = 30.0f;
    int tryits = 2;

    void UpdateActionManual();
    engine::Routine ChangePlaces();
    // In the player's hands.
    bool isCaught() const { return m_caught; }

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void describe(engine::FieldWriter& out) const override;

private:
    static bool catchPressed();
    void tryCatch();
    void handOver();
    bool heldByPlayer() const;
    void release();
    void fleeStep();
    void walkStep();
    void headFor(engine::Vec3 destination);
    void arrive();
    // False when the step ends here.
    bool chooseSpeed();
    void accelerate();
    void bark();
    void setAgentEnabled(bool value);
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    void warnOnce(std::string_view message);

    engine::Ref<PlayerUserActions> m_hands;
    bool m_caught = false;
    bool m_warned = false;
};

} // namespace veradell::game
