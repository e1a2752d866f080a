#include "engine/runtime/Runtime.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/AdSystem.h"
#include "engine/kits/LocalAdService.h"
#include "engine/kits/TweenSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpSystem.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Without a data folder prefs stay in memory; with one, the folder is made
// when missing and a prefs file that cannot be read is logged, not fatal.
void installServices(World& world, const WorldSettings& settings) {
    DeviceInfo& device = world.addService(std::make_unique<DeviceInfo>());
    device.setLanguage(settings.deviceLanguage.empty() ? DeviceInfo::languageFromEnvironment()
                                                       : settings.deviceLanguage);
    if (settings.dataFolder.empty()) {
        world.addService(std::make_unique<PrefsStore>());
    } else {
        device.setDataFolder(settings.dataFolder);
        if (auto folder = device.ensureDataFolder(); !folder.ok) world.log().write(LogLevel::Error, folder.error);
        auto report = [&world](const std::string& message) { world.log().write(LogLevel::Error, message); };
        world.addService(std::make_unique<PrefsStore>(PrefsStore::open(settings.dataFolder / "prefs.json", report)));
    }
    const std::filesystem::path assets =
        settings.assetsRoot.empty() ? ResourceLoader::defaultAssetsRoot() : settings.assetsRoot;
    const std::filesystem::path generated = settings.generatedAssetsRoot.empty()
                                                ? std::filesystem::path(VERADELL_GENERATED_ASSETS_DIR)
                                                : settings.generatedAssetsRoot;
    world.addService(std::make_unique<ResourceLoader>(assets, generated));
    world.addService<AdService>(std::make_unique<LocalAdService>(world));
    world.addService(std::make_unique<HttpClient>());
}

// The order here is the order systems run within each moment of the frame:
// raw input first, then the registry and the controller library that read
// it; the physics world before the agents that walk on it; tweens before the
// animation controllers; the 3D views before the UI drawn over them. Baked
// navigation meshes are kept in the data folder, when there is one.
void installSystems(World& world, const WorldSettings& settings) {
    world.addSystem(std::make_unique<InputSystem>());
    world.addSystem(std::make_unique<VirtualInputSystem>());
    world.addSystem(std::make_unique<ControllerSystem>());
    world.addSystem(std::make_unique<PhysicsSystem>());
    auto& navigation = world.addSystem(std::make_unique<NavigationSystem>());
    if (!settings.dataFolder.empty()) navigation.cacheFolder = settings.dataFolder / "navmesh-cache";
    world.addSystem(std::make_unique<AudioSystem>());
    world.addSystem(std::make_unique<TweenSystem>());
    world.addSystem(std::make_unique<AdSystem>());
    world.addSystem(std::make_unique<HttpSystem>());
    world.addSystem(std::make_unique<AnimationSystem>());
    world.addSystem(std::make_unique<RenderSystem>());
    world.addSystem(std::make_unique<UiSystem>(world));
}

} // namespace

std::unique_ptr<World> createWorld(const WorldSettings& settings) {
    auto world = std::make_unique<World>(settings);
    installServices(*world, settings);
    installSystems(*world, settings);
    return world;
}

} // namespace engine
