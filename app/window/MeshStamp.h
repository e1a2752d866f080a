#pragma once

#include "engine/assets/Mesh.h"

#include <cstdint>
#include <memory>

namespace app {

// What the window's copy of a mesh was made from: which mesh, at which
// version. A copy is stale once the mesh changed or died (a new mesh may
// take over a dead one's address).
struct MeshStamp {
    std::weak_ptr<engine::Mesh> source;
    std::uint64_t version = 0;

    static MeshStamp of(const std::shared_ptr<engine::Mesh>& mesh) { return {mesh, mesh ? mesh->version() : 0}; }
    bool shows(const std::shared_ptr<engine::Mesh>& mesh) const {
        return mesh && source.lock() == mesh && version == mesh->version();
    }
};

} // namespace app
