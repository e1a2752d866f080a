#pragma once

#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/anim/HumanBone.h"
#include "engine/math/Vec3.h"

#include <array>

#include <memory>
#include <string_view>

namespace engine {
struct AnimationClip;
class SceneObject;
class Transform;
class World;
} // namespace engine

// The people's generated models (or a designer's files of the same names):
// bodies, outfits and the clips they share.
namespace content {

// The clip of that name in "models/animations.glb"; null when the file or the
// clip is missing (the error is logged once by the model cache).
std::shared_ptr<const engine::AnimationClip> humanoidClip(std::string_view name);

// A state that plays the named clip, or lasts `fallbackSeconds` without one,
// so a missing model file leaves the state graph working. glTF clips carry
// no loop flag: the caller says loop().
engine::AnimatorGraphBuilder::StateBuilder clipState(engine::AnimatorGraphBuilder& graph, std::string_view state,
                                                     std::string_view clip, float fallbackSeconds);

// The first object named `name` below `root`, depth first; null when none is.
engine::Transform* findBelow(engine::Transform& root, std::string_view name);

// A body ("models/girl.glb") or an outfit built under `parent`; null when the
// file is missing or damaged.
engine::SceneObject* buildModel(std::string_view file, engine::Transform& parent);

// Puts the outfit file ("models/hair_ponytail.glb") on a body built by
// buildModel under `person`: the outfit draws with the body's bones, so it
// moves as the body does, and hair swings on the body's chain bones.
void wear(engine::SceneObject& person, engine::SceneObject& body, std::string_view outfit);

// A 1.7 m humanoid skeleton made in code, arms hanging: one object per human
// bone, named as the bone, under `root`, whose origin is at the feet. Every
// bone starts unturned. For figures that are no model (the ragdoll dummy).
std::array<engine::Transform*, engine::kHumanBoneCount> buildBoneFigure(engine::World& world, engine::Transform& root);

} // namespace content
