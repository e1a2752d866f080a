#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// A player walking into its trigger volume shows camarServicio, and hides it the next time.
class Futbol : public engine::ComponentOf<Futbol> {
public:
    engine::Ref<engine::SceneObject> camarServicio;
    bool estado = false;

    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace veradell::game
