/*
 * Plays an animator graph on an object: each advance moves the state's time, fires events, sets
 * curve-driven parameters, tells the state's behaviours and may take a transition, then poses the
 * bones and runs IK if asked to. What belongs to the playing graph sits in m_play, which bind
 * rebuilds when another graph has been assigned; setters, play and advance therefore bind first,
 * while const getters fall back on the graph's defaults. Callbacks may switch state or graph in
 * mid-update, so both kinds of switch raise m_switches, and code that calls out checks movedOn
 * before it goes on.
 */
#include "engine/anim/AnimationController.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Whether a state that went from `before` to `now` (normalised) has played to
// the exit time. In a looping state an exit time below 1 opens a window on
// every pass, from the exit time to the pass's end, and the step must overlap
// one; otherwise the exit time holds once reached.
bool exitReached(double exitTime, double before, double now, bool loop) {
    // An exit time of 1 or more counts passes since entry, even in a loop: 2.5 holds from the
    // middle of the third pass onwards.
    if (!loop || exitTime >= 1.0) return now >= exitTime;
    // With an exit time of 0.75, a step from 1.2 to 1.8 gives pass 1, whose end at 2 lies after
    // 1.2, so it holds. A step from 1.2 to 1.6 gives pass 0, which ended at 1, so it does not.
    // Before the first window the pass is -1.
    const double pass = std::floor(now - exitTime); // the last pass whose window has opened
    return pass >= 0.0 && pass + 1.0 > before;
}

} // namespace

// The name goes along with its id so that lookUp can tell apart two names with the same hash. An
// unknown name or a wrong type changes nothing and is logged once; this holds for the other
// setters too.
void AnimationController::setFloat(std::string_view name, float value) {
    if (ParameterValue* v = writable(parameterId(name), name, ParameterType::Float)) v->number = value;
}
// The empty name tells lookUp that there is just an id to go by, so the name check is skipped.
void AnimationController::setFloat(int id, float value) {
    if (ParameterValue* v = writable(id, {}, ParameterType::Float)) v->number = value;
}
// Getters do not bind. A failed look-up gives 0, or false for a bool, after the same single
// warning.
float AnimationController::getFloat(std::string_view name) const {
    const int index = lookUp(parameterId(name), name, ParameterType::Float);
    return index < 0 ? 0.0f : valueAt(index).number;
}
float AnimationController::getFloat(int id) const {
    const int index = lookUp(id, {}, ParameterType::Float);
    return index < 0 ? 0.0f : valueAt(index).number;
}

void AnimationController::setInt(std::string_view name, int value) {
    if (ParameterValue* v = writable(parameterId(name), name, ParameterType::Int)) v->integer = value;
}
void AnimationController::setInt(int id, int value) {
    if (ParameterValue* v = writable(id, {}, ParameterType::Int)) v->integer = value;
}
int AnimationController::getInt(std::string_view name) const {
    const int index = lookUp(parameterId(name), name, ParameterType::Int);
    return index < 0 ? 0 : valueAt(index).integer;
}
int AnimationController::getInt(int id) const {
    const int index = lookUp(id, {}, ParameterType::Int);
    return index < 0 ? 0 : valueAt(index).integer;
}

void AnimationController::setBool(std::string_view name, bool value) {
    if (ParameterValue* v = writable(parameterId(name), name, ParameterType::Bool)) v->flag = value;
}
void AnimationController::setBool(int id, bool value) {
    if (ParameterValue* v = writable(id, {}, ParameterType::Bool)) v->flag = value;
}
bool AnimationController::getBool(std::string_view name) const {
    // The last argument lets a trigger be read as a bool; setBool on a trigger is still refused.
    const int index = lookUp(parameterId(name), name, ParameterType::Bool, true);
    return index >= 0 && valueAt(index).flag;
}
bool AnimationController::getBool(int id) const {
    const int index = lookUp(id, {}, ParameterType::Bool, true);
    return index >= 0 && valueAt(index).flag;
}

// The flag stays up until a transition with this trigger among its conditions is taken, or until
// resetTrigger.
void AnimationController::setTrigger(std::string_view name) {
    if (ParameterValue* v = writable(parameterId(name), name, ParameterType::Trigger)) v->flag = true;
}
void AnimationController::setTrigger(int id) {
    if (ParameterValue* v = writable(id, {}, ParameterType::Trigger)) v->flag = true;
}
void AnimationController::resetTrigger(std::string_view name) {
    if (ParameterValue* v = writable(parameterId(name), name, ParameterType::Trigger)) v->flag = false;
}
void AnimationController::resetTrigger(int id) {
    if (ParameterValue* v = writable(id, {}, ParameterType::Trigger)) v->flag = false;
}

// Turns an id into an index valid for both the graph's parameters and m_play.values, or gives -1
// after a warning. It looks at the assigned graph, which may not be bound yet.
int AnimationController::lookUp(int id, std::string_view name, ParameterType type, bool triggerReads) const {
    auto label = [&] { return name.empty() ? "with id " + toText(id) : "'" + std::string(name) + "'"; };
    if (!graph) {
        warnOnce("Animation parameter " + label() + " is unknown: the controller has no graph");
        return -1;
    }
    const int index = graph->findParameter(id);
    // A by-name look-up must not land on another name that hashes alike.
    if (index < 0 || (!name.empty() && graph->parameters()[index].name != name)) {
        warnOnce("Animation parameter " + label() + " does not exist in graph '" + graph->name() + "'");
        return -1;
    }
    const ParameterType actual = graph->parameters()[index].type;
    if (actual != type && !(triggerReads && actual == ParameterType::Trigger)) {
        warnOnce("Animation parameter " + label() + " is " + parameterTypeName(actual) + ", not " +
                 parameterTypeName(type));
        return -1;
    }
    return index;
}

// Until the assigned graph is bound, m_play.values still belongs to the previous one and the index
// may not fit it. The index must come from a successful lookUp.
ParameterValue AnimationController::valueAt(int index) const {
    return bound() ? m_play.values[index] : graph->parameters()[index].defaultValue;
}

// Binding comes first because lookUp's index refers to the assigned graph and must match the
// values. Use the pointer at once: the next bind may replace the list it points into.
ParameterValue* AnimationController::writable(int id, std::string_view name, ParameterType type) {
    bind();
    const int index = lookUp(id, name, type);
    return index < 0 ? nullptr : &m_play.values[index];
}

void AnimationController::warnOnce(const std::string& message) const {
    // The set keeps each message already logged, so a mistake repeated every frame is reported
    // once per controller.
    if (m_warned.insert(message).second) world().log().write(LogLevel::Warning, message, &object());
}

void AnimationController::bind() {
    // Compares the pointers, so assigning the same graph again does not restart it.
    if (m_play.graph == graph) return;
    // Drops the values, behaviours, fade and any waiting exit together. The old graph's state gets
    // no onStateExit.
    m_play = Playback{};
    ++m_switches;
    m_play.graph = graph;
    if (!graph) return;
    for (const AnimParameter& parameter : graph->parameters()) m_play.values.push_back(parameter.defaultValue);
    for (const AnimState& state : graph->states()) {
        // Every state gets a list, even an empty one, so that a state's index also finds its
        // behaviours.
        Behaviours& made = m_play.behaviours.emplace_back();
        for (const StateBehaviourFactory& factory : state.behaviours) {
            std::unique_ptr<StateBehaviour> behaviour;
            world().guarded(*this, "a state behaviour factory", [&] { behaviour = factory(); });
            if (behaviour) made.push_back(std::move(behaviour));
        }
    }
    // Only chooses the state. Its entry runs later, from settle during advance.
    m_play.state = graph->defaultState();
}

// Before binding, this names the state that bind would choose, so queries right after a graph is
// assigned already make sense.
int AnimationController::stateIndex() const {
    if (bound()) return m_play.state;
    return graph ? graph->defaultState() : -1;
}

// Passes played since entry, not wrapped: 10 seconds in a state of length 4 give 2.5. Needs a
// bound graph and a current state.
double AnimationController::normalizedTime() const { return m_play.time / m_play.graph->states()[m_play.state].length; }

StateInfo AnimationController::info(int state, double normalizedTime) const {
    const AnimState& s = m_play.graph->states()[state];
    return {s.name, static_cast<float>(normalizedTime), s.length, s.loop};
}

template <class Call>
void AnimationController::eachBehaviour(int state, const StateInfo& stateInfo, const char* what, Call call) {
    if (m_play.behaviours[state].empty()) return;
    const Behaviours behaviours = m_play.behaviours[state]; // callbacks may rebind the graph
    // There is no movedOn check between the calls: all behaviours of the state hear of the event,
    // even if one of them switches state.
    for (const auto& behaviour : behaviours) world().guarded(*this, what, [&] { call(*behaviour, stateInfo); });
}

// Cuts to the state without a fade. Naming the current state restarts it from 0, and the exit and
// entry callbacks wait for settle.
void AnimationController::play(std::string_view stateName) {
    bind();
    if (!graph) {
        warnOnce("Can not play animation state '" + std::string(stateName) + "': the controller has no graph");
        return;
    }
    const int state = graph->findState(stateName);
    if (state < 0) {
        warnOnce("Animation state '" + std::string(stateName) + "' does not exist in graph '" + graph->name() + "'");
        return;
    }
    switchTo(state);
}

const std::string& AnimationController::currentStateName() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    const int state = stateIndex();
    return state < 0 ? none : graph->states()[state].name;
}

float AnimationController::currentNormalizedTime() const {
    // While a new graph waits to be bound, the stored time belongs to the old one, so 0 is
    // reported.
    return bound() && m_play.state >= 0 ? static_cast<float>(normalizedTime()) : 0.0f;
}

bool AnimationController::isInState(std::string_view stateName) const {
    return stateIndex() >= 0 && currentStateName() == stateName;
}

// Replaces an earlier handler for the same event. An empty function counts as no handler.
void AnimationController::setEventHandler(std::string eventName, std::function<void(int)> handler) {
    m_handlers[std::move(eventName)] = std::move(handler);
}

void AnimationController::setBone(HumanBone bone, Transform& transform) {
    m_bones[static_cast<std::size_t>(bone)] = transform;
}

Transform* AnimationController::boneTransform(HumanBone bone) const {
    const auto index = static_cast<std::size_t>(bone);
    if (Transform* set = m_bones[index].get()) return set;
    // A bone found by name is kept, while one not found is searched for again on each call. Bones
    // given through setBone take precedence.
    if (!m_foundBones[index]) m_foundBones[index] = Ref<Transform>(findBone(transform(), humanBoneName(bone)));
    return m_foundBones[index].get();
}

// Needed after the skeleton below this object is exchanged. Bones given through setBone are kept.
void AnimationController::rebindBones() {
    m_pose = Posing{};
    m_foundBones = {};
}

void AnimationController::setLookAtWeight(float weight) { m_ik.lookAtWeight = math::clamp01(weight); }
void AnimationController::setLookAtPosition(Vec3 position) { m_ik.lookAtPosition = position; }

void AnimationController::setIKPositionWeight(IKGoal goal, float weight) {
    m_ik.goals[static_cast<std::size_t>(goal)].positionWeight = math::clamp01(weight);
}
void AnimationController::setIKRotationWeight(IKGoal goal, float weight) {
    m_ik.goals[static_cast<std::size_t>(goal)].rotationWeight = math::clamp01(weight);
}
void AnimationController::setIKPosition(IKGoal goal, Vec3 position) {
    m_ik.goals[static_cast<std::size_t>(goal)].position = position;
}
void AnimationController::setIKRotation(IKGoal goal, Quat rotation) {
    m_ik.goals[static_cast<std::size_t>(goal)].rotation = rotation.normalized();
}

// A goal not set in this IK pass reads as where its bone is, or as the object's own position
// without that bone.
Vec3 AnimationController::getIKPosition(IKGoal goal) const {
    if (const auto& set = ikGoal(goal).position) return *set;
    if (const Transform* bone = boneTransform(boneOf(goal))) return bone->position();
    return transform().position();
}

void AnimationController::advance(float delta, bool poseBones) {
    bind();
    // Comes before step, so a fade begun by this update's transition is first advanced in the next
    // one.
    advanceFade(delta);
    // Switches made since the last update get their exit and entry before time moves on.
    settle();
    // If the entry callbacks switched again, the new state is not entered yet and its time waits
    // for the next update.
    if (m_play.entered) step(delta);
    // Gathers the time of updates that skip posing: after three skipped steps of 0.02, a fourth
    // one poses with 0.08.
    m_pose.unposedDelta += delta;
    if (!poseBones) return;
    // A callback may have assigned another graph, and the bones must not be posed from the old
    // one.
    if (graph == m_play.graph) pose(m_pose.unposedDelta);
    m_pose.unposedDelta = 0.0f;
    runIK();
}

void AnimationController::switchTo(int state) {
    // Must run before state and time are overwritten. A state never entered gets no exit: with A
    // playing, play B and then play C in one frame give A's exit and C's entry, and B hears
    // nothing.
    if (m_play.entered) m_play.pendingExit = PendingExit{m_play.state, static_cast<float>(normalizedTime())};
    m_play.state = state;
    m_play.time = 0.0;
    m_play.entered = false;
    // Any fade under way ends here, so a caller that wants one sets it afterwards, as step does.
    m_play.fade.reset();
    ++m_switches;
}

// Runs the exit of the state left and the entry of the state now current.
// A switch made by those callbacks waits for the next update.
void AnimationController::settle() {
    if (m_play.pendingExit) {
        const PendingExit exit = *m_play.pendingExit;
        // Cleared before the callbacks run, so the same exit can not be run twice.
        m_play.pendingExit.reset();
        exitState(exit);
    }
    if (graph != m_play.graph) return; // the next update starts the new graph
    if (m_play.state >= 0 && !m_play.entered) enterState();
}

void AnimationController::enterState() {
    const auto keep = m_play.graph; // a callback may assign another graph
    const int index = m_play.state;
    const AnimState& state = keep->states()[index];
    const std::uint64_t switches = m_switches;
    // Set before the callbacks, so a switch made by one of them queues an exit for this state.
    m_play.entered = true;
    // Events at time 0 fire here because fireEvents leaves out the start of its range. The break
    // relies on the events being in time order.
    for (const AnimEvent& event : state.events) {
        if (event.time > 0.0f) break;
        fire(event);
        // A handler that moved on ends the entry here, before onStateEnter.
        if (movedOn(switches)) return;
    }
    eachBehaviour(index, info(index, 0.0), "onStateEnter",
                  [this](StateBehaviour& b, const StateInfo& i) { b.onStateEnter(*this, i); });
}

void AnimationController::exitState(const PendingExit& exit) {
    // Uses the index and time saved by switchTo, since m_play already describes the next state.
    eachBehaviour(exit.state, info(exit.state, exit.normalizedTime), "onStateExit",
                  [this](StateBehaviour& b, const StateInfo& i) { b.onStateExit(*this, i); });
}

void AnimationController::step(float delta) {
    const auto keep = m_play.graph; // a callback may assign another graph
    const int index = m_play.state;
    const AnimState& state = keep->states()[index];
    const std::uint64_t switches = m_switches;

    const double before = m_play.time;
    // A negative controller speed counts as 0, so it pauses the state instead of playing it
    // backwards.
    m_play.time += static_cast<double>(delta) * std::max(0.0f, speed) * state.speed;
    const double now = m_play.time;

    fireEvents(state, before, now);
    if (movedOn(switches)) return;
    // Comes before the behaviours and the transitions, so both see the curve values of this step.
    applyCurves(state);
    const double normalized = now / state.length;
    eachBehaviour(index, info(index, normalized), "onStateUpdate",
                  [this](StateBehaviour& b, const StateInfo& i) { b.onStateUpdate(*this, i); });
    if (movedOn(switches)) return;

    if (const AnimTransition* transition = chooseTransition(before / state.length, normalized)) {
        // Only the chosen transition uses up its triggers; those that other transitions wait for
        // stay set.
        for (const AnimCondition& condition : transition->conditions)
            if (keep->parameters()[condition.parameterIndex].type == ParameterType::Trigger)
                m_play.values[condition.parameterIndex].flag = false;
        // Worked out while the old state is still current, but stored after switchTo, which clears
        // the fade.
        const std::optional<Fade> fade = fadeFor(*transition);
        switchTo(transition->toIndex);
        m_play.fade = fade;
        // Exit and entry run in this same step. The new state starts at 0, and time left over past
        // the exit point is not carried into it.
        settle();
    }
}

// Fires each event whose time lies in (from, to], pass by pass for a looping
// state; stops early when a handler switches state.
void AnimationController::fireEvents(const AnimState& state, double from, double to) {
    // With no time gone by the range is empty, so a paused state does not repeat its events.
    if (state.events.empty() || !(to > from)) return;
    const double length = state.length;
    // One pass of slack either side keeps rounding in the divisions from
    // skipping a pass; the (from, to] test decides.
    const double first = state.loop ? std::max(0.0, std::floor(from / length) - 1.0) : 0.0;
    const double last = state.loop ? std::floor(to / length) + 1.0 : 0.0;
    const std::uint64_t switches = m_switches;
    for (double pass = first; pass <= last; ++pass) {
        for (const AnimEvent& event : state.events) {
            // For a loop of length 1 with an event at 0.2, a step from 0.9 to 2.3 fires it at 1.2
            // and at 2.2. An event at 0 fires here at the start of each later pass.
            const double at = pass * length + event.time;
            if (at <= from || at > to) continue;
            fire(event);
            if (movedOn(switches)) return;
        }
    }
}

void AnimationController::fire(const AnimEvent& event) {
    auto it = m_handlers.find(event.name);
    if (it == m_handlers.end() || !it->second) {
        warnOnce("Animation event '" + event.name + "' has no handler");
        return;
    }
    const std::function<void(int)> handler = it->second; // it may replace itself
    const std::string what = "animation event '" + event.name + "'";
    world().guarded(*this, what.c_str(), [&] { handler(event.argument); });
}

void AnimationController::applyCurves(const AnimState& state) {
    // Curve-driven parameters go back to their defaults first, so a state without a curve for one
    // does not inherit the last state's value. A value set by setFloat on such a parameter lasts
    // only until the next step.
    for (int parameter : m_play.graph->curveParameters())
        m_play.values[parameter].number = m_play.graph->parameters()[parameter].defaultValue.number;
    if (state.curves.empty()) return;
    const double normalized = m_play.time / state.length;
    // A looping state wraps, so 2.25 reads the curve at 0.25; any other state holds the curve's
    // end value after 1.
    const float at = static_cast<float>(state.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0));
    for (const StateCurve& curve : state.curves) m_play.values[curve.parameterIndex].number = curve.curve.evaluate(at);
}

// The first transition that passes wins, in the graph's order, and any-state ones come before the
// state's own.
const AnimTransition* AnimationController::chooseTransition(double before, double now) const {
    const AnimatorGraph& g = *m_play.graph;
    // An any-state transition never restarts the state it leads to.
    for (const AnimTransition& transition : g.anyStateTransitions())
        if (transition.toIndex != m_play.state && passes(transition, before, now)) return &transition;
    for (const AnimTransition& transition : g.transitionsFrom(m_play.state))
        if (passes(transition, before, now)) return &transition;
    return nullptr;
}

// The exit time and all conditions must hold together. A transition with neither passes at once.
bool AnimationController::passes(const AnimTransition& transition, double before, double now) const {
    const bool loop = m_play.graph->states()[m_play.state].loop;
    if (transition.hasExitTime && !exitReached(transition.exitTime, before, now, loop)) return false;
    for (const AnimCondition& condition : transition.conditions)
        if (!holds(condition)) return false;
    return true;
}

bool AnimationController::holds(const AnimCondition& condition) const {
    const ParameterValue& value = m_play.values[condition.parameterIndex];
    const bool isFloat = m_play.graph->parameters()[condition.parameterIndex].type == ParameterType::Float;
    const float number = isFloat ? value.number : static_cast<float>(value.integer);
    switch (condition.mode) {
    case ConditionMode::If: return value.flag;
    case ConditionMode::IfNot: return !value.flag;
    case ConditionMode::Greater: return number > condition.threshold;
    case ConditionMode::Less: return number < condition.threshold;
    // The threshold is a float, so it is rounded before the comparison: 2.9999 matches the integer
    // 3.
    case ConditionMode::Equals: return value.integer == static_cast<int>(std::lround(condition.threshold));
    case ConditionMode::NotEqual: return value.integer != static_cast<int>(std::lround(condition.threshold));
    }
    return false;
}

void AnimationController::runIK() {
    if (!ikPass) return;
    // Weights and goals last for one pass, so components have to set them again in every
    // onAnimationIK.
    m_ik = IKState{};
    // The list is copied first, so a callback that adds a component does not disturb the loop.
    std::vector<Component*> targets;
    for (const auto& component : object().components()) targets.push_back(component.get());
    // Checked when its turn comes, so an earlier callback can still switch off a later component.
    for (Component* component : targets)
        if (component->isActiveAndEnabled())
            world().guarded(*component, "onAnimationIK", [&] { component->onAnimationIK(0); });
}

void AnimationController::onCreate() {
    if (auto* system = world().findSystem<AnimationSystem>()) system->add(*this);
    // Without a graph this does nothing yet; one assigned later is taken up by the next setter,
    // play or advance.
    bind();
}

void AnimationController::onDestroy() {
    // Undoes the registration from onCreate, so the system does not go on updating a destroyed
    // controller. The system may be absent in either place.
    if (auto* system = world().findSystem<AnimationSystem>()) system->remove(*this);
}

// Reads through the const getters and so does not bind: describing a controller can not change its
// playback.
void AnimationController::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.text("state", currentStateName());
    out.number("normalizedTime", currentNormalizedTime());
    out.text("fadingFrom", fadingFromName());
    out.number("fadeWeight", fadeWeight());
}

} // namespace engine
