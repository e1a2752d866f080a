#include "engine/nav/NavigationSystem.h"

#include "engine/core/World.h"
#include "engine/nav/ColliderGeometrySource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshCache.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kInitialCapacity = 64;
constexpr int kPathCorners = 32;
// Polygons and corners a path found by findPath may hold.
constexpr int kPathPolygons = 256;
// The object counts as where the agent left it within this distance.
constexpr float kFollowTolerance = 0.01f;
// Close enough to the end of the path (beyond the stopping distance) to halt.
constexpr float kArriveTolerance = 0.02f;
// How far off the mesh an object may stand and still be put on it.
constexpr float kPlacementReach = 2.0f;
// How far from the mesh a destination may lie.
constexpr float kDestinationReach = 4.0f;
// Below this horizontal speed the agent keeps its heading.
constexpr float kTurnSpeed = 0.1f;
// Two agents meeting head-on where they cannot pass may each wait for the
// other for ever. One held up this long walks on for a while as if it were
// thin and avoided nobody, squeezing past.
constexpr float kJammedAfter = 1.0f;
constexpr float kShoveFor = 1.0f;
constexpr float kShovingRadius = 0.1f;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

float distance(const float* a, const float* b) { return Vec3::distance(toVec(a), toVec(b)); }

// From pos through the corners; when they stop short of the end, the
// straight rest to target, which makes the sum a lower bound of the path.
float lengthThrough(const float* pos, const float* corners, const unsigned char* flags, int count,
                    const float* target) {
    float length = 0.0f;
    const float* previous = pos;
    for (int i = 0; i < count; ++i) {
        length += distance(previous, &corners[i * 3]);
        previous = &corners[i * 3];
    }
    if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) length += distance(previous, target);
    return length;
}

bool isPending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// A planned path, also while the crowd plans it again (as it does now and
// then for a path that ends short of its target): the old one is kept meanwhile.
bool followsPath(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_VALID || (isPending(agent) && agent.targetReplan);
}

dtCrowdAgentParams crowdParams(const NavAgent& agent, float maxSpeed, bool avoid) {
    dtCrowdAgentParams params{};
    const float reach = std::max(agent.radius, 0.1f);
    params.radius = std::max(agent.radius, 0.0f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(maxSpeed, 0.0f);
    params.collisionQueryRange = reach * 8.0f;
    params.pathOptimizationRange = reach * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

} // namespace

struct NavigationSystem::Impl {
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    int capacity = 0;
    int polygons = 0;

    dtCrowdAgent& agent(const NavAgent& a) const { return *crowd->getEditableAgent(a.m_link.crowdIndex); }

    // The polygon with the nearest point inside the box, or 0. Detour picks
    // among the polygons whose bounds reach into the box, so a big polygon's
    // nearest point may still lie outside it.
    dtPolyRef nearest(Vec3 centre, Vec3 halfExtents, float* point) const {
        const float c[3] = {centre.x, centre.y, centre.z};
        const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(c, e, &filter, &ref, point);
        if (!ref) return 0;
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(point[axis] - c[axis]) > e[axis]) return 0;
        return ref;
    }
};

NavigationSystem::NavigationSystem(std::unique_ptr<NavGeometrySource> source)
    : m_source(source ? std::move(source) : std::make_unique<ColliderGeometrySource>()),
      m_impl(std::make_unique<Impl>()) {}

NavigationSystem::~NavigationSystem() {
    for (const Ref<NavAgent>& ref : m_agents)
        if (NavAgent* agent = ref.get()) {
            agent->m_link.system = nullptr;
            agent->m_link.crowdIndex = -1;
        }
}

void NavigationSystem::setGeometrySource(std::unique_ptr<NavGeometrySource> source) {
    m_source = source ? std::move(source) : std::make_unique<ColliderGeometrySource>();
}

void NavigationSystem::sceneActivated(World& world, Scene&) { rebake(world); }

void NavigationSystem::rebake(World& world) {
    NavGeometry geometry;
    m_source->collect(world, walkableMask, geometry);
    bake(world, geometry);
}

void NavigationSystem::bake(World& world, const NavGeometry& geometry) {
    for (const Ref<NavAgent>& ref : m_agents)
        if (NavAgent* agent = ref.get()) agent->m_link.crowdIndex = -1;
    m_impl->crowd.reset();
    m_impl->query.reset();
    m_impl->mesh.reset();
    m_impl->polygons = 0;

    NavBakeResult result;
    if (geometry.hasWalkable()) result = bakeOrLoad(world, geometry);
    if (!result.mesh) {
        // A menu scene has nothing to walk on and nobody to walk: no cause for alarm.
        const bool expected = geometry.empty() && m_agents.empty();
        world.log().write(expected ? LogLevel::Info : LogLevel::Warning,
                          "Navigation: no walkable geometry in the loaded scenes");
        return;
    }
    m_impl->mesh = std::move(result.mesh);
    m_impl->polygons = result.polygons;
    m_impl->query.reset(dtAllocNavMeshQuery());
    m_impl->query->init(m_impl->mesh.get(), kQueryNodes);

    int capacity = kInitialCapacity;
    while (capacity < static_cast<int>(m_agents.size()) * 2) capacity *= 2;
    rebuildCrowd(capacity);
}

NavBakeResult NavigationSystem::bakeOrLoad(World& world, const NavGeometry& geometry) const {
    if (cacheFolder.empty()) {
        NavBakeResult baked = bakeNavMesh(geometry, settings, world.log());
        if (baked.mesh)
            world.log().write(LogLevel::Info, fmt::format("Navigation mesh baked: {} polygons", baked.polygons));
        return baked;
    }
    const NavMeshCache cache(cacheFolder);
    const std::uint64_t key = NavMeshCache::keyOf(geometry, settings);
    if (NavBakeResult cached = cache.load(key); cached.mesh) {
        world.log().write(LogLevel::Info,
                          fmt::format("Navigation mesh read from the cache: {} polygons", cached.polygons));
        return cached;
    }
    NavBakeResult baked = bakeNavMesh(geometry, settings, world.log());
    if (!baked.mesh) return baked;
    world.log().write(LogLevel::Info, fmt::format("Navigation mesh baked: {} polygons", baked.polygons));
    if (std::string error; !cache.save(key, baked, error))
        world.log().write(LogLevel::Warning, "Navigation mesh cache: " + error);
    return baked;
}

// A new crowd of the given size, with every agent put back where its object stands.
void NavigationSystem::rebuildCrowd(int capacity) {
    float maxRadius = settings.agentRadius;
    for (const Ref<NavAgent>& ref : m_agents)
        if (NavAgent* agent = ref.get()) {
            agent->m_link.crowdIndex = -1;
            maxRadius = std::max(maxRadius, agent->radius);
        }
    m_impl->crowd.reset(dtAllocCrowd());
    m_impl->crowd->init(capacity, std::max(maxRadius, 0.1f), m_impl->mesh.get());
    m_impl->capacity = capacity;
    // Fewer velocity samples than Detour's default: smooth enough, and a
    // fraction of the cost per agent.
    dtObstacleAvoidanceParams avoidance = *m_impl->crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    m_impl->crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (const Ref<NavAgent>& ref : m_agents)
        if (NavAgent* agent = ref.get(); agent && agent->m_link.crowdIndex < 0) place(*agent);
}

bool NavigationSystem::hasMesh() const { return m_impl->mesh != nullptr; }

int NavigationSystem::polygonCount() const { return m_impl->polygons; }

std::optional<Vec3> NavigationSystem::samplePosition(Vec3 position, float maxDistance) const {
    if (!m_impl->query) return std::nullopt;
    float point[3];
    if (!m_impl->nearest(position, Vec3(maxDistance, maxDistance, maxDistance), point)) return std::nullopt;
    return toVec(point);
}

std::vector<Vec3> NavigationSystem::findPath(Vec3 from, Vec3 to, float maxDistance) const {
    if (!m_impl->query) return {};
    const Vec3 reach(maxDistance, maxDistance, maxDistance);
    float start[3];
    float end[3];
    const dtPolyRef startRef = m_impl->nearest(from, reach, start);
    const dtPolyRef endRef = m_impl->nearest(to, reach, end);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[kPathPolygons];
    int count = 0;
    const dtStatus status =
        m_impl->query->findPath(startRef, endRef, start, end, &m_impl->filter, polys, &count, kPathPolygons);
    // A partial path ends short of the target: no route leads there.
    if (dtStatusFailed(status) || count == 0 || polys[count - 1] != endRef) return {};
    float corners[kPathPolygons * 3];
    int cornerCount = 0;
    m_impl->query->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &cornerCount, kPathPolygons);
    std::vector<Vec3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.push_back(toVec(&corners[i * 3]));
    return path;
}

void NavigationSystem::addAgent(NavAgent& agent) {
    if (agent.m_link.system == this) return;
    agent.m_link.system = this;
    agent.m_link.crowdIndex = -1;
    agent.m_link.hasDestination = false;
    m_agents.emplace_back(agent);
}

void NavigationSystem::removeAgent(NavAgent& agent) {
    if (agent.m_link.system != this) return;
    unplace(agent);
    agent.m_link.system = nullptr;
    agent.m_link.hasDestination = false;
    std::erase_if(m_agents, [&](const Ref<NavAgent>& ref) { return ref.get() == &agent; });
}

bool NavigationSystem::place(NavAgent& agent) {
    if (!m_impl->crowd) return false;
    const Vec3 position = agent.transform().position();
    float point[3];
    if (!m_impl->nearest(position, Vec3(kPlacementReach, std::max(agent.height, 1.0f), kPlacementReach), point)) {
        warnOffMesh(agent, position);
        return false;
    }
    const dtCrowdAgentParams params = crowdParams(agent, agent.speed, true);
    const int index = m_impl->crowd->addAgent(point, &params);
    if (index < 0) {
        // The crowd is full: a bigger one places everybody, this agent included.
        rebuildCrowd(m_impl->capacity * 2);
        return agent.m_link.crowdIndex >= 0;
    }
    agent.m_link.crowdIndex = index;
    agent.m_link.warnedOffMesh = false;
    agent.m_link.heldUp = 0.0f;
    agent.m_link.shoving = 0.0f;
    if (agent.m_link.hasDestination && !requestTarget(agent, agent.m_link.destination))
        agent.m_link.hasDestination = false;
    return true;
}

// Once until the agent is placed again, so a waiting agent does not flood the log.
void NavigationSystem::warnOffMesh(NavAgent& agent, Vec3 position) {
    if (agent.m_link.warnedOffMesh) return;
    agent.m_link.warnedOffMesh = true;
    agent.world().log().write(
        LogLevel::Warning,
        fmt::format("NavAgent at ({}, {}, {}) is off the navigation mesh", position.x, position.y, position.z),
        &agent.object());
}

void NavigationSystem::unplace(NavAgent& agent) {
    if (agent.m_link.crowdIndex >= 0 && m_impl->crowd) m_impl->crowd->removeAgent(agent.m_link.crowdIndex);
    agent.m_link.crowdIndex = -1;
}

bool NavigationSystem::requestTarget(NavAgent& agent, Vec3 target) {
    float point[3];
    const dtPolyRef ref = m_impl->nearest(target, Vec3(kDestinationReach, kDestinationReach, kDestinationReach), point);
    return ref && m_impl->crowd->requestMoveTarget(agent.m_link.crowdIndex, ref, point);
}

bool NavigationSystem::setDestination(NavAgent& agent, Vec3 target) {
    if (agent.m_link.crowdIndex < 0 && !place(agent)) return false;
    if (!requestTarget(agent, target)) return false;
    agent.m_link.destination = target;
    agent.m_link.hasDestination = true;
    return true;
}

// Starts the agent from where its object stands: sliding over the mesh for a
// small move keeps the path, a jump through a wall or off a ledge puts the
// agent down anew and plans again.
void NavigationSystem::follow(NavAgent& agent, Vec3 position) {
    dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    const float wanted[3] = {position.x, position.y, position.z};
    if (distance(crowdAgent.npos, wanted) <= kFollowTolerance) return;

    crowdAgent.corridor.movePosition(wanted, m_impl->query.get(), &m_impl->filter);
    const Vec3 moved = toVec(crowdAgent.corridor.getPos());
    const float sideways = Vec3::distance(Vec3(moved.x, 0, moved.z), Vec3(position.x, 0, position.z));
    if (sideways <= std::max(agent.radius, kFollowTolerance) &&
        std::fabs(moved.y - position.y) <= std::max(settings.maxClimb, kFollowTolerance)) {
        std::copy(crowdAgent.corridor.getPos(), crowdAgent.corridor.getPos() + 3, crowdAgent.npos);
        return;
    }

    float point[3];
    const dtPolyRef ref =
        m_impl->nearest(position, Vec3(kPlacementReach, std::max(agent.height, 1.0f), kPlacementReach), point);
    if (!ref) {
        unplace(agent);
        warnOffMesh(agent, position);
        return;
    }
    crowdAgent.corridor.reset(ref, point);
    crowdAgent.boundary.reset();
    std::copy(point, point + 3, crowdAgent.npos);
    if (!agent.m_link.hasDestination || !requestTarget(agent, agent.m_link.destination)) {
        agent.m_link.hasDestination = false;
        m_impl->crowd->resetMoveTarget(agent.m_link.crowdIndex);
    }
}

float NavigationSystem::pathLength(const NavAgent& agent) const {
    dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    float corners[kPathCorners * 3];
    unsigned char flags[kPathCorners];
    dtPolyRef polys[kPathCorners];
    const int count =
        crowdAgent.corridor.findCorners(corners, flags, polys, kPathCorners, m_impl->query.get(), &m_impl->filter);
    return lengthThrough(crowdAgent.npos, corners, flags, count, crowdAgent.corridor.getTarget());
}

// How the crowd may steer the agent at this step: full speed, less to brake
// for its stopping distance, or none once there or stopped. Without a
// stopping distance the crowd's own arrival slows it down onto the end.
// Close to the end it heads straight there: avoiding the mesh's edges would
// keep it off an end that lies on one.
NavigationSystem::Steering NavigationSystem::steering(const NavAgent& agent) const {
    if (agent.isStopped) return {0.0f, true};
    const dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    if (!followsPath(crowdAgent)) return {agent.speed, true};
    const float speed = std::max(agent.speed, 0.0f);
    const bool brakes = agent.stoppingDistance > 0.0f && agent.acceleration > 0.0f;
    const float brake = brakes ? speed * speed / (2.0f * agent.acceleration) : 0.0f;
    const float finalStretch = crowdAgent.params.radius * 2.0f;
    const float atLeast = lengthThrough(crowdAgent.npos, crowdAgent.cornerVerts, crowdAgent.cornerFlags,
                                        crowdAgent.ncorners, crowdAgent.corridor.getTarget());
    if (atLeast > std::max(agent.stoppingDistance + brake, finalStretch) + kArriveTolerance) return {speed, true};
    const float length = pathLength(agent);
    const bool avoid = length > finalStretch;
    const float left = length - agent.stoppingDistance;
    if (left <= kArriveTolerance) return {0.0f, avoid};
    return {brakes ? std::min(speed, std::sqrt(2.0f * agent.acceleration * left)) : speed, avoid};
}

void NavigationSystem::physicsStep(World&, float step) {
    if (!m_impl->crowd) return;
    std::erase_if(m_agents, [](const Ref<NavAgent>& ref) { return !ref; });
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent& agent = *m_agents[i];
        if (agent.m_link.crowdIndex < 0 && !place(agent)) continue;
        follow(agent, agent.transform().position());
        if (agent.m_link.crowdIndex < 0) continue;
        const Steering steer = steering(agent);
        const bool shoving = unjam(agent, step);
        dtCrowdAgentParams params = crowdParams(agent, steer.speed, steer.avoid && !shoving);
        if (shoving) params.radius = std::min(params.radius, kShovingRadius);
        m_impl->crowd->updateAgentParameters(agent.m_link.crowdIndex, &params);
    }
    m_impl->crowd->update(step, nullptr);
    for (const Ref<NavAgent>& ref : m_agents)
        if (NavAgent* agent = ref.get(); agent && agent->m_link.crowdIndex >= 0) applyMotion(*agent, step);
}

// Whether the agent shoves its way on at this step.
bool NavigationSystem::unjam(NavAgent& agent, float step) {
    NavAgent::Link& link = agent.m_link;
    if (link.shoving > 0.0f) {
        link.shoving -= step;
        return true;
    }
    const dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    const float wanted = Vec3(crowdAgent.dvel[0], 0, crowdAgent.dvel[2]).length();
    const float moving = Vec3(crowdAgent.vel[0], 0, crowdAgent.vel[2]).length();
    const bool heldUp =
        !agent.isStopped && followsPath(crowdAgent) && wanted > 0.25f * agent.speed && moving < 0.1f * wanted;
    link.heldUp = heldUp ? link.heldUp + step : 0.0f;
    if (link.heldUp < kJammedAfter) return false;
    link.heldUp = 0.0f;
    link.shoving = kShoveFor;
    return true;
}

void NavigationSystem::applyMotion(NavAgent& agent, float step) {
    const dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    Transform& transform = agent.transform();
    if (agent.updatePosition) transform.setPosition(toVec(crowdAgent.npos));
    if (agent.updateRotation) {
        const Vec3 heading(crowdAgent.vel[0], 0.0f, crowdAgent.vel[2]);
        if (heading.sqrLength() > kTurnSpeed * kTurnSpeed)
            transform.setRotation(
                Quat::rotateTowards(transform.rotation(), Quat::lookRotation(heading), agent.angularSpeed * step));
    }
}

float NavigationSystem::remainingDistance(const NavAgent& agent) const {
    if (agent.m_link.crowdIndex < 0 || !agent.m_link.hasDestination) return 0.0f;
    const dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    if (followsPath(crowdAgent)) return pathLength(agent);
    return Vec3::distance(toVec(crowdAgent.npos), agent.m_link.destination);
}

Vec3 NavigationSystem::desiredVelocity(const NavAgent& agent) const {
    if (agent.m_link.crowdIndex < 0) return Vec3::zero();
    return toVec(m_impl->agent(agent).nvel);
}

Vec3 NavigationSystem::velocity(const NavAgent& agent) const {
    if (agent.m_link.crowdIndex < 0) return Vec3::zero();
    return toVec(m_impl->agent(agent).vel);
}

bool NavigationSystem::hasPath(const NavAgent& agent) const {
    if (agent.m_link.crowdIndex < 0 || !agent.m_link.hasDestination) return false;
    return followsPath(m_impl->agent(agent));
}

bool NavigationSystem::pathPending(const NavAgent& agent) const {
    if (agent.m_link.crowdIndex < 0 || !agent.m_link.hasDestination) return false;
    const dtCrowdAgent& crowdAgent = m_impl->agent(agent);
    return isPending(crowdAgent) && !crowdAgent.targetReplan;
}

} // namespace engine
