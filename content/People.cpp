#include "content/People.h"

#include "engine/assets/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/Models.h"
#include "engine/kits/SpringBones.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/Equipmentizer.h"

#include <string>

namespace content {

std::shared_ptr<const engine::AnimationClip> humanoidClip(std::string_view name) {
    std::shared_ptr<const engine::Model> model = engine::Models::load("models/animations.glb");
    if (!model) return nullptr;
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
    if (outfit.find("/hair_") == std::string_view::npos) return;
    if (engine::Transform* chain = findBelow(body.transform(), "HairChain1"))
        if (!chain->object().getComponent<engine::SpringBones>()) chain->object().addComponent<engine::SpringBones>();
}

} // namespace content
