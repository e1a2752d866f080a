#include "engine/physics/bullet/Vehicle.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/PhysicsQueries.h"
#include "engine/physics/bullet/SimObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::physics {
namespace {

// With the axle along -x and the suspension along -y, Bullet's wheels drive
// along +z, our forward.
const btVector3 kDown(0, -1, 0);
const btVector3 kAxle(-1, 0, 0);

Vec3 connectionPoint(const btRigidBody& chassis, const WheelCollider& wheel) {
    return toVec3(chassis.getWorldTransform().inverse() * toBullet(wheel.transform().position()));
}

} // namespace

// Wheel rays that skip the car itself, triggers, and layers the chassis does not collide with.
struct Vehicle::Raycaster : btVehicleRaycaster {
    Raycaster(const PhysicsQueries& queries, const SimObject& chassis) : queries(queries) {
        filter.ignore = &chassis;
        filter.ignoreHierarchy = chassis.owner;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 start = toVec3(from);
        const Vec3 path = toVec3(to) - start;
        const float length = path.length();
        filter.matrixLayer = filter.ignore->layer(); // layers may change at any time
        auto hit = queries.ray(start, path, length, filter);
        if (!hit || length <= 0.0f) return nullptr;
        result.m_hitPointInWorld = toBullet(hit->point);
        result.m_hitNormalInWorld = toBullet(hit->normal);
        result.m_distFraction = hit->distance / length;
        return hit->collider;
    }

    const PhysicsQueries& queries;
    QueryFilter filter;
};

Vehicle::Vehicle(const PhysicsQueries& queries, btRigidBody& chassis, const SimObject& chassisObject,
                 std::vector<WheelCollider*> wheels)
    : m_chassis(chassis), m_wheels(std::move(wheels)),
      m_raycaster(std::make_unique<Raycaster>(queries, chassisObject)) {
    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, m_raycaster.get());
    m_vehicle->setCoordinateSystem(0, 1, 2);
    for (WheelCollider* wheel : m_wheels)
        m_vehicle->addWheel(toBullet(connectionPoint(chassis, *wheel)), kDown, kAxle, wheel->suspensionDistance,
                            wheel->radius, tuning, false);
}

Vehicle::~Vehicle() = default;

void Vehicle::update(float step) {
    const float mass = m_chassis.getInvMass() > 0.0f ? 1.0f / m_chassis.getInvMass() : 1.0f;
    bool driven = false;
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        const WheelCollider& wheel = *m_wheels[i];
        btWheelInfo& info = m_vehicle->getWheelInfo(static_cast<int>(i));
        const float radius = std::max(wheel.radius, 0.01f);
        const float travel = std::max(wheel.suspensionDistance, 0.0f);
        info.m_chassisConnectionPointCS = toBullet(connectionPoint(m_chassis, wheel));
        info.m_wheelsRadius = radius;
        info.m_suspensionRestLength1 = travel;
        info.m_maxSuspensionTravelCm = travel * 100.0f;
        // Bullet's spring and damper work per unit of chassis mass.
        info.m_suspensionStiffness = wheel.suspensionSpring / mass;
        info.m_wheelsDampingCompression = wheel.suspensionDamper / mass;
        info.m_wheelsDampingRelaxation = wheel.suspensionDamper / mass;
        info.m_maxSuspensionForce = std::max(wheel.suspensionSpring * travel * 4.0f, mass * 100.0f);
        info.m_frictionSlip = wheel.frictionSlip;
        info.m_rollInfluence = wheel.rollInfluence;
        info.m_engineForce = wheel.motorTorque / radius;
        // Bullet brakes with an impulse per step.
        info.m_brake = std::max(wheel.brakeTorque, 0.0f) / radius * step;
        info.m_steering = wheel.steerAngle * math::kDeg2Rad;
        driven = driven || wheel.motorTorque != 0.0f || wheel.steerAngle != 0.0f;
    }
    if (driven) m_chassis.activate(true);
    // Before the world steps rather than after it, as a Bullet action would: the
    // springs then cancel gravity within the step and a car at rest reads no speed.
    m_vehicle->updateVehicle(step);
    m_stepped = true;
}

WheelState Vehicle::state(const WheelCollider& wheel, float step) const {
    WheelState s;
    auto it = std::find(m_wheels.begin(), m_wheels.end(), &wheel);
    const Quat chassis = toQuat(m_chassis.getWorldTransform().getRotation());
    if (it == m_wheels.end() || !m_stepped) {
        s.position = wheel.transform().position();
        s.rotation = chassis * Quat::angleAxis(wheel.steerAngle, Vec3::up());
        return s;
    }
    const btWheelInfo& info = m_vehicle->getWheelInfo(static_cast<int>(it - m_wheels.begin()));
    const auto& ray = info.m_raycastInfo;
    s.grounded = ray.m_isInContact;
    if (s.grounded) {
        s.point = toVec3(ray.m_contactPointWS);
        s.normal = toVec3(ray.m_contactNormalWS);
        s.force = info.m_wheelsSuspensionForce;
    }
    // From the chassis pose after the step; the ray was cast before it.
    const btTransform& pose = m_chassis.getWorldTransform();
    s.position = toVec3(pose * info.m_chassisConnectionPointCS +
                        pose.getBasis() * info.m_wheelDirectionCS * ray.m_suspensionLength);
    const float spin = info.m_rotation * math::kRad2Deg;
    s.rotation = chassis * Quat::angleAxis(wheel.steerAngle, Vec3::up()) * Quat::angleAxis(spin, Vec3::right());
    s.rpm = step > 0.0f ? info.m_deltaRotation / step * 60.0f / (2.0f * math::kPi) : 0.0f;
    return s;
}

} // namespace engine::physics
