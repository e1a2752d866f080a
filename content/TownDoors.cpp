#include "content/TownDoors.h"

#include "content/DoorKit.h"
#include "content/PlayerKit.h"

#include "engine/core/World.h"

#include <string>

namespace content {

using engine::Color;

namespace {

// Three rows of four chairs facing the blackboard on the school's back wall,
// and the teacher's seat before it facing the class.
void buildClassroom(engine::World& world) {
    const Color chairs{0.25f, 0.45f, 0.3f, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const std::string name = "ClassChair" + std::to_string(row * 4 + column + 1);
            const float x = -2.25f + 1.5f * static_cast<float>(column);
            const float z = 30.0f + 1.6f * static_cast<float>(row);
            buildChair(world, name, {x, 0.0f, z}, 0.0f, chairs);
        }
    block(world, "Blackboard", {0.0f, 1.6f, 38.6f}, {4.0f, 1.4f, 0.05f}, Color{0.1f, 0.2f, 0.15f, 1.0f});
    buildOldSeat(world, "TeacherSeat", {0.0f, 0.0f, 36.8f}, 180.0f, Color{0.5f, 0.3f, 0.2f, 1.0f});
}

// Along the plaza's long sides, their sitters facing its middle.
void buildPlazaBenches(engine::World& world) {
    const Color bench{0.5f, 0.33f, 0.2f, 1.0f};
    const struct {
        const char* name;
        float x, z, yaw;
    } benches[] = {{"PlazaBench1", -9.0f, 6.0f, 90.0f},
                   {"PlazaBench2", -9.0f, 14.0f, 90.0f},
                   {"PlazaBench3", 9.0f, 6.0f, -90.0f},
                   {"PlazaBench4", 9.0f, 14.0f, -90.0f}};
    for (const auto& b : benches) buildBench(world, b.name, {b.x, 0.0f, b.z}, b.yaw, bench);
}

} // namespace

void addTownDoors(engine::World& world) {
    buildClassroom(world);
    buildPlazaBenches(world);
}

} // namespace content
