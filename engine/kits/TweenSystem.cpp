/*
 * Owns the running tweens and steps them on each animate call, in the order they were added. A
 * tween waits out its delay, captures its start value, gets eased updates, then a final update at
 * exactly 1 and its completion callback. Ended tweens are marked done during the pass and erased
 * after it.
 */
#include "engine/kits/TweenSystem.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// Tween callbacks are game code: what they throw is logged and the frame goes on.
template <class Fn>
void call(World& world, TweenState& tween, const char* what, Fn&& fn) {
    if (Component* owner = tween.target.get()) {
        world.guarded(*owner, what, fn);
        return;
    }
    try {
        fn();
    } catch (...) {
        world.reportException(nullptr, what, std::current_exception());
    }
}

} // namespace

std::shared_ptr<TweenState> TweenSystem::add(TweenState state) {
    m_tweens.push_back(std::make_shared<TweenState>(std::move(state)));
    return m_tweens.back();
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->done; }));
}

void TweenSystem::animate(World& world, float delta) {
    // Tweens added by a callback land past count and wait for the next call.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held by value: a callback adding tweens may move the list.
        const std::shared_ptr<TweenState> tween = m_tweens[i];
        if (tween->done) continue;
        if (tween->hasTarget && !tween->target) {
            tween->done = true;
            continue;
        }
        // A new tween's first step is 0, so it begins at its start value instead of a frame ahead.
        const float step = tween->fresh ? 0.0f : (tween->ignoreTimeScale ? world.time().unscaledDelta : delta);
        tween->fresh = false;
        advance(world, *tween, step);
    }
    std::erase_if(m_tweens, [](const auto& t) { return t->done; });
}

void TweenSystem::advance(World& world, TweenState& tween, float step) {
    if (!tween.started) {
        if (tween.waited + step < tween.delay) {
            tween.waited += step;
            return;
        }
        // Time beyond the delay counts as play: delay 0.5, waited 0.48 and a step of 0.05 leave
        // 0.03.
        step = tween.waited + step - tween.delay;
        tween.started = true;
        if (tween.capture) call(world, tween, "tween start", tween.capture);
    }
    tween.elapsed += step;
    // A zero duration fails this test at once, which also avoids dividing by 0.
    if (tween.elapsed < tween.duration) {
        const float eased = applyEase(tween.ease, tween.elapsed / tween.duration);
        call(world, tween, "tween update", [&] { tween.apply(eased); });
        return;
    }
    // Set before the callbacks, so isActive is already false inside onComplete.
    tween.done = true;
    call(world, tween, "tween update", [&] { tween.apply(1.0f); });
    if (tween.onComplete) call(world, tween, "tween onComplete", tween.onComplete);
}

} // namespace engine
