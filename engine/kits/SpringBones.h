#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {

// A sphere the chain keeps out of, on a moving bone (head, shoulders).
struct SpringBoneCollider {
    Ref<Transform> transform;
    Vec3 offset; // in the transform's local space
    float radius = 0.1f;
};

// Bone-chain physics for hair, ponytails and wings. The chain starts at this
// object and runs down the first child at each level. After the animation
// has moved the chain's anchor (this object's parent), every bone below the
// anchor swings as a point mass: a spring pulls it back to where its rest
// pose would put it, gravity pulls it down, damping calms it, the spheres
// push it out, and each bone keeps its length. The chain's bones start from
// their rest pose every frame, so the component owns their local poses.
// Runs in scaled time; a paused game holds the chain still, and so does one
// far from the view.
class SpringBones : public ComponentOf<SpringBones> {
public:
    float stiffness = 20.0f; // pull back to the rest pose, per second squared per metre
    float damping = 4.0f;    // share of the speed lost per second
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float boneRadius = 0.02f; // thickness of the chain against the spheres
    // Beyond this distance from the world's view point the chain holds still:
    // nobody sees a ponytail swing from across the town.
    float stillBeyond = 30.0f;
    std::vector<SpringBoneCollider> colliders;

    // The chain, this object first.
    const std::vector<Ref<Transform>>& chain() const { return m_chain; }

    void onStart() override;
    void onAfterFrame() override;

private:
    struct Rest {
        Vec3 localPosition;
        Quat localRotation;
    };

    struct Sphere {
        Vec3 centre;
        float radius = 0.0f;
    };

    void restorePose();
    void readAnchor();
    // World poses of the chain from bone `first` down, from the pose above it.
    void poseFrom(std::size_t first);
    void integrate(float dt);
    void satisfyConstraints();
    void applyToBones();

    std::vector<Ref<Transform>> m_chain;
    std::vector<Rest> m_rest;
    std::vector<float> m_lengths;  // from each bone to the one before it
    std::vector<Vec3> m_positions; // simulated world positions
    std::vector<Vec3> m_previous;
    Mat4 m_anchorMatrix = Mat4::identity();
    Quat m_anchorRotation = Quat::identity();
    std::vector<Mat4> m_world;           // each bone's local-to-world matrix
    std::vector<Quat> m_worldRotation;   // each bone's world rotation
    std::vector<Vec3> m_bonePositions;   // where each bone is now
    std::vector<Sphere> m_sphereCentres; // the spheres where they are this frame
};

} // namespace engine
