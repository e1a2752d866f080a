/*
 * Passes the component's commands and queries on to the NavigationSystem held in m_link. Enabling
 * registers the agent and disabling removes it; with no system linked, commands return false and
 * speeds and distances read zero.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

bool NavAgent::setDestination(Vec3 target) { return m_link.system && m_link.system->setDestination(*this, target); }

Vec3 NavAgent::destination() const { return m_link.hasDestination ? m_link.destination : transform().position(); }

float NavAgent::remainingDistance() const { return m_link.system ? m_link.system->remainingDistance(*this) : 0.0f; }

Vec3 NavAgent::desiredVelocity() const { return m_link.system ? m_link.system->desiredVelocity(*this) : Vec3::zero(); }

Vec3 NavAgent::velocity() const { return m_link.system ? m_link.system->velocity(*this) : Vec3::zero(); }

bool NavAgent::hasPath() const { return m_link.system && m_link.system->hasPath(*this); }

bool NavAgent::pathPending() const { return m_link.system && m_link.system->pathPending(*this); }

// crowdIndex starts at -1, also in a copied component, so an agent counts as off the mesh until it
// is given an index.
bool NavAgent::isOnNavMesh() const { return m_link.crowdIndex >= 0; }

bool NavAgent::warp(Vec3 position) {
    // Moving the object comes before the early return, so it happens even without a system, and
    // place runs with the object already at its new position.
    transform().setPosition(position);
    if (!m_link.system) return false;
    m_link.system->unplace(*this);
    return m_link.system->place(*this);
}

void NavAgent::onEnable() {
    if (auto* navigation = world().findSystem<NavigationSystem>()) navigation->addAgent(*this);
}

void NavAgent::onDisable() {
    // Uses the linked system instead of looking one up again; an agent that was never linked has
    // nothing to undo.
    if (m_link.system) m_link.system->removeAgent(*this);
}

void NavAgent::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.boolean("isOnNavMesh", isOnNavMesh());
    out.boolean("hasPath", hasPath());
    out.boolean("isStopped", isStopped);
    out.vector("destination", destination());
    out.number("remainingDistance", remainingDistance());
    out.vector("velocity", velocity());
}

} // namespace engine
