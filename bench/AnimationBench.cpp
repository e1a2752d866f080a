/*
 * Measures what a frame of animation costs for a crowd of 200 characters with 30 bones each. The
 * helpers build a skeleton and make looping clips, and animateCharacters sets up the world with
 * them before timing starts. The timed loop poses the characters and then computes their bone
 * matrices. A check at the end turns the result into an error if the last bone was never posed.
 */
#include "BenchSupport.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorGraphBuilder.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kCharacters = 200;
constexpr int kKeys = 20;
constexpr float kFrameTime = 1.0f / 60.0f;

// 30 bones: the humanoid's 21 and nine more (eyes, jaw, fingers, a ponytail).
struct BoneLayout {
    const char* name;
    int parent; // index into the list, -1 for the root
};
constexpr BoneLayout kBones[] = {
    {"Hips", -1},         {"Spine", 0},        {"Chest", 1},         {"Neck", 2},           {"Head", 3},
    {"LeftUpperLeg", 0},  {"LeftLowerLeg", 5}, {"LeftFoot", 6},      {"LeftToes", 7},       {"RightUpperLeg", 0},
    {"RightLowerLeg", 9}, {"RightFoot", 10},   {"RightToes", 11},    {"LeftShoulder", 2},   {"LeftUpperArm", 13},
    {"LeftLowerArm", 14}, {"LeftHand", 15},    {"RightShoulder", 2}, {"RightUpperArm", 17}, {"RightLowerArm", 18},
    {"RightHand", 19},    {"Jaw", 4},          {"LeftEye", 4},       {"RightEye", 4},       {"LeftThumb", 16},
    {"LeftIndex", 16},    {"RightThumb", 20},  {"RightIndex", 20},   {"Ponytail", 4},       {"PonytailTip", 28},
};
constexpr int kBoneCount = static_cast<int>(std::size(kBones));
// The cost grows with the number of bones, so a changed list stops the build instead of quietly
// shifting the results.
static_assert(kBoneCount == 30);

// Parents are looked up among the bones already made, so a bone must stand after its parent in the
// list. LeftFoot, for example, names 6 and gets LeftLowerLeg.
void buildSkeleton(World& world, Transform& root) {
    std::vector<Transform*> made;
    for (const BoneLayout& bone : kBones) {
        Transform* parent = bone.parent < 0 ? &root : made[static_cast<std::size_t>(bone.parent)];
        made.push_back(&world.createObject(bone.name, parent).transform());
        made.back()->setLocalPosition({0.0f, 0.2f, 0.0f});
    }
}

// Every bone swings about x with its own phase; every bone also moves a little.
std::shared_ptr<const AnimationClip> swingClip(const char* name, float length, float degrees) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    for (int b = 0; b < kBoneCount; ++b) {
        BoneTrack track;
        track.bone = kBones[b].name;
        for (int k = 0; k < kKeys; ++k) {
            // Dividing by one less than the number of keys puts the last key exactly at the clip's
            // length. The phase makes one full turn over the same keys, so the last pose matches
            // the first and the loop has no jump. Adding the bone's index sets neighbours one
            // radian apart.
            const float time = length * static_cast<float>(k) / (kKeys - 1);
            const float phase = 6.2831853f * static_cast<float>(k) / (kKeys - 1) + static_cast<float>(b);
            track.rotation.times.push_back(time);
            track.rotation.values.push_back(Quat::angleAxis(degrees * std::sin(phase), Vec3::right()));
            track.position.times.push_back(time);
            track.position.values.push_back({0.0f, 0.2f + 0.01f * std::cos(phase), 0.0f});
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

// Per frame and character: the walk sampled, the jog sampled on a layer over
// every bone at half weight and blended in, and every bone's local-to-world
// matrix, as skinning needs them.
void animateCharacters(benchmark::State& state) {
    auto world = bench::newWorld();
    AnimatorGraphBuilder b("Walker");
    b.state("Walk", swingClip("Walk", 1.0f, 30.0f));
    const auto graph = b.build();
    const auto jog = swingClip("Jog", 0.7f, 45.0f);

    std::vector<AnimationController*> controllers;
    for (int i = 0; i < kCharacters; ++i) {
        SceneObject& character = world->createObject("Character" + std::to_string(i));
        character.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
        buildSkeleton(*world, character.transform());
        auto& controller = character.addComponent<AnimationController>();
        controller.graph = graph;
        const int layer = controller.addLayer("Jog", BoneMask{{"Hips"}});
        controller.playOnLayer(layer, jog);
        controller.setLayerWeight(layer, 0.5f);
        // Speeds run from 1.0 to 1.199, so the characters drift apart and do not all sample their
        // clips at the same times.
        controller.speed = 1.0f + 0.001f * static_cast<float>(i);
        controllers.push_back(&controller);
    }
    // One whole frame before the timed loop keeps first-frame work out of the measurement.
    world->frame(kFrameTime);
    auto* animation = world->findSystem<AnimationSystem>();
    std::vector<Mat4> matrices;

    for (auto _ : state) {
        // Calls the animation system directly, leaving the rest of the world's frame out of the
        // timing.
        animation->animate(*world, kFrameTime);
        for (AnimationController* controller : controllers) {
            controller->skeleton()->worldMatrices(matrices);
            // Makes the matrices count as used, so that the compiler cannot drop the work behind
            // them.
            benchmark::DoNotOptimize(matrices.data());
        }
    }
    // buildSkeleton sets positions only, so a rotation still at identity means that no clip
    // reached this bone.
    const Transform* tip = controllers.front()->skeleton()->bone(kBoneCount - 1);
    if (!tip || tip->localRotation() == Quat::identity()) state.SkipWithError("the bones were not posed");
    state.counters["us_per_character"] = bench::timePer(kCharacters);
}
// One iteration covers the whole crowd, hence milliseconds here.
BENCHMARK(animateCharacters)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace engine
