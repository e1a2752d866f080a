#pragma once

#include "engine/anim/AnimatorGraph.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Builds an AnimatorGraph from content code:
//
//   AnimatorGraphBuilder b("Player");
//   b.floatParameter("HorizontalSpeed");
//   b.triggerParameter("Jump");
//   b.state("Idle", 2.0f).loop().event(0.0f, "Step");
//   b.state("Jump", 0.8f);
//   b.state("Walk", walkClip); // length, loop and events from the clip
//   b.anyStateTransition("Jump").when("Jump", ConditionMode::If);
//   b.transition("Jump", "Idle").exitTime(1.0f).duration(0.25f);
//   std::shared_ptr<const AnimatorGraph> graph = b.build();
//
// The first state is the default one unless defaultState() names another.
class AnimatorGraphBuilder {
public:
    class StateBuilder {
    public:
        StateBuilder& loop(bool value = true);
        StateBuilder& speed(float value);
        StateBuilder& event(float seconds, std::string name, int argument = 0);
        StateBuilder& curve(std::string floatParameter, std::vector<CurveKey> keys);
        StateBuilder& behaviour(StateBehaviourFactory factory);
        template <class T>
        StateBuilder& behaviour() {
            return behaviour([] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); });
        }

    private:
        friend class AnimatorGraphBuilder;
        explicit StateBuilder(AnimState& state) : m_state(&state) {}
        AnimState* m_state;
    };

    class TransitionBuilder {
    public:
        TransitionBuilder& when(std::string parameter, ConditionMode mode, float threshold = 0.0f);
        TransitionBuilder& exitTime(float normalizedTime);
        // Seconds the pose takes to fade from the old state to the new one.
        TransitionBuilder& duration(float seconds);

    private:
        friend class AnimatorGraphBuilder;
        explicit TransitionBuilder(AnimTransition& transition) : m_transition(&transition) {}
        AnimTransition* m_transition;
    };

    explicit AnimatorGraphBuilder(std::string graphName);

    AnimatorGraphBuilder& floatParameter(std::string name, float defaultValue = 0.0f);
    AnimatorGraphBuilder& intParameter(std::string name, int defaultValue = 0);
    AnimatorGraphBuilder& boolParameter(std::string name, bool defaultValue = false);
    AnimatorGraphBuilder& triggerParameter(std::string name);

    StateBuilder state(std::string name, float lengthSeconds);
    // A state playing the clip: its length, loop and events are the clip's.
    StateBuilder state(std::string name, std::shared_ptr<const AnimationClip> clip);
    TransitionBuilder transition(std::string from, std::string to);
    TransitionBuilder anyStateTransition(std::string to);
    AnimatorGraphBuilder& defaultState(std::string name);

    // Throws AnimatorGraphError naming every problem: duplicate or empty
    // names, unknown states or parameters, conditions that do not fit their
    // parameter's type, bad lengths, times and curves.
    std::shared_ptr<const AnimatorGraph> build() const;

private:
    AnimatorGraphBuilder& parameter(std::string name, ParameterType type, ParameterValue value);

    std::string m_name;
    std::vector<AnimParameter> m_parameters;
    std::deque<AnimState> m_states; // a deque keeps StateBuilders valid as states are added
    std::deque<AnimTransition> m_transitions;
    std::string m_defaultState;
    std::vector<std::string> m_missingClips;
};

} // namespace engine
