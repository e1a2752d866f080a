#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

inline const std::string kLogoScene = "Intro_Tovrel";
// The name the data wipe loads; the same logo scene.
inline const std::string kLogoSceneAlias = "Logo";
inline const std::string kLanguageScene = "LanguageSelection";
inline const std::string kMainScene = "VeradellDia";
// The first-run graphics configuration, which then loads the main scene.
inline const std::string kConfigurationScene = "Configuration";
// Sixty skinned figures swaying under a shadowing sun, for the window's frame time.
inline const std::string kRenderCrowdScene = "RenderCrowd";
// The character creator alone.
inline const std::string kCreatorScene = "Creator";
// A street corner whose sky runs a day in twelve seconds: clear, then rain, then snow.
inline const std::string kSkyTestScene = "SkyTest";
// The player with five townspeople standing close by.
inline const std::string kNpcYardScene = "NpcYard";
// The older full menu over a town square, with its options, extras and news panel.
inline const std::string kLegacyMenuScene = "LegacyMenu";
// The birthday party added on top of the town on a listed birthday.
inline const std::string kBirthdayScene = "Birthday";
// The seasonal scenes added on top of the main scene in their months.
inline const std::string kValentinDayScene = "ValentinDay";
inline const std::string kMexicoScene = "Mexico";
inline const std::string kHalloweenScene = "Halloween";
inline const std::string kDiadeMuertosScene = "DiadeMuertos";
inline const std::string kChristmasScene = "Christmas";

// Each defines its scene in the world.
void defineIntroTovrel(engine::World& world);
void defineLanguageSelection(engine::World& world);
void defineVeradellDia(engine::World& world);
void defineConfiguration(engine::World& world);
void defineRenderCrowd(engine::World& world);
void defineCreator(engine::World& world);
void defineSkyTest(engine::World& world);
void defineNpcYard(engine::World& world);
void defineLegacyMenu(engine::World& world);
void defineBirthday(engine::World& world);
void defineValentinDay(engine::World& world);
void defineMexico(engine::World& world);
void defineHalloween(engine::World& world);
void defineDiadeMuertos(engine::World& world);
void defineChristmas(engine::World& world);

} // namespace content
