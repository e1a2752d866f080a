#pragma once

#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/BoundClip.h"
#include "engine/anim/HumanBone.h"
#include "engine/anim/Skeleton.h"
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
// state's behaviours run, at most one transition is taken, the bones are
// posed, and then, with `ikPass` on, the object's enabled components get
// onAnimationIK(0), so IK code can change the pose.
//
// Posing: the current state's clip, faded from the previous state's over
// the transition's duration, then each layer over it. The bones are the
// objects below the controller's object, taken when it first poses them,
// with their poses then as rest poses; clips name them in their tracks. A
// bone that no clip playing now moves returns to its rest pose, and an
// object no clip names is never touched. Root motion is not applied: a clip's Hips track moves the
// hips bone in its parent's space and never the object itself. Without
// clips or layers nothing is posed.
//
// Parameters are reached by name or by parameterId(name). An unknown name,
// or one of another type, logs a warning once and reads 0 / false.
// Assigning another graph starts over from its defaults and default state.
// A copy (instantiate) keeps the graph, bones, layers and event handlers
// (lambdas that capture Refs follow the copy) and starts afresh.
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

    // A bone not set here is the object below named humanBoneName(bone).
    void setBone(HumanBone bone, Transform& transform);
    // Null when there is none.
    Transform* boneTransform(HumanBone bone) const;
    // Finds the bones again, taking their poses now as the rest poses: for
    // after objects below the controller's object come or go.
    void rebindBones();
    // Null until the first pose is made.
    const Skeleton* skeleton() const { return m_pose.skeleton.get(); }

    // The pose's fade towards the current state: 1 when no fade runs.
    float fadeWeight() const;
    // The state being faded from; empty when no fade runs or when the fade
    // started from the blend of an earlier, interrupted fade.
    const std::string& fadingFromName() const;

    // Layers pose in the order added, each over the ones before. An index
    // that is no layer logs a warning once and does nothing.
    int addLayer(std::string name, BoneMask mask, LayerBlend blend = LayerBlend::Override);
    // -1 when absent.
    int findLayer(std::string_view name) const;
    // Plays the clip on the layer from its start; null stops the layer.
    void playOnLayer(int layer, std::shared_ptr<const AnimationClip> clip);
    // Clamped to 0..1.
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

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

    // One update; called by the AnimationSystem. With `poseBones` false the
    // state machine and its events move on but the bones keep their pose;
    // the next update that poses them catches the layers' clocks up.
    void advance(float delta, bool poseBones = true);

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onDestroy() override;

private:
    using Behaviours = std::vector<std::shared_ptr<StateBehaviour>>;
    struct PendingExit {
        int state;
        float normalizedTime;
    };
    struct Fade {
        int fromState = -1; // -1: from the pose frozen when the fade began
        double fromTime = 0.0;
        float duration = 0.0f;
        float elapsed = 0.0f;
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
        std::optional<Fade> fade;

        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(Playback&&) = default;
    };
    // The bones and the clips bound to them; a copy finds its own.
    struct Posing {
        std::unique_ptr<Skeleton> skeleton;
        std::shared_ptr<const AnimatorGraph> graph; // the graph stateClips belong to
        bool graphHasClips = false;
        std::vector<BoundClip> stateClips;                 // per state
        std::vector<BoundClip> layerClips;                 // per layer
        std::vector<std::vector<std::uint8_t>> layerMasks; // per layer, per bone
        std::vector<BonePose> base, from, scratch, result;
        float unposedDelta = 0.0f; // time advanced since the bones were last posed

        Posing() = default;
        Posing(const Posing&) {}
        Posing& operator=(Posing&&) = default;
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
    std::optional<Fade> fadeFor(const AnimTransition& transition);
    void advanceFade(float delta);
    void pose(float delta);
    void prepareBones();
    void bindLayers(std::vector<std::string>& problems);
    void poseBase();
    void poseLayers(float delta);
    AnimationLayer* layerAt(int layer);

    Playback m_play;
    // Counts state switches and graph changes, so a step can tell that a
    // callback it made has moved the controller on.
    std::uint64_t m_switches = 0;
    std::map<std::string, std::function<void(int)>, std::less<>> m_handlers;
    std::array<Ref<Transform>, kHumanBoneCount> m_bones;
    mutable std::array<Ref<Transform>, kHumanBoneCount> m_foundBones;
    std::vector<AnimationLayer> m_layers;
    Posing m_pose;
    IKState m_ik;
    mutable std::unordered_set<std::string> m_warned;
};

} // namespace engine
