#include "game/core/GameState.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/math/Color.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/SaveDataStream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace veradell::game {
namespace {

namespace fs = std::filesystem;

const engine::ResetOnNewWorld kReset([] {
    GameState::gameInstance = nullptr;
    GameState::pause = false;
});

fs::path saveFile() { return engine::Device::dataFolder() / "gamesave.save"; }

bool liesUnder(const engine::SceneObject* candidate, const engine::SceneObject& root) {
    return candidate && candidate->transform().isChildOf(root.transform());
}

// The object a reference leads to: the object itself, or a component's object.
const engine::SceneObject* objectOf(const engine::Object* target) {
    if (auto* component = dynamic_cast<const engine::Component*>(target)) return &component->object();
    return dynamic_cast<const engine::SceneObject*>(target);
}

// Takes the newer scene's reference unless it is empty or points into the hub
// that is about to be destroyed, which would leave it reading empty. Works on
// the anchor so that types declared but not yet defined can be adopted too.
template <class T>
void adopt(engine::Ref<T>& mine, const engine::Ref<T>& theirs, const engine::SceneObject& dying) {
    const auto& anchor = theirs.anchorPtr();
    const engine::SceneObject* target = objectOf(anchor ? anchor->target : nullptr);
    if (target && !liesUnder(target, dying)) mine = theirs;
}

template <class T>
void adopt(std::shared_ptr<const T>& mine, const std::shared_ptr<const T>& theirs) {
    if (theirs) mine = theirs;
}

} // namespace

engine::Ref<GameState> GameState::gameInstance;
bool GameState::pause = false;

void GameState::onCreate() {
    if (gameInstance && gameInstance.get() != this) {
        gameInstance->adoptSceneReferences(*this);
        world().destroy(object());
        return;
    }
    gameInstance = engine::Ref<GameState>(this);
    world().keepAcrossLoads(object());
}

void GameState::adoptSceneReferences(const GameState& newer) {
    const engine::SceneObject& dying = newer.object();
    adopt(CanvasManager, newer.CanvasManager, dying);
    adopt(PanelInformation, newer.PanelInformation, dying);
    adopt(PanelConversation, newer.PanelConversation, dying);
    adopt(PanelPause, newer.PanelPause, dying);
    adopt(PanelBlack, newer.PanelBlack, dying);
    adopt(MainCameraGame, newer.MainCameraGame, dying);
    adopt(AudioClicMenu, newer.AudioClicMenu);
    adopt(AudioSelected, newer.AudioSelected);
    adopt(WaterSplash, newer.WaterSplash);
    adopt(mainGame, newer.mainGame, dying);
    adopt(asMain, newer.asMain, dying);
    adopt(Waypointer, newer.Waypointer, dying);
    adopt(ads, newer.ads, dying);
    adopt(WaypointInteraction, newer.WaypointInteraction, dying);
    adopt(Birthday, newer.Birthday);

    std::erase_if(DontLoad, [](const engine::Ref<engine::SceneObject>& entry) { return !entry; });
    for (const auto& entry : newer.DontLoad) {
        if (!entry || liesUnder(entry.get(), dying)) continue;
        if (std::find(DontLoad.begin(), DontLoad.end(), entry) == DontLoad.end()) DontLoad.push_back(entry);
    }

    // The sound template of the replaced scene is gone with it.
    engine::SceneObject* soundTemplate = world().find("SoundPlayers");
    if (soundTemplate && !liesUnder(soundTemplate, dying)) audioSource = soundTemplate;
}

void GameState::onStart() {
    audioSource = world().find("SoundPlayers");
    CheckEventsDates();
}

void GameState::Pause() {
    const bool wasPaused = pause;
    pause = !wasPaused;
    engine::Time::setTimeScale(wasPaused ? 1.0f : 0.0f);
}

void GameState::ShowBlack(float time, bool hideControls) {
    if (hideControls) engine::Controllers::setTouchControlsEnabled(false);
    PanelBlack->setActive(true);
    startRoutine(FadeTo(1.0f, time));
}

void GameState::HideBlack(float time, bool showControls) {
    startRoutine(FadeTo(0.0f, time));
    if (showControls) startRoutine(ControlsControl(time));
}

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
    if (aValue == 0.0f) PanelBlack->setActive(false);
}

engine::Routine GameState::ControlsControl(float time) {
    co_await engine::wait::seconds(time);
    engine::Controllers::setTouchControlsEnabled(true);
}

void GameState::ContinueGame() { engine::Controllers::setTouchControlsEnabled(true); }

engine::SceneObject& GameState::playSoundCopy(engine::Vec3 position) {
    if (!audioSource) throw std::runtime_error("there is no sound template 'SoundPlayers'");
    engine::SceneObject& copy = world().instantiate(*audioSource, position, engine::Quat::identity());
    if (!copy.getComponent<engine::AudioSource>()) {
        world().destroy(copy);
        throw std::runtime_error("the sound template 'SoundPlayers' has no audio source");
    }
    return copy;
}

void GameState::CreateSound(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float minPitch,
                            float maxPitch, float volume, float range) {
    if (!clip) return;
    try {
        engine::SceneObject& copy = playSoundCopy(position);
        auto& source = *copy.getComponent<engine::AudioSource>();
        source.clip = clip;
        source.pitch = engine::Random::range(minPitch, maxPitch) / 100.0f;
        source.volume = volume;
        source.maxDistance = range;
        source.play();
        world().destroy(copy, clip->length + 0.1f);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Se genero une error ") + e.what());
    }
}

void GameState::Create2DSound(std::shared_ptr<const engine::AudioClip> clip, float minPitch, float maxPitch,
                              float volume) {
    if (!clip) return;
    try {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) throw std::runtime_error("there is no main camera");
        engine::SceneObject& copy = playSoundCopy(camera->transform().position());
        auto& source = *copy.getComponent<engine::AudioSource>();
        source.clip = clip;
        source.pitch = engine::Random::range(minPitch, maxPitch) / 100.0f;
        source.volume = volume;
        source.spatialBlend = 0.0f;
        source.outputGroup.clear();
        source.play();
        world().destroy(copy, clip->length + 0.1f);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Se genero une error ") + e.what());
    }
}

void GameState::CreateSoundRange(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float volume,
                                 float start, float finish) {
    try {
        if (!clip) throw std::runtime_error("no clip was given");
        engine::SceneObject& copy = playSoundCopy(position);
        auto& source = *copy.getComponent<engine::AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.time = start;
        source.play();
        source.setScheduledEndTime(engine::Audio::clock() + (finish - start));
        source.play();
        world().destroy(copy, clip->length + 0.1f);
    } catch (const std::exception& e) {
        engine::Log::info(std::string("Se genero une error ") + e.what());
    }
}

void GameState::Vibrate() {}

void GameState::SumKills() { Kills += 1; }

void GameState::SumDay() {
    DayPlay += 1;
    engine::Log::info("hi");
}

void GameState::ShowWaypointer() { Waypointer->setActive(true); }

void GameState::HideWaypointer() { Waypointer->setActive(false); }

void GameState::CheckEventsDates() {}

void GameState::SaveGame() {
    const auto bytes = SaveDataStream::write(SaveData(1, 0.0f, 100, 0, 1));
    const fs::path file = saveFile();
    fs::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return;
        }
    }
    // Renaming over the old save replaces it in one step: a failed save leaves it whole.
    fs::rename(temporary, file, ec);
    if (ec) fs::remove(temporary, ec);
}

void GameState::LoadGame() {
    const fs::path file = saveFile();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        engine::Log::info("No game saved!");
        return;
    }
    if (!fs::is_regular_file(file, ec)) {
        engine::Log::error(file.string() + ": the save is not a file");
        return;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    // A file of another size is refused before anything is read from it.
    if (!ec && size != SaveDataStream::kSize) {
        engine::Log::error(file.string() + ": not a save of this game: a save holds exactly " +
                           std::to_string(SaveDataStream::kSize) + " bytes, this one has " + std::to_string(size));
        return;
    }
    std::vector<std::uint8_t> bytes(SaveDataStream::kSize);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (ec || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        engine::Log::error(file.string() + ": the save file cannot be read");
        return;
    }
    SaveDataStream::ReadResult result = SaveDataStream::read(bytes);
    if (!result.data) {
        engine::Log::error(file.string() + ": not a save of this game: " + result.error);
        return;
    }
    game = result.data;
    engine::Log::info("Game Loaded");
}

} // namespace veradell::game
