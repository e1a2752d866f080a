#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class World;
} // namespace engine

namespace content {

// Fireworks over its object while it is active: shells rise from points
// spread over `spread` metres, burst into sparks that fall and fade, light
// the sky for a moment and bang. Sparks are painted objects, so the show is
// the same headless as in the window.
class FireworkShow : public engine::ComponentOf<FireworkShow> {
public:
    float interval = 0.6f; // seconds between shells
    float spread = 24.0f;
    float height = 12.0f; // where the shells burst
    int sparksPerBurst = 48;
    std::vector<engine::Color> colors;
    std::shared_ptr<const engine::AudioClip> bang;

    void describe(engine::FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Sparks and shells now flying.
    int particleCount() const { return static_cast<int>(m_particles.size()); }

private:
    struct Particle {
        engine::Ref<engine::SceneObject> object;
        engine::Vec3 velocity;
        float age = 0.0f;
        float life = 0.0f;
        float size = 0.0f;
        bool shell = false;
        engine::Color color;
    };

    void launch();
    void burst(const Particle& shell);
    void move(Particle& particle, float dt);
    engine::SceneObject& spawn(const char* name, engine::Vec3 at, float size, engine::Color color);

    float m_untilNext = 0.0f;
    int m_launched = 0;
    std::vector<Particle> m_particles;
};

// The fireworks' bang: a crack and a rumble.
std::shared_ptr<const engine::AudioClip> fireworkBang();

// An inactive Fireworks object at `at` with its show and its bang.
engine::SceneObject& addFireworks(engine::World& world, engine::SceneObject& parent, engine::Vec3 at);

} // namespace content
