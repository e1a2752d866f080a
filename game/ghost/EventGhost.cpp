/*
 * Runs a ghost story in stages: three trigger areas raise currentevent from 0 to 3, after which
 * the player reads a note, takes the item it reveals and moves on to the next, until the last item
 * ends the chapter. onFrame() polls the triggers and the interact press, while chained routines
 * time the intro. Progress is saved in prefs and read by onStart(), and a later run resumes from
 * the first trigger. currentnote is the index of the note being looked for; finalnote is the saved
 * number of items taken.
 */
#include "game/ghost/EventGhost.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertWrapper.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/core/PrefsKeys.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InteractPress.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/lang/LanguageManager.h"

#include <stdexcept>

namespace veradell::game {
namespace {

using engine::Ref;
using engine::SceneObject;

// The first three waits run one after another: the ghost appears at 5 seconds, the title at 11 and
// the controls return at 16. The last one is a separate timer for the later events.
constexpr float kGhostShowsAfter = 5.0f;
constexpr float kTitleAfter = 6.0f;
constexpr float kControlsBackAfter = 5.0f;
constexpr float kGhostHidesAfter = 5.0f;

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// An index outside the list is ignored, so callers can pass currentnote without checking how many
// objects the scene supplies.
void setActive(const std::vector<Ref<SceneObject>>& list, int index, bool active) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        setActive(list[static_cast<std::size_t>(index)], active);
}

bool isActive(const Ref<SceneObject>& object) { return object && object->activeSelf(); }

bool interactionPressed() { return interactOrUseTapped(); }

void fire(const Ref<SceneObject>& object, const char* trigger) {
    if (!object) return;
    if (auto* animator = object->getComponent<engine::AnimationController>()) animator->setTrigger(trigger);
}

void setText(const Ref<SceneObject>& object, const std::string& text) {
    if (!object) return;
    if (auto* widget = object->getComponentInChildren<engine::Text>(true)) widget->text = text;
}

void setMovement(SceneObject* player, bool on) {
    if (!player) return;
    if (auto* driver = player->getComponent<CharacterControllerUser>()) driver->setEnabled(on);
    // A key held as the driver stops would keep the motor walking.
    if (auto* motor = player->getComponent<Character>()) motor->MoveVector(engine::Vec3::zero());
}

engine::SkySystem* sky(engine::World& world) { return engine::SkySystem::find(world); }

// A used trigger goes for the rest of the run.
void retireTrigger(EventCollider& latch, engine::World& world) {
    // Switched off and cleared before the destroy call, so a trigger that lingers for a moment
    // cannot start its event again.
    latch.setEnabled(false);
    latch.playerIsOnEvent = false;
    world.destroy(latch);
}

} // namespace

void EventGhost::onStart() {
    // A missing key reads as 0, the stage before the intro.
    currentevent = engine::Prefs::getInt(PrefsKeys::GhostCurrentEvent, 0);
    currentChapter = engine::Prefs::getInt(PrefsKeys::GhostChapter, 0);
    finalnote = engine::Prefs::getInt(PrefsKeys::GhostEvent1, 0);
    StoryText.clear();
    for (int i = 1; i <= kNotes; ++i) {
        const std::string key = "ghost_event" + std::to_string(i);
        // Keys count from 1 and the list from 0, so note 0 shows the text of ghost_event1.
        StoryText.push_back(LanguageManager::GetText(key));
    }
    // Must follow the reads above, because it may reset currentevent and currentChapter when every
    // item has been taken.
    PositionObject();
    // The count of taken items is also the index of the next note: after two items, 0 and 1, the
    // search goes on at 2.
    if (finalnote > 0) currentnote = finalnote;
}

// PlayerGame is set only by the first trigger; the hub's current player stands in until then.
SceneObject* EventGhost::player() const {
    if (PlayerGame) return PlayerGame.get();
    const GameState* hub = GameState::Instance().get();
    return hub ? hub->CurrentPlayer.get() : nullptr;
}

EventCollider* EventGhost::trigger(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= eventCollider.size()) return nullptr;
    return eventCollider[static_cast<std::size_t>(index)].get();
}

// Gives null for a bad index, an empty slot or an object without a trigger, so the caller needs a
// single test.
EventCollider* EventGhost::latchOf(const std::vector<Ref<SceneObject>>& list, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    const Ref<SceneObject>& object = list[static_cast<std::size_t>(index)];
    return object ? object->getComponent<EventCollider>() : nullptr;
}

void EventGhost::onFrame() {
    // Idle during the cut-scene, and for good once PositionObject() has moved the chapter on to 1.
    if (isOnEvent || currentChapter != 0) return;
    if (EventCollider* start = trigger(0); start && start->playerIsOnEvent) {
        if (currentevent == 0)
            startIntro();
        else
            resumeAtStart();
    }
    // Each area counts only at its own stage, so the third has no effect until the second has
    // fired.
    if (EventCollider* second = trigger(1); second && second->playerIsOnEvent && currentevent == 1) secondEvent();
    if (EventCollider* third = trigger(2); third && third->playerIsOnEvent && currentevent == 2) thirdEvent();
    if (currentevent != 3 || currentnote > 2) return;
    // Read once so that the note and the item judge the same press.
    const bool pressed = interactionPressed();
    if (EventCollider* note = latchOf(GhostNotes, currentnote); note && note->playerIsOnEvent && pressed)
        readCurrentNote();
    if (EventCollider* item = latchOf(GhostItems, currentnote); item && item->playerIsOnEvent && pressed)
        takeCurrentItem();
}

// Uses trigger 0 without a check, so the caller must have found it first. The changes to the
// player, cameras and pause panel made here are undone by ActiveInputsFunction(), at the end of
// the routine chain.
void EventGhost::startIntro() {
    EventCollider& start = *trigger(0);
    engine::Log::info("Inicia");
    MakeNight();
    // Must be read before retireTrigger() destroys the trigger that holds it.
    PlayerGame = start.playerEnter;
    setMovement(PlayerGame.get(), false);
    setActive(PlayerGame, false);
    engine::Controllers::setTouchControlsEnabled(false);
    GameState* hub = GameState::Instance().get();
    if (hub) {
        setActive(hub->PanelPause, false);
        setActive(hub->MainCameraGame, false);
    }
    setActive(CutSceneCamera, true);
    if (door) {
        door->CloseDoor();
        door->setEnabled(false);
    }
    setActive(Particles, true);
    setActive(blood, true);
    // Keeps onFrame() from polling until the last routine clears it, about 16 seconds later.
    isOnEvent = true;
    if (hub) hub->playerisOnEvent = true;
    startRoutine(EventGhost1());
    retireTrigger(start, world());
    ShowFoots(0, true);
    engine::Log::info("Ghost Event Chapter 1 - Event 1");
    currentevent = 1;
    // Saved as the intro begins, so leaving during the cut-scene still counts it as seen and the
    // next run resumes without it.
    engine::Prefs::setInt(PrefsKeys::GhostCurrentEvent, 1);
    setActive(EventTwo, true);
}

// A later run: the intro has been seen, so the story takes up where it was
// left without its cut-scene.
void EventGhost::resumeAtStart() {
    EventCollider& start = *trigger(0);
    MakeNight();
    PlayerGame = start.playerEnter;
    retireTrigger(start, world());
    ShowFoots(0, true);
    restoreProgress();
}

void EventGhost::restoreProgress() {
    if (currentevent == 2) {
        engine::Log::info("Ghost Event Chapter 1 - Event 2");
        ShowFoots(0, true);
        ShowFoots(1, true);
        setActive(EventTwo, true);
    } else if (currentevent == 3) {
        engine::Log::info("Ghost Event Chapter 1 - Event 3");
        ShowFoots(0, true);
        ShowFoots(1, true);
        setActive(EventTwo, false);
        if (finalnote <= 2) setActive(Ghost, false);
        setActive(canvastexto, true);
        setActive(panelLateralNotas, true);
        setActive(GhostNotes, currentnote, true);
        setActive(GhostItems, currentnote, true);
        // Shows the list entries up to and including the current one: with currentnote at 2,
        // entries 0, 1 and 2.
        for (int i = 0; i <= currentnote; ++i) setActive(GhostNotesUI, i, true);
    }
}

// Requires trigger 1 to exist. The ghost is activated before its animator gets Next1, and a fresh
// timer hides it again after five seconds.
void EventGhost::secondEvent() {
    EventCollider& second = *trigger(1);
    engine::Log::info("Ghost Event Chapter 1 - Event 2");
    ShowFoots(1, true);
    MakeNight();
    setActive(Ghost, true);
    currentevent = 2;
    engine::Prefs::setInt(PrefsKeys::GhostCurrentEvent, 2);
    fire(Ghost, "Next1");
    setActive(EventTwo, false);
    setActive(EventThree, true);
    restartGhostEnable();
    retireTrigger(second, world());
}

void EventGhost::thirdEvent() {
    EventCollider& third = *trigger(2);
    engine::Log::info("Ghost Event Chapter 1 - Event 3");
    MakeNight();
    // The ghost may still be out from the second event if its timer has not run down; going off
    // and on gives it a new activation either way.
    setActive(Ghost, false);
    setActive(Ghost, true);
    fire(Ghost, "Next2");
    // Only the first note is shown here; TakeItem() reveals the others one at a time.
    setActive(GhostNotes, 0, true);
    setActive(EventThree, false);
    setActive(canvastexto, true);
    restartGhostEnable();
    currentevent = 3;
    retireTrigger(third, world());
    engine::Prefs::setInt(PrefsKeys::GhostCurrentEvent, 3);
}

// Relies on onFrame() having found the note and its EventCollider through latchOf(), so neither is
// checked again. The same holds for takeCurrentItem() and its item.
void EventGhost::readCurrentNote() {
    playNoteClip();
    freezePlayer();
    setActive(Ghost, false);
    showNote(currentnote);
    setActive(GhostNotesUI, currentnote, true);
    setActive(panelLateralNotas, false);
    setActive(PanelNotaS, true);
    // The item appears only once its note is read, which fixes the order of note first, item
    // second.
    setActive(GhostItems, currentnote, true);
    SceneObject& note = *GhostNotes[static_cast<std::size_t>(currentnote)];
    // The disabled capsule also marks the note as read; Close_note() looks at it to decide whether
    // the note may disappear.
    if (auto* capsule = note.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    // Cleared by hand, so the next press does not open the same note again.
    note.getComponent<EventCollider>()->playerIsOnEvent = false;
}

void EventGhost::takeCurrentItem() {
    SceneObject& item = *GhostItems[static_cast<std::size_t>(currentnote)];
    if (PlayerGame) {
        const auto* actions = PlayerGame->getComponent<PlayerUserActions>();
        GameState* hub = GameState::Instance().get();
        if (actions && hub) hub->Create2DSound(actions->audiopickup, 90.0f, 110.0f, 1.0f);
    }
    if (auto* capsule = item.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    item.getComponent<EventCollider>()->playerIsOnEvent = false;
    TakeItem();
}

void EventGhost::TakeItem() {
    currentnote += 1;
    // Must be saved before PositionObject(), which reads the count back from prefs. Taking the
    // first item saves 1, puts item 0 in its place and then reveals note 1.
    engine::Prefs::setInt(PrefsKeys::GhostEvent1, currentnote);
    PositionObject();
    if (currentnote < kNotes) {
        setActive(GhostNotes, currentnote, true);
        return;
    }
    endChapter();
}

void EventGhost::endChapter() {
    // A missing or failing advert is only logged, so the chapter still ends properly.
    try {
        if (!AdvertWrapper::instance) throw std::runtime_error("the advert wrapper is missing");
        AdvertWrapper::instance->LoadInterstitialAd();
        engine::Log::info("RequestInterstitial!");
    } catch (const std::exception&) {
        engine::Log::info("Ocurrio un error en RequestInterstitial");
    }
    // A note still open goes with its canvas; the player must be able to walk on.
    if (isActive(PanelNotaS)) {
        setActive(PanelNotaS, false);
        setMovement(player(), true);
    }
    engine::Controllers::setTouchControlsEnabled(false);
    setActive(canvastexto, false);
    setActive(panelLateralNotas, false);
    engine::Log::info("Se acabo el capitulo 1 por el momento.");
    // While this panel is active, releasePlayer() leaves the touch controls off.
    setActive(PanelProxiamente, true);
    // Only the clock starts again; the fixed weather and the muted ambience stay until MakeDay().
    if (engine::SkySystem* clock = sky(world())) clock->timeProgress = true;
}

// Puts the items already taken in their final places, both at start and after each pickup, working
// from the saved count. A count of 0 or one above kNotes changes nothing.
void EventGhost::PositionObject() {
    finalnote = engine::Prefs::getInt(PrefsKeys::GhostEvent1, 0);
    if (finalnote < 1 || finalnote > kNotes) return;
    const bool lastOne = finalnote == kNotes;
    for (int i = 0; i < finalnote; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= GhostItems.size() || !GhostItems[at]) continue;
        SceneObject& item = *GhostItems[at];
        // An item without a target position is still shown, where it already stands.
        if (at < ItemsPositons.size() && ItemsPositons[at])
            item.transform().setPosition(ItemsPositons[at]->transform().position());
        item.setActive(true);
        DisableCollider(item, lastOne);
    }
    // The chapter test makes this happen once. The item count is not reset, so later runs still
    // place the whole set while onFrame() stays idle.
    if (lastOne && currentChapter == 0) {
        currentevent = 0;
        currentChapter = 1;
        engine::Prefs::setInt(PrefsKeys::GhostChapter, 1);
        engine::Prefs::setInt(PrefsKeys::GhostCurrentEvent, 0);
    }
}

void EventGhost::DisableCollider(SceneObject& object, bool DestroyObject) {
    auto* capsule = object.getComponent<engine::CapsuleCollider>();
    if (!capsule) return;
    capsule->setEnabled(false);
    // Removes only the capsule component; the item itself stays in the world.
    if (DestroyObject) world().destroy(*capsule);
}

void EventGhost::playNoteClip() {
    if (GameState* hub = GameState::Instance().get()) hub->Create2DSound(NoteClipOpen, 90.0f, 110.0f, 1.0f);
}

// Goes through player() and not PlayerGame, so a note opened before the first trigger still stops
// the hub's player. Close_note() undoes it through releasePlayer().
void EventGhost::freezePlayer() {
    setMovement(player(), false);
    engine::Controllers::setTouchControlsEnabled(false);
}

void EventGhost::releasePlayer() {
    setMovement(player(), true);
    // The chapter's notice keeps the touch controls until it is closed.
    if (!isActive(PanelProxiamente)) engine::Controllers::setTouchControlsEnabled(true);
}

// A negative number becomes a huge index in the cast and fails both bounds, like one past the end.
// Text and portrait are then blanked, so nothing remains from the note shown before.
void EventGhost::showNote(int number) {
    const auto at = static_cast<std::size_t>(number);
    setText(panelnota, at < StoryText.size() ? StoryText[at] : std::string());
    if (Portrai) Portrai->sprite = at < Photos.size() ? Photos[at] : nullptr;
}

void EventGhost::OpenNote(int number) {
    try {
        // Checked before anything changes, so a bad number is logged without freezing the player
        // or hiding a panel.
        if (number < 0 || number >= kNotes) throw std::out_of_range("no note " + std::to_string(number));
        playNoteClip();
        freezePlayer();
        if (GameState* hub = GameState::Instance().get()) setActive(hub->PanelPause, false);
        setActive(panelLateralNotas, false);
        showNote(number);
        setActive(PanelNotaS, true);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("OpenNote: ") + e.what(), this);
    }
}

// Only a note already read (its collider off) leaves the world: closing an
// older note must not take away the one still being looked for.
void EventGhost::Close_note() {
    // After the last item currentnote can equal the list's size, so the bound is tested before
    // indexing.
    if (currentnote < static_cast<int>(GhostNotes.size()) && GhostNotes[static_cast<std::size_t>(currentnote)]) {
        SceneObject& note = *GhostNotes[static_cast<std::size_t>(currentnote)];
        const auto* capsule = note.getComponent<engine::CapsuleCollider>();
        if (!capsule || !capsule->enabled()) note.setActive(false);
    }
    setActive(PanelNotaS, false);
    // endChapter() switches the canvas off, and the side panel must not come back after that.
    if (isActive(canvastexto)) setActive(panelLateralNotas, true);
    playNoteClip();
    releasePlayer();
    if (GameState* hub = GameState::Instance().get()) setActive(hub->PanelPause, true);
}

void EventGhost::MakeNight() {
    // All the events call this, and a second pass would store the muted volume 0 as the one to
    // restore.
    if (isNight) return;
    if (engine::SkySystem* clock = sky(world())) {
        // Stopped before the time is set, so midnight holds for as long as the events last.
        clock->timeProgress = false;
        clock->changeWeatherInstantly(0);
        clock->weatherUpdate = false;
        clock->setTime(24, 0, 0);
    }
    if (principalSound) {
        if (auto* ambience = principalSound->getComponent<engine::AudioSource>()) {
            m_ambienceVolume = ambience->volume;
            ambience->volume = 0.0f;
        }
    }
    isNight = true;
    isGhostEvent = true;
}

// Does nothing unless MakeNight() ran before. The clock is held while time and weather are set,
// then runs on from six in the morning.
void EventGhost::MakeDay() {
    if (!isNight) return;
    isNight = false;
    if (engine::SkySystem* clock = sky(world())) {
        clock->timeProgress = false;
        clock->setTime(6, 0, 0);
        clock->changeWeatherInstantly(0);
        clock->timeProgress = true;
        clock->weatherUpdate = true;
    }
    if (principalSound) {
        if (auto* ambience = principalSound->getComponent<engine::AudioSource>()) ambience->volume = m_ambienceVolume;
    }
    isGhostEvent = false;
}

// An invalid or empty slot is logged and not thrown further, so the event that asked for the trail
// carries on without it.
void EventGhost::ShowFoots(int pos, bool action) {
    try {
        if (pos < 0 || static_cast<std::size_t>(pos) >= foots.size() || !foots[static_cast<std::size_t>(pos)])
            throw std::out_of_range("no footprint trail " + std::to_string(pos));
        foots[static_cast<std::size_t>(pos)]->setActive(action);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("ShowFoots: ") + e.what(), this);
    }
}

void EventGhost::ShowTitle(int id, float time) { ShowTitleEnu = startRoutine(ShowEventTitle(id, time)); }

// Expects the number shown to the player, counting from 1: id 1 puts the word for chapter and 1 in
// the first text and the entry for ghost_chaptert1 in the second.
void EventGhost::ShowTitlePanel(int id) {
    const std::string number = std::to_string(id);
    if (!TitleText.empty()) setText(TitleText[0], LanguageManager::GetText("ghost_chapter") + "  " + number);
    const std::string titleKey = "ghost_chaptert" + number;
    if (TitleText.size() > 1) setText(TitleText[1], LanguageManager::GetText(titleKey));
    setActive(PanelText, true);
}

// Clears the intro's staging. The door can be used again but is not opened here.
void EventGhost::RevertGame() {
    if (door) door->setEnabled(true);
    setActive(Particles, false);
    setActive(blood, false);
    setActive(Ghost, false);
}

void EventGhost::restartGhostEnable() {
    // Without stopping the older timer, a third event three seconds after the second would lose
    // its ghost two seconds later instead of five.
    stopRoutine(GhostEnable);
    GhostEnable = startRoutine(DisableGhost());
}

engine::Routine EventGhost::EventGhost1() {
    co_await engine::wait::seconds(kGhostShowsAfter);
    setActive(Ghost, true);
    fire(Ghost, "Next");
    // currentChapter counts from 0; ShowEventTitle() adds the 1 for display.
    ShowTitle(currentChapter, kTitleAfter);
}

engine::Routine EventGhost::ShowEventTitle(int id, float time) {
    co_await engine::wait::seconds(time);
    ShowTitlePanel(id + 1);
    // The controls' timer starts only when the title is up, so the player stays frozen while it
    // first shows.
    ActiveInputs = startRoutine(ActiveInputsFunction());
}

engine::Routine EventGhost::ActiveInputsFunction() {
    co_await engine::wait::seconds(kControlsBackAfter);
    engine::Log::info("Activar controles");
    // The player object was switched off for the cut-scene and must be active again before its
    // movement is restored.
    setActive(PlayerGame, true);
    setMovement(PlayerGame.get(), true);
    setActive(CutSceneCamera, false);
    engine::Controllers::setTouchControlsEnabled(true);
    if (GameState* hub = GameState::Instance().get()) {
        setActive(hub->PanelPause, true);
        setActive(hub->MainCameraGame, true);
        hub->playerisOnEvent = false;
    }
    RevertGame();
    // From here onFrame() polls again and the second trigger can fire.
    isOnEvent = false;
}

engine::Routine EventGhost::DisableGhost() {
    co_await engine::wait::seconds(kGhostHidesAfter);
    setActive(Ghost, false);
}

void EventGhost::describe(engine::FieldWriter& out) const {
    out.boolean("isOnEvent", isOnEvent);
    out.boolean("isNight", isNight);
    out.boolean("isGhostEvent", isGhostEvent);
    out.integer("currentevent", currentevent);
    out.integer("currentChapter", currentChapter);
    out.integer("currentnote", currentnote);
    out.integer("finalnote", finalnote);
    out.text("PlayerGame", PlayerGame ? PlayerGame->path() : "");
}

} // namespace veradell::game
