#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// A classroom's chairs and the teacher's older seat inside the school,
// benches round the plaza. The school's and
// the houses' doors come with their buildings (buildBuilding).
void addTownDoors(engine::World& world);

} // namespace content
