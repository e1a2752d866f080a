/*
 * Creates one object with an AdvertWrapper; each further call creates another and points the hub
 * at that one.
 */
#include "content/AdsKit.h"

#include "engine/core/World.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"

namespace content {

void addAdverts(engine::World& world, veradell::game::GameState& hub) {
    hub.ads = world.createObject("AdvertWrapper").addComponent<veradell::game::AdvertWrapper>();
}

} // namespace content
