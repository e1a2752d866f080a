#include "content/CreatorStage.h"

#include "engine/core/World.h"

namespace content {

engine::Ref<veradell::game::CharacterSelector>
buildCreatorStage(engine::World& /*world*/, engine::SceneObject& playerRoot, const CreatorStageSetup& /*setup*/) {
    // The stage, bodies, templates, camera and canvas come next; for now the
    // creator alone.
    return playerRoot.addComponent<veradell::game::CharacterSelector>();
}

} // namespace content
