#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <memory>

namespace veradell::test {

// A test world with every system the game's components talk to, whether or
// not the world installs them itself yet.
class GameTestWorld : public engine::test::TestWorld {
public:
    static engine::WorldSettings settingsWith(const std::filesystem::path& dataFolder = {},
                                              const std::filesystem::path& assetsRoot = {},
                                              const std::string& deviceLanguage = "english") {
        engine::WorldSettings settings = defaultSettings();
        settings.dataFolder = dataFolder;
        settings.assetsRoot = assetsRoot;
        settings.deviceLanguage = deviceLanguage;
        return settings;
    }

    explicit GameTestWorld(const engine::WorldSettings& settings = settingsWith()) : TestWorld(settings) {
        engine::World& w = world();
        ensure<engine::InputSystem>(w, [] { return std::make_unique<engine::InputSystem>(); });
        ensure<engine::VirtualInputSystem>(w, [] { return std::make_unique<engine::VirtualInputSystem>(); });
        ensure<engine::ControllerSystem>(w, [] { return std::make_unique<engine::ControllerSystem>(); });
        ensure<engine::AnimationSystem>(w, [] { return std::make_unique<engine::AnimationSystem>(); });
        ensure<engine::AudioSystem>(w, [] { return std::make_unique<engine::AudioSystem>(); });
        ensure<engine::UiSystem>(w, [&w] { return std::make_unique<engine::UiSystem>(w); });
        ensure<engine::RenderSystem>(w, [] { return std::make_unique<engine::RenderSystem>(); });
    }

private:
    template <class S, class Make>
    static void ensure(engine::World& world, Make make) {
        if (!world.findSystem<S>()) world.addSystem(make());
    }
};

} // namespace veradell::test
