#include "content/TownSky.h"

#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "game/core/GlobalsKeys.h"

#include <string>

namespace content {

engine::SkySystem& addTownSky(engine::World& world, engine::SceneObject& player, engine::SceneObject& cameraRig) {
    engine::SceneObject& skyObject = world.createObject("Sky");
    // Found by path: the scene's objects are not active yet.
    const std::string sunPath = std::string("/") + engine::SkySystem::kSunLightName;
    if (engine::SceneObject* sun = world.findPath(sunPath)) sun->transform().setParent(&skyObject.transform());

    auto& sky = skyObject.addComponent<engine::SkySystem>();
    sky.setFollowed(player);
    if (engine::Transform* lens = cameraRig.transform().find(veradell::game::GlobalsKeys::CameraPath))
        sky.setCamera(lens->object().getComponent<engine::Camera>());
    // Until the calendar gives it today's date: 1 March at ten, when the sun
    // stands where the town's fixed sun stood, 50 degrees up in the south-east.
    sky.setDayOfYear(59);
    sky.setTime(10, 0, 0);
    return sky;
}

} // namespace content
