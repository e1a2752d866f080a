#pragma once

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of an object, and its place in the hierarchy.
// Every object has one, first among its components. Children keep creation
// order unless moved.
class Transform : public ComponentOf<Transform> {
public:
    Transform() = default;
    // A copy has the same local pose and no place in any hierarchy yet.
    Transform(const Transform& other)
        : ComponentOf(other), m_localPosition(other.m_localPosition), m_localRotation(other.m_localRotation),
          m_localScale(other.m_localScale) {
        touch();
    }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        touch();
    }
    void setLocalRotation(Quat r) {
        m_localRotation = r.normalized();
        touch();
    }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        touch();
    }
    // All three local values at once, as an animation writes a bone.
    void setLocalPose(Vec3 p, Quat r, Vec3 s) {
        m_localPosition = p;
        m_localRotation = r.normalized();
        m_localScale = s;
        touch();
    }
    void setLocalEulerAngles(Vec3 e) {
        m_localRotation = Quat::euler(e);
        touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Kept from one call to the next until this transform or one above it
    // changes. Transforms are changed and this is asked on the main thread.
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 transformVector(Vec3 v) const;

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }

    Transform* parent() const { return m_parent; }
    Transform& root();
    // Keeping the world pose is the default; pass false to keep the local values.
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return m_children.size(); }
    Transform* child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Transform*>& children() const { return m_children; }
    // "A/B/C" below this transform, inactive children included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);

private:
    friend class World;

    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    // Every change of a local pose or a parent ticks one clock; a kept world
    // matrix is current while nothing from here up changed after it was made.
    void touch() { m_changedAt = ++s_changeClock; }
    bool worldMatrixCurrent() const;
    static inline std::uint64_t s_changeClock = 1;
    std::uint64_t m_changedAt = 0;
    mutable Mat4 m_worldMatrix;
    mutable std::uint64_t m_worldMatrixAt = 0; // 0: none kept
};

} // namespace engine
