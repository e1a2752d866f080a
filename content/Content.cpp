/*
 * Calls one define function for each scene and names the one to start with.
 */
#include "content/Content.h"

#include "content/PeopleCrowd.h"
#include "content/Playground.h"
#include "content/Scenes.h"
#include "content/Wardrobe.h"

namespace content {

// A scene can be loaded by its key only after its define call has run, so a new scene needs a line
// here, and the key startScene returns must be among them.
void registerScenes(engine::World& world) {
    defineIntroTovrel(world);
    defineLanguageSelection(world);
    defineVeradellDia(world);
    defineConfiguration(world);
    definePlayground(world);
    defineWardrobe(world);
    definePeopleCrowd(world);
    defineRenderCrowd(world);
    defineCreator(world);
    defineSkyTest(world);
    defineNpcYard(world);
    defineLegacyMenu(world);
    defineBirthday(world);
    defineValentinDay(world);
    defineMexico(world);
    defineHalloween(world);
    defineDiadeMuertos(world);
    defineChristmas(world);
}

std::string startScene() { return kLogoScene; }

} // namespace content
