/*
 * Gives the animation tests a small world, a quick way to make an object with a controller, and a
 * count of logged warnings. Tests build a graph, hand it to controllerWith(), step the world and
 * read the controller.
 */
#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veradell::test {

using namespace engine;

// A world with the animation system, stepped by a quarter second so clip
// times stay exact.
class AnimFixture : public ::testing::Test {
protected:
    // The graph may be null, for tests of a controller without one. The world owns the object; the
    // reference ends when it is destroyed.
    AnimationController& controllerWith(std::shared_ptr<const AnimatorGraph> graph,
                                        const std::string& objectName = "Character") {
        auto& controller = tw->createObject(objectName).addComponent<AnimationController>();
        controller.graph = std::move(graph);
        return controller;
    }

    void step(int frames = 1) { tw.step(frames); }

    // Counts warnings containing the text and leaves other levels out, so a test can tell one
    // warning from a repeated one.
    std::size_t warnings(std::string_view text) {
        std::size_t found = 0;
        for (const LogEntry& entry : tw.log().entries())
            if (entry.level == LogLevel::Warning && entry.message.find(text) != std::string::npos) ++found;
        return found;
    }

    TestWorld tw{0.25f};
};

} // namespace veradell::test
