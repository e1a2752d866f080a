/*
 * Supplies the world that the ragdoll tests run in: a humanoid whose bones are held in a known
 * pose, plus helpers for solid boxes, a floor and key presses. The rig is a plain struct, so a
 * test can build several in a loop, while the fixture class wraps the same rig for tests that need
 * just one.
 */
#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/HumanoidSkeleton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

// A world with a humanoid skeleton whose animation controller's "animation"
// is the standing pose the skeleton was built in.
struct RagdollRig {
    // Blend tests count in these steps: 12 make 0.3 s and 22 make 0.55 s.
    static constexpr float kDt = 0.025f;

    RagdollRig() {
        skeleton = HumanoidSkeleton::build(tw.world(), "Dummy");
        SceneObject& root = *skeleton.root;
        anim = &root.addComponent<AnimationController>();
        AnimatorGraphBuilder graph("Stand");
        graph.state("Stand", 1.0f).loop();
        anim->graph = graph.build();
        anim->ikPass = true;
        skeleton.mapBones(*anim);
        // The pose is taken from the bones as they stand now, so this has to come after the
        // skeleton is built.
        pose = &root.addComponent<PoseHolder>();
        pose->holdCurrent(skeleton.bone(HumanBone::Hips));
    }

    BoxCollider& box(const std::string& name, Vec3 centre, Vec3 size, Quat rotation = Quat::identity()) {
        SceneObject& object = tw->createObject(name);
        object.transform().setPositionAndRotation(centre, rotation);
        auto& collider = object.addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }
    // A wide floor whose top is at `top`.
    BoxCollider& floor(float top = 0.0f) { return box("Floor", {0.0f, top - 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }

    void press(Key key) { tw->system<InputSystem>().pressKey(key); }
    void release(Key key) { tw->system<InputSystem>().releaseKey(key); }

    // Declared before the skeleton because members are built in this order and the skeleton is
    // made inside this world.
    TestWorld tw{kDt};
    HumanoidSkeleton skeleton;
    AnimationController* anim = nullptr;
    PoseHolder* pose = nullptr;
};

class RagdollFixture : public ::testing::Test, protected RagdollRig {};

} // namespace veradell::test
