#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The order here is the order systems run within each moment of the frame:
// raw input first, then the registry and the controller library that read it,
// then sound, the UI and the animation controllers.
void World::installSystems() {
    addSystem(std::make_unique<InputSystem>());
    addSystem(std::make_unique<VirtualInputSystem>());
    addSystem(std::make_unique<ControllerSystem>());
    addSystem(std::make_unique<AudioSystem>());
    addSystem(std::make_unique<UiSystem>(*this));
    addSystem(std::make_unique<AnimationSystem>());
}

} // namespace engine
