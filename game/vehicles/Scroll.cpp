/*
 * Derives the texture offset from the time since tiempoInicio instead of adding up frames, so the
 * frame rate does not change the speed.
 */
#include "game/vehicles/Scroll.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/render/Renderer.h"

namespace veradell::game {

void Scroll::onStart() {
    if (IniciarEnMovimiento) PersonajeEmpiezaACorrer();
}

// Called again while moving, it starts the scroll over from offset 0.
void Scroll::PersonajeEmpiezaACorrer() {
    enMovimiento = true;
    tiempoInicio = engine::Time::sinceStart();
}

void Scroll::onFrame() {
    if (!enMovimiento) return;
    auto* renderer = getComponent<engine::Renderer>();
    if (!renderer) return;
    if (auto material = renderer->material()) {
        // Whole texture widths are dropped: at velocidad 0.5, 3 seconds give 1.5, which becomes
        // 0.5.
        const float offset = engine::math::repeat((engine::Time::sinceStart() - tiempoInicio) * velocidad, 1.0f);
        material->setMainTextureOffset({offset, 0.0f});
    }
}

void Scroll::describe(engine::FieldWriter& out) const {
    out.boolean("enMovimiento", enMovimiento);
    out.number("tiempoInicio", tiempoInicio);
}

} // namespace veradell::game
