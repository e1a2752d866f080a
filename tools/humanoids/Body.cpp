/*
 * Builds a complete body mesh from a few half-widths that depend on the kind. The torso, head,
 * arms, legs and skirt are separate closed shapes that overlap at the joints, each appended to the
 * part named after its material. Limbs take their ends from the skeleton's rest positions, while
 * the torso, head and skirt use fixed coordinates that have to agree with that skeleton. Weights
 * blend neighbouring bones near the joints so that the surface bends with them.
 */
#include "Body.h"

#include "Limbs.h"
#include "Skeleton.h"

#include <algorithm>

namespace humanoids {
namespace {

int bone(const char* name) { return boneIndex(name); }
Vec3 at(const char* name) { return skeleton()[static_cast<std::size_t>(bone(name))].position; }

// The widths are half-widths, measured from the body's middle to its side. The legs string is both
// the name of the part the legs go into and the switch for their thickness.
struct Build {
    std::string legs; // "Trousers", or "Skin" under a skirt
    float hipWidth;
    float waistWidth;
    float chestWidth;
    float shoulderWidth;
};

// Depends on height alone; bones and heights are paired from the chest down.
Weights torsoWeights(Vec3 p) {
    return chainWeights({bone("Chest"), bone("Spine"), bone("Hips")}, {1.28f, 1.12f, 1.00f}, p.y);
}

void addTorso(Mesh& mesh, const Build& build) {
    Lathe torso;
    torso.origin = {0, 0.84f, 0};
    torso.axis = {0, 1, 0};
    torso.segments = 14;
    torso.skinAt = torsoWeights;
    struct Section {
        float y, halfWidth, halfDepth;
    };
    // Heights are absolute here and become offsets from the lathe's origin below, so the 0.84 must
    // stay the same in both places: the waist at 1.05 becomes 0.21. The first and last sections
    // have no size and close the shape.
    const std::vector<Section> sections{
        {0.84f, 0, 0},
        {0.87f, build.hipWidth * 0.8f, 0.085f},
        {0.95f, build.hipWidth, 0.10f},
        {1.05f, build.waistWidth, 0.095f},
        {1.17f, (build.waistWidth + build.chestWidth) / 2, 0.10f},
        {1.27f, build.chestWidth, 0.11f},
        {1.36f, build.shoulderWidth, 0.10f},
        {1.42f, build.shoulderWidth * 0.8f, 0.08f},
        {1.46f, 0.06f, 0.05f},
        {1.465f, 0, 0},
    };
    for (const Section& s : sections) torso.rings.push_back({s.y - 0.84f, s.halfWidth, s.halfDepth, {}, {}, 0});
    addLathe(mesh.part("Shirt"), torso);
}

void addHead(Mesh& mesh) {
    Primitive& skin = mesh.part("Skin");
    // The neck runs 0.03 below its own joint and 0.04 above the head's, so that neither end stops
    // right at a joint that bends.
    addLimb(skin, {at("Neck") + Vec3{0, -0.03f, 0}, at("Head") + Vec3{0, 0.04f, 0}, 0.045f, 0.042f, bone("Neck"),
                   bone("Chest"), bone("Head")});

    // Rows run from the crown (v 0) to the chin (v 1) and columns start at
    // the back, so the face's features sit in the middle of the texture.
    Lathe head;
    head.origin = kHead.centre + Vec3{0, kHead.radii.y, 0};
    head.axis = {0, -1, 0};
    head.segments = 16;
    head.startAngle = -kPi / 2;
    const int rows = 12;
    for (int i = 0; i <= rows; ++i) {
        float polar = kPi * static_cast<float>(i) / rows;
        // Equal steps in angle bring the rings closer together at the crown and chin, where the
        // outline curves fastest.
        float along = kHead.radii.y * (1 - std::cos(polar));
        float size = i == 0 || i == rows ? 0.0f : std::sin(polar);
        // Below the middle the width shrinks linearly to 0.7 at the chin; at row 9, 135 degrees,
        // the factor is 0.85. Depth is not narrowed.
        float jaw = polar > kPi / 2 ? 1 - 0.3f * (polar - kPi / 2) / (kPi / 2) : 1.0f;
        // Slides the lower rings forward, from nothing at the middle to about 0.024 at the chin.
        Vec3 chinForward{0, 0, polar > kPi / 2 ? 0.015f * (polar - kPi / 2) : 0.0f};
        head.rings.push_back({along, kHead.radii.x * size * jaw, kHead.radii.z * size, Weights::only(bone("Head")),
                              chinForward, static_cast<float>(i) / rows});
    }
    addLathe(skin, head);

    const Vec3 c = kHead.centre;
    // The nose's centre lies 0.005 inside the face and its half-depth is 0.018, so 0.013 of it
    // stands out.
    addEllipsoid(skin, c + Vec3{0, -0.012f, kHead.radii.z - 0.005f}, {0.014f, 0.022f, 0.018f}, bone("Head"), 6, 4);
    for (float side : {1.0f, -1.0f})
        addEllipsoid(skin, c + Vec3{side * kHead.radii.x, -0.005f, -0.01f}, {0.012f, 0.028f, 0.02f}, bone("Head"), 6,
                     4);
}

// The side, "Left" or "Right", is the prefix of the bone names. The shirt covers the arm down to
// the elbow and skin follows from there to the wrist.
void addArm(Mesh& mesh, const std::string& side) {
    auto name = [&](const char* part) { return side + part; };
    const int shoulder = boneIndex(name("Shoulder"));
    const int upper = boneIndex(name("UpperArm"));
    const int lower = boneIndex(name("LowerArm"));
    const int hand = boneIndex(name("Hand"));
    const Vec3 pUpper = skeleton()[static_cast<std::size_t>(upper)].position;
    const Vec3 pLower = skeleton()[static_cast<std::size_t>(lower)].position;
    const Vec3 pHand = skeleton()[static_cast<std::size_t>(hand)].position;
    const float outward = pUpper.x > 0 ? 1.0f : -1.0f;

    Primitive& shirt = mesh.part("Shirt");
    Primitive& skin = mesh.part("Skin");
    // The sleeve's first piece starts inside the torso, at 0.07 from the middle, so the shoulder
    // shows no gap.
    addLimb(shirt,
            {{outward * 0.07f, pUpper.y, 0}, pUpper, 0.05f, 0.05f, shoulder, bone("Chest"), upper, 1, 8, {0, 1, 0}});
    addLimb(shirt, {pUpper, pLower, 0.05f, 0.042f, upper, shoulder, lower});
    // Its radius of 0.036 at the elbow is less than the sleeve's 0.042, so the forearm comes out
    // from within the sleeve.
    addLimb(skin, {pLower, pHand, 0.036f, 0.029f, lower, upper, hand});

    // A mitt, flat across the palm, which faces the body.
    Vec3 down = normalized(pHand - pLower);
    Lathe mitt;
    mitt.origin = pHand;
    mitt.axis = down;
    // The first half-size of each section now runs along x, making the hand thin sideways (0.02)
    // and broad front to back (0.045).
    mitt.side = {1, 0, 0};
    mitt.segments = 8;
    const std::vector<std::array<float, 3>> sections{{-0.02f, 0, 0},         {0, 0.016f, 0.03f},
                                                     {0.05f, 0.02f, 0.045f}, {0.1f, 0.016f, 0.04f},
                                                     {0.14f, 0.01f, 0.025f}, {0.155f, 0, 0}};
    for (const auto& s : sections) {
        // The two rings up to the wrist are shared with the lower arm, which keeps the wrist from
        // creasing; the rest follow the hand alone.
        Weights w = s[0] < 0.01f ? Weights::mix(hand, lower, 0.3f) : Weights::only(hand);
        mitt.rings.push_back({s[0], s[1], s[2], w, {}, 0});
    }
    addLathe(skin, mitt);
}

void addLeg(Mesh& mesh, const Build& build, const std::string& side) {
    auto index = [&](const char* part) { return boneIndex(side + part); };
    auto position = [&](const char* part) { return skeleton()[static_cast<std::size_t>(index(part))].position; };
    const int upper = index("UpperLeg");
    const int lower = index("LowerLeg");
    const int foot = index("Foot");
    const int toes = index("Toes");
    const bool trousers = build.legs == "Trousers";

    Primitive& legs = mesh.part(build.legs);
    addLimb(legs, {position("UpperLeg"), position("LowerLeg"), trousers ? 0.078f : 0.072f, 0.052f, upper, bone("Hips"),
                   lower, 1, 10});
    addLimb(legs, {position("LowerLeg"), position("Foot"), trousers ? 0.055f : 0.05f, 0.036f, lower, upper, foot});

    // The sole lies on the ground: each section's centre sits its own
    // half-height above y = 0.
    Vec3 ankle = position("Foot");
    Lathe shoe;
    // The shoe starts 0.06 behind the ankle and runs forward for 0.235.
    shoe.origin = {ankle.x, 0, ankle.z - 0.06f};
    shoe.axis = {0, 0, 1};
    shoe.side = {1, 0, 0};
    shoe.segments = 8;
    shoe.squareness = 3;
    const std::vector<std::array<float, 3>> sections{{0, 0, 0},
                                                     {0.015f, 0.035f, 0.035f},
                                                     {0.07f, 0.045f, 0.048f},
                                                     {0.15f, 0.05f, 0.032f},
                                                     {0.21f, 0.045f, 0.026f},
                                                     {0.235f, 0, 0}};
    for (const auto& s : sections) {
        // Only the two end points, whose height is 0, are affected by the minimum: they close at
        // 0.02 above the ground instead of being pulled down to it.
        float halfHeight = std::max(s[2], 0.02f);
        // Offsets past 0.16, which is 0.10 ahead of the ankle, lean mostly on the toes so that the
        // tip bends with them.
        Weights w = s[0] > 0.16f ? Weights::mix(foot, toes, 0.7f) : Weights::only(foot);
        shoe.rings.push_back({s[0], s[1], s[2], w, {0, halfHeight, 0}, 0});
    }
    addLathe(mesh.part("Shoes"), shoe);
}

// A skirt from the waist to above the knees; its hem follows each leg.
void addSkirt(Mesh& mesh) {
    Lathe skirt;
    skirt.origin = {0, 1.02f, 0};
    skirt.axis = {0, -1, 0};
    skirt.segments = 16;
    skirt.skinAt = [](Vec3 p) {
        // Grows from 0 at y 0.98 to 1 at y 0.62, where the hem is.
        float down = std::clamp((0.98f - p.y) / 0.36f, 0.0f, 1.0f);
        int leg = boneIndex(p.x > 0 ? "LeftUpperLeg" : "RightUpperLeg");
        // The share falls to 0 at the middle, so the change of leg at x = 0 causes no tear. At the
        // hem a point at x 0.05 gets 0.6 * 1 * 0.5 = 0.3, and 0.6 is the most a leg can get.
        float share = 0.6f * down * std::clamp(std::abs(p.x) / 0.1f, 0.0f, 1.0f);
        return Weights::mix(boneIndex("Hips"), leg, share);
    };
    const std::vector<std::array<float, 3>> sections{
        {0, 0, 0},     {0.005f, 0.14f, 0.1f}, {0.12f, 0.19f, 0.14f}, {0.3f, 0.23f, 0.18f}, {0.4f, 0.24f, 0.19f},
        {0.405f, 0, 0}};
    for (const auto& s : sections) skirt.rings.push_back({s[0], s[1], s[2], {}, {}, 0});
    addLathe(mesh.part("Skirt"), skirt);
}

} // namespace

Mesh buildBody(BodyKind kind) {
    Mesh mesh;
    const bool girl = kind == BodyKind::Girl;
    Build build;
    build.legs = girl ? "Skin" : "Trousers";
    build.hipWidth = girl ? 0.165f : 0.155f;
    build.waistWidth = girl ? 0.125f : 0.145f;
    build.chestWidth = girl ? 0.15f : 0.165f;
    build.shoulderWidth = girl ? 0.16f : 0.18f;

    // Asks for the skin before the torso asks for the shirt, so "Skin" is the first part named
    // whatever the kind.
    mesh.part("Skin");
    addTorso(mesh, build);
    addHead(mesh);
    for (const char* side : {"Left", "Right"}) {
        addArm(mesh, side);
        addLeg(mesh, build, side);
    }
    // The girl's legs were put into "Skin", so the skirt is what covers their upper part.
    if (girl) addSkirt(mesh);
    return mesh;
}

} // namespace humanoids
