#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

// Writes down every trigger and collision callback its object receives, as
// "enter Other", "stay Other", "exit Other" and "hit Other".
class EventLog : public ComponentOf<EventLog> {
public:
    std::vector<std::string> events;
    std::vector<Contact> contacts;

    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
    void onTriggerStay(Collider& other) override { events.push_back("stay " + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.object().name()); }
    void onCollision(const Contact& contact) override {
        events.push_back("hit " + contact.collider->object().name());
        contacts.push_back(contact);
    }

    // The events with runs of the same one folded into one.
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }
};

// A world with the physics system, stepped by exactly one physics step per frame.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    // A static box; its top face is at position.y + size.y / 2.
    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, Quat rotation = Quat::identity()) {
        SceneObject& object = world.createObject(name);
        object.transform().setPositionAndRotation(position, rotation);
        auto& collider = object.addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }

    // A wide floor whose top is at y = 0.
    BoxCollider& ground() { return box("Ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}); }

    RigidBody& bodyBox(const std::string& name, Vec3 position, Vec3 size = Vec3::one(), bool kinematic = false) {
        BoxCollider& collider = box(name, position, size);
        auto& body = collider.object().addComponent<RigidBody>();
        body.isKinematic = kinematic;
        return body;
    }

    // Standing with its feet at position.
    CharacterCapsule& capsule(const std::string& name, Vec3 position) {
        SceneObject& object = world.createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<CharacterCapsule>();
    }

    void step(int frames = 1) { tw.step(frames); }

    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }

    TestWorld tw{kDt};
    World& world = tw.world();
};

} // namespace veradell::test
