/*
 * Passes each frame's unscaled time to the world's advert service, if it has one.
 */
#include "engine/kits/AdSystem.h"

#include "engine/core/World.h"
#include "engine/kits/AdService.h"

namespace engine {

void AdSystem::beginFrame(World& world) {
    if (AdService* ads = world.findService<AdService>()) ads->update(world.time().unscaledDelta);
}

} // namespace engine
