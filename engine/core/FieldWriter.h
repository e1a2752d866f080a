#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <string>
#include <string_view>

namespace engine {

// Receives the named public state a component describes of itself, for
// tools that show or check a running world (the headless dump). Each kind
// of value has its own name, so a string literal never turns into a bool.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;

    virtual void boolean(std::string_view name, bool value) = 0;
    virtual void integer(std::string_view name, int value) = 0;
    virtual void number(std::string_view name, float value) = 0;
    virtual void text(std::string_view name, const std::string& value) = 0;
    virtual void vector(std::string_view name, Vec3 value) = 0;
    virtual void rotation(std::string_view name, Quat value) = 0;
};

} // namespace engine
