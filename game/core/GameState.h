#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "game/core/CharacterGenere.h"
#include "game/core/SaveData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradell::game {

class AdvertWrapper;
class WaypointInteraction;
struct Birthday;

// The game's shared state: the current player, the camera rig, the shared
// panels, what the player is doing, the music sources. One exists per run; it
// survives scene loads and everything else reaches it through Instance().
class GameState : public engine::ComponentOf<GameState> {
public:
    using CharacterGenere = ::veradell::game::CharacterGenere;

    // Empty until the first hub is created.
    static const engine::Ref<GameState>& Instance() { return gameInstance; }
    // The component T of the hub's current player; null without a hub or a player.
    template <class T>
    static T* currentPlayerComponent() {
        const GameState* hub = gameInstance.get();
        engine::SceneObject* player = hub ? hub->CurrentPlayer.get() : nullptr;
        return player ? player->getComponent<T>() : nullptr;
    }
    static engine::Ref<GameState> gameInstance;
    // True while the game is paused by Pause().
    static bool pause;

    int Level = 0;
    int Hungry = 100;
    float Coins = 0.0f;
    int Kills = 0;
    int DayPlay = 0;
    engine::Ref<engine::SceneObject> CanvasManager;
    engine::Ref<engine::SceneObject> PanelInformation;
    engine::Ref<engine::SceneObject> PanelConversation;
    engine::Ref<engine::SceneObject> PanelPause;
    engine::Ref<engine::SceneObject> PanelBlack;
    // Root of the game camera rig; its camera lies at GlobalsKeys::CameraPath.
    engine::Ref<engine::SceneObject> MainCameraGame;
    // The sound template, the active object named "SoundPlayers"; found at start.
    engine::Ref<engine::SceneObject> audioSource;
    int NPCFollowing = 0;
    std::shared_ptr<const engine::AudioClip> AudioClicMenu;
    std::shared_ptr<const engine::AudioClip> AudioSelected;
    std::shared_ptr<const engine::AudioClip> WaterSplash;
    bool playerIsTalking = false;
    bool playerisOnEvent = false;
    engine::Ref<engine::SceneObject> CurrentEvent;
    engine::Ref<engine::AudioSource> mainGame;
    CharacterGenere PlayerGener = CharacterGenere::Girl;
    engine::Ref<engine::SceneObject> CurrentPlayer;
    engine::Ref<engine::SceneObject> CurrentNPC;
    std::optional<SaveData> game;
    // The month that picks the seasonal scene; 0 takes it from today's date.
    int event_season = 0;
    engine::Ref<engine::AudioSource> asMain;
    engine::Ref<engine::SceneObject> Waypointer;
    bool isMonthEvent = false;
    std::optional<engine::DateTime> currentDate;
    engine::Ref<::veradell::game::AdvertWrapper> ads;
    bool isControl = false;
    engine::Ref<::veradell::game::WaypointInteraction> WaypointInteraction;
    std::shared_ptr<const ::veradell::game::Birthday> Birthday;
    std::vector<engine::Ref<engine::SceneObject>> DontLoad;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onStart() override;

    // Toggles the pause: time stands still while paused.
    void Pause();
    void ShowBlack(float time, bool hideControls);
    void HideBlack(float time, bool showControls);
    engine::Routine FadeTo(float aValue, float aTime);
    engine::Routine ControlsControl(float time);
    // Gives the controls back after an event's result panel and finishes the
    // running collection challenge, if any.
    void ContinueGame();

    // Pitches are percentages: 90 and 110 give a pitch between 0.9 and 1.1.
    void CreateSound(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float minPitch,
                     float maxPitch, float volume, float range);
    void Create2DSound(std::shared_ptr<const engine::AudioClip> clip, float minPitch, float maxPitch, float volume);
    void CreateSoundRange(std::shared_ptr<const engine::AudioClip> clip, engine::Vec3 position, float volume,
                          float start, float finish);
    // Called where the device would buzz; the game makes no vibration.
    void Vibrate();
    void SumKills();
    void SumDay();
    // Show or hide the quest waypoint marker; both first enable the
    // MissionWaypoint on the game camera (first child four levels below
    // MainCameraGame).
    void ShowWaypointer();
    void HideWaypointer();
    // Reads today's date, sets the sky's day and year and adds the month's
    // seasonal scene, and the birthday scene on a listed birthday; a scene
    // still loaded is not added twice.
    void CheckEventsDates();

    // The save file, "gamesave.save" in the device's data folder.
    void SaveGame();
    void LoadGame();

private:
    void enableMissionWaypoint() const;
    // A hub of a newer copy of the main scene hands its scene's references to
    // this one before it goes, so nothing here points into the scene it replaced.
    void adoptSceneReferences(const GameState& newer);
    // CheckEventsDates a frame later, for a new copy of the main scene.
    engine::Routine CheckEventsDatesAgain();
    void addSceneOnce(std::string_view scene);
    // Plays `clip` on a copy of the sound template at `position` (without
    // one, at the main camera) and destroys the copy after the clip's length;
    // `play` sets up and starts the copy's source. A failure plays nothing and
    // is logged, as an error or as an ordinary message.
    void playSoundCopy(const std::shared_ptr<const engine::AudioClip>& clip, std::optional<engine::Vec3> position,
                       bool failureIsError, const std::function<void(engine::AudioSource&)>& play);
};

} // namespace veradell::game
