#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CarUserControl;
}

namespace veradell::game {

// The simpler way into a car, by held keys: standing in the car's trigger
// volume the player holds E to ride inside it (carried as a hidden child of
// the car) and F to get out where the car has taken them.
class EnterVehicle : public engine::ComponentOf<EnterVehicle> {
public:
    bool inVehicle = false;
    engine::Ref<engine::CarUserControl> vehicleScript; // on the same object; taken at start
    engine::Ref<engine::SceneObject> guiObj;           // invites the player in
    engine::Ref<engine::SceneObject> player;           // the object tagged "Player", found at start

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace veradell::game
