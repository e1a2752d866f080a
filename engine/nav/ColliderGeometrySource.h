#pragma once

#include "engine/nav/NavGeometrySource.h"

namespace engine {

// The static colliders of the loaded scenes: enabled, solid (not triggers),
// on active objects, with no rigid body on the object or above it, and no
// character capsules. Boxes and
// meshes give their own shape; spheres and capsules stand in as the box
// around them and only block.
class ColliderGeometrySource : public NavGeometrySource {
public:
    void collect(const World& world, std::uint32_t walkableMask, NavGeometry& out) const override;
};

} // namespace engine
