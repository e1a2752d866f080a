#pragma once

#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// One IK goal as the last IK pass left it, for the renderer to apply.
struct IKGoalState {
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    std::optional<Vec3> position; // set in this pass
    std::optional<Quat> rotation;
};

// Plays an AnimatorGraph on its object. The AnimationSystem advances it once
// per frame by the scaled frame time times `speed`: the state's time moves
// on, the events crossed fire, curves write their float parameters, the
// state's behaviours run, at most one transition is taken, and then, with
// `ikPass` on, the object's enabled components get onAnimationIK(0).
//
// Parameters are reached by name or by parameterId(name). An unknown name,
// or one of another type, logs a warning once and reads 0 / false.
// Assigning another graph starts over from its defaults and default state.
// A copy (instantiate) keeps the graph, bones and event handlers (lambdas
// that capture Refs follow the copy) and starts afresh.
class AnimationController : public ComponentOf<AnimationController> {
public:
    std::shared_ptr<const AnimatorGraph> graph;
    float speed = 1.0f; // below 0 counts as 0
    bool ikPass = false;

    static constexpr int parameterId(std::string_view name) { return parameterHash(name); }

    void setFloat(std::string_view name, float value);
    void setFloat(int id, float value);
    float getFloat(std::string_view name) const;
    float getFloat(int id) const;
    void setInt(std::string_view name, int value);
    void setInt(int id, int value);
    int getInt(std::string_view name) const;
    int getInt(int id) const;
    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    // Also reads whether a trigger is set.
    bool getBool(std::string_view name) const;
    bool getBool(int id) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name);
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    void resetTrigger(int id);

    // Jumps to the state at normalised time 0. The old state's exit and the
    // new state's entry run at the next update.
    void play(std::string_view stateName);
    // Empty without a graph or states.
    const std::string& currentStateName() const;
    float currentNormalizedTime() const;
    bool isInState(std::string_view stateName) const;

    // The handler receives the event's argument. An event without a handler
    // logs a warning once.
    void setEventHandler(std::string eventName, std::function<void(int)> handler);

    void setBone(HumanBone bone, Transform& transform);
    // Null when unset or destroyed.
    Transform* boneTransform(HumanBone bone) const;

    // Goals and look-at start each IK pass cleared: set them in onAnimationIK.
    void setLookAtWeight(float weight);
    void setLookAtPosition(Vec3 position);
    float lookAtWeight() const { return m_ik.lookAtWeight; }
    std::optional<Vec3> lookAtPosition() const { return m_ik.lookAtPosition; }
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotationWeight(IKGoal goal, float weight);
    void setIKPosition(IKGoal goal, Vec3 position);
    void setIKRotation(IKGoal goal, Quat rotation);
    // The position set in this pass, else the goal's bone's position, else the object's.
    Vec3 getIKPosition(IKGoal goal) const;
    const IKGoalState& ikGoal(IKGoal goal) const { return m_ik.goals[static_cast<std::size_t>(goal)]; }

    // One update; called by the AnimationSystem.
    void advance(float delta);

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onDestroy() override;

private:
    using Behaviours = std::vector<std::shared_ptr<StateBehaviour>>;
    struct PendingExit {
        int state;
        float normalizedTime;
    };
    // What playing the graph has built up; a copy starts without it.
    struct Playback {
        std::shared_ptr<const AnimatorGraph> graph; // the graph the rest belongs to
        std::vector<ParameterValue> values;
        std::vector<Behaviours> behaviours; // per state
        int state = -1;
        double time = 0.0; // seconds in the state
        bool entered = false;
        std::optional<PendingExit> pendingExit;

        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(Playback&&) = default;
    };
    struct IKState {
        float lookAtWeight = 0.0f;
        std::optional<Vec3> lookAtPosition;
        std::array<IKGoalState, kIKGoalCount> goals;
    };

    bool bound() const { return graph && m_play.graph == graph; }
    void bind();
    int stateIndex() const;
    double normalizedTime() const;
    StateInfo info(int state, double normalizedTime) const;
    // Index of the parameter, or -1 after a warning.
    int lookUp(int id, std::string_view name, ParameterType type, bool triggerReads = false) const;
    ParameterValue valueAt(int index) const;
    ParameterValue* writable(int id, std::string_view name, ParameterType type);
    void warnOnce(const std::string& message) const;

    // Whether a callback switched state or assigned another graph since `switches` was read.
    bool movedOn(std::uint64_t switches) const { return m_switches != switches || graph != m_play.graph; }
    void switchTo(int state);
    void settle();
    void enterState();
    void exitState(const PendingExit& exit);
    void step(float delta);
    void fireEvents(const AnimState& state, double from, double to);
    void fire(const AnimEvent& event);
    void applyCurves(const AnimState& state);
    const AnimTransition* chooseTransition(double before, double now) const;
    bool passes(const AnimTransition& transition, double before, double now) const;
    bool holds(const AnimCondition& condition) const;
    template <class Call>
    void eachBehaviour(int state, const StateInfo& stateInfo, const char* what, Call call);
    void runIK();

    Playback m_play;
    // Counts state switches and graph changes, so a step can tell that a
    // callback it made has moved the controller on.
    std::uint64_t m_switches = 0;
    std::map<std::string, std::function<void(int)>, std::less<>> m_handlers;
    std::array<Ref<Transform>, kHumanBoneCount> m_bones;
    IKState m_ik;
    mutable std::unordered_set<std::string> m_warned;
};

} // namespace engine
