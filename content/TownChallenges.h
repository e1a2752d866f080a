#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// The town's two collection challenges, offered by Rosa in the plaza
// (flowers round the plaza) and Tomás by the school (books in the school
// yard), with the counter panel and the result panel they share on `canvas`.
// The challenges go in the town spawner's EventsList, in that order.
void addTownChallenges(engine::World& world, engine::SceneObject& canvas);

} // namespace content
