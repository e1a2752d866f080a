#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace veradell::game {

// Asks the device at start whether it is a television; on one it hides the
// on-screen controls and switches the input registry to hardware input.
class DetecGamePad : public engine::ComponentOf<DetecGamePad> {
public:
    engine::Ref<engine::Text> texto;                   // shows the result
    engine::Ref<engine::SceneObject> canvascontrolles; // the canvas of the on-screen controls
    bool isTelevision = false;                         // what the device answered at start

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
};

} // namespace veradell::game
