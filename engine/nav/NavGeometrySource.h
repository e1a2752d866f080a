#pragma once

#include <cstdint>

namespace engine {

class NavGeometry;
class World;

// Where the navigation layer finds the static geometry of the loaded scenes.
// Geometry on a layer in walkableMask is walkable; the rest only blocks.
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    virtual void collect(const World& world, std::uint32_t walkableMask, NavGeometry& out) const = 0;
};

} // namespace engine
