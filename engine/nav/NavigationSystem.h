#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMeshBake.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class NavAgent;
class NavGeometry;

// The navigation mesh of the loaded scenes and the crowd of agents walking
// on it. The mesh is baked from the static geometry whenever a scene
// activates (or on rebake), or read back from the cache folder when that
// geometry and the settings are unchanged (a world with a data folder keeps
// its cache there). Agents advance once per physics step, after the
// physics world: a fixed step keeps their paths the same at any frame rate
// and lets a capsule on the same object move it in the same rhythm. Agents
// that block each other head-on in a passage too narrow to pass squeeze past
// after a second.
class NavigationSystem : public System {
public:
    // Layers whose geometry can be walked on: all but "Water" (4).
    static constexpr std::uint32_t kDefaultWalkableMask = ~(1u << 4);

    // Without a source the geometry comes from the static physics colliders
    // (see ColliderGeometrySource).
    explicit NavigationSystem(std::unique_ptr<NavGeometrySource> source = nullptr);
    ~NavigationSystem() override;

    void sceneActivated(World& world, Scene& scene) override;
    void physicsStep(World& world, float step) override;

    // Bakes the mesh again from what the loaded scenes hold now and puts the
    // agents back on it, each keeping its destination.
    void rebake(World& world);
    void setGeometrySource(std::unique_ptr<NavGeometrySource> source);

    bool hasMesh() const;
    int polygonCount() const;
    // The point of the mesh nearest to position, if one lies within
    // maxDistance along every axis.
    std::optional<Vec3> samplePosition(Vec3 position, float maxDistance) const;
    // The corners of the shortest walk over the mesh between the mesh points
    // nearest to from and to (each within maxDistance along every axis), both
    // ends included. Empty when either end is off the mesh or no route joins them.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to, float maxDistance = 2.0f) const;

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);

    // Applies from the next bake.
    NavBuildSettings settings;
    std::uint32_t walkableMask = kDefaultWalkableMask;
    // Where baked meshes are kept for the next start (see NavMeshCache);
    // empty bakes every time.
    std::filesystem::path cacheFolder;

private:
    friend class NavAgent;
    struct Impl;
    struct Steering {
        float speed;
        bool avoid;
    };

    void bake(World& world, const NavGeometry& geometry);
    NavBakeResult bakeOrLoad(World& world, const NavGeometry& geometry) const;
    void rebuildCrowd(int capacity);
    bool place(NavAgent& agent);
    void unplace(NavAgent& agent);
    bool requestTarget(NavAgent& agent, Vec3 target);
    void warnOffMesh(NavAgent& agent, Vec3 position);
    void follow(NavAgent& agent, Vec3 position);
    float pathLength(const NavAgent& agent) const;
    Steering steering(const NavAgent& agent) const;
    bool unjam(NavAgent& agent, float step);
    void applyMotion(NavAgent& agent, float step);

    bool setDestination(NavAgent& agent, Vec3 target);
    float remainingDistance(const NavAgent& agent) const;
    Vec3 desiredVelocity(const NavAgent& agent) const;
    Vec3 velocity(const NavAgent& agent) const;
    bool hasPath(const NavAgent& agent) const;
    bool pathPending(const NavAgent& agent) const;

    std::unique_ptr<NavGeometrySource> m_source;
    std::unique_ptr<Impl> m_impl;
    std::vector<Ref<NavAgent>> m_agents;
};

} // namespace engine
