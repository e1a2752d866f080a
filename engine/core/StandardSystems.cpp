#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/TweenSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The order here is the order systems run within each moment of the frame:
// raw input first, then the registry and the controller library that read
// it; the physics world before the agents that walk on it; tweens before the
// animation controllers; the 3D views before the UI drawn over them.
void World::installSystems() {
    addSystem(std::make_unique<InputSystem>());
    addSystem(std::make_unique<VirtualInputSystem>());
    addSystem(std::make_unique<ControllerSystem>());
    addSystem(std::make_unique<PhysicsSystem>());
    auto& navigation = addSystem(std::make_unique<NavigationSystem>());
    if (!m_settings.dataFolder.empty()) navigation.cacheFolder = m_settings.dataFolder / "navmesh-cache";
    addSystem(std::make_unique<AudioSystem>());
    addSystem(std::make_unique<TweenSystem>());
    addSystem(std::make_unique<AnimationSystem>());
    addSystem(std::make_unique<RenderSystem>());
    addSystem(std::make_unique<UiSystem>(*this));
}

} // namespace engine
