/*
 * Runs the stage chosen by events and currentEvent, both of which are read here and not advanced.
 * startSeason calls StartEvent and then decides whether the player stays marked as on an event.
 * The ceremony takes the pause panel, main camera, touch controls and sky clock away from the
 * game, and OnFinishAnimation must be called at the end of the cut-scene to give them back.
 */
#include "game/events/EventSeason.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"
#include "game/events/NewYearEvent.h"

namespace veradell::game {
namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

AdvertWrapper* adverts() {
    // The hub can be absent, and so can its adverts, so callers test the result.
    GameState* hub = GameState::Instance().get();
    return hub ? hub->ads.get() : nullptr;
}

} // namespace

std::string EventSeason::stageKey() const {
    // Checked before the cast, since a negative stage would otherwise become a huge index.
    if (currentEvent < 0 || currentEvent >= static_cast<int>(keysMainNPC.size())) return {};
    return keysMainNPC[static_cast<std::size_t>(currentEvent)];
}

void EventSeason::StartEvent() {
    engine::Log::info("cargando");
    switch (events) {
    case Events::NewYear:
        if (currentEvent == 1 && !gameEvents.empty() && gameEvents[0])
            if (auto* countdown = gameEvents[0]->getComponent<NewYearEvent>()) countdown->SetFakeDate();
        break;
    case Events::Sepetember15:
        if (currentEvent == 0) {
            if (!gameEvents.empty()) setActive(gameEvents[0], true);
            // Kept set so that startSeason does not free the player while the delivery is on.
            isInProgress = true;
        } else if (currentEvent == 1) {
            startCeremony();
        }
        break;
    case Events::Navidad: break;
    }
}

void EventSeason::startCeremony() {
    isInProgress = true;
    GameState* hub = GameState::Instance().get();
    if (hub) setActive(hub->PanelPause, false);
    // Loaded at the start so that the cut-scene's length is available for loading;
    // OnFinishAnimation shows it.
    if (AdvertWrapper* ads = adverts()) ads->LoadInterstitialAd();
    engine::Controllers::setTouchControlsEnabled(false);
    if (hub) {
        setActive(hub->MainCameraGame, false);
        if (hub->Waypointer) hub->HideWaypointer();
    }
    if (gameEvents.size() > 1) setActive(gameEvents[1], true);
    if (Animator) Animator->setBool("Start", true);
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) {
        // The sky's clock is stopped for the whole cut-scene, which plays at 23:00;
        // OnFinishAnimation lets it run on.
        sky->timeProgress = false;
        sky->setTime(23, 0, 0);
    }
}

void EventSeason::OnFinishAnimation() {
    isComplete = true;
    isInProgress = false;
    // For the ceremony currentEvent is 1, so this switches off the same gameEvents[1] that
    // startCeremony switched on.
    if (currentEvent >= 0 && currentEvent < static_cast<int>(gameEvents.size()))
        setActive(gameEvents[static_cast<std::size_t>(currentEvent)], false);
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) sky->timeProgress = true;
    if (GameState* hub = GameState::Instance().get()) {
        setActive(hub->PanelPause, true);
        setActive(hub->MainCameraGame, true);
        // The ceremony was the player's event; another may be accepted now.
        hub->playerisOnEvent = false;
    }
    engine::Controllers::setTouchControlsEnabled(true);
    if (AdvertWrapper* ads = adverts()) ads->ShowInterstitialAd();
}

bool EventSeason::countdownRuns() const {
    if (gameEvents.empty() || !gameEvents[0]) return false;
    const auto* countdown = gameEvents[0]->getComponent<NewYearEvent>();
    return countdown && countdown->isCounter;
}

void EventSeason::startSeason() {
    StartEvent();
    // The countdown does not set isInProgress, so it is asked separately. The Christmas stage
    // satisfies neither test, and the player is freed.
    const bool runs = isInProgress || (events == Events::NewYear && currentEvent == 1 && countdownRuns());
    if (!runs) startRoutine(FreePlayer());
}

engine::Routine EventSeason::FreePlayer() {
    // Clearing the mark at once would be undone by the conversation, which sets it after
    // startSeason returns.
    co_await engine::wait::nextFrame();
    if (GameState* hub = GameState::Instance().get()) hub->playerisOnEvent = false;
}

void EventSeason::describe(engine::FieldWriter& out) const {
    out.integer("events", static_cast<int>(events));
    out.integer("currentEvent", currentEvent);
    out.boolean("isInProgress", isInProgress);
    out.boolean("isComplete", isComplete);
    out.boolean("hasInitQuestion", hasInitQuestion);
}

} // namespace veradell::game
