/*
 * Turns model files into dressed, animated people, and makes a bare skeleton in code for figures
 * without a model. Bodies and outfits come through the same loader; an outfit is then bound to the
 * body, and hair also sets the body's own chain bones swinging. Clips are looked up by name in one
 * shared file, and a failed lookup gives null, which clipState turns into a timed state.
 */
#include "content/People.h"

#include "engine/assets/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/kits/Models.h"
#include "engine/kits/SpringBones.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/Equipmentizer.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

namespace {

// No parent means the joint hangs straight from the figure's root, as the hips do.
struct Joint {
    engine::HumanBone bone;
    std::optional<engine::HumanBone> parent;
    engine::Vec3 at; // above the feet
};

const std::vector<Joint>& joints() {
    using B = engine::HumanBone;
    // Parents must stand before their children, because buildBoneFigure looks a parent up among
    // the bones it has already made. A child listed too early would find a null parent.
    static const std::vector<Joint> list = {
        {B::Hips, std::nullopt, {0.0f, 1.0f, 0.0f}},
        {B::Spine, B::Hips, {0.0f, 1.1f, 0.0f}},
        {B::Chest, B::Spine, {0.0f, 1.3f, 0.0f}},
        {B::Neck, B::Chest, {0.0f, 1.5f, 0.0f}},
        {B::Head, B::Neck, {0.0f, 1.6f, 0.0f}},
        {B::LeftUpperLeg, B::Hips, {-0.1f, 0.95f, 0.0f}},
        {B::LeftLowerLeg, B::LeftUpperLeg, {-0.1f, 0.5f, 0.0f}},
        {B::LeftFoot, B::LeftLowerLeg, {-0.1f, 0.08f, 0.0f}},
        {B::LeftToes, B::LeftFoot, {-0.1f, 0.02f, 0.12f}},
        {B::RightUpperLeg, B::Hips, {0.1f, 0.95f, 0.0f}},
        {B::RightLowerLeg, B::RightUpperLeg, {0.1f, 0.5f, 0.0f}},
        {B::RightFoot, B::RightLowerLeg, {0.1f, 0.08f, 0.0f}},
        {B::RightToes, B::RightFoot, {0.1f, 0.02f, 0.12f}},
        {B::LeftShoulder, B::Chest, {-0.05f, 1.45f, 0.0f}},
        {B::LeftUpperArm, B::LeftShoulder, {-0.18f, 1.45f, 0.0f}},
        {B::LeftLowerArm, B::LeftUpperArm, {-0.18f, 1.17f, 0.0f}},
        {B::LeftHand, B::LeftLowerArm, {-0.18f, 0.92f, 0.0f}},
        {B::RightShoulder, B::Chest, {0.05f, 1.45f, 0.0f}},
        {B::RightUpperArm, B::RightShoulder, {0.18f, 1.45f, 0.0f}},
        {B::RightLowerArm, B::RightUpperArm, {0.18f, 1.17f, 0.0f}},
        {B::RightHand, B::RightLowerArm, {0.18f, 0.92f, 0.0f}},
    };
    return list;
}

} // namespace

std::array<engine::Transform*, engine::kHumanBoneCount> buildBoneFigure(engine::World& world, engine::Transform& root) {
    // Indexed by the HumanBone value; a bone missing from the table keeps its null entry.
    std::array<engine::Transform*, engine::kHumanBoneCount> bones{};
    const engine::Vec3 feet = root.position();
    for (const Joint& joint : joints()) {
        engine::Transform* parent = joint.parent ? bones[static_cast<std::size_t>(*joint.parent)] : &root;
        engine::SceneObject& bone = world.createObject(std::string(engine::humanBoneName(joint.bone)), parent);
        // Set in world space, so the table can hold heights above the feet instead of offsets from
        // the parent: with the root at y = 2 the head goes to 3.6, wherever the neck is.
        bone.transform().setPosition(feet + joint.at);
        bones[static_cast<std::size_t>(joint.bone)] = &bone.transform();
    }
    return bones;
}

std::shared_ptr<const engine::AnimationClip> humanoidClip(std::string_view name) {
    std::shared_ptr<const engine::Model> model = engine::Models::load("models/animations.glb");
    if (!model) return nullptr;
    // The returned pointer points at one clip but shares ownership of the whole model, so the clip
    // stays valid for as long as somebody holds it.
    for (const engine::AnimationClip& clip : model->clips())
        if (clip.name == name) return std::shared_ptr<const engine::AnimationClip>(model, &clip);
    return nullptr;
}

engine::AnimatorGraphBuilder::StateBuilder clipState(engine::AnimatorGraphBuilder& graph, std::string_view state,
                                                     std::string_view clip, float fallbackSeconds) {
    std::shared_ptr<const engine::AnimationClip> found = humanoidClip(clip);
    if (found) return graph.state(std::string(state), std::move(found));
    return graph.state(std::string(state), fallbackSeconds);
}

engine::Transform* findBelow(engine::Transform& root, std::string_view name) {
    // A child is tested before its own descendants; the root's own name is not tested.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = *root.child(i);
        if (child.object().name() == name) return &child;
        if (engine::Transform* found = findBelow(child, name)) return found;
    }
    return nullptr;
}

engine::SceneObject* buildModel(std::string_view file, engine::Transform& parent) {
    return engine::Models::instantiate(file, &parent);
}

void wear(engine::SceneObject& person, engine::SceneObject& body, std::string_view outfit) {
    engine::SceneObject* worn = buildModel(outfit, person.transform());
    if (!worn) return;
    if (auto* renderer = worn->getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        renderer->object().addComponent<veradell::game::Equipmentizer>().target = body;
    // The slash ties the match to the start of the file name: "models/hair_bun.glb" goes on to the
    // chain, "models/hat_cap.glb" stops here.
    if (outfit.find("/hair_") == std::string_view::npos) return;
    // The chain belongs to the body and not to the outfit, so a second hair file finds the
    // SpringBones already there and adds no more.
    if (engine::Transform* chain = findBelow(body.transform(), "HairChain1"))
        if (!chain->object().getComponent<engine::SpringBones>()) chain->object().addComponent<engine::SpringBones>();
}

} // namespace content
