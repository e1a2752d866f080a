/*
 * Runs the hub around one static reference: the first copy claims it in onCreate, and a later copy
 * hands over its usable scene references and destroys itself. Fades, the delayed return of the
 * touch controls and the repeated date check are routines running on the surviving hub. The three
 * sound calls share playSoundCopy, which clones the template that onStart looks up, so they play
 * nothing before that. Problems with sounds, the sky or the save file end up in the log instead of
 * reaching the caller.
 */
#include "game/core/GameState.h"

#include "engine/audio/Audio.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "engine/math/Color.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/SaveDataStream.h"
#include "game/events/Birthday.h"
#include "game/events/EventCalendar.h"
#include "game/events/GameEvent.h"
#include "game/events/MissionWaypoint.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace veradell::game {
namespace {

namespace fs = std::filesystem;

// Statics outlive a world, so without this a new world would start with the last one's hub
// reference and pause flag.
const engine::ResetOnNewWorld kReset([] {
    GameState::gameInstance = nullptr;
    GameState::pause = false;
});

// SaveGame and LoadGame both take the path from here, so they cannot drift apart.
fs::path saveFile() { return engine::Device::dataFolder() / "gamesave.save"; }

bool liesUnder(const engine::SceneObject* candidate, const engine::SceneObject& root) {
    return candidate && candidate->transform().isChildOf(root.transform());
}

// The object a reference leads to: the object itself, or a component's object.
const engine::SceneObject* objectOf(const engine::Object* target) {
    // A dynamic_cast of null gives null, so an empty reference fails both casts and comes back as
    // null.
    if (auto* component = dynamic_cast<const engine::Component*>(target)) return &component->object();
    return dynamic_cast<const engine::SceneObject*>(target);
}

// Whether a reference of the newer scene is worth taking: not empty, not
// into the hub that is about to be destroyed, and not to an object already
// on its way out (a second copy of a single-instance object), any of which
// would leave it reading empty.
bool lasts(const engine::SceneObject* target, const engine::SceneObject& dying) {
    return target && !liesUnder(target, dying) && !target->destroyPending();
}

// Works on the anchor so that types declared but not yet defined can be adopted too.
template <class T>
void adopt(engine::Ref<T>& mine, const engine::Ref<T>& theirs, const engine::SceneObject& dying) {
    // A reference without an anchor counts as empty, and mine then keeps what it had.
    const auto& anchor = theirs.anchorPtr();
    if (lasts(objectOf(anchor ? anchor->target : nullptr), dying)) mine = theirs;
}

// Shared assets belong to no scene object, so the only test is for null: an unset asset in the
// newer scene leaves the present one in place.
template <class T>
void adopt(std::shared_ptr<const T>& mine, const std::shared_ptr<const T>& theirs) {
    if (theirs) mine = theirs;
}

} // namespace

engine::Ref<GameState> GameState::gameInstance;
bool GameState::pause = false;

void GameState::onCreate() {
    // Comparing with this keeps a hub that is already the instance from treating itself as a
    // duplicate and destroying itself.
    if (gameInstance && gameInstance.get() != this) {
        // The handover comes before the destroy call, while this copy's fields can still be read.
        // The routine is started on the surviving hub because this one is about to go.
        gameInstance->adoptSceneReferences(*this);
        // The new copy of the main scene brings its own sky once it is running.
        gameInstance->startRoutine(gameInstance->CheckEventsDatesAgain());
        world().destroy(object());
        return;
    }
    gameInstance = engine::Ref<GameState>(this);
    world().keepAcrossLoads(object());
}

// Fields not named here keep the surviving hub's values, among them Level, Coins, CurrentEvent and
// CurrentNPC. A new field that points into the scene needs its own line, or it goes on pointing at
// the replaced scene.
void GameState::adoptSceneReferences(const GameState& newer) {
    const engine::SceneObject& dying = newer.object();
    adopt(CanvasManager, newer.CanvasManager, dying);
    adopt(PanelInformation, newer.PanelInformation, dying);
    adopt(PanelConversation, newer.PanelConversation, dying);
    adopt(PanelPause, newer.PanelPause, dying);
    adopt(PanelBlack, newer.PanelBlack, dying);
    adopt(MainCameraGame, newer.MainCameraGame, dying);
    adopt(CurrentPlayer, newer.CurrentPlayer, dying);
    adopt(AudioClicMenu, newer.AudioClicMenu);
    adopt(AudioSelected, newer.AudioSelected);
    adopt(WaterSplash, newer.WaterSplash);
    adopt(mainGame, newer.mainGame, dying);
    adopt(asMain, newer.asMain, dying);
    adopt(Waypointer, newer.Waypointer, dying);
    // The surviving advert wrapper stays; a later scene's copy may not have destroyed itself yet.
    if (AdvertWrapper::instance)
        ads = AdvertWrapper::instance;
    else
        adopt(ads, newer.ads, dying);
    adopt(WaypointInteraction, newer.WaypointInteraction, dying);
    adopt(Birthday, newer.Birthday);

    // Entries whose objects are gone are dropped first, then the newer ones are merged without
    // duplicates. With one dead entry and A in the list, a newer list of A and B leaves A and B.
    std::erase_if(DontLoad, [](const engine::Ref<engine::SceneObject>& entry) { return !entry; });
    for (const auto& entry : newer.DontLoad) {
        if (!lasts(entry.get(), dying)) continue;
        if (std::find(DontLoad.begin(), DontLoad.end(), entry) == DontLoad.end()) DontLoad.push_back(entry);
    }

    // The sound template of the replaced scene is gone with it.
    engine::SceneObject* soundTemplate = world().find("SoundPlayers");
    // The search can find nothing or an object that is being removed; the earlier template
    // reference is then left as it is.
    if (lasts(soundTemplate, dying)) audioSource = soundTemplate;
}

void GameState::onStart() {
    audioSource = world().find("SoundPlayers");
    CheckEventsDates();
}

// The static flag decides the direction, not the current time scale. Resuming sets normal speed
// whatever ran before: slow motion at 0.2 goes to 0 on the first call and to 1 on the second.
void GameState::Pause() {
    const bool wasPaused = pause;
    pause = !wasPaused;
    engine::Time::setTimeScale(wasPaused ? 1.0f : 0.0f);
}

// PanelBlack must be set and carry an Image, since FadeTo reads both without a check. The panel is
// activated before the fade begins because HideBlack's fade leaves it inactive.
void GameState::ShowBlack(float time, bool hideControls) {
    if (hideControls) engine::Controllers::setTouchControlsEnabled(false);
    PanelBlack->setActive(true);
    startRoutine(FadeTo(1.0f, time));
}

// The fade and the return of the controls are separate routines given the same duration, so the
// player regains control at about the moment the screen clears.
void GameState::HideBlack(float time, bool showControls) {
    startRoutine(FadeTo(0.0f, time));
    if (showControls) startRoutine(ControlsControl(time));
}

// Blends from the alpha the panel has now, so a fade that begins on a half-dark screen does not
// jump. From 0.2 towards 1.0, t = 0.5 gives 0.2 + 0.5 * 0.8 = 0.6. The colour is rewritten as
// black on each pass, so a tint set on the image does not last.
engine::Routine GameState::FadeTo(float aValue, float aTime) {
    engine::Ref<engine::Image> image = PanelBlack->getComponent<engine::Image>();
    const float start = image->color.a;
    float t = 0.0f;
    while (t <= 1.0f) {
        image->color = engine::Color(0.0f, 0.0f, 0.0f, start + t * (aValue - start));
        co_await engine::wait::nextFrame();
        // A fade of no duration ends in the next frame, even while paused.
        if (aTime <= 0.0f) break;
        t += engine::Time::delta() / aTime;
    }
    // Comparing a float exactly is enough here because HideBlack passes the literal 0.0f. A panel
    // faded out is switched off instead of staying active.
    if (aValue == 0.0f) PanelBlack->setActive(false);
}

engine::Routine GameState::ControlsControl(float time) {
    co_await engine::wait::seconds(time);
    engine::Controllers::setTouchControlsEnabled(true);
}

// The controls come back even when no event is running.
void GameState::ContinueGame() {
    engine::Controllers::setTouchControlsEnabled(true);
    if (!CurrentEvent) return;
    // CurrentEvent is cleared only if it carries a GameEvent, and only after FinishEvent has
    // returned; an event of another kind stays current.
    if (auto* challenge = CurrentEvent->getComponent<GameEvent>()) {
        challenge->FinishEvent();
        CurrentEvent = nullptr;
    }
}

// Each missing prerequisite is thrown as an exception, so one handler does all the logging and
// failureIsError only picks the level. The copy lives a little longer than its clip: a clip of 2
// seconds gives 2.1.
void GameState::playSoundCopy(const std::shared_ptr<const engine::AudioClip>& clip,
                              std::optional<engine::Vec3> position, bool failureIsError,
                              const std::function<void(engine::AudioSource&)>& play) {
    try {
        if (!clip) throw std::runtime_error("no clip was given");
        if (!audioSource) throw std::runtime_error("there is no sound template 'SoundPlayers'");
        if (!position) {
            engine::Camera* camera = engine::Camera::main();
            if (!camera) throw std::runtime_error("there is no main camera");
            position = camera->transform().position();
        }
        engine::SceneObject& copy = world().instantiate(*audioSource, *position, engine::Quat::identity());
        auto* source = copy.getComponent<engine::AudioSource>();
        // No timed removal has been scheduled at this point, so the copy has to be destroyed here
        // or it would stay in the scene.
        if (!source) {
            world().destroy(copy);
            throw std::runtime_error("the sound template 'SoundPlayers' has no audio source");
        }
        // Scheduled first, so that a copy whose set-up fails still goes.
        world().destroy(copy, clip->length + 0.1f);
        source->clip = clip;
        // The callback runs inside the try block, so an exception from a caller's set-up is logged
        // like the others.
        play(*source);
    } catch (const std::exception& e) {
        const std::string message = std::string("Se genero une error ") + e.what();
        if (failureIsError)
            engine::Log::error(message);
        else
            engine::Log::info(message);
    }
}

// A null clip is dropped without a log entry, unlike in CreateSoundRange.
void GameState::CreateSound(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float minPitch,
                            float maxPitch, float volume, float range) {
    if (!clip) return;
    // The lambda can capture the parameters by reference because playSoundCopy calls it before
    // returning and does not keep it.
    playSoundCopy(clip, position, true, [&](engine::AudioSource& source) {
        source.pitch = engine::Random::range(minPitch, maxPitch) / 100.0f;
        source.volume = volume;
        source.maxDistance = range;
        source.play();
    });
}

// Passing no position places the copy at the main camera, so a scene without one gets a logged
// error and no sound. The output group is cleared so the copy does not keep the one set on the
// template.
void GameState::Create2DSound(std::shared_ptr<const engine::AudioClip> clip, float minPitch, float maxPitch,
                              float volume) {
    if (!clip) return;
    playSoundCopy(clip, std::nullopt, true, [&](engine::AudioSource& source) {
        source.pitch = engine::Random::range(minPitch, maxPitch) / 100.0f;
        source.volume = volume;
        source.spatialBlend = 0.0f;
        source.outputGroup.clear();
        source.play();
    });
}

// There is no early return for a null clip: it reaches playSoundCopy and is logged as an ordinary
// message.
void GameState::CreateSoundRange(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float volume,
                                 float start, float finish) {
    playSoundCopy(clip, position, false, [&](engine::AudioSource& source) {
        source.volume = volume;
        source.time = start;
        source.play();
        // The end is a moment on the audio clock, not a position in the clip: with the clock at
        // 100, a range from 2 to 5 ends at 103.
        source.setScheduledEndTime(engine::Audio::clock() + (finish - start));
        source.play();
    });
}

void GameState::Vibrate() {}

void GameState::SumKills() { Kills += 1; }

void GameState::SumDay() {
    DayPlay += 1;
    engine::Log::info("hi");
}

// Follows the first child four times, which matches the four names in GlobalsKeys::CameraPath. The
// walk goes by position, so putting another child first anywhere on that path leads it to a
// different object. A null on the way ends it and nothing is enabled.
void GameState::enableMissionWaypoint() const {
    engine::Transform* camera = MainCameraGame ? &MainCameraGame->transform() : nullptr;
    for (int level = 0; camera && level < 4; ++level) camera = camera->child(0);
    if (!camera) return;
    if (auto* marker = camera->object().getComponent<MissionWaypoint>()) marker->setEnabled(true);
}

void GameState::ShowWaypointer() {
    enableMissionWaypoint();
    Waypointer->setActive(true);
}

void GameState::HideWaypointer() {
    enableMissionWaypoint();
    Waypointer->setActive(false);
}

// The date is stored before the sky is looked up, so a scene without a sky system can still get
// its birthday scene.
void GameState::CheckEventsDates() {
    try {
        currentDate = engine::Device::now();
        engine::SkySystem* sky = engine::SkySystem::find(world());
        if (!sky) throw std::runtime_error("there is no sky system");
        // The year first, so that a leap year's last day is a day of it.
        sky->setYear(currentDate->year);
        sky->setDayOfYear(EventCalendar::dayCount(*currentDate));
        // A month that is already set wins over the date, and one taken from the date is kept for
        // later checks.
        if (event_season == 0) event_season = currentDate->month;
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Se genero une error ") + e.what());
        // Drops a preset month as well, so the next check that finds a sky takes the month from
        // the date.
        event_season = 0;
    }
    if (const std::string_view scene = EventCalendar::seasonalScene(event_season); !scene.empty()) {
        isMonthEvent = true;
        addSceneOnce(scene);
    }
    // currentDate is still empty if reading the clock failed on the first check.
    if (Birthday && currentDate && Birthday->FindBirthday(*currentDate)) addSceneOnce(EventCalendar::kBirthdayScene);
}

engine::Routine GameState::CheckEventsDatesAgain() {
    co_await engine::wait::nextFrame();
    CheckEventsDates();
}

void GameState::addSceneOnce(std::string_view scene) {
    if (!engine::Scenes::isLoaded(scene)) engine::Scenes::loadAdditive(scene);
}

void GameState::SaveGame() {
    const auto bytes = SaveDataStream::write(SaveData(1, 0.0f, 100, 0, 1));
    const fs::path file = saveFile();
    // Replaced in one step: a failed save leaves the old one whole.
    const std::string error =
        engine::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An empty text means the write succeeded.
    if (!error.empty()) engine::Log::error(file.string() + ": the game could not be saved: " + error);
}

// The checks run from the most ordinary case to the most specific, and game is assigned only after
// the last one. A missing or refused file therefore leaves an earlier loaded save in place.
void GameState::LoadGame() {
    const fs::path file = saveFile();
    // A file of another size is refused before anything more is read from it.
    engine::FileReadResult read = engine::readRegularFile(file, SaveDataStream::kSize);
    if (read.problem == engine::FileProblem::Missing) {
        engine::Log::info("No game saved!");
        return;
    }
    // TooLarge covers files that are too long; the size comparison catches shorter ones, which are
    // read without a problem.
    if (read.problem == engine::FileProblem::TooLarge || (read.ok() && read.bytes.size() != SaveDataStream::kSize)) {
        engine::Log::error(file.string() + ": not a save of this game: a save holds exactly " +
                           std::to_string(SaveDataStream::kSize) + " bytes");
        return;
    }
    if (!read.ok()) {
        engine::Log::error(file.string() + ": the save cannot be used: " + read.error);
        return;
    }
    SaveDataStream::ReadResult result =
        SaveDataStream::read(std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end()));
    if (!result.data) {
        engine::Log::error(file.string() + ": not a save of this game: " + result.error);
        return;
    }
    game = result.data;
    engine::Log::info("Game Loaded");
}

// The gender is written as its number, Girl 0 and Boy 1, and a missing player as an empty text.
void GameState::describe(engine::FieldWriter& out) const {
    out.boolean("pause", pause);
    out.integer("Level", Level);
    out.integer("Hungry", Hungry);
    out.number("Coins", Coins);
    out.integer("Kills", Kills);
    out.integer("DayPlay", DayPlay);
    out.integer("NPCFollowing", NPCFollowing);
    out.boolean("playerIsTalking", playerIsTalking);
    out.boolean("playerisOnEvent", playerisOnEvent);
    out.boolean("isMonthEvent", isMonthEvent);
    out.boolean("isControl", isControl);
    out.integer("event_season", event_season);
    out.integer("PlayerGener", static_cast<int>(PlayerGener));
    out.text("CurrentPlayer", CurrentPlayer ? CurrentPlayer->path() : std::string());
}

} // namespace veradell::game
