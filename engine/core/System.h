#pragma once

namespace engine {

class World;
struct Scene;

// A part of the engine that runs at fixed moments of every frame (input,
// physics, animation, audio, visibility). A world runs its systems in the
// order they were added.
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(World&) {}
    virtual void physicsStep(World&, float /*step*/) {}
    virtual void animate(World&, float /*delta*/) {}
    virtual void afterFrame(World&) {}
    virtual void render(World&) {}
    virtual void endFrame(World&) {}
    virtual void sceneActivated(World&, Scene&) {}
};

} // namespace engine
