#pragma once

#include "engine/anim/AnimCurve.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/assets/AnimationClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// FNV-1a of the name: stable across runs, so ids can be computed once and kept.
constexpr int parameterHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

enum class ParameterType { Float, Int, Bool, Trigger };
const char* parameterTypeName(ParameterType type);

// A parameter's value; only the field of its type is meaningful. Triggers use `flag`.
struct ParameterValue {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
};

struct AnimParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    ParameterValue defaultValue;
    int id = 0; // parameterHash(name)
};

// A named moment of a clip that reaches the game through the handler the
// content wires on each controller.
struct AnimEvent {
    float time = 0.0f; // seconds within the clip
    std::string name;
    int argument = 0;
};

// A float parameter driven by a curve over the state's normalised time.
struct StateCurve {
    std::string parameter;
    AnimCurve curve;
    int parameterIndex = -1;
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

struct AnimState {
    std::string name;
    // Posed onto the controller's bones while the state plays; none moves no bone.
    std::shared_ptr<const AnimationClip> clip;
    float length = 1.0f; // seconds of clip
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimEvent> events; // in time order once built
    std::vector<StateCurve> curves;
    std::vector<StateBehaviourFactory> behaviours;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints;
// Equals / NotEqual ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
const char* conditionModeName(ConditionMode mode);

struct AnimCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;
};

// Taken when every condition holds and, with an exit time, once the state has
// played that far (in normalised time). The switch of state is instant; the
// pose fades from the old state's to the new one's over `duration`.
struct AnimTransition {
    bool fromAnyState = false;
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f; // seconds
    int toIndex = -1;
};

// Thrown by AnimatorGraphBuilder::build with every problem found.
class AnimatorGraphError : public std::runtime_error {
public:
    AnimatorGraphError(const std::string& graph, std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    std::vector<std::string> m_problems;
};

// A validated state graph, shared read-only by every controller that plays it.
// Indices of states and parameters are positions in declaration order.
class AnimatorGraph {
public:
    const std::string& name() const { return m_name; }
    const std::vector<AnimParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimState>& states() const { return m_states; }
    // -1 when the graph has no states.
    int defaultState() const { return m_defaultState; }
    // -1 when absent.
    int findParameter(int id) const;
    int findState(std::string_view name) const;
    // Checked before the current state's own transitions.
    const std::vector<AnimTransition>& anyStateTransitions() const { return m_anyState; }
    const std::vector<AnimTransition>& transitionsFrom(int state) const { return m_from[state]; }
    // Float parameters some state drives with a curve: states without one
    // hold them at their default.
    const std::vector<int>& curveParameters() const { return m_curveParameters; }

private:
    friend class AnimatorGraphBuilder;
    AnimatorGraph() = default;

    std::string m_name;
    std::vector<AnimParameter> m_parameters;
    std::unordered_map<int, int> m_parameterById;
    std::vector<AnimState> m_states;
    int m_defaultState = -1;
    std::vector<AnimTransition> m_anyState;
    std::vector<std::vector<AnimTransition>> m_from;
    std::vector<int> m_curveParameters;
};

} // namespace engine
