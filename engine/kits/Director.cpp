/*
 * Drives a timeline by working out its state for one moment at a time: play(), and onFrame() while
 * playing, go through moveTo(), which applies activations, transforms and the camera cut before it
 * fires cues. State follows from the time itself, cues from the span since m_firedUpTo. Either
 * step can lead back into play() or stop(), so both change m_run, and a pass that finds it changed
 * gives up.
 */
#include "engine/kits/Director.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

void applyActivation(const ActivationTrack& track, float time) {
    SceneObject* target = track.target.get();
    if (!target) return;
    // The end is exclusive: a track from 1 to 3 is on at 1 and off at 3, so one ending at the
    // timeline's duration is left off by the final pass.
    const bool active = time >= track.start && time < track.end;
    if (target->activeSelf() != active) target->setActive(active);
}

void applyTransform(const TransformTrack& track, float time) {
    SceneObject* target = track.target.get();
    if (!target || track.keys.empty()) return;
    const auto& keys = track.keys;
    Vec3 position = keys.back().position;
    Quat rotation = keys.back().rotation;
    if (time <= keys.front().time) {
        position = keys.front().position;
        rotation = keys.front().rotation;
    } else {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            // The first key later than the time closes the segment, so b.time is above a.time and
            // the division is not by zero even with keys of equal time. Keys at 0 and 2 with time
            // 0.5 give 0.25 before easing.
            if (time >= keys[i].time) continue;
            const TransformKey& a = keys[i - 1];
            const TransformKey& b = keys[i];
            const float t = applyEase(track.ease, (time - a.time) / (b.time - a.time));
            position = Vec3::lerpUnclamped(a.position, b.position, t);
            rotation = Quat::slerpUnclamped(a.rotation, b.rotation, t);
            break;
        }
    }
    Transform& pose = target->transform();
    if (track.local) {
        pose.setLocalPosition(position);
        pose.setLocalRotation(rotation);
    } else {
        pose.setPositionAndRotation(position, rotation);
    }
}

// The latest cut at or before `time` (the later one of equal times), else -1.
int cutAt(const std::vector<CameraCut>& cuts, float time) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(cuts.size()); ++i)
        if (cuts[i].time <= time && (found < 0 || cuts[i].time >= cuts[found].time)) found = i;
    return found;
}

// Cuts may share a camera, so cameras are compared, not indexes. A cut whose camera is gone turns
// the others off and shows none.
void showCut(const std::vector<CameraCut>& cuts, int index) {
    Camera* shown = cuts[index].camera.get();
    for (const CameraCut& cut : cuts)
        if (Camera* other = cut.camera.get(); other && other != shown) other->setEnabled(false);
    if (!shown) return;
    shown->object().setActive(true);
    shown->setEnabled(true);
}

void playAnimation(const AnimationCue& cue) {
    AnimationController* controller = cue.controller.get();
    if (!controller) return;
    if (!cue.trigger.empty()) controller->setTrigger(cue.trigger);
    if (!cue.state.empty()) controller->play(cue.state);
}

void playSound(const SoundCue& cue) {
    if (AudioSource* source = cue.source.get()) {
        if (cue.clip) source->clip = cue.clip;
        source->play();
    }
    if (cue.play) cue.play();
}

// One cue due in a frame: its time and how to fire it.
struct DueCue {
    float time;
    std::function<void()> fire;
};

} // namespace

void Director::play() {
    m_playing = true;
    ++m_run;
    m_time = 0.0f;
    // Below any cue time, so the first pass also fires cues at 0; starting from 0 would leave them
    // out.
    m_firedUpTo = -std::numeric_limits<float>::infinity();
    m_cut = -1;
    moveTo(0.0f);
}

void Director::stop() {
    if (!m_playing) return;
    m_playing = false;
    ++m_run;
}

void Director::onEnable() {
    if (playOnEnable) play();
}

void Director::onDisable() { stop(); }

void Director::onFrame() {
    if (m_playing) moveTo(m_time + world().time().delta);
}

void Director::moveTo(float time) {
    const bool ending = time >= timeline.duration;
    if (ending) time = timeline.duration;
    m_time = time;
    const int run = m_run;
    for (const ActivationTrack& track : timeline.activations) applyActivation(track, time);
    for (const TransformTrack& track : timeline.transforms) applyTransform(track, time);
    if (const int cut = cutAt(timeline.cameraCuts, time); cut >= 0 && cut != m_cut) {
        // Stored before showCut(), because activating an object may lead to play(), whose own
        // value of m_cut must not be overwritten.
        m_cut = cut;
        showCut(timeline.cameraCuts, cut);
    }
    // Showing or hiding objects may have stopped or restarted the director.
    if (m_run != run) return;
    // On false a cue has stopped or restarted the director, so this pass must not touch
    // m_firedUpTo or end the timeline.
    if (!fireCues(m_firedUpTo, time)) return;
    m_firedUpTo = time;
    if (!ending) return;
    // Cleared before onEnd, so the callback sees a stopped director and may call play() again.
    m_playing = false;
    ++m_run;
    if (onEnd) call("timeline end", onEnd);
}

bool Director::fireCues(float after, float upTo) {
    // Open below and closed above: passes at 1.0 and then 1.5 fire a cue at 1.0 in the first and
    // one at 1.5 in the second, neither twice.
    const auto due = [&](float t) { return t > after && t <= upTo; };
    std::vector<DueCue> cues;
    // Copies: a cue may change the timeline it came from.
    for (const AnimationCue& cue : timeline.animations)
        if (due(cue.time)) cues.push_back({cue.time, [cue] { playAnimation(cue); }});
    for (const SoundCue& cue : timeline.sounds)
        if (due(cue.time)) cues.push_back({cue.time, [cue] { playSound(cue); }});
    for (const Signal& signal : timeline.signals)
        if (due(signal.time) && signal.call) cues.push_back({signal.time, signal.call});
    // Stable, so cues of equal time keep the order they were collected in: animations, sounds,
    // then signals.
    std::stable_sort(cues.begin(), cues.end(), [](const DueCue& a, const DueCue& b) { return a.time < b.time; });
    const int run = m_run;
    for (const DueCue& cue : cues) {
        call("timeline cue", cue.fire);
        // A cue that stopped or restarted the director ends this pass.
        if (m_run != run) return false;
    }
    return true;
}

void Director::call(const char* what, const std::function<void()>& fire) {
    // Reports an exception and carries on, so a throwing cue does not keep later ones from firing.
    try {
        fire();
    } catch (...) {
        world().reportException(this, what, std::current_exception());
    }
}

void Director::describe(FieldWriter& out) const {
    out.boolean("isPlaying", m_playing);
    out.number("time", m_time);
    out.number("duration", timeline.duration);
}

} // namespace engine
