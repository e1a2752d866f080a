/*
 * Runs a fireworks show as one list of particles that holds rising shells, sparks and short light
 * flashes. Each frame counts down to the next launch, moves the particles, collects shells whose
 * time is up, removes what has expired and then passes the collected shells to the burst step. A
 * particle's kind is told by its shell flag or by a light on its object. Disabling the show
 * destroys what is still flying. The bang is synthesised once and shared.
 */
#include "content/SeasonalFireworks.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/core/GameState.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kGravity = 9.8f;
// Shells climb at this constant speed, without drag or gravity, so launch gets the flight time by
// division: a height of 12 takes 12 / 18 = 0.67 seconds. Its clamp to 0.3 to 3 seconds means
// heights outside 5.4 to 54 are not followed.
constexpr float kShellSpeed = 18.0f;

// Nothing is clamped here, so channels may pass 1: the shell's 1.0, 0.85, 0.5 times 4 becomes 4,
// 3.4, 2.
Color brighter(Color color, float by) { return Color(color.r * by, color.g * by, color.b * by, 1.0f); }

} // namespace

void FireworkShow::onEnable() {
    m_untilNext = 0.0f;
    // launch takes an index modulo the number of colours, so the list must not be empty while the
    // show runs.
    if (colors.empty()) colors = {Color(1.0f, 0.3f, 0.3f), Color(0.4f, 1.0f, 0.4f), Color(0.5f, 0.6f, 1.0f)};
}

void FireworkShow::onDisable() {
    for (const Particle& particle : m_particles)
        if (particle.object) world().destroy(*particle.object);
    m_particles.clear();
}

void FireworkShow::onFrame() {
    const float dt = engine::Time::delta();
    m_untilNext -= dt;
    if (m_untilNext <= 0.0f) {
        launch();
        // Adding to the timer rather than setting it carries the overshoot into the next gap,
        // which keeps the average rate. With the default interval, gaps are 0.36 to 0.84 seconds;
        // at most one shell starts per frame.
        m_untilNext += interval * engine::Random::range(0.6f, 1.4f);
    }
    // Shells are copied out because burst appends to m_particles, which would invalidate the loop
    // below. New sparks therefore make their first move in the next frame.
    std::vector<Particle> bursting;
    for (Particle& particle : m_particles) {
        move(particle, dt);
        if (particle.shell && particle.age >= particle.life) bursting.push_back(particle);
    }
    // Also drops particles whose object is already gone. The predicate destroys objects itself,
    // which works because it runs exactly once per element.
    std::erase_if(m_particles, [&](const Particle& particle) {
        if (particle.age < particle.life && particle.object) return false;
        if (particle.object) world().destroy(*particle.object);
        return true;
    });
    for (const Particle& shell : bursting) burst(shell);
}

SceneObject& FireworkShow::spawn(const char* name, Vec3 at, float size, Color color) {
    SceneObject& object = world().createObject(name, &transform());
    object.transform().setPosition(at);
    object.transform().setLocalScale({size, size, size});
    paint(object, "sphere", color);
    return object;
}

void FireworkShow::launch() {
    const Vec3 base = transform().position();
    const Vec3 from = base + Vec3(engine::Random::range(-spread, spread) * 0.5f, 0.0f,
                                  engine::Random::range(-spread, spread) * 0.25f);
    const Color color = colors[static_cast<std::size_t>(m_launched++) % colors.size()];
    Particle shell;
    shell.shell = true;
    shell.color = color;
    shell.size = 0.35f;
    shell.velocity = {engine::Random::range(-2.0f, 2.0f), kShellSpeed, engine::Random::range(-1.0f, 1.0f)};
    // Bursts when it reaches the height.
    shell.life = std::clamp(height / kShellSpeed, 0.3f, 3.0f);
    shell.object = spawn("Shell", from, shell.size, brighter(Color(1.0f, 0.85f, 0.5f), 4.0f));
    m_particles.push_back(shell);
}

void FireworkShow::burst(const Particle& shell) {
    if (!shell.object) return;
    const Vec3 at = shell.object->transform().position();
    // One speed for the whole burst, so the sparks open out as an even sphere.
    const float speed = engine::Random::range(8.0f, 12.0f);
    for (int i = 0; i < sparksPerBurst; ++i) {
        Particle spark;
        spark.color = brighter(shell.color, 3.5f);
        spark.size = 0.9f;
        spark.life = engine::Random::range(1.4f, 2.0f);
        spark.velocity = engine::Random::onUnitSphere() * speed;
        spark.object = spawn("Spark", at, spark.size, spark.color);
        m_particles.push_back(spark);
    }
    Particle flash;
    // The flash keeps zero velocity and size; move recognises it by its light and returns before
    // the spark code.
    flash.life = 0.6f;
    flash.color = shell.color;
    flash.object = world().createObject("Flash", &transform());
    flash.object->transform().setPosition(at);
    auto& light = flash.object->addComponent<engine::Light>();
    light.color = shell.color;
    light.range = 60.0f;
    light.intensity = 3.0f;
    m_particles.push_back(flash);
    if (auto* hub = veradell::game::GameState::Instance().get())
        hub->CreateSound(bang, at, 80.0f, 120.0f, 1.0f, 300.0f);
}

void FireworkShow::move(Particle& particle, float dt) {
    particle.age += dt;
    if (!particle.object) return;
    engine::Transform& place = particle.object->transform();
    // Falls from 1 to 0 over the particle's life, which must be above zero for the division.
    // Halfway through, a flash has intensity 1.5.
    const float left = 1.0f - std::min(1.0f, particle.age / particle.life);
    if (auto* light = particle.object->getComponent<engine::Light>()) {
        light->intensity = 3.0f * left;
        return;
    }
    if (!particle.shell) {
        // The exponential makes drag independent of frame rate: about a fifth of the speed is left
        // after one second. Against a quarter of gravity, the fall settles near 2.45 / 1.6 = 1.5
        // metres per second.
        particle.velocity = particle.velocity * std::exp(-1.6f * dt) - Vec3(0.0f, kGravity * 0.25f * dt, 0.0f);
        const float size = particle.size * std::max(0.15f, left);
        place.setLocalScale({size, size, size});
    }
    place.setPosition(place.position() + particle.velocity * dt);
}

void FireworkShow::describe(engine::FieldWriter& out) const {
    out.number("interval", interval);
    out.number("height", height);
    out.integer("particles", particleCount());
}

std::shared_ptr<const engine::AudioClip> fireworkBang() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        SoundNoise noise;
        float rumble = 0.0f;
        return writtenClip("FireworkBang", 1.4f, [&](float t) {
            // A running average that keeps its value between calls, so samples must be made in
            // order. It leaves the low part of the noise; the crack dies within about a tenth of a
            // second while the rumble lasts.
            rumble += (noise.next() - rumble) * 0.04f;
            const float crack = noise.next() * std::exp(-t * 30.0f);
            return 0.7f * crack + 2.5f * rumble * std::exp(-t * 3.0f);
        });
    }();
    return clip;
}

SceneObject& addFireworks(engine::World& world, SceneObject& parent, Vec3 at) {
    SceneObject& fireworks = world.createObject("Fireworks", &parent.transform());
    fireworks.transform().setPosition(at);
    auto& show = fireworks.addComponent<FireworkShow>();
    show.bang = fireworkBang();
    show.colors = {Color(1.0f, 0.25f, 0.3f), Color(1.0f, 0.85f, 0.3f), Color(0.35f, 1.0f, 0.45f),
                   Color(0.45f, 0.55f, 1.0f), Color(1.0f, 0.45f, 1.0f)};
    // Handed back switched off, with sound and colours already set; the caller decides when it
    // starts.
    fireworks.setActive(false);
    return fireworks;
}

} // namespace content
