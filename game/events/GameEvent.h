#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/npc/NPCEventOffer.h"

#include <memory>
#include <string>
#include <vector>

namespace veradell::game {

// A timed collection challenge an NPC offers: items appear at the spots, a
// counter panel shows the seconds left and the items taken, and at the end,
// won or lost, the screen fades to black, the player and the NPC cheer or
// sulk and a result panel waits for the hub's ContinueGame.
//
// A run counts the items it placed, not the spots the collection holds, so a
// spot list that differs from the collection still leaves a run that can be
// won; a run that placed nothing cannot be won and ends lost.
class GameEvent : public engine::ComponentOf<GameEvent>, public ChallengeOffer {
public:
    static constexpr float kRunSeconds = 75.0f;

    bool isComplete = false;
    bool hasTime = false;
    bool isInProcess = false;
    engine::Ref<engine::SceneObject> ObjectCollection; // each child is one spot
    int totalObject = 0;
    int currentObject = 0;
    float timeLeft = kRunSeconds;
    engine::Ref<engine::Text> time;
    engine::Ref<engine::Text> count;
    std::shared_ptr<const engine::AudioClip> takerClip;
    engine::Ref<engine::SceneObject> ObjectPawn; // the item template, with an ObjectTaker
    std::vector<engine::Ref<engine::SceneObject>> objectPosition;
    engine::Ref<engine::SceneObject> panelCounter; // may be empty
    engine::Ref<engine::SceneObject> panelComplete;
    engine::Ref<engine::Transform> placesFinish;
    engine::Ref<engine::SceneObject> textComplete; // carries a TextoUI
    engine::Ref<engine::SceneObject> NPC;
    std::shared_ptr<const engine::Sprite> imgCounter;
    bool autoFillCollection = false;

    void onCreate() override;
    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

    void StartEvent();
    void FinishScene();
    engine::Routine WaitPlaces(int modo, float time);
    void FinishEvent();
    void RestarObjects();

    bool challengeComplete() const override { return isComplete; }
    bool challengeInProcess() const override { return isInProcess; }
    void startChallenge() override { StartEvent(); }

private:
    bool won() const { return totalObject > 0 && currentObject == totalObject; }
    void setCounterShown(bool shown);
    void placePlayerAtFinish();
};

} // namespace veradell::game
