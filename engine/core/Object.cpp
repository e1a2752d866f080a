/*
 * Gives each object a new id and an anchor for Refs to follow. CloneScope saves the previous map
 * and restores it, so nested scopes must end in reverse order.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {

thread_local detail::CloneMap* g_cloneMap = nullptr;
std::uint64_t g_nextInstanceId = 1;

} // namespace

namespace detail {

CloneMap* activeCloneMap() { return g_cloneMap; }

CloneScope::CloneScope(CloneMap& map) : m_previous(g_cloneMap) { g_cloneMap = &map; }

CloneScope::~CloneScope() { g_cloneMap = m_previous; }

std::shared_ptr<Anchor> remapped(const std::shared_ptr<Anchor>& anchor) {
    if (g_cloneMap && anchor) {
        auto it = g_cloneMap->find(anchor.get());
        if (it != g_cloneMap->end()) return it->second;
    }
    return anchor;
}

} // namespace detail

Object::Object() : m_anchor(std::make_shared<detail::Anchor>()), m_instanceId(g_nextInstanceId++) {
    m_anchor->target = this;
}

Object::Object(const Object& other) : m_instanceId(g_nextInstanceId++) {
    auto mapped = detail::remapped(other.m_anchor);
    // Getting the same anchor back means no mapping exists; sharing it would pull the original's
    // Refs over to the copy, so a new one is made.
    m_anchor = mapped != other.m_anchor ? mapped : std::make_shared<detail::Anchor>();
    m_anchor->target = this;
}

Object::~Object() {
    if (m_anchor->target == this) m_anchor->target = nullptr;
}

} // namespace engine
