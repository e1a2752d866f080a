/*
 * Supplies the lookups and the text forms for animator graphs. Parameters are found through a map
 * from hashed id to index, while states are found by comparing names in order. Both give -1 when
 * nothing matches, so callers must test the index before using it. The error type folds a list of
 * problems into one message and also keeps the list.
 */
#include "engine/anim/AnimatorGraph.h"

namespace engine {
namespace {

std::string joined(const std::string& graph, const std::vector<std::string>& problems) {
    std::string message = "Animator graph '" + graph + "' is invalid:";
    for (const std::string& problem : problems) message += "\n  " + problem;
    return message;
}

} // namespace

const char* parameterTypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Float: return "Float";
    case ParameterType::Int: return "Int";
    case ParameterType::Bool: return "Bool";
    case ParameterType::Trigger: return "Trigger";
    }
    return "Float";
}

const char* conditionModeName(ConditionMode mode) {
    switch (mode) {
    case ConditionMode::If: return "If";
    case ConditionMode::IfNot: return "IfNot";
    case ConditionMode::Greater: return "Greater";
    case ConditionMode::Less: return "Less";
    case ConditionMode::Equals: return "Equals";
    case ConditionMode::NotEqual: return "NotEqual";
    }
    return "If";
}

AnimatorGraphError::AnimatorGraphError(const std::string& graph, std::vector<std::string> problems)
    : std::runtime_error(joined(graph, problems)), m_problems(std::move(problems)) {}

int AnimatorGraph::findParameter(int id) const {
    auto it = m_parameterById.find(id);
    return it == m_parameterById.end() ? -1 : it->second;
}

int AnimatorGraph::findState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
