#pragma once

#include <string>

namespace veradell::game {

// What an NPC's conversation reads of the collection challenge it offers, and
// how its Yes starts it. The challenge's component (GameEvent, on the NPC's
// EventGame object) implements this; the conversation finds it there by this
// type, and an event object without one offers nothing.
class ChallengeOffer {
public:
    virtual ~ChallengeOffer() = default;
    virtual bool challengeComplete() const = 0;  // GameEvent's isComplete
    virtual bool challengeInProcess() const = 0; // GameEvent's isInProcess
    // Called once the conversation has closed and EventGame is active.
    virtual void startChallenge() = 0; // GameEvent's StartEvent
};

// The same for a seasonal event: EventSeason, the first of the NPC's
// SeasonEvents, implements it.
class SeasonOffer {
public:
    virtual ~SeasonOffer() = default;
    virtual bool seasonComplete() const = 0;   // isComplete
    virtual bool seasonInProgress() const = 0; // isInProgress
    virtual bool seasonAsksFirst() const = 0;  // hasInitQuestion
    // The text keys: the current stage's (keysMainNPC[currentEvent]), the
    // one while it runs (keyProgessMainNPC) and after (keyFinishMainNPC).
    virtual std::string stageKey() const = 0;
    virtual std::string progressKey() const = 0;
    virtual std::string finishKey() const = 0;
    // Called once the conversation has closed and the component is enabled.
    virtual void startSeason() = 0; // StartEvent
};

} // namespace veradell::game
