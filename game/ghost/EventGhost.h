#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/events/EventCollider.h"
#include "game/interaction/DoorSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace veradell::game {

// The ghost story's first chapter. Walking into the start trigger makes
// night at once and plays a cut-scene behind the shut door of the house,
// where the ghost shows up before the chapter's title card; two more
// triggers stage further appearances, and the third starts the hunt for
// three notes, each revealing an item. Taking the third item ends the
// chapter. Progress (events reached, items taken, chapters done) stays in
// the prefs across runs; the night lasts until the player sleeps (MakeDay).
class EventGhost : public engine::ComponentOf<EventGhost> {
public:
    static constexpr int kNotes = 3;

    engine::Ref<DoorSystem> door;
    engine::Ref<engine::SceneObject> Ghost; // triggers "Next", "Next1", "Next2"
    // The start trigger (0), the second (1) and the third (2).
    std::vector<engine::Ref<EventCollider>> eventCollider;
    bool isOnEvent = false;
    engine::Ref<engine::SceneObject> Particles;
    engine::Ref<engine::SceneObject> blood;
    engine::Ref<engine::SceneObject> principalSound; // its audio source is the ambience night silences
    engine::Ref<engine::SceneObject> canvastexto;
    engine::Ref<engine::SceneObject> PanelNotaS;
    engine::Ref<engine::SceneObject> panelnota; // carries the note's text widget
    engine::Ref<engine::SceneObject> panelLateralNotas;
    engine::Ref<engine::SceneObject> PanelProxiamente;
    // Each item and note has a capsule collider and an EventCollider.
    std::vector<engine::Ref<engine::SceneObject>> GhostItems;
    std::vector<engine::Ref<engine::SceneObject>> GhostNotes;
    std::vector<engine::Ref<engine::SceneObject>> GhostNotesUI;
    std::vector<engine::Ref<engine::SceneObject>> ItemsPositons;
    engine::Ref<engine::SceneObject> EventTwo;
    engine::Ref<engine::SceneObject> EventThree;
    bool isNight = false;
    bool isGhostEvent = false;
    std::vector<std::string> StoryText;
    int currentnote = 0;
    int finalnote = 0;
    engine::Ref<engine::SceneObject> PanelText;
    std::vector<engine::Ref<engine::SceneObject>> TitleText; // the chapter line (0), the title (1)
    std::shared_ptr<const engine::AudioClip> NoteClipOpen;
    // The running routines: GhostEnable restarts at each appearance.
    engine::RoutineHandle GhostEnable;
    engine::RoutineHandle ShowTitleEnu;
    engine::RoutineHandle ActiveInputs;
    engine::Ref<engine::SceneObject> CutSceneCamera;
    engine::Ref<engine::SceneObject> PlayerGame;
    int currentevent = 0;
    int currentChapter = 0;
    std::vector<engine::Ref<engine::SceneObject>> foots;
    std::vector<std::shared_ptr<const engine::Sprite>> Photos;
    engine::Ref<engine::Image> Portrai;

    void OpenNote(int number);
    void Close_note();
    void MakeNight();
    // Ends the ghost night: 06:00:00 with the clock running, the ambience at
    // the volume it had before the night.
    void MakeDay();
    void ShowTitle(int id, float time);
    void TakeItem();
    void PositionObject();
    void DisableCollider(engine::SceneObject& object, bool DestroyObject);
    void ShowFoots(int pos, bool action);
    void ShowTitlePanel(int id);
    void RevertGame();

    engine::Routine EventGhost1();
    engine::Routine ShowEventTitle(int id, float time);
    engine::Routine ActiveInputsFunction();
    engine::Routine DisableGhost();

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void startIntro();
    void resumeAtStart();
    void restoreProgress();
    void secondEvent();
    void thirdEvent();
    void readCurrentNote();
    void takeCurrentItem();
    void endChapter();
    void restartGhostEnable();
    void freezePlayer();
    void releasePlayer();
    void showNote(int number);
    void playNoteClip();
    engine::SceneObject* player() const;
    EventCollider* trigger(int index) const;
    EventCollider* latchOf(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) const;

    float m_ambienceVolume = 1.0f;
};

} // namespace veradell::game
