#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::onCreate() {
    if (auto* render = world().findSystem<RenderSystem>()) render->registerLight(*this);
}

void Light::onDestroy() {
    if (auto* render = world().findSystem<RenderSystem>()) render->unregisterLight(*this);
}

} // namespace engine
