/*
 * Builds live objects from a loaded model in three passes over its nodes: create one object for
 * each, then set parent links and local poses, then attach renderers. The vector of created
 * transforms is indexed like the model's node list, which lets the later passes turn parent and
 * joint numbers into objects.
 */
#include "engine/kits/ModelInstance.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

void addRenderer(SceneObject& holder, const Model& model, const ModelNode& node, const ModelPrimitive& primitive,
                 const std::vector<Ref<Transform>>& nodes) {
    // A node with a skin can still hold a primitive whose mesh is not skinned; that one gets the
    // plain renderer below.
    if (node.skin >= 0 && primitive.mesh->isSkinned()) {
        const ModelSkin& skin = model.data().skins[static_cast<std::size_t>(node.skin)];
        auto& renderer = holder.addComponent<SkinnedMeshRenderer>();
        renderer.mesh = primitive.mesh;
        // Joint numbers index the node list, so joints {4, 2} give the bones nodes[4], nodes[2] in
        // that order.
        for (int joint : skin.joints) renderer.bones.push_back(nodes[static_cast<std::size_t>(joint)]);
        renderer.rootBone = nodes[static_cast<std::size_t>(skin.rootJoint)];
        renderer.setSharedMaterial(model.material(primitive.material));
        return;
    }
    auto& renderer = holder.addComponent<MeshRenderer>();
    renderer.mesh = primitive.mesh;
    renderer.setSharedMaterial(model.material(primitive.material));
}

} // namespace

SceneObject& instantiateModel(World& world, std::shared_ptr<const Model> model, Transform* parent) {
    const ModelData& data = model->data();
    SceneObject& root = world.createObject(data.name, parent);
    std::vector<Ref<Transform>> nodes;
    // All objects exist before the links are made, so a parent may come later in the list than its
    // child.
    for (const ModelNode& node : data.nodes)
        nodes.emplace_back(world.createObject(node.name, &root.transform()).transform());
    for (std::size_t i = 0; i < data.nodes.size(); ++i) {
        const ModelNode& node = data.nodes[i];
        Transform& transform = *nodes[i];
        // The pose is relative to the parent, so it is written after the link. Nodes without a
        // parent stay under the root.
        if (node.parent >= 0) transform.setParent(&*nodes[static_cast<std::size_t>(node.parent)], false);
        transform.setLocalPosition(node.position);
        transform.setLocalRotation(node.rotation);
        transform.setLocalScale(node.scale);
    }
    for (std::size_t i = 0; i < data.nodes.size(); ++i) {
        const ModelNode& node = data.nodes[i];
        if (node.mesh < 0) continue;
        const ModelMesh& mesh = data.meshes[static_cast<std::size_t>(node.mesh)];
        SceneObject& object = nodes[i]->object();
        for (const ModelPrimitive& primitive : mesh.primitives) {
            SceneObject& holder =
                mesh.primitives.size() == 1 ? object : world.createObject(primitive.mesh->name, &object.transform());
            addRenderer(holder, *model, node, primitive, nodes);
        }
    }
    auto& instance = root.addComponent<ModelInstance>();
    // Moved only here, because the passes above still read through this pointer.
    instance.model = std::move(model);
    instance.nodes = std::move(nodes);
    return root;
}

} // namespace engine
