/*
 * Collects parameters, states and transitions as plain records and turns them into an
 * AnimatorGraph in one checking step. The chained calls store names as given, so a transition may
 * name a state that is declared after it. build() copies the records into a new graph, resolves
 * names to indices and gathers a message for each failed check, so that content authors see the
 * problems together rather than one per run. StateBuilder and TransitionBuilder write through raw
 * pointers into the builder's deques, so they must not be used after the builder is gone.
 */
#include "engine/anim/AnimatorGraphBuilder.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {
namespace {

// A trigger is tested with the same modes as a bool. Equality is kept to Int, so a Float can be
// compared only with Greater or Less.
bool modeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
    case ConditionMode::If:
    case ConditionMode::IfNot: return type == ParameterType::Bool || type == ParameterType::Trigger;
    case ConditionMode::Greater:
    case ConditionMode::Less: return type == ParameterType::Float || type == ParameterType::Int;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual: return type == ParameterType::Int;
    }
    // Reached for a mode that no case lists, which then fits no type.
    return false;
}

// Gives the first match, so the earlier of two parameters with one name wins, or -1 when there is
// none. The graph's parameter list is a straight copy of the builder's, so the index holds for
// both.
int indexOf(const std::vector<AnimParameter>& parameters, const std::string& name) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Keys may share a time: 0, 0.5, 0.5, 1 passes, while 0, 0.6, 0.5 fails at its third key. An empty
// list passes too, which is why build() tests for that separately.
bool keysValid(const std::vector<CurveKey>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CurveKey& key = keys[i];
        // The range test is written as a negation so that a NaN time, for which both comparisons
        // are false, is rejected as well.
        if (!(key.time >= 0.0f && key.time <= 1.0f) || !std::isfinite(key.value)) return false;
        if (i > 0 && key.time < keys[i - 1].time) return false;
    }
    return true;
}

} // namespace

// On a state made from a clip this replaces the loop flag copied from the clip.
AnimatorGraphBuilder::StateBuilder& AnimatorGraphBuilder::StateBuilder::loop(bool value) {
    m_state->loop = value;
    return *this;
}

// Stored unchecked; build() accepts 0 but rejects negative, infinite and NaN speeds.
AnimatorGraphBuilder::StateBuilder& AnimatorGraphBuilder::StateBuilder::speed(float value) {
    m_state->speed = value;
    return *this;
}

// The time is in seconds, unlike the 0..1 times of curve keys. Events can be added in any order
// because build() sorts them, and on a clip state they join the clip's own.
AnimatorGraphBuilder::StateBuilder& AnimatorGraphBuilder::StateBuilder::event(float seconds, std::string name,
                                                                              int argument) {
    m_state->events.push_back({seconds, std::move(name), argument});
    return *this;
}

AnimatorGraphBuilder::StateBuilder& AnimatorGraphBuilder::StateBuilder::curve(std::string floatParameter,
                                                                              std::vector<CurveKey> keys) {
    // The -1 is the parameter index, which stays unresolved until build() looks the name up in the
    // graph's copy.
    m_state->curves.push_back({std::move(floatParameter), AnimCurve{std::move(keys)}, -1});
    return *this;
}

// Each call adds one more factory. An empty one is accepted here and reported by build().
AnimatorGraphBuilder::StateBuilder& AnimatorGraphBuilder::StateBuilder::behaviour(StateBehaviourFactory factory) {
    m_state->behaviours.push_back(std::move(factory));
    return *this;
}

AnimatorGraphBuilder::TransitionBuilder&
AnimatorGraphBuilder::TransitionBuilder::when(std::string parameter, ConditionMode mode, float threshold) {
    // Repeated calls add conditions rather than replace them. The -1 is a parameter index that
    // build() fills in.
    m_transition->conditions.push_back({std::move(parameter), mode, threshold, -1});
    return *this;
}

// The flag is separate from the value because 0 is itself a valid exit time and so could not mean
// "none".
AnimatorGraphBuilder::TransitionBuilder& AnimatorGraphBuilder::TransitionBuilder::exitTime(float normalizedTime) {
    m_transition->hasExitTime = true;
    m_transition->exitTime = normalizedTime;
    return *this;
}

// In seconds, whereas exitTime() takes a normalized time; 0 is accepted.
AnimatorGraphBuilder::TransitionBuilder& AnimatorGraphBuilder::TransitionBuilder::duration(float seconds) {
    m_transition->duration = seconds;
    return *this;
}

AnimatorGraphBuilder::AnimatorGraphBuilder(std::string graphName) : m_name(std::move(graphName)) {}

// The common path of the four typed calls. Duplicate and empty names are let in here and found by
// build().
AnimatorGraphBuilder& AnimatorGraphBuilder::parameter(std::string name, ParameterType type, ParameterValue value) {
    AnimParameter parameter;
    // The hash has to be taken before the next line moves the name away.
    parameter.id = parameterHash(name);
    parameter.name = std::move(name);
    parameter.type = type;
    parameter.defaultValue = value;
    m_parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::floatParameter(std::string name, float defaultValue) {
    // The braces fill the value's float, int and bool slots in that order; only the slot matching
    // the type carries the default.
    return parameter(std::move(name), ParameterType::Float, {defaultValue, 0, false});
}

AnimatorGraphBuilder& AnimatorGraphBuilder::intParameter(std::string name, int defaultValue) {
    return parameter(std::move(name), ParameterType::Int, {0.0f, defaultValue, false});
}

AnimatorGraphBuilder& AnimatorGraphBuilder::boolParameter(std::string name, bool defaultValue) {
    return parameter(std::move(name), ParameterType::Bool, {0.0f, 0, defaultValue});
}

AnimatorGraphBuilder& AnimatorGraphBuilder::triggerParameter(std::string name) {
    return parameter(std::move(name), ParameterType::Trigger, {});
}

AnimatorGraphBuilder::StateBuilder AnimatorGraphBuilder::state(std::string name, float lengthSeconds) {
    AnimState& state = m_states.emplace_back();
    state.name = std::move(name);
    state.length = lengthSeconds;
    return StateBuilder(state);
}

AnimatorGraphBuilder::StateBuilder AnimatorGraphBuilder::state(std::string name,
                                                               std::shared_ptr<const AnimationClip> clip) {
    AnimState& state = m_states.emplace_back();
    state.name = std::move(name);
    // The state is added even without its clip, so transitions that name it still resolve and do
    // not raise further problems. The message waits in m_missingClips until build() starts its
    // list with it.
    if (!clip) {
        m_missingClips.push_back("state '" + state.name + "': the clip is missing");
        return StateBuilder(state);
    }
    state.length = clip->length;
    state.loop = clip->loop;
    // The events are copied, so later event() calls on this state leave the shared clip untouched.
    // The clip pointer is moved only after this last read through it.
    for (const ClipEvent& event : clip->events) state.events.push_back({event.time, event.name, event.argument});
    state.clip = std::move(clip);
    return StateBuilder(state);
}

AnimatorGraphBuilder::TransitionBuilder AnimatorGraphBuilder::transition(std::string from, std::string to) {
    AnimTransition& transition = m_transitions.emplace_back();
    transition.from = std::move(from);
    transition.to = std::move(to);
    return TransitionBuilder(transition);
}

// The source name stays empty; the flag is what tells build() to skip the source look-up and file
// the transition under m_anyState.
AnimatorGraphBuilder::TransitionBuilder AnimatorGraphBuilder::anyStateTransition(std::string to) {
    AnimTransition& transition = m_transitions.emplace_back();
    transition.fromAnyState = true;
    transition.to = std::move(to);
    return TransitionBuilder(transition);
}

// The last call wins. An empty name counts as not set, so the first state is used.
AnimatorGraphBuilder& AnimatorGraphBuilder::defaultState(std::string name) {
    m_defaultState = std::move(name);
    return *this;
}

// Works on copies and leaves the builder as it was, so it can be called again, even after more
// states are added, and returns a separate graph each time. Clips are shared between those graphs.
std::shared_ptr<const AnimatorGraph> AnimatorGraphBuilder::build() const {
    std::shared_ptr<AnimatorGraph> graph(new AnimatorGraph());
    std::vector<std::string> problems = m_missingClips;

    graph->m_name = m_name;
    graph->m_parameters = m_parameters;
    std::set<std::string> parameterNames;
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        const AnimParameter& parameter = m_parameters[i];
        if (parameter.name.empty()) {
            problems.push_back("parameter " + toText(i + 1) + " has no name");
            continue;
        }
        // A repeated name must not reach the id map: it has the same hash as the first one and
        // would be reported a second time as a collision.
        if (!parameterNames.insert(parameter.name).second) {
            problems.push_back("parameter '" + parameter.name + "' is declared twice");
            continue;
        }
        // Two different names with one id could not be told apart in this map, so a collision is a
        // problem even though both names are valid. The entry already there gives the index of the
        // earlier parameter for the message.
        auto [it, added] = graph->m_parameterById.emplace(parameter.id, static_cast<int>(i));
        if (!added)
            problems.push_back("parameters '" + m_parameters[it->second].name + "' and '" + parameter.name +
                               "' hash to the same id");
    }

    // The sorting and index resolving below change these copies, not the builder's own states.
    graph->m_states.assign(m_states.begin(), m_states.end());
    std::set<std::string> stateNames;
    for (std::size_t s = 0; s < graph->m_states.size(); ++s) {
        AnimState& state = graph->m_states[s];
        // Unnamed states skip the duplicate check, so two of them give two "no name" problems and
        // no false duplicate.
        if (state.name.empty()) {
            problems.push_back("state " + toText(s + 1) + " has no name");
        } else if (!stateNames.insert(state.name).second) {
            problems.push_back("state '" + state.name + "' is declared twice");
        }
        const std::string where = "state '" + state.name + "': ";
        // Remembered for the event check below: a length of 0 with events at 0.2 and 0.4 gives one
        // problem about the length, not two more about the events.
        const bool lengthValid = std::isfinite(state.length) && state.length > 0.0f;
        if (!lengthValid) problems.push_back(where + "length must be above 0 s (got " + toText(state.length) + ")");
        if (!(std::isfinite(state.speed) && state.speed >= 0.0f))
            problems.push_back(where + "speed must be 0 or more (got " + toText(state.speed) + ")");

        // A stable sort keeps events with equal times in the order they were added, with a clip's
        // own events ahead of those added later.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        for (const AnimEvent& event : state.events) {
            if (event.name.empty()) problems.push_back(where + "the event at " + toText(event.time) + " s has no name");
            // Both ends are allowed: with a length of 0.8 an event at 0.8 passes and one at 0.9
            // does not.
            if (!(event.time >= 0.0f) || (lengthValid && event.time > state.length))
                problems.push_back(where + "event '" + event.name + "' at " + toText(event.time) +
                                   " s is outside the clip (0.." + toText(state.length) + " s)");
        }

        // Starts empty for each state, so different states may drive the same parameter but one
        // state may not drive it twice.
        std::set<int> curved;
        for (StateCurve& curve : state.curves) {
            curve.parameterIndex = indexOf(m_parameters, curve.parameter);
            if (curve.parameterIndex < 0) {
                problems.push_back(where + "a curve drives unknown parameter '" + curve.parameter + "'");
                // Without an index the type look-up below would read outside the parameter list.
                continue;
            }
            const ParameterType type = m_parameters[curve.parameterIndex].type;
            if (type != ParameterType::Float)
                problems.push_back(where + "a curve drives '" + curve.parameter + "', which is a " +
                                   parameterTypeName(type) + ", not a Float");
            if (!curved.insert(curve.parameterIndex).second)
                problems.push_back(where + "two curves drive '" + curve.parameter + "'");
            if (curve.curve.keys.empty())
                problems.push_back(where + "the curve for '" + curve.parameter + "' has no keys");
            else if (!keysValid(curve.curve.keys))
                problems.push_back(where + "the curve for '" + curve.parameter +
                                   "' needs finite values at times in order within 0..1");
            // Gathers the driven parameters of all states without repeats, in the order first met:
            // if one state drives parameter 2 and the next drives 2 and 0, the list is 2, 0.
            auto& driven = graph->m_curveParameters;
            if (std::find(driven.begin(), driven.end(), curve.parameterIndex) == driven.end())
                driven.push_back(curve.parameterIndex);
        }

        for (std::size_t b = 0; b < state.behaviours.size(); ++b)
            if (!state.behaviours[b]) problems.push_back(where + "behaviour " + toText(b + 1) + " has no factory");
    }

    // One list of outgoing transitions per state, at the state's own index. It must be sized
    // before the loop below files transitions into it.
    graph->m_from.resize(graph->m_states.size());
    for (std::size_t t = 0; t < m_transitions.size(); ++t) {
        AnimTransition transition = m_transitions[t];
        const std::string where = "transition " + toText(t + 1) + " (" +
                                  (transition.fromAnyState ? std::string("any state") : transition.from) + " -> " +
                                  transition.to + "): ";
        // Here -1 means either "any state" or "not found", so the checks that follow look at
        // fromAnyState to tell them apart.
        const int from = transition.fromAnyState ? -1 : graph->findState(transition.from);
        if (!transition.fromAnyState && from < 0)
            problems.push_back(where + "unknown source state '" + transition.from + "'");
        transition.toIndex = graph->findState(transition.to);
        if (transition.toIndex < 0) problems.push_back(where + "unknown target state '" + transition.to + "'");
        // Either one is enough: a transition with only an exit time is valid, and so is one with
        // only conditions.
        if (transition.conditions.empty() && !transition.hasExitTime)
            problems.push_back(where + "has neither conditions nor an exit time");
        // There is no upper limit, so an exit time of 1.5 is accepted.
        if (transition.hasExitTime && !(std::isfinite(transition.exitTime) && transition.exitTime >= 0.0f))
            problems.push_back(where + "exit time must be 0 or more (got " + toText(transition.exitTime) + ")");
        if (!(std::isfinite(transition.duration) && transition.duration >= 0.0f))
            problems.push_back(where + "duration must be 0 s or more (got " + toText(transition.duration) + ")");
        for (AnimCondition& condition : transition.conditions) {
            condition.parameterIndex = indexOf(m_parameters, condition.parameter);
            if (condition.parameterIndex < 0) {
                problems.push_back(where + "condition on unknown parameter '" + condition.parameter + "'");
                continue;
            }
            const ParameterType type = m_parameters[condition.parameterIndex].type;
            if (!modeFits(condition.mode, type))
                problems.push_back(where + conditionModeName(condition.mode) + " does not apply to " +
                                   parameterTypeName(type) + " parameter '" + condition.parameter + "'");
        }
        // Transitions keep their order of declaration within each list. One with an unknown source
        // has no list to go to and is dropped, its problem being recorded already.
        if (transition.fromAnyState)
            graph->m_anyState.push_back(std::move(transition));
        else if (from >= 0)
            graph->m_from[from].push_back(std::move(transition));
    }

    // Without an explicit name the first state is taken. With no states either, the graph keeps
    // its initial value.
    if (!m_defaultState.empty()) {
        graph->m_defaultState = graph->findState(m_defaultState);
        if (graph->m_defaultState < 0) problems.push_back("default state '" + m_defaultState + "' is not a state");
    } else if (!graph->m_states.empty()) {
        graph->m_defaultState = 0;
    }

    // Throwing only here lets the checks above run to the end, and means a graph with unresolved
    // indices is never returned.
    if (!problems.empty()) throw AnimatorGraphError(m_name, std::move(problems));
    return graph;
}

} // namespace engine
