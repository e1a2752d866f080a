#pragma once

namespace veradell::game {

// Every key the game keeps in the preferences store, in one place so that no
// two parts of the game give one key two meanings. Each user reads and writes
// its keys directly through engine::Prefs; the defaults are those the readers
// pass.
struct PrefsKeys {
    // Current language name, lower-case; names the text resource "Languages/" + name.
    static constexpr const char* Lang = "lang";
    static constexpr const char* LangDefault = "english";
    // Present once the first-run language screen has been shown (value 1).
    static constexpr const char* LangSet = "lang_set";
    // Present once the first-run configuration has been saved (value "Config").
    static constexpr const char* Config = "Config";
    // Number of games started on this install.
    static constexpr const char* DPlays = "d-plays";

    static constexpr const char* Shadows = "shadows";
    static constexpr int ShadowsDefault = 0;
    static constexpr const char* Resolution = "Resolution";
    static constexpr int ResolutionDefault = 0;
    static constexpr int ResolutionLegacyMenuDefault = 4;
    static constexpr const char* ShadowsEnable = "ShadowsEnable";
    static constexpr int ShadowsEnableDefault = 0;
    static constexpr const char* CameraInvert = "CameraInvert";
    static constexpr int CameraInvertDefault = 1;
    static constexpr const char* Controller = "Controller";
    static constexpr int ControllerDefault = 0;
    static constexpr const char* CameraSentive = "CameraSentive";
    static constexpr float CameraSentiveDefault = 5.0f;
    static constexpr const char* CameraDistance = "CameraDistance";
    static constexpr float CameraDistanceDefault = 400.0f;
    static constexpr const char* WeatherEffects = "WeatherEffects";
    static constexpr float WeatherEffectsDefault = 0.5f;
    static constexpr const char* ShowTree = "showTree";
    static constexpr int ShowTreeLegacyMenuDefault = 1;
    // Written, never read.
    static constexpr const char* ShowNPC = "showNPC";
    static constexpr const char* ShowEffects = "showEffects";
    static constexpr int ShowEffectsLegacyMenuDefault = 1;
    // Written, never read.
    static constexpr const char* HairPhysics = "hairphy";

    static constexpr const char* GhostCurrentEvent = "GhostCurrentEvent";
    static constexpr const char* GhostChapter = "GhostChapter";
    static constexpr const char* GhostEvent1 = "GhostEvent1";
};

} // namespace veradell::game
