/*
 * Builds the ghost story's figure, dust, note pictures and sounds from primitive shapes, computed
 * pixels and written samples. The figure and the dust follow one pattern: a root object holds
 * named children, a clip has tracks that carry the same names, and an animator graph on the root
 * plays it. Both roots stay at the origin, so clip keys can be written as places in the world.
 * Pictures are painted in layers on a shared sepia ground, and each sound is made once and then
 * shared.
 */
#include "content/TownGhostLook.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/assets/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/render/Light.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <string>

namespace content {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kTau = 6.2831853f;
// The rise lasts two seconds and one hover bob three; the clip keys and clip lengths both come
// from these.
constexpr float kRiseSeconds = 2.0f;
constexpr float kHoverSeconds = 3.0f;

const Color kPale{0.86f, 0.93f, 1.0f, 0.5f};
const Color kHair{0.02f, 0.02f, 0.04f, 0.75f};

// A long white dress, thin arms, a pale face with dark eyes, black hair
// down the back; the whole of it see-through.
void buildBody(engine::World& world, SceneObject& figure) {
    // Parts are children of the figure, so moving that one object moves the whole body. The face
    // looks along +z, with the eyes on that side and the long hair at negative z.
    paintedPart(world, "Dress", figure, {0.0f, 0.85f, 0.0f}, {0.5f, 0.72f, 0.38f}, kPale, "capsule");
    paintedPart(world, "Hem", figure, {0.0f, 0.28f, 0.0f}, {0.64f, 0.26f, 0.52f}, kPale, "cylinder");
    paintedPart(world, "Face", figure, {0.0f, 1.66f, 0.02f}, {0.25f, 0.27f, 0.25f}, kPale, "sphere");
    paintedPart(world, "HairTop", figure, {0.0f, 1.73f, -0.04f}, {0.27f, 0.22f, 0.26f}, kHair, "sphere");
    paintedPart(world, "HairBack", figure, {0.0f, 1.4f, -0.1f}, {0.3f, 0.66f, 0.08f}, kHair, "box");
    for (const float side : {-1.0f, 1.0f}) {
        paintedPart(world, "Eye", figure, {0.055f * side, 1.68f, 0.125f}, {0.05f, 0.035f, 0.03f}, Color::black(),
                    "sphere");
        paintedPart(world, "Arm", figure, {0.29f * side, 1.12f, 0.04f}, {0.09f, 0.32f, 0.09f}, kPale, "capsule");
        paintedPart(world, "Hand", figure, {0.3f * side, 0.8f, 0.06f}, {0.08f, 0.1f, 0.08f}, kPale, "sphere");
    }
    // The light hangs 0.7 in front of the body and travels with it. While the figure waits at -30,
    // a range of 4 around height 1.3 ends near -24.7, far below the ground.
    auto& glow = world.createObject("Glow", &figure.transform()).addComponent<engine::Light>();
    glow.transform().setLocalPosition({0.0f, 1.3f, 0.7f});
    glow.type = engine::LightType::Point;
    glow.color = Color{0.6f, 0.75f, 1.0f, 1.0f};
    glow.intensity = 2.5f;
    glow.range = 4.0f;
}

// Turns (time, height) pairs into keys for the figure, with heights measured from the place's feet
// and the yaw held constant. The list must not be empty and its times must ascend, because the
// last time becomes the clip's length.
std::shared_ptr<engine::AnimationClip> figureClip(const std::string& name, const GhostPlace& place,
                                                  const std::vector<std::pair<float, float>>& heights, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    clip->length = heights.back().first;
    engine::BoneTrack& track = clip->tracks.emplace_back();
    // Must match the name of the child made in buildGhostFigure, or the track has nothing to move.
    track.bone = "Figure";
    for (const auto& [time, height] : heights) {
        track.position.times.push_back(time);
        track.position.values.push_back(place.feet + Vec3(0.0f, height, 0.0f));
        track.rotation.times.push_back(time);
        track.rotation.values.push_back(Quat::euler(0.0f, place.yaw, 0.0f));
    }
    return clip;
}

// Each act owns a trigger, a rise and a hover. For act 0, "Next" starts Rise1, which climbs from
// -1.8 to 0.1 in two seconds and then passes into Hover1. The graph does not enforce the order of
// acts; the caller's choice of trigger decides it.
std::shared_ptr<const engine::AnimatorGraph> ghostGraph(const std::array<GhostPlace, 3>& places) {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Ghost");
    const char* const triggers[] = {"Next", "Next1", "Next2"};
    for (const char* trigger : triggers) graph.triggerParameter(trigger);
    // Two equal keys hold the figure 30 below the origin until a trigger comes.
    graph.state("Waiting",
                figureClip("GhostWaiting", {Vec3(0.0f, -30.0f, 0.0f), 0.0f}, {{0.0f, 0.0f}, {1.0f, 0.0f}}, true));
    for (int act = 0; act < 3; ++act) {
        const std::string rise = "Rise" + std::to_string(act + 1);
        const std::string hover = "Hover" + std::to_string(act + 1);
        const GhostPlace& place = places[static_cast<std::size_t>(act)];
        graph.state(rise, figureClip("Ghost" + rise, place, {{0.0f, -1.8f}, {kRiseSeconds, 0.1f}}, false));
        // Starts at 0.1, where the rise ends, peaks at 0.3 halfway and returns to 0.1, so neither
        // the handover nor the loop makes a jump.
        graph.state(hover, figureClip("Ghost" + hover, place,
                                      {{0.0f, 0.1f}, {kHoverSeconds * 0.5f, 0.3f}, {kHoverSeconds, 0.1f}}, true));
        // Leaving from any state lets a later act interrupt whichever hover is running, with no
        // link between the acts.
        graph.anyStateTransition(rise).when(triggers[act], ConditionMode::If);
        // Waits for the whole rise to play, so the hover never cuts in while the figure is still
        // coming up.
        graph.transition(rise, hover).exitTime(1.0f);
    }
    return graph.build();
}

// Sepia pictures drawn pixel by pixel: paper, a darker sky over the ground
// line, and the note's subject in deep brown.
struct Picture {
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>();

    explicit Picture(const char* name) {
        texture->name = name;
        texture->width = kWidth;
        texture->height = kHeight;
        // Four bytes a pixel, 76800 in all; this has to come before the first put, which writes
        // straight into the buffer.
        texture->rgba.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The sky brightens from 0.55 at row 0 to about 0.85 at row 79, then the ground is
                // a flat 0.7.
                const float shade = y < 80 ? 0.55f + 0.3f * static_cast<float>(y) / 80.0f : 0.7f;
                // A fixed pattern of 17 steps darkens pixels by less than 0.05, so the paper looks
                // grainy yet is the same on every run.
                const float grain = static_cast<float>((x * 37 + y * 91) % 17) / 17.0f * 0.05f;
                put(x, y, shade - grain);
            }
    }
    // Writes one opaque pixel, tinting the shade brown: 0.5 gives 127, 110, 85. Points outside the
    // picture are dropped, so shapes may hang over the edge.
    void put(int x, int y, float shade) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        const std::size_t at = static_cast<std::size_t>((y * kWidth + x) * 4);
        // Clamped to 0..1 because a float beyond a byte's range has no defined conversion.
        const float s = std::fmax(0.0f, std::fmin(1.0f, shade));
        texture->rgba[at] = static_cast<std::uint8_t>(255.0f * s);
        texture->rgba[at + 1] = static_cast<std::uint8_t>(220.0f * s);
        texture->rgba[at + 2] = static_cast<std::uint8_t>(170.0f * s);
        texture->rgba[at + 3] = 255;
    }
    // The far edges are left out: rect(70, 55, 90, 82) fills columns 70 to 89 and rows 55 to 81.
    void rect(int x0, int y0, int x1, int y1, float shade) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, shade);
    }
    // Both ends count here, unlike in rect, so radius 3 covers 7 pixels across.
    void disc(int cx, int cy, int r, float shade) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, shade);
    }
    std::shared_ptr<const engine::Sprite> sprite() { return engine::Sprite::fromTexture(texture); }
};

} // namespace

SceneObject& buildGhostFigure(engine::World& world, const char* name, const std::array<GhostPlace, 3>& places) {
    SceneObject& root = world.createObject(name);
    SceneObject& figure = world.createObject("Figure", &root.transform());
    // The same spot as the "Waiting" clip, so the figure is already out of sight before any
    // animation has run.
    figure.transform().setPosition({0.0f, -30.0f, 0.0f});
    buildBody(world, figure);
    root.addComponent<engine::AnimationController>().graph = ghostGraph(places);
    root.setActive(false);
    return root;
}

SceneObject& buildParticles(engine::World& world, const char* name, Vec3 centre) {
    SceneObject& root = world.createObject(name);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Dust";
    clip->loop = true;
    clip->length = 6.0f;
    constexpr int kMotes = 16;
    // Motes start 22.5 degrees apart, on radii from 0.6 to 1.2. Mote 8 (i = 7) starts at 157.5
    // degrees on radius 0.9, lowered by 0.3.
    for (int i = 0; i < kMotes; ++i) {
        const std::string mote = "Mote" + std::to_string(i + 1);
        paintedPart(world, mote.c_str(), root, centre, {0.05f, 0.05f, 0.05f}, Color{0.85f, 0.88f, 0.95f, 0.7f},
                    "sphere");
        engine::BoneTrack& track = clip->tracks.emplace_back();
        track.bone = mote;
        const float phase = kTau * static_cast<float>(i) / kMotes;
        const float radius = 0.6f + 0.15f * static_cast<float>(i % 5);
        // Nine keys for eight steps of 0.75 seconds: the last is a full turn after the first and
        // lands on the same point, which closes the loop.
        for (int key = 0; key <= 8; ++key) {
            const float turn = phase + kTau * static_cast<float>(key) / 8.0f;
            track.position.times.push_back(clip->length * static_cast<float>(key) / 8.0f);
            // The height swings twice per turn, a whole number, so it closes with the circle. The
            // i % 3 term spreads the motes over three levels.
            track.position.values.push_back(centre + Vec3(radius * std::cos(turn),
                                                          0.5f * std::sin(turn * 2.0f + phase) - 0.3f * (i % 3),
                                                          radius * std::sin(turn)));
        }
    }
    engine::AnimatorGraphBuilder graph("Dust");
    graph.state("Drift", clip).loop();
    root.addComponent<engine::AnimationController>().graph = graph.build();
    root.setActive(false);
    return root;
}

// Later shapes cover earlier ones, so the ground comes first and details such as the door, the
// well's rim and the cross come last. The result's order is house, well, grave.
std::vector<std::shared_ptr<const engine::Sprite>> notePhotos() {
    Picture house("PhotoHouse");
    house.rect(0, 80, Picture::kWidth, Picture::kHeight, 0.45f);
    house.rect(40, 35, 120, 82, 0.3f);
    house.rect(70, 55, 90, 82, 0.12f);
    house.rect(50, 45, 62, 57, 0.85f);
    house.disc(56, 50, 3, 0.95f);

    Picture well("PhotoWell");
    well.rect(0, 80, Picture::kWidth, Picture::kHeight, 0.45f);
    well.rect(55, 60, 105, 88, 0.28f);
    well.rect(55, 58, 105, 62, 0.18f);
    well.rect(100, 25, 104, 60, 0.2f);
    well.rect(60, 25, 104, 28, 0.2f);

    Picture grave("PhotoGrave");
    grave.rect(0, 80, Picture::kWidth, Picture::kHeight, 0.42f);
    grave.rect(66, 50, 94, 86, 0.3f);
    grave.disc(80, 50, 14, 0.3f);
    grave.rect(77, 22, 83, 48, 0.15f);
    grave.rect(70, 28, 90, 33, 0.15f);
    grave.disc(110, 84, 3, 0.9f);
    return {house.sprite(), well.sprite(), grave.sprite()};
}

// The first call writes the clip and later calls return the same one.
std::shared_ptr<const engine::AudioClip> townAmbienceSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        constexpr float kSeconds = 6.0f;
        SoundNoise noise;
        float wind = 0.0f;
        // The generator carries wind and noise from sample to sample by reference, so it must run
        // in time order and while this initializer is still active.
        return writtenClip("TownAmbience", kSeconds, [&](float t) {
            // Moving 2% towards each new noise value smooths the hiss into a low rumble.
            wind += 0.02f * (noise.next() - wind);
            // Swells between 0.1 and 1.0 exactly once per clip, so the gust has the same strength
            // on both sides of the loop.
            const float gust = 0.55f + 0.45f * std::sin(kTau * t / kSeconds);
            const float beat = std::fmod(t, 0.9f);
            // Three chirps of 0.03 seconds open every 0.9 second beat. The clip ends 0.6 seconds
            // into a beat, in silence, so the loop does not cut a chirp.
            const bool chirping = beat < 0.18f && std::fmod(beat, 0.06f) < 0.03f;
            const float cricket = chirping ? 0.06f * std::sin(kTau * 4200.0f * t) : 0.0f;
            return 2.5f * wind * gust + cricket;
        });
    }();
    return clip;
}

std::shared_ptr<const engine::AudioClip> paperSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        constexpr float kSeconds = 0.35f;
        SoundNoise noise;
        float low = 0.0f;
        return writtenClip("NotePaper", kSeconds, [&](float t) {
            const float n = noise.next();
            // Tracks the slow part of the noise, which is subtracted below to leave the dry, high
            // rustle.
            low += 0.3f * (n - low);
            // Pulses 37 times a second, loud for the first 35% of each pulse, about 13 pulses in
            // the clip.
            const float crackle = std::fmod(t * 37.0f, 1.0f) < 0.35f ? 1.0f : 0.4f;
            return 0.5f * (n - low) * crackle * (1.0f - t / kSeconds);
        });
    }();
    return clip;
}

} // namespace content
