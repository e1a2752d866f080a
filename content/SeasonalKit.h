#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class World;
} // namespace engine

namespace veradell::game {
class EventController;
class NPCManagerv2;
} // namespace veradell::game

// What the seasonal scenes are dressed with: groups kept to their days,
// painted pieces, coloured lights, strings of flags or bulbs, the event
// people and a song.
namespace content::seasonal {

// A root object `name` whose EventController keeps it from `start` to `end` ("month/day").
veradell::game::EventController& eventGroup(engine::World& world, std::string name, std::string start, std::string end,
                                            int season = 0);

// A primitive shape under `parent`, centred at `at` (world), scaled to `size`.
engine::SceneObject& piece(engine::World& world, engine::SceneObject& parent, std::string name, const char* shape,
                           engine::Vec3 at, engine::Vec3 size, engine::Color color,
                           engine::Quat rotation = engine::Quat::identity());

// A point light under `parent`.
engine::SceneObject& glow(engine::World& world, engine::SceneObject& parent, std::string name, engine::Vec3 at,
                          engine::Color color, float range, float intensity);

// `count` shapes hung between `from` and `to`, sagging by `sag` metres in the
// middle, their colours taken in turn.
void hangRow(engine::World& world, engine::SceneObject& parent, const std::string& name, engine::Vec3 from,
             engine::Vec3 to, int count, const std::vector<engine::Color>& colors, float sag, const char* shape,
             engine::Vec3 size);

// The group's event people from a roster file under the assets, spawned
// under the group by a disabled spawner that its EventController enables.
veradell::game::NPCManagerv2& eventPeople(engine::World& world, veradell::game::EventController& group,
                                          std::string_view rosterFile,
                                          std::vector<engine::Ref<engine::SceneObject>> events);

// One note of a song: its pitch in semitones from A4 (a rest below -48) and its length in beats.
struct Note {
    int semitone;
    float beats;
};

// A song written from notes, a square-ish lead over a soft bass an octave
// and a fifth down.
std::shared_ptr<const engine::AudioClip> song(const char* name, const std::vector<Note>& notes, float beatSeconds,
                                              float brightness);

// Plays `clip` as the scene's event song on the hub's event music.
void eventSong(engine::World& world, engine::SceneObject& parent, std::shared_ptr<const engine::AudioClip> clip);

} // namespace content::seasonal
