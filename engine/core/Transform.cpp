/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain; the world setters convert into the parent's space before they store. Changes stamp the
 * transform from one shared counter, which tells localToWorldMatrix whether its kept matrix still
 * holds. Reparenting is passed to the world, while sibling order is changed here, in the parent's
 * children or the scene's roots.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Vec3 Transform::position() const { return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition; }

Quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

// Scales are multiplied axis by axis and the rotations between them are ignored, so under a
// rotated, unevenly scaled parent the result is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent) s = Vec3::scale(s, p->m_localScale);
    return s;
}

Vec3 Transform::transformPoint(Vec3 p) const {
    Vec3 local = m_localRotation * Vec3::scale(p, m_localScale) + m_localPosition;
    return m_parent ? m_parent->transformPoint(local) : local;
}

Vec3 Transform::transformVector(Vec3 v) const {
    Vec3 local = m_localRotation * Vec3::scale(v, m_localScale);
    return m_parent ? m_parent->transformVector(local) : local;
}

// Undoes transformPoint in reverse: ancestors first, then translation, rotation and scale. An
// unparented, unrotated transform at (1,0,0) with scale 2 turns (5,0,0) into (2,0,0). An axis with
// zero scale gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    Vec3 inParent = m_parent ? m_parent->inverseTransformPoint(p) : p;
    Vec3 unrotated = m_localRotation.inverse() * (inParent - m_localPosition);
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(unrotated.x, m_localScale.x), safe(unrotated.y, m_localScale.y), safe(unrotated.z, m_localScale.z)};
}

void Transform::setPosition(Vec3 p) {
    m_localPosition = m_parent ? m_parent->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(Quat r) {
    r = r.normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // again removes the rounding error of the product.
    m_localRotation = m_parent ? (m_parent->rotation().inverse() * r).normalized() : r;
    touch();
}

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
}

Mat4 Transform::localToWorldMatrix() const {
    if (!worldMatrixCurrent()) {
        const Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
        m_worldMatrix = m_parent ? m_parent->localToWorldMatrix() * local : local;
        // The stamp is the clock's present value, and the next change anywhere ticks past it. A
        // matrix made at 7 is outdated by a change at 8 only if that change is on this parent
        // chain.
        m_worldMatrixAt = s_changeClock;
    }
    return m_worldMatrix;
}

bool Transform::worldMatrixCurrent() const {
    // An untouched transform has a change stamp of 0 too, so without this test its never-computed
    // matrix would pass as current.
    if (m_worldMatrixAt == 0) return false;
    for (const Transform* t = this; t; t = t->m_parent)
        if (t->m_changedAt > m_worldMatrixAt) return false;
    return true;
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so its length is in world units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self)
        setLocalRotation(m_localRotation * Quat::angleAxis(degrees, axis));
    else
        setRotation(Quat::angleAxis(degrees, axis) * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 direction = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (direction.sqrLength() == 0.0f) return;
    setRotation(Quat::lookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) { world().setParent(*this, parent, keepWorldPose); }

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this transform. The
// first match at each level is final: if the first "A" has no "B", a later "A" is not tried.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->object().name() == part && !child->object().destroyPending()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which World::setParent relies on to refuse parenting an
// object to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

namespace {

// The item must be in the list. The index counts positions after its removal: moving A to 1 in [A,
// B, C] gives [B, A, C], and an index past the end puts it last.
template <class T>
void moveTo(std::vector<T*>& list, T* item, std::size_t index) {
    list.erase(std::find(list.begin(), list.end(), item));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
}

template <class T>
std::size_t indexIn(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin());
}

} // namespace

// A root's siblings are the other roots of its scene.
std::size_t Transform::siblingIndex() const {
    if (m_parent) return indexIn(m_parent->m_children, this);
    Scene* scene = object().scene();
    return scene ? indexIn(scene->roots, &object()) : 0;
}

void Transform::setSiblingIndex(std::size_t index) {
    if (m_parent)
        moveTo(m_parent->m_children, this, index);
    else if (Scene* scene = object().scene())
        moveTo(scene->roots, &object(), index);
}

} // namespace engine
