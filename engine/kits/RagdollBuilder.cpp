/*
 * Fits colliders, bodies and joints onto a skeleton from a fixed table of body parts. Builder
 * looks up the bones once, measures the character from them, and then sizes each part in its
 * bone's local space. build walks the table from the hips outwards, because a joint can connect
 * only to a body that has already been made. setSimulated later switches the finished bodies
 * between following the animation and moving by physics.
 */
#include "engine/kits/RagdollBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <cmath>
#include <optional>

namespace engine {

namespace {

constexpr int kRagdollLayer = 9;

enum class Shape { Hips, Chest, Head, Limb };

struct JointLimits {
    float twist;
    // With the joint axis along the limb, the hinge runs across it, so a large swing1 beside small
    // twist and swing2 values makes a knee or an elbow.
    float swing1; // about the hinge axis
    float swing2;
};

struct PieceLayout {
    HumanBone bone;
    std::optional<HumanBone> end; // the bone the part reaches to
    Shape shape;
    // The shares in the table add up to 1, but build divides by the sum of those it uses, so a
    // changed or missing row still leaves the masses adding up to totalMass.
    float massShare;
    float thickness; // limb radius as a share of its length
    JointLimits limits;
};

constexpr JointLimits kNoJoint{0.0f, 0.0f, 0.0f};

// Parts nearer the hips come before those further out. Keep that order: addJoint looks for a
// finished body above, and build returns the bodies in table order.
const std::array<PieceLayout, 11>& pieceLayouts() {
    using B = HumanBone;
    static const std::array<PieceLayout, 11> layouts{{
        {B::Hips, B::Spine, Shape::Hips, 0.15f, 0.0f, kNoJoint},
        {B::Chest, B::Neck, Shape::Chest, 0.30f, 0.0f, {15.0f, 30.0f, 20.0f}},
        {B::Head, std::nullopt, Shape::Head, 0.08f, 0.0f, {10.0f, 20.0f, 15.0f}},
        {B::LeftUpperLeg, B::LeftLowerLeg, Shape::Limb, 0.10f, 0.18f, {10.0f, 60.0f, 30.0f}},
        {B::LeftLowerLeg, B::LeftFoot, Shape::Limb, 0.07f, 0.14f, {3.0f, 70.0f, 3.0f}},
        {B::RightUpperLeg, B::RightLowerLeg, Shape::Limb, 0.10f, 0.18f, {10.0f, 60.0f, 30.0f}},
        {B::RightLowerLeg, B::RightFoot, Shape::Limb, 0.07f, 0.14f, {3.0f, 70.0f, 3.0f}},
        {B::LeftUpperArm, B::LeftLowerArm, Shape::Limb, 0.035f, 0.16f, {20.0f, 60.0f, 60.0f}},
        {B::LeftLowerArm, B::LeftHand, Shape::Limb, 0.03f, 0.13f, {3.0f, 70.0f, 3.0f}},
        {B::RightUpperArm, B::RightLowerArm, Shape::Limb, 0.035f, 0.16f, {20.0f, 60.0f, 60.0f}},
        {B::RightLowerArm, B::RightHand, Shape::Limb, 0.03f, 0.13f, {3.0f, 70.0f, 3.0f}},
    }};
    return layouts;
}

// Searches depth first and tests a bone before its children, so with duplicate names the first in
// hierarchy order wins.
Transform* findNamed(Transform& from, std::string_view name) {
    if (from.object().name() == name) return &from;
    for (Transform* child : from.children())
        if (Transform* found = findNamed(*child, name)) return found;
    return nullptr;
}

// Index of the longest component, 0 for x, 1 for y, 2 for z. Ties go to the earlier axis, and a
// zero vector gives 0.
int dominantAxis(Vec3 v) {
    const float x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
    if (x >= y && x >= z) return 0;
    return y >= z ? 1 : 2;
}

// A box measured along the character's own axes, as the bone's local size.
Vec3 localBoxSize(const Transform& bone, const Transform& root, Vec3 sizeInRootAxes) {
    Vec3 size;
    const Quat toBone = bone.rotation().inverse() * root.rotation();
    const Vec3 axes[3] = {toBone * Vec3::right(), toBone * Vec3::up(), toBone * Vec3::forward()};
    // Adds up how much of each root axis falls on each bone axis, ignoring sign. For a bone rolled
    // 90 degrees about the forward axis, a root width of 0.4 lands on the bone's y. A bone at a
    // slant gets a box large enough to enclose the turned one.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) size[j] += std::fabs(axes[i][j]) * sizeInRootAxes[i];
    // Up to here the size is in world units. The division cancels the bone's scale: 0.3 on a bone
    // scaled by 0.01 becomes 30.
    const Vec3 scale = bone.lossyScale();
    return {size.x / scale.x, size.y / scale.y, size.z / scale.z};
}

class Builder {
public:
    // Bones that are not found stay null. The height is a world distance and keeps its default
    // when the hips or the head is missing, so sizes derived from it still have a value.
    explicit Builder(Transform& root) : m_root(root) {
        for (std::size_t i = 0; i < kHumanBoneCount; ++i) m_bones[i] = findHumanBone(root, static_cast<HumanBone>(i));
        const Transform* hips = bone(HumanBone::Hips);
        const Transform* head = bone(HumanBone::Head);
        if (hips && head) m_height = Vec3::distance(hips->position(), head->position());
    }

    Transform* bone(HumanBone b) const { return m_bones[static_cast<std::size_t>(b)]; }
    // The chest part falls back on the spine in rigs without a chest bone.
    Transform* pieceBone(const PieceLayout& piece) const {
        if (piece.bone == HumanBone::Chest && !bone(HumanBone::Chest)) return bone(HumanBone::Spine);
        return bone(piece.bone);
    }
    Transform* endBone(const PieceLayout& piece) const {
        if (!piece.end) return nullptr;
        // A rig without a neck or spine bone measures to the next bone up, so the torso boxes
        // still meet what is above them. Other missing end bones give null, which reach handles.
        if (*piece.end == HumanBone::Neck && !bone(HumanBone::Neck)) return bone(HumanBone::Head);
        if (*piece.end == HumanBone::Spine && !bone(HumanBone::Spine)) return bone(HumanBone::Chest);
        return bone(*piece.end);
    }

    // Where the part reaches to, in the bone's local space.
    Vec3 reach(const PieceLayout& piece, Transform& t) const {
        if (const Transform* end = endBone(piece)) return t.inverseTransformPoint(end->position());
        // With no end bone, as for the head, the part points up the character by a fifth of the
        // hips-to-head distance: 0.12 at the default height of 0.6.
        return t.inverseTransformDirection(m_root.up()) * (0.2f * m_height);
    }

    void addCollider(const PieceLayout& piece, Transform& t) const {
        SceneObject& object = t.object();
        const Vec3 toEnd = reach(piece, t);
        // Torso widths come from the distance between the paired limbs. If either bone of a pair
        // is missing, a share of the height stands in: 0.3 for the shoulders and 0.18 for the legs
        // at a height of 0.6.
        const float shoulders = span(HumanBone::LeftUpperArm, HumanBone::RightUpperArm, 0.5f * m_height);
        const float legs = span(HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg, 0.3f * m_height);
        switch (piece.shape) {
        case Shape::Hips: {
            auto& box = object.addComponent<BoxCollider>();
            // The spine bone may sit almost on the hips, which would flatten the box, so its
            // height has a floor of 0.09 at a height of 0.6. The length goes through
            // transformVector because toEnd is local and localBoxSize expects world units.
            const float height = std::max(t.transformVector(toEnd).length(), 0.15f * m_height);
            box.size = localBoxSize(t, m_root, {legs * 1.6f, height, legs * 1.0f});
            box.center = toEnd * 0.5f;
            break;
        }
        case Shape::Chest: {
            // From the spine below it, so no gap opens above the hips.
            const Transform* spine = &t == bone(HumanBone::Spine) ? nullptr : bone(HumanBone::Spine);
            // When the spine bone itself stands in for the chest there is nothing below to start
            // from, so the box begins at the bone's own origin.
            const Vec3 from = spine ? t.inverseTransformPoint(spine->position()) : Vec3::zero();
            auto& box = object.addComponent<BoxCollider>();
            box.size = localBoxSize(t, m_root, {shoulders, t.transformVector(toEnd - from).length(), shoulders * 0.5f});
            box.center = (from + toEnd) * 0.5f;
            break;
        }
        case Shape::Head: {
            auto& sphere = object.addComponent<SphereCollider>();
            sphere.radius = 0.18f * m_height / t.lossyScale().y;
            // Raised by one radius, so the sphere sits on the head bone's origin instead of around
            // it.
            sphere.center = t.inverseTransformDirection(m_root.up()) * sphere.radius;
            break;
        }
        case Shape::Limb: {
            auto& capsule = object.addComponent<CapsuleCollider>();
            // Already in local units, so unlike the boxes the capsule needs no division by scale.
            // An upper leg 0.45 long gets a radius of 0.18 * 0.45 = 0.081.
            const float length = toEnd.length();
            // A capsule can lie only along a local axis, so it takes the one nearest to the limb's
            // direction.
            capsule.direction = dominantAxis(toEnd);
            capsule.radius = piece.thickness * length;
            capsule.height = length;
            capsule.center = toEnd * 0.5f;
            break;
        }
        }
    }

    void addJoint(const PieceLayout& piece, Transform& t) const {
        // The search starts at the parent because build has already put a body on this bone. Bones
        // without a body are passed over, and a part with nothing above it gets no joint.
        RigidBody* above = t.parent() ? t.parent()->object().getComponentInParent<RigidBody>() : nullptr;
        if (!above) return;
        auto& joint = t.object().addComponent<CharacterJoint>();
        joint.connectedBody = above;
        const Vec3 along = t.transformDirection(reach(piece, t)).normalized();
        // Perpendicular to both the limb and the character's forward. A leg pointing straight down
        // with forward along +z gives (-1, 0, 0), the side-to-side axis that a knee bends about.
        Vec3 hinge = Vec3::cross(along, m_root.forward()).normalized();
        // A limb pointing straight forward or back has no such perpendicular, so the character's
        // right is used.
        if (hinge == Vec3::zero()) hinge = m_root.right();
        joint.axis = t.inverseTransformDirection(along);
        joint.swingAxis = t.inverseTransformDirection(hinge);
        joint.twistLimit = piece.limits.twist;
        joint.swing1Limit = piece.limits.swing1;
        joint.swing2Limit = piece.limits.swing2;
    }

private:
    float span(HumanBone a, HumanBone b, float fallback) const {
        const Transform* first = bone(a);
        const Transform* second = bone(b);
        return first && second ? Vec3::distance(first->position(), second->position()) : fallback;
    }

    Transform& m_root;
    std::array<Transform*, kHumanBoneCount> m_bones{};
    float m_height = 0.6f; // hips to head
};

} // namespace

Transform* findHumanBone(Transform& root, HumanBone bone) { return findNamed(root, humanBoneName(bone)); }

std::vector<RigidBody*> RagdollBuilder::build(Transform& root) const {
    std::vector<RigidBody*> bodies;
    const Builder builder(root);
    if (!builder.bone(HumanBone::Hips)) return bodies;

    float shares = 0.0f;
    // Counts only the parts whose bone exists. Without both lower arms the sum is 0.94, and the
    // chest gets 60 * 0.30 / 0.94, about 19.1 instead of 18.
    for (const PieceLayout& piece : pieceLayouts())
        if (builder.pieceBone(piece)) shares += piece.massShare;
    const int ragdollLayer = layer();
    for (const PieceLayout& piece : pieceLayouts()) {
        Transform* t = builder.pieceBone(piece);
        if (!t) continue;
        t->object().setLayer(ragdollLayer);
        builder.addCollider(piece, *t);
        auto& body = t->object().addComponent<RigidBody>();
        body.mass = totalMass * piece.massShare / shares;
        body.isKinematic = true;
        body.angularDrag = 0.5f;
        // Comes after this bone's body is added, and relies on the bodies above it from earlier
        // rounds.
        builder.addJoint(piece, *t);
        bodies.push_back(&body);
    }
    return bodies;
}

void RagdollBuilder::setSimulated(Transform& root, bool simulated) {
    // Acts on the bodies found under root, including ones that build did not make.
    for (RigidBody* body : root.object().getComponentsInChildren<RigidBody>(true)) {
        // Read before the switch and written back after it, so the part keeps its motion whatever
        // the change of mode does to the velocities.
        const Vec3 velocity = body->velocity();
        const Vec3 spin = body->angularVelocity();
        body->isKinematic = !simulated;
        if (!simulated) continue;
        body->setVelocity(velocity);
        body->setAngularVelocity(spin);
    }
}

int RagdollBuilder::layer() {
    // The layer's name doubles as the mark that it is set up, so repeated calls change nothing
    // while the name stands.
    if (Layers::layerToName(kRagdollLayer) != "Ragdoll") {
        Layers::setLayerName(kRagdollLayer, "Ragdoll");
        Layers::setLayerCollision(kRagdollLayer, kRagdollLayer, false);
    }
    return kRagdollLayer;
}

} // namespace engine
