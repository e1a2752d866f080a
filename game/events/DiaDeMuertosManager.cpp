/*
 * Instantiates one figure under each usable position when the object starts. Draws are
 * independent, so a figure can repeat while another is left out. Nothing removes earlier copies,
 * so a second call to SetMuertos adds another set.
 */
#include "game/events/DiaDeMuertosManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace veradell::game {

void DiaDeMuertosManager::onStart() { SetMuertos(); }

void DiaDeMuertosManager::SetMuertos() {
    if (Muertos.empty()) {
        if (!Posiciones.empty()) engine::Log::warning(object().path() + ": no figures to place", this);
        return;
    }
    for (const auto& position : Posiciones) {
        // The index goes unchecked into the list, so range must exclude its upper bound: three
        // figures need 0 to 2.
        const int index = engine::Random::range(0, static_cast<int>(Muertos.size()));
        const engine::Ref<engine::SceneObject>& figure = Muertos[static_cast<std::size_t>(index)];
        // Drawing an empty slot leaves the position bare; there is no second draw.
        if (!position || !figure) continue;
        engine::SceneObject& copy =
            world().instantiate(*figure, position->position(), position->rotation(), position.get());
        copy.setActive(true);
    }
}

void DiaDeMuertosManager::describe(engine::FieldWriter& out) const {
    out.integer("figures", static_cast<int>(Muertos.size()));
    out.integer("positions", static_cast<int>(Posiciones.size()));
}

} // namespace veradell::game
