#pragma once

#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

class Mesh;

// The triangles of a mesh, for static scenery. The mesh is read when the
// collider is built: assign another mesh to change it. Under a rigid body it
// follows the body's object but does not add to the body.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    std::shared_ptr<const Mesh> mesh;

    ColliderShape shape() const override;
};

} // namespace engine
