/*
 * Holds the shared building blocks of the seasonal scenes. A scene starts with an event group,
 * whose controller carries the dates, and hangs everything else under that controller's object.
 * Shapes and lights are created as children but placed in world coordinates. The group also gets a
 * reference to its people spawner, which starts out disabled, while music is computed sample by
 * sample into a clip and attached to an object of its own.
 */
#include "content/SeasonalKit.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "content/TownPeople.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/render/Light.h"
#include "game/core/LoadSceneManager.h"
#include "game/events/EventController.h"
#include "game/npc/NPCManagerv2.h"

#include <cmath>

namespace content::seasonal {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

veradell::game::EventController& eventGroup(engine::World& world, std::string name, std::string start, std::string end,
                                            int season) {
    SceneObject& root = world.createObject(std::move(name));
    auto& controller = root.addComponent<veradell::game::EventController>();
    controller.start = std::move(start);
    controller.end = std::move(end);
    controller.season = season;
    return controller;
}

SceneObject& piece(engine::World& world, SceneObject& parent, std::string name, const char* shape, Vec3 at, Vec3 size,
                   Color color, engine::Quat rotation) {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    object.transform().setPosition(at);
    object.transform().setRotation(rotation);
    // Unlike the position, the scale is relative to the parent, so a parent that is already scaled
    // would change the size asked for.
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

SceneObject& glow(engine::World& world, SceneObject& parent, std::string name, Vec3 at, Color color, float range,
                  float intensity) {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    object.transform().setPosition(at);
    auto& light = object.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = color;
    light.range = range;
    light.intensity = intensity;
    return object;
}

void hangRow(engine::World& world, SceneObject& parent, const std::string& name, Vec3 from, Vec3 to, int count,
             const std::vector<Color>& colors, float sag, const char* shape, Vec3 size) {
    SceneObject& line = world.createObject(name, &parent.transform());
    const Vec3 along = to - from;
    // atan2 gives radians, and dividing by the degree factor turns them into degrees. A row along
    // positive x has yaw 90, so the 90 taken off below leaves its shapes unturned, with their
    // width along the row.
    const float yaw = std::atan2(along.x, along.z) / engine::math::kDeg2Rad;
    for (int i = 0; i < count; ++i) {
        // Places each shape in the middle of its share of the row, so the ends stay free by half a
        // share: with 4 shapes t is 0.125, 0.375, 0.625, 0.875.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // A parabola: 4t(1 - t) is 0 at both ends and 1 in the middle, where the drop is the full
        // sag.
        const Vec3 at = from + along * t - Vec3(0.0f, 4.0f * sag * t * (1.0f - t), 0.0f);
        piece(world, line, name + std::to_string(i + 1), shape, at, size,
              colors[static_cast<std::size_t>(i) % colors.size()], engine::Quat::euler(0.0f, yaw - 90.0f, 0.0f));
    }
}

veradell::game::NPCManagerv2& eventPeople(engine::World& world, veradell::game::EventController& group,
                                          std::string_view rosterFile, std::vector<engine::Ref<SceneObject>> events) {
    veradell::game::NPCManagerv2& people = addNpcSpawner(world, rosterFile, group.object());
    people.EventsList = std::move(events);
    people.setEnabled(false);
    group.NPCManagerv2 = people;
    return people;
}

std::shared_ptr<const engine::AudioClip> song(const char* name, const std::vector<Note>& notes, float beatSeconds,
                                              float brightness) {
    float beats = 0.0f;
    // The total length is needed first, because the clip is allocated once and then filled.
    for (const Note& note : notes) beats += note.beats;
    std::shared_ptr<engine::AudioClip> clip = silentClip(name, beats * beatSeconds);
    std::size_t at = 0;
    for (const Note& note : notes) {
        // Each note is cut to whole samples, so rounding can differ from the total; the bounds
        // check in the loop below guards the end of the clip.
        const auto length = static_cast<std::size_t>(note.beats * beatSeconds * kSoundSampleRate);
        // Notes at -48 or lower write nothing, yet still move the position on by their length.
        if (note.semitone > -48) {
            // Twelve semitones double the frequency: 0 is 440 Hz, 12 is 880, -12 is 220.
            const float hz = 440.0f * std::pow(2.0f, static_cast<float>(note.semitone) / 12.0f);
            for (std::size_t i = 0; i < length && at + i < clip->samples.size(); ++i) {
                const float t = static_cast<float>(i) / kSoundSampleRate;
                // Rises over a sixtieth of a second to avoid a click, then decays to about 8
                // percent after one second. Time restarts with each note.
                const float envelope = std::min(1.0f, t * 60.0f) * std::exp(-t * 2.5f);
                const float phase = 2.0f * engine::math::kPi * hz * t;
                const float lead = std::sin(phase) + brightness * (std::sin(3.0f * phase) / 3.0f);
                const float bass = 0.5f * std::sin(phase / 3.0f);
                // With brightness 0.5 the sum stays below 1 + 0.17 + 0.5, so samples keep within
                // about 0.37.
                clip->samples[at + i] = 0.22f * envelope * (lead + bass);
            }
        }
        at += length;
    }
    return clip;
}

void eventSong(engine::World& world, SceneObject& parent, std::shared_ptr<const engine::AudioClip> clip) {
    world.createObject("EventSong", &parent.transform()).addComponent<veradell::game::LoadSceneManager>().audioClip =
        std::move(clip);
}

} // namespace content::seasonal
