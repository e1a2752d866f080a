#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/OrbitCamera.h"
#include "engine/kits/WallClipGuard.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Tovrel::Camera {
class CameraTest;
}

namespace veradell::game {

class SpringArm;

// Moves a free-look camera to a fixed conversation view and back, for the
// older conversation component. Whatever steers the rig's camera (an orbit
// camera and its wall guard, or the game rig's view input and spring arm)
// is off while the view is held.
class CamaraPlayer : public engine::ComponentOf<CamaraPlayer> {
public:
    engine::Ref<engine::SceneObject> camaraCurrent; // the rig with the free-look camera
    engine::Ref<engine::SceneObject> gameCamera;    // the camera object to move
    engine::Ref<engine::SceneObject> CanvasConversation;
    engine::Ref<engine::SceneObject> InputMobile; // the on-screen controls
    bool isinConversation = false;                // set by the older conversation component
    engine::Vec3 savedPosition;
    engine::Quat savedRotation;
    engine::Ref<engine::OrbitCamera> freeLook;           // found at start
    engine::Ref<engine::WallClipGuard> wallClip;         // found at start
    engine::Ref<::Tovrel::Camera::CameraTest> viewInput; // found at start
    engine::Ref<SpringArm> springArm;                    // found at start

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

    void setCameraPosition(engine::Vec3 newPosition, engine::Quat newRotation);
    void returnCamaraPosition();
    engine::Ref<engine::SceneObject> getCanvas() const { return CanvasConversation; }
    void InputMobileEnable(bool action);

private:
    void enableFreeLook(bool enable);
    // From this component's rotation towards `rotation`, all the way once the
    // game has run a second.
    engine::Quat viewRotation(engine::Quat rotation) const;
};

} // namespace veradell::game
