/*
 * Builds dogs and chickens entirely in code: coloured shapes hung on named pivots, clips that move
 * those pivots, synthesised calls and the components that drive the animal. buildDog and
 * buildChicken place a root, hang the body on it, let animal add the components and then set what
 * is particular to the species. The bone names in the clips must stay equal to the pivot names in
 * the body functions. Graphs and sounds are made once and shared by all animals of a species.
 * addPatrol works on an animal that has already been built.
 */
#include "content/AnimalKit.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/SphereCollider.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalStepDriver.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using Clip = std::shared_ptr<const AnimationClip>;

constexpr float kPi = 3.14159265f;

// ---- sounds

// A voiced burst from `at` for `seconds`, its pitch gliding from one
// frequency to the other, a few harmonics and some breath in it.
void addCall(engine::AudioClip& clip, float at, float seconds, float fromHz, float toHz, float breath) {
    SoundNoise noise;
    // Start and length become sample counts, with fractions of a sample dropped.
    const auto first = static_cast<std::size_t>(at * kSoundSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSoundSampleRate);
    float phase = 0.0f;
    // A burst that runs past the clip's end is cut off there instead of writing outside the
    // samples.
    for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundSampleRate;
        const float along = t / seconds;
        // The phase is summed sample by sample because the pitch changes. Taking the sine of
        // frequency times time instead would make a glide from 430 to 260 Hz end at 90 Hz, as the
        // changing frequency would count twice.
        phase += 2.0f * kPi * (fromHz + (toHz - fromHz) * along) / kSoundSampleRate;
        // Rises over the first 10 ms to avoid a click, then falls with the square of the time
        // left. Halfway through a burst of 0.14 s it stands at 0.25, and it reaches zero at the
        // end.
        const float envelope = std::min(1.0f, t / 0.01f) * (1.0f - along) * (1.0f - along);
        const float voice = std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase);
        // Added to what is there, so bursts may overlap. The three harmonics together stay within
        // 1.75, so the voice alone adds at most 0.7.
        clip.samples[first + i] += 0.4f * envelope * (voice + breath * noise.next());
    }
}

// ---- shapes

SceneObject& pivot(engine::World& world, const char* name, SceneObject& parent, Vec3 at) {
    // A pivot keeps its scale at one, so whatever hangs on it is placed and sized in plain units,
    // and turning it swings all of its children together.
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    return object;
}

// The size is applied as the object's own scale, which children would inherit. Further parts
// therefore hang on pivots and not on pieces.
SceneObject& piece(engine::World& world, const char* name, SceneObject& parent, Vec3 at, Vec3 size, Color color,
                   const char* shape = "box") {
    SceneObject& object = pivot(world, name, parent, at);
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

// ---- clips

struct Turn {
    // Keys are listed in rising time order, counted from the start of the clip.
    float time;
    Vec3 euler; // degrees
};
struct Shift {
    float time;
    Vec3 offset; // from the bone's rest position
};

// Returned non-const so that tracks can still be added; the callers hand it on as a const Clip.
// The clip repeats, so a track's first and last keys should hold the same value, or the bone jumps
// at the seam.
std::shared_ptr<AnimationClip> loopingClip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    return clip;
}

void turn(AnimationClip& clip, const char* bone, const std::vector<Turn>& keys) {
    // The reference points into clip.tracks, so no other track may be appended while this one is
    // being filled.
    engine::BoneTrack& track = clip.tracks.emplace_back();
    track.bone = bone;
    for (const Turn& key : keys) {
        track.rotation.times.push_back(key.time);
        track.rotation.values.push_back(Quat::euler(key.euler));
    }
}

// Stores rest plus offset, as the keys hold whole local positions. The rest passed in must equal
// the position the body function gives the pivot, otherwise the part jumps as soon as the clip
// plays. With kChickenHead at height 0.44, an offset of -0.12 puts the head at 0.32.
void shift(AnimationClip& clip, const char* bone, Vec3 rest, const std::vector<Shift>& keys) {
    engine::BoneTrack& track = clip.tracks.emplace_back();
    track.bone = bone;
    for (const Shift& key : keys) {
        track.position.times.push_back(key.time);
        track.position.values.push_back(rest + key.offset);
    }
}

// Legs swinging in pairs about the hips, `degrees` each way over `length`.
void stride(AnimationClip& clip, const std::vector<const char*>& forward, const std::vector<const char*>& back,
            float length, float degrees) {
    // For the dog, 28 degrees over 0.5 gives 28 at 0, -28 at 0.25 and 28 again at 0.5, so the loop
    // closes.
    const std::vector<Turn> swing{
        {0.0f, {degrees, 0, 0}}, {length * 0.5f, {-degrees, 0, 0}}, {length, {degrees, 0, 0}}};
    // The same swing half a cycle later, which keeps the two groups of legs opposed at every
    // moment.
    const std::vector<Turn> counter{
        {0.0f, {-degrees, 0, 0}}, {length * 0.5f, {degrees, 0, 0}}, {length, {-degrees, 0, 0}}};
    for (const char* leg : forward) turn(clip, leg, swing);
    for (const char* leg : back) turn(clip, leg, counter);
}

// Standing while the animal keeps still, walking and running as its speed
// ("Horizontal") asks; the run is the walk played faster.
std::shared_ptr<const engine::AnimatorGraph> animalGraph(const char* name, Clip idle, Clip walk) {
    using engine::ConditionMode;
    // Each threshold serves both directions with strict comparisons, so a speed of exactly 0.1 or
    // 3 fires neither transition and the current state stays.
    constexpr float kMoving = 0.1f;
    constexpr float kRunning = 3.0f;
    constexpr float kFade = 0.15f;
    engine::AnimatorGraphBuilder graph(name);
    graph.floatParameter("Horizontal").boolParameter("CanMove");
    graph.state("Idle", std::move(idle));
    // Passed as a copy, since the Run state below needs the same clip; idle has a single user and
    // can be moved.
    graph.state("Walk", walk);
    // At this rate the dog's stride of 0.5 takes about 0.23 and the chicken's of 0.4 about 0.18.
    graph.state("Run", walk).speed(2.2f);
    graph.transition("Idle", "Walk").when("Horizontal", ConditionMode::Greater, kMoving).duration(kFade);
    graph.transition("Walk", "Idle").when("Horizontal", ConditionMode::Less, kMoving).duration(kFade);
    graph.transition("Walk", "Run").when("Horizontal", ConditionMode::Greater, kRunning).duration(kFade);
    graph.transition("Run", "Walk").when("Horizontal", ConditionMode::Less, kRunning).duration(kFade);
    graph.transition("Run", "Idle").when("Horizontal", ConditionMode::Less, kMoving).duration(kFade);
    return graph.build();
}

// ---- the dog

const Vec3 kDogHead{0.0f, 0.62f, 0.4f};

// A wagging tail and, now and then, two barks with the head thrown up.
Clip dogIdle() {
    auto clip = loopingClip("DogIdle", 2.0f);
    // The tilt of -40 about x stays constant while y changes sides every 0.25, which makes four
    // full wags in one loop.
    turn(*clip, "Tail",
         {{0.0f, {-40, -25, 0}},
          {0.25f, {-40, 25, 0}},
          {0.5f, {-40, -25, 0}},
          {0.75f, {-40, 25, 0}},
          {1.0f, {-40, -25, 0}},
          {1.25f, {-40, 25, 0}},
          {1.5f, {-40, -25, 0}},
          {1.75f, {-40, 25, 0}},
          {2.0f, {-40, -25, 0}}});
    // The barks peak at 0.1 and 0.3; the equal keys at 0.4 and 2.0 keep the head still for the
    // rest of the loop.
    turn(*clip, "Head",
         {{0.0f, {0, 0, 0}},
          {0.1f, {-18, 0, 0}},
          {0.2f, {0, 0, 0}},
          {0.3f, {-18, 0, 0}},
          {0.4f, {0, 0, 0}},
          {2.0f, {0, 0, 0}}});
    // Opens at the same times as the head's peaks, so a change to the timing of one track has to
    // be made in the other too.
    turn(*clip, "Jaw",
         {{0.0f, {0, 0, 0}}, {0.1f, {25, 0, 0}}, {0.2f, {0, 0, 0}}, {0.3f, {25, 0, 0}}, {0.4f, {0, 0, 0}}});
    return clip;
}

// The body bobbing over legs swinging diagonally in pairs.
Clip dogWalk() {
    // Only the length and the stride follow this value. The body and tail keys below are written
    // out for 0.5 and must be changed along with it.
    constexpr float kLength = 0.5f;
    auto clip = loopingClip("DogWalk", kLength);
    // Two bobs per cycle, one for each swing of the legs: the body is highest at 0.125 and 0.375,
    // when the legs pass through the vertical. The rest position is zero because dogBody puts the
    // Body pivot on the root's origin.
    shift(*clip, "Body", Vec3::zero(),
          {{0.0f, {0, 0, 0}}, {0.125f, {0, 0.03f, 0}}, {0.25f, {0, 0, 0}}, {0.375f, {0, 0.03f, 0}}, {0.5f, {0, 0, 0}}});
    stride(*clip, {"LegFrontLeft", "LegBackRight"}, {"LegFrontRight", "LegBackLeft"}, kLength, 28.0f);
    turn(*clip, "Tail", {{0.0f, {-30, -15, 0}}, {0.25f, {-30, 15, 0}}, {0.5f, {-30, -15, 0}}});
    return clip;
}

void dogBody(engine::World& world, SceneObject& root) {
    const Color fur{0.55f, 0.36f, 0.2f, 1.0f};
    const Color dark{0.3f, 0.18f, 0.1f, 1.0f};
    const Color black{0.05f, 0.05f, 0.05f, 1.0f};
    // Everything visible hangs below this pivot, so the walk can bob it while the root, which
    // carries the capsule and the agent, is left alone.
    SceneObject& body = pivot(world, "Body", root, Vec3::zero());
    piece(world, "Torso", body, {0.0f, 0.45f, 0.0f}, {0.32f, 0.3f, 0.7f}, fur);
    const struct {
        const char* name;
        float x;
        float z;
    } legs[] = {{"LegFrontLeft", -0.11f, 0.26f},
                {"LegFrontRight", 0.11f, 0.26f},
                {"LegBackLeft", -0.11f, -0.26f},
                {"LegBackRight", 0.11f, -0.26f}};
    for (const auto& leg : legs) {
        // The pivot sits at the top of the leg, so the leg swings from the hip. Its box is 0.36
        // long and centred 0.18 below the hip, which brings its lower end to height zero.
        SceneObject& hip = pivot(world, leg.name, body, {leg.x, 0.36f, leg.z});
        piece(world, "Leg", hip, {0.0f, -0.18f, 0.0f}, {0.09f, 0.36f, 0.09f}, fur);
        piece(world, "Paw", hip, {0.0f, -0.34f, 0.03f}, {0.1f, 0.05f, 0.14f}, dark);
    }
    SceneObject& head = pivot(world, "Head", body, kDogHead);
    piece(world, "Skull", head, {0.0f, 0.0f, 0.06f}, {0.26f, 0.24f, 0.26f}, fur);
    piece(world, "Snout", head, {0.0f, -0.03f, 0.24f}, {0.14f, 0.08f, 0.16f}, fur);
    piece(world, "Nose", head, {0.0f, 0.0f, 0.32f}, {0.06f, 0.05f, 0.04f}, black, "sphere");
    // A child of the head, so it follows the head's throw and adds its own opening to it.
    SceneObject& jaw = pivot(world, "Jaw", head, {0.0f, -0.08f, 0.16f});
    piece(world, "Chin", jaw, {0.0f, -0.01f, 0.07f}, {0.12f, 0.04f, 0.14f}, dark);
    for (const float x : {-0.1f, 0.1f}) piece(world, "Ear", head, {x, 0.1f, 0.0f}, {0.06f, 0.14f, 0.08f}, dark);
    for (const float x : {-0.06f, 0.06f}) piece(world, "Eye", head, {x, 0.05f, 0.19f}, {0.04f, 0.04f, 0.02f}, black);
    // The tip's centre lies half its length behind the pivot, so the tail wags about the end that
    // meets the torso.
    SceneObject& tail = pivot(world, "Tail", body, {0.0f, 0.55f, -0.34f});
    piece(world, "TailTip", tail, {0.0f, 0.0f, -0.14f}, {0.05f, 0.05f, 0.28f}, dark);
}

// ---- the chicken

const Vec3 kChickenHead{0.0f, 0.44f, 0.12f};

// Pecking at the ground: the head dips forward twice and comes back up.
Clip chickenIdle() {
    auto clip = loopingClip("ChickenPeck", 1.6f);
    // The dip to 70 degrees comes at 0.62 and 0.82, with a partial lift to 40 between them that
    // makes two pecks out of one bow.
    turn(*clip, "Head",
         {{0.0f, {0, 0, 0}},
          {0.5f, {0, 0, 0}},
          {0.62f, {70, 0, 0}},
          {0.72f, {40, 0, 0}},
          {0.82f, {70, 0, 0}},
          {1.0f, {0, 0, 0}},
          {1.6f, {0, 0, 0}}});
    // A second track for the same bone, this one for position. It holds the head low and forward
    // from 0.62 to 0.82, so between the pecks only the angle changes.
    shift(*clip, "Head", kChickenHead,
          {{0.0f, {0, 0, 0}},
           {0.5f, {0, 0, 0}},
           {0.62f, {0, -0.12f, 0.08f}},
           {0.82f, {0, -0.12f, 0.08f}},
           {1.0f, {0, 0, 0}},
           {1.6f, {0, 0, 0}}});
    return clip;
}

// Bobbing along, the head jerking forward with every step.
Clip chickenWalk() {
    // As in dogWalk, the keys written out below assume this length, and only the stride scales
    // with it.
    constexpr float kLength = 0.4f;
    auto clip = loopingClip("ChickenWalk", kLength);
    shift(*clip, "Body", Vec3::zero(),
          {{0.0f, {0, 0, 0}}, {0.1f, {0, 0.02f, 0}}, {0.2f, {0, 0, 0}}, {0.3f, {0, 0.02f, 0}}, {0.4f, {0, 0, 0}}});
    // The head is furthest forward at 0, 0.2 and 0.4, when the legs are at the ends of their
    // swing, and drawn back in between.
    shift(*clip, "Head", kChickenHead,
          {{0.0f, {0, 0, 0.04f}},
           {0.1f, {0, 0, -0.02f}},
           {0.2f, {0, 0, 0.04f}},
           {0.3f, {0, 0, -0.02f}},
           {0.4f, {0, 0, 0.04f}}});
    stride(*clip, {"LegLeft"}, {"LegRight"}, kLength, 30.0f);
    // The wings turn by opposite angles about z, so they move as mirror images.
    turn(*clip, "WingLeft", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, -20}}, {0.4f, {0, 0, 0}}});
    turn(*clip, "WingRight", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, 20}}, {0.4f, {0, 0, 0}}});
    return clip;
}

void chickenBody(engine::World& world, SceneObject& root) {
    const Color feathers{0.96f, 0.94f, 0.88f, 1.0f};
    const Color orange{0.95f, 0.6f, 0.15f, 1.0f};
    const Color red{0.85f, 0.12f, 0.1f, 1.0f};
    const Color black{0.05f, 0.05f, 0.05f, 1.0f};
    SceneObject& body = pivot(world, "Body", root, Vec3::zero());
    piece(world, "Torso", body, {0.0f, 0.3f, 0.0f}, {0.26f, 0.24f, 0.34f}, feathers, "sphere");
    piece(world, "TailFeathers", body, {0.0f, 0.4f, -0.16f}, {0.14f, 0.16f, 0.06f}, feathers);
    for (const auto& [name, x] : {std::pair{"LegLeft", -0.06f}, std::pair{"LegRight", 0.06f}}) {
        // The hip height of 0.2 equals the length of the shank, and the foot's underside also
        // comes out at zero: 0.2 - 0.195 - 0.005.
        SceneObject& hip = pivot(world, name, body, {x, 0.2f, 0.0f});
        piece(world, "Shank", hip, {0.0f, -0.1f, 0.0f}, {0.025f, 0.2f, 0.025f}, orange);
        piece(world, "Foot", hip, {0.0f, -0.195f, 0.03f}, {0.06f, 0.01f, 0.08f}, orange);
    }
    for (const auto& [name, x] : {std::pair{"WingLeft", -0.13f}, std::pair{"WingRight", 0.13f}}) {
        SceneObject& shoulder = pivot(world, name, body, {x, 0.36f, 0.02f});
        piece(world, "Wing", shoulder, {0.0f, -0.05f, -0.02f}, {0.03f, 0.14f, 0.22f}, feathers);
    }
    // Uses the same constant as the head's position tracks, which replace this position while a
    // clip plays.
    SceneObject& head = pivot(world, "Head", body, kChickenHead);
    piece(world, "HeadBall", head, {0.0f, 0.0f, 0.0f}, {0.13f, 0.14f, 0.13f}, feathers, "sphere");
    piece(world, "Beak", head, {0.0f, -0.01f, 0.08f}, {0.04f, 0.03f, 0.06f}, orange);
    piece(world, "Comb", head, {0.0f, 0.08f, 0.01f}, {0.02f, 0.05f, 0.08f}, red);
    piece(world, "Wattle", head, {0.0f, -0.05f, 0.06f}, {0.02f, 0.04f, 0.02f}, red);
    for (const float x : {-0.05f, 0.05f}) piece(world, "Eye", head, {x, 0.02f, 0.05f}, {0.02f, 0.02f, 0.02f}, black);
}

// ---- the animal

struct Build {
    // Height and radius size both the capsule and the navigation agent, so the two agree on how
    // much room the animal takes.
    float height;
    float radius;
    // Radius of the trigger sphere, separate from the size of the body.
    float notice;
    float speed;
};

// Feet on the ground: the capsule, the agent on the same spot, the trigger
// volume that notices the player, the clips and the step.
veradell::game::AnimalController& animal(SceneObject& root, const Build& build,
                                         std::shared_ptr<const engine::AnimatorGraph> graph) {
    auto& capsule = root.addComponent<engine::CharacterCapsule>();
    capsule.radius = build.radius;
    capsule.height = build.height;
    // Half the height up, so the capsule's lower end rests on the root's origin, where the feet
    // are. For the dog, 0.7 high, the centre is at 0.35.
    capsule.center = {0.0f, build.height * 0.5f, 0.0f};
    capsule.stepOffset = 0.1f;
    auto& notice = root.addComponent<engine::SphereCollider>();
    // As a trigger the sphere reports what enters it but blocks nothing; as a solid collider it
    // would push things away at the notice distance.
    notice.isTrigger = true;
    notice.radius = build.notice;
    notice.center = {0.0f, build.height * 0.5f, 0.0f};
    auto& agent = root.addComponent<engine::NavAgent>();
    agent.radius = build.radius;
    agent.height = build.height;
    agent.speed = build.speed;
    root.addComponent<engine::AnimationController>().graph = std::move(graph);
    auto& controller = root.addComponent<veradell::game::AnimalController>();
    root.addComponent<veradell::game::AnimalStepDriver>();
    return controller;
}

// The root's origin is the point between the feet, and the heights in the body functions and in
// animal are measured from it.
SceneObject& placed(engine::World& world, const std::string& name, Vec3 feet) {
    SceneObject& root = world.createObject(name);
    root.transform().setPosition(feet);
    return root;
}

} // namespace

std::shared_ptr<const engine::AudioClip> barkSound() {
    // Built on the first call and kept for the rest of the run, so every dog holds the same clip;
    // C++ makes this initialisation happen once even across threads.
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        // The length has to cover the last burst, which ends at 0.22 + 0.16 = 0.38, since addCall
        // drops samples beyond the end.
        std::shared_ptr<engine::AudioClip> made = silentClip("Bark", 0.45f);
        addCall(*made, 0.0f, 0.14f, 430.0f, 260.0f, 0.35f);
        addCall(*made, 0.22f, 0.16f, 400.0f, 240.0f, 0.35f);
        return made;
    }();
    return clip;
}

std::shared_ptr<const engine::AudioClip> cluckSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        std::shared_ptr<engine::AudioClip> made = silentClip("Cluck", 0.5f);
        addCall(*made, 0.0f, 0.06f, 950.0f, 700.0f, 0.5f);
        addCall(*made, 0.12f, 0.06f, 950.0f, 700.0f, 0.5f);
        // The closing note is longer and glides upward, unlike the two short falling ones before
        // it.
        addCall(*made, 0.3f, 0.14f, 800.0f, 1100.0f, 0.4f);
        return made;
    }();
    return clip;
}

std::shared_ptr<const engine::AudioClip> squawkSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        std::shared_ptr<engine::AudioClip> made = silentClip("Squawk", 0.6f);
        // A single rising call with the strongest breath of the three sounds, ending 0.05 before
        // the clip does.
        addCall(*made, 0.0f, 0.55f, 700.0f, 1500.0f, 0.6f);
        return made;
    }();
    return clip;
}

SceneObject& buildDog(engine::World& world, const std::string& name, Vec3 feet) {
    // The static graph is made with the first dog and shared by later ones, so no clip is built
    // twice.
    static const auto graph = animalGraph("Dog", dogIdle(), dogWalk());
    SceneObject& root = placed(world, name, feet);
    dogBody(world, root);
    // The values follow the field order of Build: height, radius, notice, speed.
    auto& dog = animal(root, {0.7f, 0.3f, kDogNotice, 2.0f}, graph);
    dog.isPatrolling = true;
    dog.audio1 = barkSound();
    return root;
}

SceneObject& buildChicken(engine::World& world, const std::string& name, Vec3 feet) {
    static const auto graph = animalGraph("Chicken", chickenIdle(), chickenWalk());
    SceneObject& root = placed(world, name, feet);
    chickenBody(world, root);
    auto& chicken = animal(root, {0.45f, 0.18f, kChickenNotice, 1.2f}, graph);
    chicken.canflee = true;
    chicken.audio1 = cluckSound();
    chicken.audioScream = squawkSound();
    return root;
}

SceneObject& addPatrol(engine::World& world, SceneObject& animal, const std::vector<Vec3>& places, float wait) {
    auto* controller = animal.getComponent<veradell::game::AnimalController>();
    // Without a controller or places the animal is returned untouched. The test for empty places
    // also guards the front() calls below, which need at least one element.
    if (!controller || places.empty()) return animal;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Counted from 1, so an animal named "Dog" gets "DogPlace1", "DogPlace2" and so on.
        const std::string name = animal.name() + "Place" + std::to_string(i + 1);
        // Created without a parent, so the points stay where they are while the animal walks
        // between them.
        SceneObject& point = world.createObject(name);
        point.transform().setPosition(places[i]);
        controller->PlacesPatrol.emplace_back(point);
    }
    // Replaces the position given at building: the patrol begins with the animal standing on its
    // first place, which is also its current target and index 0.
    animal.transform().setPosition(places.front());
    controller->CurrentTarget = controller->PlacesPatrol.front()->transform();
    controller->lastplaces = 0;
    controller->isInit = false;
    controller->timewait = wait;
    return animal;
}

} // namespace content
