#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/npc/NPCEventOffer.h"

#include <string>
#include <vector>

namespace veradell::game {

// A seasonal quest offered by an event NPC, in stages: the September 15
// delivery and night ceremony, the Christmas conversation, the New Year
// countdown. It holds what the NPC says for each state and starts the
// current stage when the player accepts.
class EventSeason : public engine::ComponentOf<EventSeason>, public SeasonOffer {
public:
    enum class Events { Sepetember15 = 0, Navidad = 1, NewYear = 2 };

    Events events = Events::Sepetember15;
    // The ceremony's controller; its bool "Start" starts the cut-scene.
    engine::Ref<engine::AnimationController> Animator;
    // One object per stage; for NewYear, element 0 carries the NewYearEvent.
    std::vector<engine::Ref<engine::SceneObject>> gameEvents;
    // What the NPC says when it offers stage currentEvent.
    std::vector<std::string> keysMainNPC;
    std::string keyProgessMainNPC;
    std::string keyFinishMainNPC;
    bool isComplete = false;
    bool isInProgress = false;
    int currentEvent = 0;
    // The NPC offers the accept button together with the stage's line.
    bool hasInitQuestion = true;

    void describe(engine::FieldWriter& out) const override;

    // Starts the current stage.
    void StartEvent();
    // The end of the ceremony's cut-scene: the event is complete and the
    // player has the game back.
    void OnFinishAnimation();

    bool seasonComplete() const override { return isComplete; }
    bool seasonInProgress() const override { return isInProgress; }
    bool seasonAsksFirst() const override { return hasInitQuestion; }
    // Empty when currentEvent has no line.
    std::string stageKey() const override;
    std::string progressKey() const override { return keyProgessMainNPC; }
    std::string finishKey() const override { return keyFinishMainNPC; }
    // StartEvent; a stage that runs nothing leaves the player free again.
    void startSeason() override;

private:
    void startCeremony();
    // Whether the New Year countdown on gameEvents[0] is running.
    bool countdownRuns() const;
    // The conversation marks the player as on an event once the start
    // returns; this takes the mark back a frame later.
    engine::Routine FreePlayer();
};

} // namespace veradell::game
