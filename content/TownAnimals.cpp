/*
 * Fills the town with moving life: a dog and two chickens on patrol routes, and an ice-cream cart
 * that follows waypoints round the street. The cart and the paleta it leaves behind are put
 * together here from simple shapes, while the animals' bodies and patrols come from the animal
 * kit. The paleta is an inactive template that the cart's path follower holds.
 */
#include "content/TownAnimals.h"

#include "content/AnimalKit.h"
#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/animals/PathFollower.h"

#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Position and size are local to the parent, so a whole cart or paleta moves with its root.
SceneObject& part(engine::World& world, const char* name, SceneObject& parent, Vec3 at, Vec3 size, Color color,
                  const char* shape = "box") {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

// A paleta on its stick, standing on its origin, kept inactive for the cart to copy.
SceneObject& paleta(engine::World& world) {
    SceneObject& ice = world.createObject("Paleta");
    part(world, "Ice", ice, {0.0f, 0.14f, 0.0f}, {0.06f, 0.12f, 0.03f}, Color{0.95f, 0.45f, 0.6f, 1.0f});
    part(world, "Stick", ice, {0.0f, 0.04f, 0.0f}, {0.015f, 0.08f, 0.01f}, Color{0.9f, 0.8f, 0.6f, 1.0f});
    // The stick spans heights 0 to 0.08 and the ice 0.08 to 0.2; the box covers exactly that
    // height. Change all three together.
    auto& box = ice.addComponent<engine::BoxCollider>();
    box.size = {0.06f, 0.2f, 0.04f};
    box.center = {0.0f, 0.1f, 0.0f};
    ice.addComponent<engine::RigidBody>().mass = 0.1f;
    // While inactive, the template itself neither shows nor falls.
    ice.setActive(false);
    return ice;
}

// A white cart under a striped sunshade; it has no collider, so nobody is
// pushed by where it goes.
SceneObject& cart(engine::World& world, Vec3 at) {
    SceneObject& root = world.createObject("IceCreamCart");
    root.transform().setPosition(at);
    const Color white{0.95f, 0.95f, 0.95f, 1.0f};
    const Color black{0.1f, 0.1f, 0.1f, 1.0f};
    part(world, "Box", root, {0.0f, 0.75f, 0.0f}, {0.9f, 0.7f, 1.4f}, white);
    part(world, "Pole", root, {0.0f, 1.5f, 0.0f}, {0.04f, 0.8f, 0.04f}, black);
    part(world, "Shade", root, {0.0f, 1.95f, 0.0f}, {1.5f, 0.06f, 1.5f}, Color{0.9f, 0.2f, 0.25f, 1.0f});
    // The stripe's top is at 2.005 and the shade's at 1.98, so the stripe shows above the shade.
    part(world, "Stripe", root, {0.0f, 1.99f, 0.0f}, {1.5f, 0.03f, 0.4f}, white);
    // The cart's front is +z, so the handle goes behind the box at negative z.
    part(world, "Handle", root, {0.0f, 1.0f, -0.85f}, {0.7f, 0.04f, 0.04f}, black);
    // Spheres flattened to 0.06 in x serve as wheels; with centre 0.2 and height 0.4 they just
    // touch the ground.
    for (const float x : {-0.48f, 0.48f})
        for (const float z : {-0.5f, 0.5f})
            part(world, "Wheel", root, {x, 0.2f, z}, {0.06f, 0.4f, 0.4f}, black, "sphere");
    return root;
}

// Round the street's corners, each corner turned to the next leg.
void loopTheStreet(engine::World& world, SceneObject& walker) {
    const std::vector<Vec3> corners{
        {-30.0f, 0.0f, -10.5f}, {30.0f, 0.0f, -10.5f}, {30.0f, 0.0f, -13.5f}, {-30.0f, 0.0f, -13.5f}};
    auto& follower = walker.addComponent<Tovrel::HighSchool::Events::PathFollower>();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the loop: after corner 3 the next one is corner 0. Neighbouring
        // corners must differ, since their difference is the direction to look in.
        const Vec3 next = corners[(i + 1) % corners.size()];
        SceneObject& point = world.createObject("CartCorner" + std::to_string(i + 1));
        point.transform().setPosition(corners[i]);
        point.transform().setRotation(Quat::lookRotation(next - corners[i]));
        follower.wayPoints.emplace_back(point.transform());
    }
    follower.speed = 1.5f;
    follower.speedr = 2.0f;
    follower.gif = paleta(world);
    follower.dumpObject = world.createObject("Paletas");
}

} // namespace

void addTownAnimals(engine::World& world) {
    addPatrol(world, buildDog(world, "Dog", {}), {{12.0f, 0.0f, 3.0f}, {13.0f, 0.0f, 17.0f}, {20.0f, 0.0f, 10.0f}});
    const std::vector<Vec3> coop{{-20.0f, 0.0f, 6.0f}, {-24.0f, 0.0f, 12.0f}, {-18.0f, 0.0f, 15.0f}};
    addPatrol(world, buildChicken(world, "Chicken1", {}), coop);
    // The same three points in the same cyclic order but starting from the third, so the two
    // chickens do not walk on top of each other.
    addPatrol(world, buildChicken(world, "Chicken2", {}), {coop[2], coop[0], coop[1]});
    // The cart starts on the first corner, and a yaw of 90 degrees points it along +x, the
    // direction of the first leg.
    SceneObject& walker = cart(world, {-30.0f, 0.0f, -10.5f});
    walker.transform().setRotation(Quat::euler(0.0f, 90.0f, 0.0f));
    loopTheStreet(world, walker);
}

} // namespace content
