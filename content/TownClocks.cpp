/*
 * Builds two wall clocks from painted primitives and gives each a Clock component with references
 * to its three hands. wallClock lays out the dial in the clock's own space, so position, yaw and
 * radius are all that differ between the two. Parts that have to turn about the centre hang from
 * an empty pivot there.
 */
#include "content/TownClocks.h"

#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "game/events/Clock.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

SceneObject& painted(engine::World& world, std::string name, SceneObject& parent, Vec3 at, Vec3 size, Color color,
                     const char* shape) {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

// A hand turning about the dial's centre, pointing at 12 when unturned.
SceneObject& hand(engine::World& world, const char* name, SceneObject& clock, float length, float width, float depth,
                  Color color) {
    // The pivot takes the rotation and the blade hangs off it, centred at 0.4 of its length. A
    // blade of length 1 thus runs from -0.1 to 0.9, leaving a short tail behind the centre.
    SceneObject& pivot = world.createObject(name, &clock.transform());
    pivot.transform().setLocalPosition({0.0f, 0.0f, depth});
    painted(world, std::string(name) + "Blade", pivot, {0.0f, length * 0.4f, 0.0f}, {width, length, 0.01f}, color,
            "box");
    return pivot;
}

// A dial of `radius` facing its +z after turning to `yaw`, on a wall.
void wallClock(engine::World& world, const char* name, Vec3 centre, float yaw, float radius) {
    const Color ink{0.08f, 0.08f, 0.1f};
    SceneObject& clock = world.createObject(name);
    clock.transform().setPosition(centre);
    clock.transform().setRotation(engine::Quat::euler(0.0f, yaw, 0.0f));
    // A cylinder's axis is y, so a quarter turn about x lays it flat against the wall. Set 0.02
    // behind the face and wider (0.645 against 0.6 for a radius of 0.3), the rim shows as a ring.
    SceneObject& rim = painted(world, "Rim", clock, {0.0f, 0.0f, -0.02f}, {radius * 2.15f, 0.04f, radius * 2.15f},
                               Color(0.35f, 0.22f, 0.12f), "cylinder");
    rim.transform().setLocalRotation(engine::Quat::euler(90.0f, 0.0f, 0.0f));
    SceneObject& face = painted(world, "Face", clock, {0.0f, 0.0f, 0.0f}, {radius * 2.0f, 0.04f, radius * 2.0f},
                                Color(0.97f, 0.95f, 0.88f), "cylinder");
    face.transform().setLocalRotation(engine::Quat::euler(90.0f, 0.0f, 0.0f));
    for (int mark = 0; mark < 12; ++mark) {
        SceneObject& pivot = world.createObject("Mark" + std::to_string(mark), &clock.transform());
        pivot.transform().setLocalRotation(engine::Quat::euler(0.0f, 0.0f, 30.0f * static_cast<float>(mark)));
        // Marks 0, 3, 6 and 9 get the longer tick; mark 3 sits at 90 degrees, a quarter of the
        // dial.
        const float size = mark % 3 == 0 ? 0.14f : 0.08f;
        painted(world, "Tick", pivot, {0.0f, radius * 0.85f, 0.03f}, {radius * 0.06f, radius * size, 0.01f}, ink,
                "box");
    }
    auto& driver = clock.addComponent<veradell::game::Clock>();
    // The depths 0.04, 0.05 and 0.06 stack the hands in front of the ticks at 0.03, so they can
    // cross without sharing a plane.
    driver.pointerHours = hand(world, "HourHand", clock, radius * 0.55f, radius * 0.08f, 0.04f, ink);
    driver.pointerMinutes = hand(world, "MinuteHand", clock, radius * 0.8f, radius * 0.05f, 0.05f, ink);
    driver.pointerSeconds =
        hand(world, "SecondHand", clock, radius * 0.85f, radius * 0.02f, 0.06f, Color(0.8f, 0.1f, 0.1f));
}

} // namespace

void addTownClocks(engine::World& world) {
    wallClock(world, "ClassClock", {3.4f, 2.9f, 38.6f}, 180.0f, 0.3f);
    wallClock(world, "SchoolClock", {0.0f, 6.2f, 24.84f}, 180.0f, 0.7f);
}

} // namespace content
