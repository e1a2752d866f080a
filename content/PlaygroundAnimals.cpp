/*
 * Sets a dog and a chicken walking, each built first and then handed to a patrol over three
 * ground-level points.
 */
#include "content/PlaygroundAnimals.h"

#include "content/AnimalKit.h"

namespace content {

void addPlaygroundAnimals(engine::World& world) {
    addPatrol(world, buildDog(world, "Dog", {}), {{6.0f, 0.0f, 7.0f}, {13.0f, 0.0f, 7.0f}, {9.0f, 0.0f, 15.0f}});
    addPatrol(world, buildChicken(world, "Chicken", {}),
              {{-1.5f, 0.0f, 6.0f}, {1.0f, 0.0f, 9.0f}, {-2.0f, 0.0f, 10.0f}});
}

} // namespace content
