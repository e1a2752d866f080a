#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

// A body that goes limp on Space: its bones' rigid bodies, kinematic from
// the start, are handed to the physics and its animation stops. With
// getUpAfter above 0 and a RagdollHelper on the object, the body gets up
// again that many seconds later, blended back into its animation: lying face
// down it fires the controller's trigger "GetUpFront", face up "GetUpBack",
// so the controller plays the matching get-up.
class RagdollScript : public engine::ComponentOf<RagdollScript> {
public:
    float getUpAfter = 0.0f; // seconds lying down; 0 stays down

    // Whether the body lies face up, judged by the hips.
    bool isFaceUp() const;

    void onStart() override;
    void onFrame() override;

private:
    void setKinematic(bool value);
    engine::Routine getUp();

    engine::Vec3 m_hipsFront; // the body's front in the hips' own axes
};

} // namespace veradell::game
