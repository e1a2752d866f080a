#pragma once

namespace engine {

// Something that finishes later (a scene load, an HTTP request); a routine
// can wait for it with wait::done.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

} // namespace engine
