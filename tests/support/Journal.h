/*
 * Turns component callbacks into text entries in a journal that the test owns, so recorders
 * sharing one journal show the order in which the engine called them across objects. The journal
 * is held by plain pointer and must outlive the recorders that use it.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

// Records which callbacks ran, in order, as "label:callback".
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& label, const char* what) { entries.push_back(label + ":" + what); }
    void clear() { entries.clear(); }
};

class Recorder : public ComponentOf<Recorder> {
public:
    Journal* journal = nullptr;
    std::string label = "r";
    int value = 0;
    bool recordFrames = false; // also note frame, afterFrame and physics

    void onCreate() override { note("create"); }
    // The start entry also carries value: with label "r" and value 3 it reads "r:start3", showing
    // what value was when onStart ran.
    void onStart() override { note(("start" + std::to_string(value)).c_str()); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onFrame() override { noteFrame("frame"); }
    void onAfterFrame() override { noteFrame("afterFrame"); }
    void onPhysicsStep() override { noteFrame("physics"); }

private:
    void note(const char* what) {
        if (journal) journal->add(label, what);
    }
    void noteFrame(const char* what) {
        if (recordFrames) note(what);
    }
};

// Journal, label and enabled flag are set before the recorder joins the object, so a callback set
// off by attaching it is already recorded under the right label.
inline Recorder& addRecorder(SceneObject& object, Journal& journal, std::string label, bool enabled = true) {
    auto recorder = std::make_unique<Recorder>();
    recorder->journal = &journal;
    recorder->label = std::move(label);
    recorder->setEnabled(enabled);
    return static_cast<Recorder&>(object.addComponent(std::move(recorder)));
}

} // namespace veradell::test
