#include "game/ui/AnimationAppear.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void AnimationAppear::PlayAnimation() {}

void AnimationAppear::describe(engine::FieldWriter&) const {}

void AnimationAppear::onEnable() { PlayAnimation(); }

} // namespace veradell::game
