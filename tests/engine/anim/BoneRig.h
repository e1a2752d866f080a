/*
 * Builds small animation fixtures in code: a bone hierarchy in a World, and clips that move bones
 * by name. A clip is put together from the inside out, as key times and values become a channel, a
 * channel becomes a track for one bone, and tracks become a shared, read-only clip. Tracks and rig
 * are tied together by nothing but the bone names.
 */
#pragma once

#include "engine/assets/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

// A small humanoid chain under `parent`, each bone one unit above or beside
// its parent:
//   Armature - Hips - Spine - Chest - LeftUpperArm - LeftHand
//                   |               - Head
//                   - LeftUpperLeg - LeftLowerLeg
inline void buildRig(World& world, Transform& parent) {
    // The position is local, so offsets add up along the chain: LeftHand ends at (-2, 3, 0) from
    // `parent`, by way of the chest at (0, 3, 0).
    auto bone = [&](const char* name, Transform& under, Vec3 at) -> Transform& {
        Transform& t = world.createObject(name, &under).transform();
        t.setLocalPosition(at);
        return t;
    };
    Transform& armature = bone("Armature", parent, {});
    Transform& hips = bone("Hips", armature, {0, 1, 0});
    Transform& spine = bone("Spine", hips, {0, 1, 0});
    Transform& chest = bone("Chest", spine, {0, 1, 0});
    bone("LeftHand", bone("LeftUpperArm", chest, {-1, 0, 0}), {-1, 0, 0});
    bone("Head", chest, {0, 1, 0});
    bone("LeftLowerLeg", bone("LeftUpperLeg", hips, {-0.5f, -1, 0}), {0, -1, 0});
}

// Takes the lists as they are, without comparing their sizes or order, so a test can also make a
// channel with bad keys.
inline Channel<Vec3> positions(std::vector<float> times, std::vector<Vec3> values,
                               Interpolation interpolation = Interpolation::Linear) {
    return {interpolation, std::move(times), std::move(values)};
}

inline Channel<Quat> rotations(std::vector<float> times, std::vector<Quat> values) {
    return {Interpolation::Linear, std::move(times), std::move(values)};
}

inline BoneTrack positionTrack(std::string bone, Channel<Vec3> channel) {
    BoneTrack track;
    track.bone = std::move(bone);
    track.position = std::move(channel);
    return track;
}

inline BoneTrack rotationTrack(std::string bone, Channel<Quat> channel) {
    BoneTrack track;
    track.bone = std::move(bone);
    track.rotation = std::move(channel);
    return track;
}

inline std::shared_ptr<const AnimationClip> makeClip(std::string name, float length, bool loop,
                                                     std::vector<BoneTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    return clip;
}

// Holds `bone` at `position` for a second.
inline std::shared_ptr<const AnimationClip> holdClip(std::string name, std::string bone, Vec3 position) {
    // A single key is enough, since sampling holds the nearest key's value outside the range of
    // the keys.
    return makeClip(std::move(name), 1.0f, true, {positionTrack(std::move(bone), positions({0.0f}, {position}))});
}

} // namespace veradell::test
