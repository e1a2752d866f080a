/*
 * Drives an animal through two entry points: UpdateActionManual does the moving and onFrame reads
 * the catch button. In a step, fleeStep or walkStep steers through headFor and takes the agent's
 * desired velocity into vector3, from which chooseSpeed and accelerate set the animation and
 * capsule speeds. The trigger callbacks start a flight or halt a patrolling animal. handOver and
 * release are a pair: the first switches off the agent, the capsule and the component, and the
 * second, reached from the step, switches them back on.
 */
#include "game/animals/AnimalController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Scalar.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"

#include <cmath>
#include <string>

namespace veradell::game {
namespace {

// The flight's agent settings, kept after the flight ends.
constexpr float kFleeSpeed = 6.0f;
constexpr float kFleeAcceleration = 8.0f;
// A following animal barks once when it stops this far from its target.
constexpr float kFollowBarkFrom = 2.3f;
constexpr float kFollowBarkTo = 3.0f;
// A destination that moved less than this keeps the planned path. Asking
// for a path every step would keep it pending, its remaining distance then
// the straight line to the destination as given, off the mesh's surface.
constexpr float kReplanBeyond = 0.5f;
// An agent with no stopping distance halts a little short of its point:
// this close counts as there.
constexpr float kArrived = 0.05f;
// How far above or below the hand a let-go animal finds the ground.
constexpr float kPutDownReach = 3.0f;

// Player is the tagged object whose collider entered, which may be a child, so the root of its
// hierarchy is tried as well. Null when neither has the actions.
PlayerUserActions* actionsOf(engine::SceneObject& player) {
    if (auto* actions = player.getComponent<PlayerUserActions>()) return actions;
    return player.transform().root().object().getComponent<PlayerUserActions>();
}

engine::Transform* placeAt(const std::vector<engine::Ref<engine::SceneObject>>& places, int index) {
    const engine::Ref<engine::SceneObject>& place = places[static_cast<std::size_t>(index)];
    return place ? &place->transform() : nullptr;
}

} // namespace

void AnimalController::onStart() {
    if (!character) character = getComponent<engine::CharacterCapsule>();
    if (!Animator) Animator = object().getComponentInChildren<engine::AnimationController>(true);
    if (!agent) agent = object().getComponentInChildren<engine::NavAgent>(true);
    if (!agent) engine::Log::warning(object().name() + " has no navigation agent: it cannot walk", &object());
    if (!CurrentTarget) {
        if (PlacesPatrol.empty()) {
            warnOnce(object().name() + " has no patrol point and no target: it stands still");
        } else {
            lastplaces = engine::Random::range(0, static_cast<int>(PlacesPatrol.size()));
            CurrentTarget = placeAt(PlacesPatrol, lastplaces);
            isFollow = false;
        }
    }
    if (isPatrolling && agent) agent->stoppingDistance = distanceStopPatrol;
}

void AnimalController::UpdateActionManual() {
    // Tested before canWalk and the agent, because handOver has disabled the agent and the check
    // below would return before a release was noticed. The step that releases ends here; moving
    // resumes with the next one.
    if (m_caught) {
        if (!heldByPlayer()) release();
        return;
    }
    if (!canWalk || !agent || !agent->enabled()) return;
    if (CurrentTarget) {
        if (flee)
            fleeStep();
        else
            walkStep();
    }
    if (chooseSpeed()) accelerate();
}

// Letting go of F also releases "Talk": that is the same press, not a second one.
bool AnimalController::catchPressed() {
    const bool talkReleased =
        engine::VirtualInput::getButtonUp(PlayerUserActions::talk) && !engine::Input::getKeyUp(engine::Key::F);
    return engine::Input::getKeyDown(engine::Key::F) || talkReleased;
}

void AnimalController::onFrame() {
    if (flee && Player && catchPressed()) tryCatch();
}

void AnimalController::tryCatch() {
    const float d = engine::Vec3::distance(transform().position(), Player->transform().position());
    engine::Log::info("toca " + std::to_string(d), &object());
    // From 2, the first press leaves 1 and the second leaves 0, the one press that can catch.
    // After a miss the third goes to -1 and the fourth only resets to 2.
    if (tryits < 0) {
        tryits = 2;
        return;
    }
    tryits -= 1;
    if (tryits == 0 && d >= 0.0f && d <= kCatchReach) handOver();
}

// Hands already full cannot take the animal; the press is spent all the same.
void AnimalController::handOver() {
    PlayerUserActions* hands = actionsOf(*Player);
    if (!hands || hands->hasWeapon) return;
    if (hands->animator) hands->animator->setBool("GrabItemfront", true);
    hands->AddObjectHand(object(), engine::Vec3::zero(), engine::Quat::euler(0.0f, 0.0f, 0.0f));
    m_hands = hands;
    m_caught = true;
    // The step returns early for a caught animal and no longer writes these parameters, so they
    // are put to rest here. flee stays set, which makes the animal run again after release.
    setFloat("Horizontal", 0.0f);
    setBool("CanMove", false);
    setAgentEnabled(false);
    if (character) character->setEnabled(false);
    setEnabled(false);
}

bool AnimalController::heldByPlayer() const {
    return m_hands && m_hands->hasWeapon && m_hands->isTwohands && m_hands->Weapon == &object();
}

void AnimalController::release() {
    m_caught = false;
    // The carry pose ends only if the hands are not on something two-handed by now.
    if (m_hands && m_hands->animator && !m_hands->isTwohands) m_hands->animator->setBool("GrabItemfront", false);
    m_hands = nullptr;
    tryits = 2;
    canBark = true;

    engine::Transform& body = transform();
    // Detached first, so that the rotation and position set next no longer follow the hand. Only
    // the yaw is kept, which stands the animal upright however it was held.
    body.setParent(nullptr);
    body.setRotation(engine::Quat::euler(0.0f, body.eulerAngles().y, 0.0f));
    engine::Vec3 ground = body.position();
    if (auto* navigation = world().findSystem<engine::NavigationSystem>())
        if (auto below = navigation->samplePosition(ground, kPutDownReach)) ground = *below;
    body.setPosition(ground);

    if (character) character->setEnabled(true);
    setEnabled(true);
    setAgentEnabled(true);
    if (agent) agent->warp(ground);
}

void AnimalController::fleeStep() {
    if (!Player) {
        flee = false;
        return;
    }
    const engine::Vec3 own = transform().position();
    const engine::Vec3 from = Player->transform().position();
    if (engine::Vec3::distance(own, from) < range) {
        // The point lies on the line from the player through the animal. With the animal at x = 5,
        // the player at x = 3 and multiplier 1 it is x = 7.
        headFor(own + (own - from) * static_cast<float>(multiplier));
        vector3 = agent->desiredVelocity();
    } else {
        flee = false;
    }
}

void AnimalController::walkStep() {
    headFor(CurrentTarget->position());
    // With a stopping distance of 3.0, 3.05 or less counts as arrived. Setting isCalculatinPath on
    // the way arms the next arrival, as canBark does the next bark.
    if (agent->remainingDistance() > agent->stoppingDistance + kArrived) {
        if (!isFollow) isCalculatinPath = true;
        canBark = true;
        setBool("CanMove", true);
        vector3 = agent->desiredVelocity();
    } else {
        arrive();
    }
}

void AnimalController::headFor(engine::Vec3 destination) {
    // Compared with the destination the agent already has, so small moves add up: a target
    // drifting 0.2 a step is left alone at 0.2 and 0.4 and planned for at 0.6.
    const bool planned = agent->hasPath() || agent->pathPending();
    if (!planned || engine::Vec3::distance(agent->destination(), destination) > kReplanBeyond)
        agent->setDestination(destination);
}

void AnimalController::arrive() {
    setBool("CanMove", false);
    vector3 = engine::Vec3::zero();
    if (isFollow) {
        // walkStep gets here with at most stoppingDistance plus kArrived left, so the bark needs a
        // stopping distance of about 2.25 or more; at 2.0 the remaining 2.05 is below the window.
        const float left = agent->remainingDistance();
        if (canBark && left >= kFollowBarkFrom && left <= kFollowBarkTo && audio1) {
            bark();
            canBark = false;
        }
        return;
    }
    // Set on the way and cleared here, so the steps spent standing do not count as further
    // arrivals.
    if (!isCalculatinPath) return;
    isCalculatinPath = false;
    if (!isInit && !isRoutineRunning(Calculating)) Calculating = startRoutine(ChangePlaces());
    isInit = false;
}

engine::Routine AnimalController::ChangePlaces() {
    co_await engine::wait::seconds(timewait);
    Calculating = {};
    const int count = static_cast<int>(PlacesPatrol.size());
    // The draw below needs two points: with one it would give 0 again and again while lastplaces
    // is 0, and the loop would not end. The list is read after the pause, so changes made
    // meanwhile count.
    if (count < 2) {
        if (count == 1) {
            warnOnce(object().name() + " has one patrol point: it stays there");
            lastplaces = 0;
            CurrentTarget = placeAt(PlacesPatrol, 0);
        } else {
            warnOnce(object().name() + " has no patrol point: it stays where it is");
        }
        co_return;
    }
    int next = lastplaces;
    while (next == lastplaces) next = engine::Random::range(0, count);
    lastplaces = next;
    CurrentTarget = placeAt(PlacesPatrol, next);
}

bool AnimalController::chooseSpeed() {
    // With maxHorizontalSpeed at 1, a velocity of length 2 picks walkSpeed, 3 jogSpeed and a
    // flight's 6 sprintSpeed. Next to zero the step ends before accelerate, and
    // currentHorizontalSpeed keeps its value.
    const float h = vector3.length() * maxHorizontalSpeed;
    setFloat("Horizontal", h);
    if (h < engine::math::kEpsilon) {
        targetHorizontalSpeed = 0.0f;
        return false;
    }
    if (h > 0.01f) {
        if (h <= 2.0f)
            targetHorizontalSpeed = walkSpeed;
        else if (h <= 4.0f)
            targetHorizontalSpeed = jogSpeed;
        else
            targetHorizontalSpeed = sprintSpeed;
        moveVector = vector3.normalized();
    } else {
        moveVector = vector3;
    }
    return true;
}

// The agent carries the animal; the capsule adds to it while the speed changes.
void AnimalController::accelerate() {
    // Within 0.1 the speed snaps to its target and the capsule adds nothing. With acceleration 10
    // and a step of 0.02 s it changes by 0.2 a step, so going from 0 to 2 takes ten steps.
    if (std::fabs(currentHorizontalSpeed - targetHorizontalSpeed) < 0.1f) {
        currentHorizontalSpeed = targetHorizontalSpeed;
        return;
    }
    const float dt = engine::Time::delta();
    currentHorizontalSpeed =
        engine::math::moveTowards(currentHorizontalSpeed, targetHorizontalSpeed, acceleration * dt);
    if (character && character->enabled())
        character->move((moveVector * currentHorizontalSpeed + engine::Vec3::up() * currentVerticalSpeed) * dt);
}

void AnimalController::bark() {
    if (const auto& hub = GameState::Instance())
        hub->CreateSound(audio1, transform().position(), 90.0f, 110.0f, 1.0f, 20.0f);
}

void AnimalController::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(players)) return;
    if (canflee) {
        // Only the contact that starts a flight sets Player and the agent's settings; entering
        // again during it can at most bark.
        if (!flee) {
            bark();
            Player = other.object();
            flee = true;
            if (agent) {
                agent->speed = kFleeSpeed;
                agent->acceleration = kFleeAcceleration;
                agent->stoppingDistance = 0.0f;
            }
        } else if (canBark && audio1) {
            bark();
            canBark = false;
        }
        isPlayerNear = true;
    } else if (isPatrolling) {
        // With canWalk false the step returns before chooseSpeed, so the animation has to be
        // stopped here.
        setFloat("Horizontal", 0.0f);
        setBool("CanMove", false);
        isPlayerNear = true;
        canWalk = false;
        setAgentEnabled(false);
        if (canBark && audio1) {
            bark();
            canBark = false;
        }
    }
}

void AnimalController::onTriggerStay(engine::Collider& other) {
    if (other.object().compareTag(players) && (isPatrolling || canflee)) isPlayerNear = true;
}

void AnimalController::onTriggerExit(engine::Collider& other) {
    if (canflee) {
        canBark = true;
        isPlayerNear = false;
        return;
    }
    // Undoes the halt from onTriggerEnter; the step needs both canWalk and an enabled agent.
    if (!isPatrolling || !other.object().compareTag(players)) return;
    setBool("CanMove", true);
    isPlayerNear = false;
    canWalk = true;
    setAgentEnabled(true);
    canBark = true;
}

void AnimalController::setAgentEnabled(bool value) {
    if (agent) agent->setEnabled(value);
}

void AnimalController::setFloat(std::string_view name, float value) {
    if (Animator) Animator->setFloat(name, value);
}

void AnimalController::setBool(std::string_view name, bool value) {
    if (Animator) Animator->setBool(name, value);
}

void AnimalController::warnOnce(std::string_view message) {
    // One flag serves all messages, so after the first warning a different one is dropped too.
    if (m_warned) return;
    m_warned = true;
    engine::Log::warning(message, &object());
}

void AnimalController::describe(engine::FieldWriter& out) const {
    const char* state = "standing";
    // The order matters: a caught animal still has flee set, so caught must be tested before
    // fleeing.
    if (isCaught())
        state = "caught";
    else if (flee)
        state = "fleeing";
    else if (!canWalk)
        state = "stopped";
    else if (isRoutineRunning(Calculating))
        state = "waiting";
    else if (isCalculatinPath)
        state = "walking";
    out.text("state", state);
    out.text("CurrentTarget", CurrentTarget ? CurrentTarget->object().path() : std::string());
    out.number("targetHorizontalSpeed", targetHorizontalSpeed);
    out.number("currentHorizontalSpeed", currentHorizontalSpeed);
    out.vector("vector3", vector3);
    out.integer("lastplaces", lastplaces);
    out.integer("tryits", tryits);
    out.boolean("canWalk", canWalk);
    out.boolean("canBark", canBark);
    out.boolean("canflee", canflee);
    out.boolean("flee", flee);
    out.boolean("isPatrolling", isPatrolling);
    out.boolean("isFollow", isFollow);
    out.boolean("isCalculatinPath", isCalculatinPath);
    out.boolean("isInit", isInit);
    out.boolean("isPlayerNear", isPlayerNear);
}

} // namespace veradell::game
