// The posing half of AnimationController: fades, layers and writing the bones.
#include "engine/anim/AnimationController.h"

#include "engine/core/Format.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace engine {

// A running fade gives its elapsed share: 0.1 s into a 0.4 s fade reads 0.25. The divisor is above
// 0 because fadeFor starts no other fade.
float AnimationController::fadeWeight() const {
    if (!bound() || !m_play.fade) return 1.0f;
    return m_play.fade->elapsed / m_play.fade->duration;
}

const std::string& AnimationController::fadingFromName() const {
    static const std::string none;
    if (!bound() || !m_play.fade || m_play.fade->fromState < 0) return none;
    return m_play.graph->states()[m_play.fade->fromState].name;
}

// A transition taken while a fade runs fades on from the pose that fade had
// made, frozen as it was.
std::optional<AnimationController::Fade> AnimationController::fadeFor(const AnimTransition& transition) {
    // The negated test turns away NaN along with 0 and negative durations.
    if (!(transition.duration > 0.0f)) return std::nullopt;
    if (m_play.fade) {
        // poseBase leaves its blended pose in base, so this copy is the last pose made, before
        // layers. With fromState -1, poseBase doesn't resample from, and the copy stays frozen.
        m_pose.from = m_pose.base;
        return Fade{-1, 0.0, transition.duration, 0.0f};
    }
    // Takes the state and time being left, so this must run before a switch changes them.
    return Fade{m_play.state, m_play.time, transition.duration, 0.0f};
}

void AnimationController::advanceFade(float delta) {
    if (!m_play.fade) return;
    Fade& fade = *m_play.fade;
    const float played = delta * std::max(0.0f, speed);
    fade.elapsed += played;
    // The old state's clip keeps moving at that state's own speed: at 1.5, 0.1 s played adds 0.15
    // s. A frozen pose has no clock.
    if (fade.fromState >= 0)
        fade.fromTime += static_cast<double>(played) * m_play.graph->states()[fade.fromState].speed;
    // Dropping the fade at full length keeps the weight of any remaining fade below 1.
    if (fade.elapsed >= fade.duration) m_play.fade.reset();
}

int AnimationController::addLayer(std::string name, BoneMask mask, LayerBlend blend) {
    AnimationLayer& layer = m_layers.emplace_back();
    layer.name = std::move(name);
    layer.mask = std::move(mask);
    layer.blend = blend;
    return static_cast<int>(m_layers.size()) - 1;
}

int AnimationController::findLayer(std::string_view name) const {
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationLayer* AnimationController::layerAt(int layer) {
    if (layer >= 0 && layer < static_cast<int>(m_layers.size())) return &m_layers[static_cast<std::size_t>(layer)];
    warnOnce("Animation layer " + toText(layer) + " does not exist (the controller has " + toText(m_layers.size()) +
             ")");
    return nullptr;
}

void AnimationController::playOnLayer(int layer, std::shared_ptr<const AnimationClip> clip) {
    if (AnimationLayer* found = layerAt(layer)) {
        // Nothing is bound here: bindLayers notices the changed pointer at the next pose. Passing
        // the clip already playing only restarts its time.
        found->clip = std::move(clip);
        found->time = 0.0;
    }
}

void AnimationController::setLayerWeight(int layer, float weight) {
    if (AnimationLayer* found = layerAt(layer)) found->weight = math::clamp01(weight);
}

float AnimationController::layerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return 0.0f;
    return m_layers[static_cast<std::size_t>(layer)].weight;
}

void AnimationController::pose(float delta) {
    prepareBones();
    // prepareBones returns early on this same test, so past it the skeleton exists and the clips
    // are bound.
    if (!m_pose.graphHasClips && m_layers.empty()) return;
    poseBase();
    poseLayers(delta);
    m_pose.skeleton->apply(m_pose.result);
}

// Finds the bones the first time and binds the clips of a new graph or layer.
void AnimationController::prepareBones() {
    Posing& p = m_pose;
    if (p.graph != m_play.graph) {
        p.graph = m_play.graph;
        // With the bindings cleared, their count differs from the state count, which triggers the
        // rebinding below, at once or when a layer first gives something to pose.
        p.stateClips.clear();
        p.graphHasClips = p.graph && std::any_of(p.graph->states().begin(), p.graph->states().end(),
                                                 [](const AnimState& state) { return state.clip != nullptr; });
    }
    if (!p.graphHasClips && m_layers.empty()) return;
    if (!p.skeleton) p.skeleton = std::make_unique<Skeleton>(transform());
    std::vector<std::string> problems;
    if (p.graph && p.stateClips.size() != p.graph->states().size()) {
        p.stateClips.clear();
        for (const AnimState& state : p.graph->states())
            p.stateClips.push_back(state.clip ? BoundClip(state.clip, *p.skeleton, problems) : BoundClip());
    }
    bindLayers(problems);
    for (const std::string& problem : problems) warnOnce("Animation " + problem);
}

void AnimationController::bindLayers(std::vector<std::string>& problems) {
    Posing& p = m_pose;
    const Skeleton& skeleton = *p.skeleton;
    p.layerClips.resize(m_layers.size());
    p.layerMasks.resize(m_layers.size());
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const AnimationLayer& layer = m_layers[i];
        if (p.layerClips[i].clip() != layer.clip.get())
            p.layerClips[i] = layer.clip ? BoundClip(layer.clip, *p.skeleton, problems) : BoundClip();
        std::vector<std::uint8_t>& mask = p.layerMasks[i];
        // A mask is kept while its size matches the bone count, so the names below are checked
        // only when it is rebuilt.
        if (mask.size() == skeleton.size()) continue;
        const std::vector<std::string>& names = layer.mask.bones;
        mask.assign(skeleton.size(), 0);
        for (std::size_t bone = 0; bone < skeleton.size(); ++bone) {
            const int parent = skeleton.parentOf(bone);
            const bool named = std::find(names.begin(), names.end(), skeleton.nameOf(bone)) != names.end();
            // A bone joins when it is named or its parent joined. The single pass relies on
            // parents coming before children: with bone 1 named, 2 under 1 and 3 under 2, the
            // flags are set in turn.
            mask[bone] = named || (parent >= 0 && mask[static_cast<std::size_t>(parent)]);
        }
        for (const std::string& name : names)
            if (skeleton.boneIndex(name) < 0)
                problems.push_back("layer '" + layer.name + "': no bone '" + name + "' under the animated object");
    }
}

// The current state's clip, faded in over the pose it fades from.
void AnimationController::poseBase() {
    Posing& p = m_pose;
    const std::vector<BonePose>& rest = p.skeleton->restPose();
    p.base = rest;
    if (!m_play.graph) return; // layers alone, no graph
    const std::vector<AnimState>& states = m_play.graph->states();
    if (m_play.state >= 0 && p.stateClips[m_play.state].clip())
        p.stateClips[m_play.state].sample(m_play.time, states[m_play.state].loop, p.base);
    if (!m_play.fade) return;
    const Fade& fade = *m_play.fade;
    if (fade.fromState >= 0) {
        p.from = rest;
        if (p.stateClips[fade.fromState].clip())
            p.stateClips[fade.fromState].sample(fade.fromTime, states[fade.fromState].loop, p.from);
    }
    if (p.from.size() != p.base.size()) return; // the bones were found again since the fade began
    const float weight = fade.elapsed / fade.duration;
    // Weight 0 is the old pose, and rising weights approach the current one. The blend goes back
    // into base, where fadeFor can freeze it.
    for (std::size_t i = 0; i < p.base.size(); ++i) p.base[i] = blendPoses(p.from[i], p.base[i], weight);
}

void AnimationController::poseLayers(float delta) {
    Posing& p = m_pose;
    const std::vector<BonePose>& rest = p.skeleton->restPose();
    // Layers write to result and not to base, so a fade frozen from base holds no layer poses that
    // would then be applied twice.
    p.result = p.base;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        AnimationLayer& layer = m_layers[i];
        // The clock runs even at weight 0, so a layer raised later comes in mid-clip.
        layer.time += static_cast<double>(delta) * std::max(0.0f, speed);
        if (!p.layerClips[i].clip() || !(layer.weight > 0.0f)) continue;
        const std::vector<std::uint8_t>& mask = p.layerMasks[i];
        const bool additive = layer.blend == LayerBlend::Additive;
        // An override samples over the pose so far, so masked bones its clip leaves alone keep
        // that pose. An additive layer samples over rest, so such bones show no difference and add
        // nothing.
        p.scratch = additive ? rest : p.result;
        p.layerClips[i].sample(layer.time, layer.clip->loop, p.scratch);
        for (std::size_t bone = 0; bone < mask.size(); ++bone) {
            if (!mask[bone]) continue;
            p.result[bone] = additive ? addPoseDifference(p.result[bone], rest[bone], p.scratch[bone], layer.weight)
                                      : blendPoses(p.result[bone], p.scratch[bone], layer.weight);
        }
    }
}

} // namespace engine
