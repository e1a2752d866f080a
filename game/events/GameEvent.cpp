/*
 * Carries one run from the NPC's offer to the Continue button. StartEvent plants the items and
 * opens the counter, onFrame judges the run, FinishScene freezes the player and starts the
 * WaitPlaces chain, and FinishEvent restores the game and resets the fields for another run. won()
 * compares currentObject with totalObject, so both must stay untouched from the end of the run
 * until FinishEvent has read them. hasTime gates the clock: StartEvent does not set it, so it has
 * to be true beforehand, and FinishEvent sets it again for the next run.
 */
#include "game/events/GameEvent.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdvertWrapper.h"
#include "game/character/Character.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/events/ObjectTaker.h"
#include "game/input/InputController.h"
#include "game/lang/TextoUI.h"

#include <exception>
#include <string>

namespace veradell::game {
namespace {

using engine::SceneObject;

engine::AnimationController* animatorOf(const engine::Ref<SceneObject>& object) {
    return object ? object->getComponentInChildren<engine::AnimationController>(true) : nullptr;
}

// happy picks the flag and value sets or clears it, so clearing a mood needs the same happy that
// set it.
void setMood(const engine::Ref<SceneObject>& object, bool happy, bool value) {
    if (auto* animator = animatorOf(object)) animator->setBool(happy ? "Happy" : "Sad", value);
}

void setCameraEnabled(const GameState& hub, bool enabled) {
    if (!hub.MainCameraGame) return;
    if (auto* camera = hub.MainCameraGame->getComponent<Tovrel::Camera::CameraTest>()) camera->setEnabled(enabled);
}

// One move that keeps only the fall, so the capsule does not coast on.
void settle(engine::CharacterCapsule& capsule) { capsule.simpleMove({0.0f, capsule.velocity().y, 0.0f}); }

AdvertWrapper* adverts(const GameState* hub) {
    // The hub's adverts come first; the static instance serves when there is no hub or its
    // reference is empty.
    if (hub && hub->ads) return hub->ads.get();
    return AdvertWrapper::instance.get();
}

// Advert calls never stop the challenge.
template <class Call>
void guardedAdvert(const GameState* hub, Call call) {
    try {
        if (AdvertWrapper* ads = adverts(hub)) call(*ads);
    } catch (const std::exception& failure) {
        engine::Log::error(std::string("Se genero une error ") + failure.what());
    }
}

} // namespace

void GameEvent::onCreate() {
    // A list filled by hand wins; the collection's children are used only when the list is empty.
    if (!autoFillCollection || !objectPosition.empty() || !ObjectCollection) return;
    for (engine::Transform* spot : ObjectCollection->transform().children())
        objectPosition.emplace_back(spot->object());
}

void GameEvent::setCounterShown(bool shown) {
    if (!panelCounter) return;
    if (auto* animator = panelCounter->getComponent<engine::AnimationController>()) animator->setBool("anim", shown);
}

void GameEvent::StartEvent() {
    if (GameState* hub = GameState::Instance().get()) {
        hub->CurrentEvent = object();
        if (hub->mainGame) hub->mainGame->stop();
    }
    totalObject = 0;
    if (ObjectPawn) {
        for (const auto& spot : objectPosition) {
            // An empty spot adds nothing to the total: ten entries with two empty give totalObject
            // 8, and eight items win.
            if (!spot) continue;
            engine::Transform& at = spot->transform();
            SceneObject& item = world().instantiate(*ObjectPawn, at.position(), at.rotation(), &at);
            // The taker gets its event before the item is activated below, so the link is in place
            // once the item can be taken.
            if (auto* taker = item.getComponent<ObjectTaker>()) taker->GameEvent = *this;
            item.setActive(true);
            ++totalObject;
        }
    }
    isInProcess = true;
    if (panelCounter) {
        panelCounter->setActive(true);
        if (engine::Transform* icon = panelCounter->transform().find("Panel_counter/Image"))
            if (auto* image = icon->object().getComponent<engine::Image>()) image->sprite = imgCounter;
        setCounterShown(true);
    }
}

void GameEvent::onFrame() {
    // The cast drops the fraction, so 74.9 shows as 74 and the last second as 0.
    if (time) time->text = std::to_string(static_cast<int>(timeLeft)) + " seg";
    if (count) count->text = std::to_string(currentObject) + "/" + std::to_string(totalObject);
    if (!hasTime) return;
    // Tested before time is taken off, so an item taken in the final frame still wins. A win
    // cannot fall through into the loss below: timeLeft was not negative after the previous frame,
    // or hasTime would already be false. isInProcess stays set after a win until FinishEvent,
    // whereas a loss clears it at once.
    if (won()) {
        setCounterShown(false);
        isComplete = true;
        hasTime = false;
        if (ObjectCollection) ObjectCollection->setActive(false);
        FinishScene();
    } else {
        timeLeft -= engine::Time::delta();
    }
    if (timeLeft < 0.0f) {
        if (time) time->text = "0";
        setCounterShown(false);
        FinishScene();
        // The two counts are left alone, so won() still answers false when WaitPlaces later picks
        // the mood and the text.
        isComplete = false;
        hasTime = false;
        if (ObjectCollection) ObjectCollection->setActive(true);
        isInProcess = false;
        RestarObjects();
    }
}

void GameEvent::FinishScene() {
    GameState* hub = GameState::Instance().get();
    // Loaded here and shown by FinishEvent; the WaitPlaces steps in between take about six
    // seconds.
    guardedAdvert(hub, [](AdvertWrapper& ads) { ads.LoadInterstitialAd(); });
    // Input is reset and the movement vector zeroed before the character is disabled, so no held
    // direction is carried over.
    if (const auto& input = InputController::Instance()) input->Reset();
    if (hub) {
        setCameraEnabled(*hub, false);
        if (SceneObject* player = hub->CurrentPlayer.get()) {
            if (auto* character = player->getComponent<Character>()) {
                character->MoveVector(engine::Vec3::zero());
                character->setEnabled(false);
            }
            if (auto* capsule = player->getComponent<engine::CharacterCapsule>()) settle(*capsule);
        }
    }
    if (textComplete)
        if (auto* label = textComplete->getComponent<TextoUI>()) label->UpdateText();
    if (hub) {
        if (hub->PanelBlack) hub->ShowBlack(1.0f, true);
        hub->playerisOnEvent = false;
    }
    // The first step waits out the one second passed to ShowBlack, so the player is moved once
    // that time is over.
    startRoutine(WaitPlaces(1, 1.0f));
}

void GameEvent::placePlayerAtFinish() {
    GameState* hub = GameState::Instance().get();
    SceneObject* player = hub ? hub->CurrentPlayer.get() : nullptr;
    if (!player) return;
    // The camera script runs again from here until the second step of WaitPlaces stops it, which
    // gives it five seconds to take in the player's new place.
    setCameraEnabled(*hub, true);
    if (auto* character = player->getComponent<Character>()) character->setEnabled(false);
    // Switched off before the position is written directly, and left off until FinishEvent, so the
    // capsule does not move the player meanwhile.
    if (auto* capsule = player->getComponent<engine::CharacterCapsule>()) capsule->setEnabled(false);
    if (placesFinish) {
        const engine::Vec3 finish = placesFinish->position();
        // With the finish at (10, 0, 5) facing (0, 0, 1), the player stands at (10, 0, 7) and
        // looks back at it. Aiming at the player's own height keeps the turn level.
        player->transform().setPosition(finish + placesFinish->forward() * 2.0f);
        player->transform().lookAt({finish.x, player->transform().position().y, finish.z});
    }
    setMood(hub->CurrentPlayer, won(), true);
}

engine::Routine GameEvent::WaitPlaces(int modo, float seconds) {
    co_await engine::wait::seconds(seconds);
    // Step 1 runs one second after FinishScene and queues step 2 for five seconds later. Any modo
    // other than 1 takes the second step, which fills in and opens the result panel.
    if (modo == 1) {
        placePlayerAtFinish();
        startRoutine(WaitPlaces(2, 5.0f));
        co_return;
    }
    GameState* hub = GameState::Instance().get();
    if (hub) setCameraEnabled(*hub, false);
    if (textComplete)
        if (auto* label = textComplete->getComponent<TextoUI>())
            label->key = won() ? "evet_complete" : "evet_nocomplete";
    setMood(NPC, won(), true);
    // Started on the hub and not on this component, whose object FinishEvent switches off.
    if (hub && hub->PanelBlack) hub->startRoutine(hub->FadeTo(0.0f, 2.0f));
    if (panelComplete) {
        panelComplete->setActive(true);
        // The pointer and the focus for Continue, whichever way the player presses it.
        engine::Device::setCursorVisible(true);
        if (auto* button = panelComplete->getComponentInChildren<engine::Button>())
            engine::Ui::focus().select(button->object());
    }
    timeLeft = kRunSeconds;
}

void GameEvent::FinishEvent() {
    GameState* hub = GameState::Instance().get();
    // Read before currentObject is zeroed below; afterwards won() would be false and the wrong
    // mood flag would be cleared.
    const bool happy = won();
    setMood(NPC, happy, false);
    if (hub) setMood(hub->CurrentPlayer, happy, false);
    currentObject = 0;
    timeLeft = kRunSeconds;
    if (panelComplete) {
        panelComplete->setActive(false);
        engine::Device::setCursorVisible(false);
    }
    if (panelCounter) panelCounter->setActive(false);
    if (hub) {
        setCameraEnabled(*hub, true);
        if (SceneObject* player = hub->CurrentPlayer.get()) {
            if (auto* character = player->getComponent<Character>()) character->setEnabled(true);
            if (auto* capsule = player->getComponent<engine::CharacterCapsule>()) {
                // Enabled before settle, which needs a working capsule for its move.
                capsule->setEnabled(true);
                settle(*capsule);
            }
        }
        if (hub->mainGame) hub->mainGame->play();
    }
    object().setActive(false);
    // A win hid the collection in onFrame, so it is shown again for the next run.
    if (ObjectCollection) ObjectCollection->setActive(true);
    isComplete = false;
    hasTime = true;
    isInProcess = false;
    RestarObjects();
    guardedAdvert(hub, [](AdvertWrapper& ads) { ads.ShowInterstitialAd(); });
}

void GameEvent::RestarObjects() {
    try {
        // The throw is caught below, so a missing collection ends as a log entry and FinishEvent
        // still goes on to its advert.
        if (!ObjectCollection) throw std::runtime_error("the challenge has no ObjectCollection");
        for (engine::Transform* spot : ObjectCollection->transform().children())
            if (engine::Transform* item = spot->child(0)) world().destroy(item->object());
    } catch (const std::exception& failure) {
        engine::Log::error(std::string("Se genero une error ") + failure.what(), this);
    }
}

void GameEvent::describe(engine::FieldWriter& out) const {
    out.boolean("isComplete", isComplete);
    out.boolean("hasTime", hasTime);
    out.boolean("isInProcess", isInProcess);
    out.integer("totalObject", totalObject);
    out.integer("currentObject", currentObject);
    out.number("timeLeft", timeLeft);
    out.text("NPC", NPC ? NPC->path() : std::string());
}

} // namespace veradell::game
