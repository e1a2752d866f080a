/*
 * Models the hair, hats, wings and backpacks that go on a body, placed in the skeleton's rest
 * coordinates. Each builder opens one named part in a fresh Accessory and fills it with lathes,
 * ellipsoids or limbs; a lathe is a list of rings giving an offset along an axis and two
 * half-sizes. Skin weights are either set on each ring or left blank and worked out by the lathe's
 * skinAt from the point's position. Shapes are sized against kHead and the bone positions, so a
 * change to either must be matched here.
 */
#include "Accessories.h"

#include "Body.h"
#include "Limbs.h"
#include "Skeleton.h"

namespace humanoids {
namespace {

int bone(const char* name) { return boneIndex(name); }

// A dome over the head: part of a sphere round the head's centre, cut by a
// plane facing `pole`, reaching `reach` radians from it.
void addDome(Primitive& part, Vec3 pole, float radius, float reach, float widthScale, float lift = 0) {
    Vec3 centre = kHead.centre + Vec3{0, lift, -0.005f};
    Lathe dome;
    // The lathe starts on the sphere's surface at the pole and runs back towards the centre, so a
    // ring's offset is its depth below the pole.
    dome.origin = centre + normalized(pole) * radius;
    dome.axis = pole * -1.0f;
    dome.segments = 16;
    const int rows = 6;
    for (int i = 0; i <= rows; ++i) {
        float polar = reach * static_cast<float>(i) / rows;
        float size = i == 0 ? 0.0f : std::sin(polar);
        // With radius 0.123 and a polar angle of 90 degrees the ring lies 0.123 deep with
        // half-size 0.123; only the first half-size is narrowed by widthScale, to 0.113 at 0.92.
        dome.rings.push_back(
            {radius * (1 - std::cos(polar)), radius * size * widthScale, radius * size, Weights::only(bone("Head"))});
    }
    // Repeats the last offset with no size, which closes the rim with a flat disc; without it the
    // dome would be an open shell.
    dome.rings.push_back({radius * (1 - std::cos(reach)), 0, 0, Weights::only(bone("Head"))});
    addLathe(part, dome);
}

// Hair from the forehead over the crown to the nape.
void addHairCap(Primitive& part) { addDome(part, {0, 0.866f, -0.5f}, 0.123f, kPi / 2, 0.92f); }

// Heights and bones are paired by position and both run from the head downwards, so the two lists
// must keep the same length and order.
Weights hairChain(float y) {
    return chainWeights({bone("Head"), bone("HairChain1"), bone("HairChain2"), bone("HairChain3")},
                        {1.66f, 1.62f, 1.50f, 1.38f}, y);
}

// A lock hanging behind the head down the hair chain.
void addHangingHair(Primitive& part, Vec3 top, Vec3 bottom, float width, float depth, std::vector<float> profile) {
    Lathe lock;
    lock.origin = top;
    lock.axis = bottom - top;
    lock.segments = 10;
    // Weights come from each point's height, which is why the rings below carry empty ones.
    lock.skinAt = [](Vec3 p) { return hairChain(p.y); };
    // The qualified name is needed because the new variable already hides the function inside its
    // own initialiser.
    float length = humanoids::length(bottom - top);
    lock.rings.push_back({0, 0, 0, {}});
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // Profile entries are spread evenly between the two closed tips. Five entries sit at 1/6
        // to 5/6 of the length, so the ponytail, about 0.344 long, has its first ring at 0.057
        // with half-width 0.045 * 0.8 = 0.036.
        float along = length * static_cast<float>(i + 1) / static_cast<float>(profile.size() + 1);
        lock.rings.push_back({along, width * profile[i], depth * profile[i], {}});
    }
    lock.rings.push_back({length, 0, 0, {}});
    addLathe(part, lock);
}

// A style that matches no branch, such as "short", keeps just the cap.
Accessory hair(const std::string& style, Vec3 colour) {
    Accessory a{"hair", style, "Hair", colour, {}};
    Primitive& part = a.mesh.part("Hair");
    addHairCap(part);
    if (style == "ponytail") {
        addEllipsoid(part, {0, 1.64f, -0.115f}, {0.03f, 0.03f, 0.03f}, bone("Head"), 8, 4);
        addHangingHair(part, {0, 1.64f, -0.13f}, {0, 1.30f, -0.18f}, 0.045f, 0.04f, {0.8f, 1.0f, 0.9f, 0.7f, 0.4f});
    } else if (style == "long") {
        addHangingHair(part, {0, 1.70f, -0.10f}, {0, 1.24f, -0.14f}, 0.115f, 0.045f,
                       {0.9f, 1.0f, 1.0f, 1.0f, 0.95f, 0.8f});
    } else if (style == "bun") {
        addEllipsoid(part, {0, 1.715f, -0.075f}, {0.055f, 0.05f, 0.055f}, bone("Head"), 10, 6);
    } else if (style == "spiky") {
        for (float x : {-0.06f, 0.0f, 0.06f}) {
            for (float z : {-0.05f, 0.03f}) {
                Lathe spike;
                spike.origin = kHead.centre + Vec3{x, 0.09f, z};
                // The axis leans the same way as the spike's x offset, so the outer spikes fan out
                // sideways while the middle ones stay in the centre plane.
                spike.axis = normalized(Vec3{x, 0.5f, z - 0.02f});
                spike.segments = 5;
                Weights head = Weights::only(bone("Head"));
                // The first ring lies 0.01 behind the base, giving each spike a small point that
                // sinks towards the head.
                spike.rings = {{-0.01f, 0, 0, head}, {0, 0.03f, 0.03f, head}, {0.07f, 0, 0, head}};
                addLathe(part, spike);
            }
        }
    }
    return a;
}

// A flat disc round the head at `y`, moved forward by `forward`.
void addBrim(Primitive& part, float y, Vec3 size, float forward) {
    Lathe brim;
    brim.origin = {0, y, kHead.centre.z + forward};
    brim.axis = {0, 1, 0};
    brim.segments = 20;
    Weights head = Weights::only(bone("Head"));
    // Four rings close the disc: bottom centre, bottom edge, top edge, top centre. Here size.x and
    // size.z are half-widths but size.y is the full thickness.
    brim.rings = {{0, 0, 0, head}, {0, size.x, size.z, head}, {size.y, size.x, size.z, head}, {size.y, 0, 0, head}};
    addLathe(part, brim);
}

Accessory hat(const std::string& style, Vec3 colour) {
    Accessory a{"hat", style, "Hat", colour, {}};
    Primitive& part = a.mesh.part("Hat");
    if (style == "cap") {
        addDome(part, {0, 1, -0.12f}, 0.125f, 1.45f, 0.95f);
        // The disc's centre is at z 0.01 + 0.1 = 0.11 and its front edge at 0.20, well past the
        // forehead at 0.115.
        addBrim(part, 1.635f, {0.085f, 0.012f, 0.09f}, 0.1f);
    } else if (style == "beanie") {
        addDome(part, {0, 1, -0.2f}, 0.128f, 1.55f, 0.95f, 0.01f);
        addEllipsoid(part, kHead.centre + Vec3{0, 0.15f, -0.02f}, {0.035f, 0.035f, 0.035f}, bone("Head"), 8, 5);
    } else if (style == "sombrero") {
        Lathe crown;
        crown.origin = {0, 1.655f, 0};
        crown.axis = {0, 1, 0};
        crown.segments = 16;
        Weights head = Weights::only(bone("Head"));
        crown.rings = {{0, 0, 0, head},
                       {0, 0.105f, 0.115f, head},
                       {0.1f, 0.09f, 0.1f, head},
                       {0.16f, 0.07f, 0.08f, head},
                       {0.18f, 0.04f, 0.05f, head},
                       {0.185f, 0, 0, head}};
        addLathe(part, crown);
        // The brim spans y 1.645 to 1.659 and the crown starts at 1.655, so they overlap by 0.004
        // and leave no gap.
        addBrim(part, 1.645f, {0.32f, 0.014f, 0.32f}, 0);
    }
    return a;
}

Accessory wings(const std::string& style, Vec3 colour) {
    Accessory a{"wings", style, "Wings", colour, {}};
    Primitive& part = a.mesh.part("Wings");
    for (const char* side : {"LeftWing", "RightWing"}) {
        const int root = bone(side);
        const Vec3 at = skeleton()[static_cast<std::size_t>(root)].position;
        // Lobes are written for the side with positive x; this sign mirrors them for the other
        // wing.
        const float outward = at.x > 0 ? 1.0f : -1.0f;
        struct Lobe {
            Vec3 direction;
            float length, width;
        };
        std::vector<Lobe> lobes;
        if (style == "angel") {
            lobes = {{{0.75f, 0.45f, -0.35f}, 0.55f, 0.13f}, {{0.6f, -0.1f, -0.3f}, 0.4f, 0.1f}};
        } else {
            lobes = {{{0.85f, 0.55f, -0.2f}, 0.34f, 0.14f}, {{0.8f, -0.55f, -0.2f}, 0.24f, 0.1f}};
        }
        for (const Lobe& lobe : lobes) {
            Vec3 direction = normalized({lobe.direction.x * outward, lobe.direction.y, lobe.direction.z});
            Lathe wing;
            wing.origin = at;
            wing.axis = direction;
            // The cross product with z keeps the wide direction upright in the x-y plane and
            // leaves the thin one facing mostly front to back. It would vanish for a lobe pointing
            // straight along z.
            wing.side = normalized(cross(direction, {0, 0, 1}));
            wing.segments = 10;
            const int rows = 6;
            for (int i = 0; i <= rows; ++i) {
                float polar = kPi * static_cast<float>(i) / rows;
                // The sine of a rounded pi is not exactly zero, so both tips are set to 0 to close
                // in a point.
                float size = i == 0 || i == rows ? 0.0f : std::sin(polar);
                wing.rings.push_back(
                    {lobe.length * (1 - std::cos(polar)) / 2, lobe.width * size, 0.012f * size, Weights::only(root)});
            }
            addLathe(part, wing);
        }
    }
    return a;
}

// A strap over each shoulder, from the top of the bag down the chest.
void addStraps(Primitive& part) {
    for (float x : {0.085f, -0.085f}) {
        // The two limbs of a strap share the point at y 1.46 on top of the shoulder; move both
        // ends together.
        Limb over{{x, 1.40f, -0.13f}, {x, 1.46f, 0.0f}, 0.012f, 0.012f, bone("Chest")};
        Limb front{{x, 1.46f, 0.0f}, {x * 1.1f, 1.16f, 0.115f}, 0.012f, 0.012f, bone("Chest")};
        over.segments = front.segments = 6;
        over.depth = front.depth = 0.5f;
        addLimb(part, over);
        addLimb(part, front);
    }
}

Accessory backpack(const std::string& style, Vec3 colour) {
    Accessory a{"backpack", style, "Backpack", colour, {}};
    Primitive& part = a.mesh.part("Backpack");
    Lathe bag;
    bag.axis = {0, 1, 0};
    bag.segments = 16;
    // The blend towards Spine is 0 at y 1.2 and reaches 0.4 at y 1.0, the bottom of the school
    // bag.
    bag.skinAt = [](Vec3 p) { return Weights::mix(bone("Chest"), bone("Spine"), (1.2f - p.y) * 2); };
    Weights none;
    if (style == "school") {
        bag.origin = {0, 1.0f, -0.185f};
        bag.squareness = 5;
        bag.rings = {{0, 0, 0, none},
                     {0, 0.14f, 0.07f, none},
                     {0.3f, 0.14f, 0.07f, none},
                     {0.36f, 0.12f, 0.06f, none},
                     {0.38f, 0.08f, 0.04f, none},
                     {0.385f, 0, 0, none}};
    } else {
        bag.origin = {0, 1.04f, -0.17f};
        const int rows = 8;
        for (int i = 0; i <= rows; ++i) {
            float polar = kPi * static_cast<float>(i) / rows;
            float size = i == 0 || i == rows ? 0.0f : std::sin(polar);
            // Offsets run from 0 to 0.30, so this bag reaches from y 1.04 to 1.34.
            bag.rings.push_back({0.15f * (1 - std::cos(polar)), 0.12f * size, 0.065f * size, none});
        }
    }
    addLathe(part, bag);
    addStraps(part);
    return a;
}

} // namespace

// Style strings must match the builders' comparisons exactly: an unknown hat yields an empty part,
// and unknown wings or backpacks take the last shape.
std::vector<Accessory> buildAccessories() {
    std::vector<Accessory> all;
    const Vec3 brown{0.30f, 0.18f, 0.10f};
    for (const char* style : {"short", "ponytail", "long", "bun", "spiky"}) all.push_back(hair(style, brown));
    all.push_back(hat("cap", {0.15f, 0.3f, 0.7f}));
    all.push_back(hat("beanie", {0.7f, 0.15f, 0.2f}));
    all.push_back(hat("sombrero", {0.85f, 0.72f, 0.4f}));
    all.push_back(wings("angel", {0.95f, 0.95f, 0.95f}));
    all.push_back(wings("butterfly", {0.9f, 0.5f, 0.1f}));
    all.push_back(backpack("school", {0.2f, 0.45f, 0.3f}));
    all.push_back(backpack("round", {0.8f, 0.4f, 0.6f}));
    return all;
}

} // namespace humanoids
