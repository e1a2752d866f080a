#pragma once

#include "engine/core/Ref.h"
#include "engine/kits/Ease.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationController;
class AudioClip;
class AudioSource;
class Camera;
class SceneObject;

// The target is active from `start` up to (not including) `end`, and inactive
// before and after.
struct ActivationTrack {
    Ref<SceneObject> target;
    float start = 0.0f;
    float end = 0.0f;
};

struct TransformKey {
    float time = 0.0f;
    Vec3 position;
    Quat rotation;
};

// Moves and turns the target through its keys (in time order), eased between
// each pair; it holds the first key before it and the last after it.
struct TransformTrack {
    Ref<SceneObject> target;
    std::vector<TransformKey> keys;
    Ease ease = Ease::Linear;
    bool local = false; // keys are local to the target's parent
};

// From `time` on this camera is the one that draws: its object is activated
// and its component enabled, and the other cuts' cameras are disabled.
struct CameraCut {
    float time = 0.0f;
    Ref<Camera> camera;
};

// At `time`: sets `trigger` on the controller when given, then plays
// `state` when given.
struct AnimationCue {
    float time = 0.0f;
    Ref<AnimationController> controller;
    std::string trigger;
    std::string state;
};

// At `time`: plays `clip` through `source` (the source's own clip when
// `clip` is empty), then calls `play` when given.
struct SoundCue {
    float time = 0.0f;
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    std::function<void()> play;
};

struct Signal {
    float time = 0.0f;
    std::function<void()> call;
};

// An authored sequence, in seconds from its start.
struct Timeline {
    float duration = 0.0f;
    std::vector<ActivationTrack> activations;
    std::vector<TransformTrack> transforms;
    std::vector<CameraCut> cameraCuts;
    std::vector<AnimationCue> animations;
    std::vector<SoundCue> sounds;
    std::vector<Signal> signals;
};

} // namespace engine
