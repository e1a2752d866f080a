#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/assets/AnimationClip.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The bones a layer moves: each one named and every bone below it.
struct BoneMask {
    std::vector<std::string> bones;

    static BoneMask of(std::initializer_list<HumanBone> bones);
    // The spine and everything above it: chest, neck, head, shoulders, arms and hands.
    static BoneMask upperBody() { return of({HumanBone::Spine}); }
};

// Override replaces the masked bones' pose by the layer's, in proportion to
// its weight; Additive adds the turn and move its clip makes from the rest
// pose onto what the layers below made.
enum class LayerBlend { Override, Additive };

// A clip played over the graph's pose on the bones of a mask, such as the
// arms carrying a box while the legs walk. Game code starts its clips and
// sets its weight; the graph's states do not reach it.
struct AnimationLayer {
    std::string name;
    BoneMask mask;
    LayerBlend blend = LayerBlend::Override;
    float weight = 1.0f;                       // 0..1
    std::shared_ptr<const AnimationClip> clip; // none leaves the pose alone
    double time = 0.0;                         // seconds the clip has played
};

} // namespace engine
