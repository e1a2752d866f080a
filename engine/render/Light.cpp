/*
 * Enters a light in its world's render system on creation and takes it out on destruction; in a
 * world without that system both steps are skipped.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::onCreate() {
    if (auto* render = world().findSystem<RenderSystem>()) render->registerLight(*this);
}

void Light::onDestroy() {
    if (auto* render = world().findSystem<RenderSystem>()) render->unregisterLight(*this);
}

void Light::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.integer("type", static_cast<int>(type));
    out.number("intensity", intensity);
    out.number("range", range);
}

} // namespace engine
