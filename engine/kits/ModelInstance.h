#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/kits/Model.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

// Sits on the root of a model's objects: the model they were built from
// (its clips among it) and the object of each of its nodes.
class ModelInstance : public ComponentOf<ModelInstance> {
public:
    std::shared_ptr<const Model> model;
    std::vector<Ref<Transform>> nodes; // by node index

    const std::vector<AnimationClip>& clips() const { return model->clips(); }
    const AnimationClip* findClip(std::string_view name) const { return model->data().findClip(name); }
};

// Builds a model under `parent`: a root object named as the model, holding a
// ModelInstance, and below it one object per node, named as the node, with
// the node's local pose. Mesh nodes draw with a MeshRenderer, or with a
// SkinnedMeshRenderer whose bones are the skin's joint objects in skin order.
// A mesh of several primitives puts each on a child named as its mesh part.
// Every copy shares the model's meshes, materials and textures.
SceneObject& instantiateModel(World& world, std::shared_ptr<const Model> model, Transform* parent = nullptr);

} // namespace engine
