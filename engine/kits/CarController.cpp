/*
 * Turns the driver's stored input into wheel torques, steering angles and anti-roll forces. move()
 * only stores clamped values; each physics step measures the forward speed, derives gear and revs
 * from it, and then drives with them, so the gear update must come before drive(). The per-frame
 * callback only copies wheel poses onto the models. Creating or disabling the car sets the parking
 * brake, which the next physics step overwrites.
 */
#include "engine/kits/CarController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Speeds below this count as standing, so a held reverse starts backing.
constexpr float kStandingSpeed = 0.5f;
// A new gear starts at these revs.
constexpr float kShiftRevs = 0.4f;
// How far below a gear's band the speed falls before the gearbox changes down.
constexpr float kDownShiftMargin = 0.02f;

// How far the wheel hangs out of its travel, 0 fully compressed to 1 fully out; 1 in the air.
float extension(const WheelCollider& wheel) {
    // A wheel without travel also counts as fully out, which keeps the division below from
    // dividing by zero.
    if (!wheel.isGrounded() || wheel.suspensionDistance <= 0.0f) return 1.0f;
    Vec3 centre;
    Quat turn;
    wheel.getWorldPose(centre, turn);
    // A centre 0.05 below the wheel's own transform with 0.2 of travel gives 0.25.
    return math::clamp01(Vec3::distance(wheel.transform().position(), centre) / wheel.suspensionDistance);
}

void setTorques(WheelCollider* wheel, float motor, float brake) {
    if (!wheel) return;
    wheel->motorTorque = motor;
    wheel->brakeTorque = brake;
}

} // namespace

void CarController::move(float steering, float throttle, float handbrake) {
    m_steering = math::clamp(steering, -1.0f, 1.0f);
    m_throttle = math::clamp(throttle, -1.0f, 1.0f);
    m_handbrake = math::clamp01(handbrake);
}

float CarController::forwardSpeed() const {
    const RigidBody* car = body();
    // The dot product leaves out sideways sliding, which speed() includes.
    return car ? Vec3::dot(car->velocity(), transform().forward()) : 0.0f;
}

float CarController::speed() const {
    const RigidBody* car = body();
    return car ? car->velocity().length() : 0.0f;
}

// Gives 0.6 at revs 0 and 1 and peaks at 1.0 at revs 0.5.
float CarController::torqueCurve(float revs) { return 0.6f + 0.4f * std::sin(math::kPi * math::clamp01(revs)); }

std::array<WheelCollider*, 4> CarController::wheels() const {
    return {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()};
}

RigidBody* CarController::body() const { return getComponent<RigidBody>(); }

void CarController::onCreate() { park(); }

void CarController::onDisable() {
    // Clears the stored input so that the car does not drive off with an old throttle when enabled
    // again.
    move(0.0f, 0.0f, 0.0f);
    m_gear = 0;
    m_revs = 0.0f;
    park();
}

void CarController::park() {
    for (WheelCollider* wheel : wheels()) setTorques(wheel, 0.0f, parkingBrakeTorque);
    for (WheelCollider* wheel : {frontLeftWheel.get(), frontRightWheel.get()})
        if (wheel) wheel->steerAngle = 0.0f;
}

void CarController::onFrame() {
    const std::array<WheelCollider*, 4> all = wheels();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i] || !wheelModels[i]) continue;
        Vec3 centre;
        Quat turn;
        all[i]->getWorldPose(centre, turn);
        wheelModels[i]->transform().setPositionAndRotation(centre, turn);
    }
}

void CarController::onPhysicsStep() {
    const float forward = forwardSpeed();
    // Taken without sign, so reversing moves through the gears as well. A top speed of 0 counts as
    // fully reached instead of dividing by it.
    const float speedFraction = topSpeed > 0.0f ? std::fabs(forward) / topSpeed : 1.0f;
    updateGearAndRevs(speedFraction);
    drive(forward);
    // At half the top speed the default lock is halfway between 32 and 9 degrees, 20.5.
    const float lock = math::lerp(maxSteerAngle, topSpeedSteerAngle, speedFraction);
    for (WheelCollider* wheel : {frontLeftWheel.get(), frontRightWheel.get()})
        if (wheel) wheel->steerAngle = m_steering * lock;
    antiRoll(frontLeftWheel.get(), frontRightWheel.get());
    antiRoll(rearLeftWheel.get(), rearRightWheel.get());
}

void CarController::updateGearAndRevs(float speedFraction) {
    // With five gears a band is 0.2 wide. A fraction of 0.41 selects m_gear 2, which holds until
    // the fraction falls below 0.4 - 0.02 = 0.38, so a speed hovering at the edge does not flip
    // the gear back and forth.
    const float band = 1.0f / static_cast<float>(kGearCount);
    while (m_gear < kGearCount - 1 && speedFraction > band * static_cast<float>(m_gear + 1)) ++m_gear;
    while (m_gear > 0 && speedFraction < band * static_cast<float>(m_gear) - kDownShiftMargin) --m_gear;
    // The clamp covers the margin below the band, where the value would be negative. At 0.5 in
    // m_gear 2 this is 0.5, and the revs become 0.7.
    const float within = math::clamp01((speedFraction - band * static_cast<float>(m_gear)) / band);
    m_revs = m_gear == 0 ? within : math::lerp(kShiftRevs, 1.0f, within);
}

void CarController::drive(float forward) {
    float motor = 0.0f;
    float brake = 0.0f;
    // Throttle against the rolling direction brakes until the speed is within kStandingSpeed of
    // rest, then drives. Full throttle from rest with the defaults gives 1700 * 0.6 = 1020, or 510
    // for each front wheel.
    if (m_throttle > 0.0f) {
        if (forward < -kStandingSpeed)
            brake = brakeTorque * m_throttle;
        else if (forward < topSpeed)
            motor = fullTorque * torqueCurve(m_revs) * gearTorque[static_cast<std::size_t>(m_gear)] * m_throttle;
    } else if (m_throttle < 0.0f) {
        if (forward > kStandingSpeed)
            brake = brakeTorque * -m_throttle;
        else if (-forward < reverseTopSpeed)
            motor = reverseTorque * m_throttle;
    } else {
        brake = rollingResistance;
    }
    // The stronger brake wins rather than the sum: full brake at 700 with half handbrake at 2000
    // gives 2000.
    const float rearBrake = std::max(brake, handbrakeTorque * m_handbrake);
    setTorques(frontLeftWheel.get(), motor * 0.5f, brake);
    setTorques(frontRightWheel.get(), motor * 0.5f, brake);
    setTorques(rearLeftWheel.get(), 0.0f, rearBrake);
    setTorques(rearRightWheel.get(), 0.0f, rearBrake);
}

// The wheel hanging further out has its side of the body pushed down and the
// other side pushed up, which keeps the car from leaning over in a corner.
void CarController::antiRoll(WheelCollider* left, WheelCollider* right) {
    RigidBody* car = body();
    if (!car || !left || !right) return;
    // Extensions of 0.8 left and 0.3 right give 0.5 * 6000 = 3000, down on the left and up on the
    // right. A wheel in the air counts as 1 here but receives no force itself.
    const float force = (extension(*left) - extension(*right)) * antiRollStiffness;
    if (left->isGrounded()) car->addForceAtPosition(left->transform().up() * -force, left->transform().position());
    if (right->isGrounded()) car->addForceAtPosition(right->transform().up() * force, right->transform().position());
}

void CarController::describe(FieldWriter& out) const {
    out.number("speed", speed());
    out.number("forwardSpeed", forwardSpeed());
    // Written from 1, whereas currentGear() counts from 0.
    out.integer("gear", m_gear + 1);
    out.number("revs", m_revs);
    out.number("steering", m_steering);
    out.number("throttle", m_throttle);
}

} // namespace engine
