#pragma once

#include "engine/core/Component.h"
#include "engine/kits/Timeline.h"

#include <functional>

namespace engine {

// Plays a Timeline on scaled time (a time scale of 0 holds it). play()
// starts from 0 and applies time 0 at once; each frame then moves the time
// on and applies it: activations and transforms take their state at the new
// time, camera cuts the latest cut reached, and cues and signals whose time
// was passed since the last frame fire once each, in time order, however long
// the frame. At the end the timeline's state at its duration is applied, the
// director stops and onEnd is called once. stop() leaves everything where it
// is. With playOnEnable, enabling the component plays and disabling stops.
class Director : public ComponentOf<Director> {
public:
    Timeline timeline;
    bool playOnEnable = true;
    std::function<void()> onEnd;

    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    // Seconds since play(); where it stopped once stopped.
    float time() const { return m_time; }

    void describe(FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    void moveTo(float time);
    // Fires the cues after `after` up to `upTo`; false when one stopped or
    // restarted the director.
    bool fireCues(float after, float upTo);
    void call(const char* what, const std::function<void()>& fire);

    bool m_playing = false;
    float m_time = 0.0f;
    float m_firedUpTo = -1.0f; // cues at or before this time have fired
    int m_cut = -1;            // the camera cut applied, -1 before the first
    int m_run = 0;             // changes at every play and stop
};

} // namespace engine
