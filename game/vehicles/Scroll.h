#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// Scrolls the main texture of its object's material sideways, `velocidad`
// texture widths a second, while moving.
class Scroll : public engine::ComponentOf<Scroll> {
public:
    bool IniciarEnMovimiento = false;
    float velocidad = 0.0f;
    bool enMovimiento = false;
    float tiempoInicio = 0.0f; // game time when the movement started

    void PersonajeEmpiezaACorrer();
    void PersonajeHaMuerto() { enMovimiento = false; }

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
};

} // namespace veradell::game
