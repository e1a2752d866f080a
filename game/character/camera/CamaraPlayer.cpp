/*
 * Switches a camera between free look and a held view. The steering parts are collected once at
 * start; setCameraPosition turns them off, saves the camera's pose and shows the canvas, and
 * returnCamaraPosition reverses this. There is one saved pose, so the two calls must alternate: a
 * second setCameraPosition would save the held view over the original.
 */
#include "game/character/camera/CamaraPlayer.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/camera/CameraTest.h"
#include "game/character/camera/SpringArm.h"

namespace veradell::game {

void CamaraPlayer::onStart() {
    freeLook = camaraCurrent->getComponentInChildren<engine::OrbitCamera>(true);
    wallClip = camaraCurrent->getComponentInChildren<engine::WallClipGuard>(true);
    viewInput = camaraCurrent->getComponentInChildren<Tovrel::Camera::CameraTest>(true);
    springArm = camaraCurrent->getComponentInChildren<SpringArm>(true);
}

void CamaraPlayer::enableFreeLook(bool enable) {
    if (freeLook) freeLook->setEnabled(enable);
    if (wallClip) wallClip->setEnabled(enable);
    if (viewInput) viewInput->setEnabled(enable);
    if (springArm) springArm->setEnabled(enable);
}

engine::Quat CamaraPlayer::viewRotation(engine::Quat rotation) const {
    // The elapsed seconds are the fraction itself, so a call at 0.25 s gives a quarter of the
    // turn.
    return engine::Quat::slerp(transform().rotation(), rotation, engine::Time::sinceStart());
}

void CamaraPlayer::setCameraPosition(engine::Vec3 newPosition, engine::Quat newRotation) {
    // Steering goes off first, since a part left running could move the camera out of the held
    // view.
    enableFreeLook(false);
    engine::Transform& camera = gameCamera->transform();
    savedPosition = camera.position();
    savedRotation = camera.rotation();
    camera.setPosition(newPosition);
    camera.setRotation(viewRotation(newRotation));
    CanvasConversation->setActive(true);
}

void CamaraPlayer::returnCamaraPosition() {
    enableFreeLook(true);
    engine::Transform& camera = gameCamera->transform();
    camera.setPosition(savedPosition);
    camera.setRotation(viewRotation(savedRotation));
    CanvasConversation->setActive(false);
}

void CamaraPlayer::InputMobileEnable(bool action) { InputMobile->setActive(action); }

void CamaraPlayer::describe(engine::FieldWriter& out) const { out.boolean("isinConversation", isinConversation); }

} // namespace veradell::game
