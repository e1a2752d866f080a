#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace engine {

class Object;

namespace detail {

// What every Ref to an object shares: it points at the object while the
// object lives and is cleared when it dies, so no Ref ever dangles.
struct Anchor {
    Object* target = nullptr;
};

// Active while a tree is being copied: maps each original's anchor to the
// anchor its copy will own, so Refs inside the copied tree follow the copy.
using CloneMap = std::unordered_map<const Anchor*, std::shared_ptr<Anchor>>;
CloneMap* activeCloneMap();

class CloneScope {
public:
    explicit CloneScope(CloneMap& map);
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

private:
    CloneMap* m_previous;
};

std::shared_ptr<Anchor> remapped(const std::shared_ptr<Anchor>& anchor);

} // namespace detail

// Thrown when an empty Ref is dereferenced.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of scene objects and components: an identity that Refs can follow.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    std::uint64_t instanceId() const { return m_instanceId; }
    const std::shared_ptr<detail::Anchor>& anchor() const { return m_anchor; }

private:
    std::shared_ptr<detail::Anchor> m_anchor;
    std::uint64_t m_instanceId;
};

} // namespace engine
