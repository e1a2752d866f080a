/*
 * Builds tweens as callbacks and hands them to a world's TweenSystem. For transforms and moveUi,
 * one callback reads the start value when the tween begins and another writes the value for an
 * eased t; they share the start value through a heap cell, since it is not known when the tween is
 * made. Every tween goes through start, which fills the TweenState.
 */
#include "engine/kits/Tween.h"

#include "engine/core/World.h"
#include "engine/kits/TweenSystem.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

TweenHandle start(World& world, Component* owner, float duration, std::function<void()> capture,
                  std::function<void(float)> apply) {
    TweenState state;
    state.target = Ref<Component>(owner);
    // Tells a tween made without an owner from one whose owner has since been destroyed, as target
    // is null in both cases.
    state.hasTarget = owner != nullptr;
    state.duration = std::max(duration, 0.0f);
    state.capture = std::move(capture);
    state.apply = std::move(apply);
    return TweenHandle(world.system<TweenSystem>().add(std::move(state)));
}

// A tween of one transform property, read and written through member functions.
template <class T, class Get, class Set, class Mix>
TweenHandle transformTween(Transform& target, T to, float duration, Get get, Set set, Mix mix) {
    auto from = std::make_shared<T>();
    // The callbacks dereference ref unchecked: TweenSystem::animate ends a tween whose target is
    // gone before it would call them.
    Ref<Transform> ref(target);
    // The last update passes exactly 1, and to is then written as given, so no rounding from the
    // mix remains.
    return start(
        target.world(), &target, duration, [ref, from, get] { *from = ((*ref).*get)(); },
        [ref, from, to, set, mix](float t) { ((*ref).*set)(t == 1.0f ? to : mix(*from, to, t)); });
}

// Unclamped, so an eased t may overshoot: t = 1.1 from 0 to 10 gives 11.
Vec3 mixVec3(const Vec3& a, const Vec3& b, float t) { return Vec3::lerpUnclamped(a, b, t); }
Quat mixQuat(const Quat& a, const Quat& b, float t) { return Quat::slerpUnclamped(a, b, t); }

} // namespace

TweenHandle Tween::moveTo(Transform& target, Vec3 position, float duration) {
    return transformTween(target, position, duration, &Transform::position, &Transform::setPosition, mixVec3);
}

TweenHandle Tween::moveLocal(Transform& target, Vec3 localPosition, float duration) {
    return transformTween(target, localPosition, duration, &Transform::localPosition, &Transform::setLocalPosition,
                          mixVec3);
}

TweenHandle Tween::rotateTo(Transform& target, Quat rotation, float duration) {
    return transformTween(target, rotation, duration, &Transform::rotation, &Transform::setRotation, mixQuat);
}

TweenHandle Tween::rotateTo(Transform& target, Vec3 eulerDegrees, float duration) {
    return rotateTo(target, Quat::euler(eulerDegrees), duration);
}

TweenHandle Tween::rotateLocal(Transform& target, Quat localRotation, float duration) {
    return transformTween(target, localRotation, duration, &Transform::localRotation, &Transform::setLocalRotation,
                          mixQuat);
}

TweenHandle Tween::rotateLocal(Transform& target, Vec3 localEulerDegrees, float duration) {
    return rotateLocal(target, Quat::euler(localEulerDegrees), duration);
}

TweenHandle Tween::scaleTo(Transform& target, Vec3 localScale, float duration) {
    return transformTween(target, localScale, duration, &Transform::localScale, &Transform::setLocalScale, mixVec3);
}

TweenHandle Tween::moveUi(Component& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                          float duration) {
    auto from = std::make_shared<Vec2>();
    // owner supplies the world and the lifetime; the position itself is reached through get and
    // set.
    return start(
        owner.world(), &owner, duration, [from, get] { *from = get(); },
        [from, to, set](float t) { set(t == 1.0f ? to : Vec2::lerpUnclamped(*from, to, t)); });
}

TweenHandle Tween::value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // from is known already, so there is nothing to capture, and with no owner the tween runs
    // until it finishes or is cancelled.
    return start(World::current(), nullptr, duration, nullptr,
                 [from, to, onUpdate](float t) { onUpdate(t == 1.0f ? to : math::lerpUnclamped(from, to, t)); });
}

} // namespace engine
