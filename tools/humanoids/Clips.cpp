/*
 * Describes every animation clip as a function from time in seconds to a Pose, which holds a turn
 * in degrees for each bone and a shift of the hips. Small functions give fixed poses, and the
 * clips either swing them with sines or ease between them with keyed(). The table is built once;
 * clips marked as grounded are then wrapped in planted(), which works out the hip height from the
 * legs. Pose functions therefore need not set hips.y themselves, and for grounded clips any value
 * they set is replaced.
 */
#include "Clips.h"

#include "Skeleton.h"

#include <algorithm>
#include <utility>

namespace humanoids {
namespace {

using engine::HumanBone;
using B = engine::HumanBone;

// Sets a left bone and its mirror on the right (the turns about y and z
// change sign across the body's middle).
void both(Pose& pose, HumanBone left, HumanBone right, Vec3 turn) {
    // A turn of {0, 0, -3} on the left becomes {0, 0, 3} on the right, while the x turn, which
    // swings a limb forward or back, is the same for both.
    pose[left] = turn;
    pose[right] = {turn.x, -turn.y, -turn.z};
}

// Returns a phase in radians. A looping clip joins up only if its length is a whole number of
// periods.
float cycle(float t, float period) { return 2 * kPi * t / period; }
// Eases with no speed at either end; 0.25 gives 0.156 and 0.5 gives 0.5. The clamp lets callers
// pass values outside 0 to 1.
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
float square(float x) { return x * x; }

// Blends the angles number by number and does not look for the shortest turn, so poses mixed
// together should write their angles in the same range.
Pose mixed(const Pose& a, const Pose& b, float toB) {
    Pose out;
    for (std::size_t i = 0; i < out.turns.size(); ++i) out.turns[i] = a.turns[i] + (b.turns[i] - a.turns[i]) * toB;
    out.hips = a.hips + (b.hips - a.hips) * toB;
    return out;
}

// Eases from key to key; before the first and after the last the pose holds.
Pose keyed(const std::vector<std::pair<float, Pose>>& keys, float t) {
    // The list must hold at least one key, with times in ascending order.
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& [t0, p0] = keys[i];
        const auto& [t1, p1] = keys[i + 1];
        // Here t is past t0, since the check above or the previous pass would have returned
        // otherwise; t1 is then greater than t0 and the division is never by zero.
        if (t <= t1) return mixed(p0, p1, smooth((t - t0) / (t1 - t0)));
    }
    return keys.back().second;
}

// The base that many other poses start from and that the one-shot gestures return to.
Pose standing() {
    Pose p;
    both(p, B::LeftLowerArm, B::RightLowerArm, {-12, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {0, 0, -3});
    return p;
}

// Callers that set the chest or shoulders afterwards replace the breathing there; the turns are
// not added together.
Pose breathing(float t, float period) {
    Pose p = standing();
    float s = std::sin(cycle(t, period));
    p[B::Chest] = {2 + 2.5f * s, 0, 0};
    both(p, B::LeftShoulder, B::RightShoulder, {0, 0, 1.5f * s});
    return p;
}

// The period is in seconds and the rest are degrees. The knee value is the extra bend on top of a
// constant 5.
struct Gait {
    float period, stride, knee, arm, elbow, lean;
};

Pose gait(float t, const Gait& g) {
    Pose p;
    float phase = cycle(t, g.period);
    float s = std::sin(phase);
    float c = std::cos(phase);
    // The left knee bends most at phase 0, as that leg passes under the body on its way forward:
    // 60 degrees for the walk. Squaring keeps it straighter for the rest of the step, with 18.75
    // at a quarter cycle and 5 at half. The right knee does the same half a cycle later.
    float leftKnee = 5 + g.knee * square(0.5f + 0.5f * c);
    float rightKnee = 5 + g.knee * square(0.5f - 0.5f * c);
    p[B::LeftUpperLeg] = {-g.stride * s, 0, 0};
    p[B::RightUpperLeg] = {g.stride * s, 0, 0};
    p[B::LeftLowerLeg] = {leftKnee, 0, 0};
    p[B::RightLowerLeg] = {rightKnee, 0, 0};
    // Level feet, the toes dipping as the knee bends to swing the leg.
    p[B::LeftFoot] = {g.stride * s - 0.8f * leftKnee, 0, 0};
    p[B::RightFoot] = {-g.stride * s - 0.8f * rightKnee, 0, 0};
    // Each arm swings against the leg on its own side.
    p[B::LeftUpperArm] = {g.arm * s, 0, -4};
    p[B::RightUpperArm] = {-g.arm * s, 0, 4};
    both(p, B::LeftLowerArm, B::RightLowerArm, {-g.elbow, 0, 0});
    p[B::Hips] = {0, 5 * s, 0};
    p[B::Spine] = {g.lean, 0, 0};
    // The chest turns against the hips and the head makes up the difference: 5 - 8 + 3 = 0, so the
    // face stays roughly ahead.
    p[B::Chest] = {0, -8 * s, 0};
    // Takes back 0.6 of the forward lean, 9 of the sprint's 15 degrees, to keep the gaze up.
    p[B::Head] = {-g.lean * 0.6f, 3 * s, 0};
    return p;
}

Quat turnOf(const Pose& p, HumanBone bone) {
    Vec3 t = p[bone];
    return fromEuler({degrees(t.x), degrees(t.y), degrees(t.z)});
}

// The bone's rest position relative to its parent, which is what walking down a chain needs.
Vec3 restOffset(HumanBone bone) { return localRestPosition(boneIndex(std::string(engine::humanBoneName(bone)))); }

struct FootHeights {
    float ankle, toes;
};

// How high a leg's ankle and toes are when the hips sit at their rest height.
FootHeights footHeights(const Pose& p, HumanBone upper, HumanBone lower, HumanBone foot, HumanBone toes) {
    Quat turn = turnOf(p, B::Hips);
    // The pose's own hips.y is left out on purpose, as planted() is about to replace it.
    Vec3 at = restOffset(B::Hips) + Vec3{p.hips.x, 0, p.hips.z};
    for (HumanBone bone : {upper, lower, foot}) {
        // The offset is turned by the bones above before this bone's own turn is added. Swapping
        // the two lines would make a bone swing around its parent by its own angle.
        at = at + rotate(turn, restOffset(bone));
        turn = turn * turnOf(p, bone);
    }
    float ankle = at.y;
    // The toes' own turn is not needed, since it cannot move the joint it turns about.
    at = at + rotate(turn, restOffset(toes));
    return {ankle, at.y};
}

Pose planted(Pose p) {
    constexpr float kToeClearance = 0.005f;
    FootHeights left = footHeights(p, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, B::LeftToes);
    FootHeights right = footHeights(p, B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, B::RightToes);
    // The ankle height with no turns at all, taken from the left leg and used for both, which
    // relies on the legs being the same.
    float restAnkle = restOffset(B::Hips).y + restOffset(B::LeftUpperLeg).y + restOffset(B::LeftLowerLeg).y +
                      restOffset(B::LeftFoot).y;
    // The first value brings the lower ankle to its rest height, the second keeps the lower toes
    // just above the ground, and the larger wins. If the lower ankle were 0.10 above rest and the
    // toes at 0.06, they would be -0.10 and -0.055, and the hips would drop by just 0.055. Only
    // the feet are measured, not the hands or the trunk.
    p.hips.y = std::max(restAnkle - std::min(left.ankle, right.ankle), kToeClearance - std::min(left.toes, right.toes));
    return p;
}

Pose crouch() {
    Pose p = standing();
    // The leg's turns cancel, -45 + 80 - 35 = 0, so the feet stay level; change one and the others
    // must follow.
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-45, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {80, 0, 0});
    both(p, B::LeftFoot, B::RightFoot, {-35, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {35, 0, -5});
    p[B::Spine] = {20, 0, 0};
    return p;
}

// Serves as the looping flight and, at t = 0 where the sine is 0, as a fixed key for the jump and
// the landing.
Pose airborne(float t) {
    Pose p;
    float s = std::sin(cycle(t, 0.8f));
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-25 + 5 * s, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {40 + 5 * s, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {-30 + 10 * s, 0, 35});
    both(p, B::LeftLowerArm, B::RightLowerArm, {-20, 0, 0});
    return p;
}

// Thighs go level at -90 and the knees' 90 brings the shins back upright.
Pose seated() {
    Pose p;
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-90, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {90, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {-30, 0, -5});
    both(p, B::LeftLowerArm, B::RightLowerArm, {-40, 0, 0});
    p[B::Spine] = {5, 0, 0};
    return p;
}

// A plain halfway blend would leave the spine at 2.5 degrees; the 30 replaces it so the body leans
// over its feet while rising or sitting.
Pose halfSeated() {
    Pose p = mixed(standing(), seated(), 0.5f);
    p[B::Spine] = {30, 0, 0};
    return p;
}

// Takes the pose by value and replaces both right arm turns, leaving the other bones as they were.
Pose withRightArm(Pose p, Vec3 upper, Vec3 lower) {
    p[B::RightUpperArm] = upper;
    p[B::RightLowerArm] = lower;
    return p;
}

Pose guard() {
    Pose p = standing();
    both(p, B::LeftUpperArm, B::RightUpperArm, {-40, 0, -10});
    both(p, B::LeftLowerArm, B::RightLowerArm, {-110, 0, 0});
    return p;
}

// Begins from the guard so the left fist stays up. The hip and chest turns add up to 30 degrees
// and bring the right shoulder forward behind the blow.
Pose punched() {
    Pose p = guard();
    p = withRightArm(p, {-88, 0, 8}, {-5, 0, 0});
    p[B::Chest] = {0, 22, 0};
    p[B::Hips] = {0, 8, 0};
    return p;
}

// A hip turn of 90 about x tips the whole body face down, since the other bones hang from the
// hips; lyingBack() uses -90 for face up.
Pose proneFront() {
    Pose p;
    p[B::Hips] = {90, 0, 0};
    both(p, B::LeftUpperArm, B::RightUpperArm, {-40, 0, 25});
    p[B::Head] = {-20, 0, 0};
    return p;
}

Pose pushUp() {
    Pose p;
    p[B::Hips] = {80, 0, 0};
    both(p, B::LeftUpperArm, B::RightUpperArm, {-85, 0, 8});
    p[B::Spine] = {-15, 0, 0};
    p[B::Head] = {-25, 0, 0};
    return p;
}

// The thighs cancel the hips' tilt, 30 - 30 = 0, and stand upright, while 95 at the knee lays the
// shins out behind.
Pose kneeling() {
    Pose p;
    p[B::Hips] = {30, 0, 0};
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-30, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {95, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {-50, 0, 5});
    return p;
}

Pose lyingBack() {
    Pose p;
    p[B::Hips] = {-90, 0, 0};
    both(p, B::LeftUpperArm, B::RightUpperArm, {0, 0, 30});
    return p;
}

// Hips and thighs add up to -90, which puts the legs level in front.
Pose sittingOnGround() {
    Pose p;
    p[B::Hips] = {-10, 0, 0};
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-80, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {5, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {30, 0, 10});
    return p;
}

// The thighs end up level, 35 - 125 = -90, and the shins lean 45 forward. Both ways of getting up
// from the ground pass through this pose.
Pose deepCrouch() {
    Pose p;
    p[B::Hips] = {35, 0, 0};
    both(p, B::LeftUpperLeg, B::RightUpperLeg, {-125, 0, 0});
    both(p, B::LeftLowerLeg, B::RightLowerLeg, {135, 0, 0});
    both(p, B::LeftFoot, B::RightFoot, {-30, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {-60, 0, 0});
    return p;
}

// How much of a gesture shows at `t`: it eases in over the first `in`
// seconds and out over the last `out`.
float envelope(float t, float length, float in, float out) {
    // The smaller ramp wins, so the value is 1 between the two. A wave lasting 2 seconds with 0.35
    // ramps is at 0.5 at t = 0.175 and again at 1.825.
    return std::min(smooth(t / in), smooth((length - t) / out));
}

Pose wave(float t) {
    Pose raised = standing();
    // Set directly and not through both(), so the z turn has the right side's sign: negative
    // raises this arm.
    raised[B::RightUpperArm] = {-10, 0, -150};
    raised[B::RightLowerArm] = {-20, 0, 25 * std::sin(cycle(t, 0.5f))};
    raised[B::Head] = {-5, -10, 0};
    // The 2.0 has to match the clip's length in the table, or the arm would not be back down at
    // the end.
    return mixed(standing(), raised, envelope(t, 2.0f, 0.35f, 0.35f));
}

Pose angry(float t) {
    Pose fists = standing();
    both(fists, B::LeftUpperArm, B::RightUpperArm, {15, 0, 40});
    both(fists, B::LeftLowerArm, B::RightLowerArm, {-100, 0, 0});
    fists[B::Head] = {10, 15 * std::sin(cycle(t, 0.5f)), 0};
    fists[B::Chest] = {8, 0, 0};
    // Nonzero only between 0.75 and 1.25 seconds, with its peak at 1; smooth() clamps the negative
    // values outside. At 0.875 it is 0.5, giving a thigh turn of -15 and a knee of 20.
    float stomp = smooth(1 - std::abs(t - 1.0f) / 0.25f);
    fists[B::RightUpperLeg] = {-30 * stomp, 0, 0};
    fists[B::RightLowerLeg] = {40 * stomp, 0, 0};
    return mixed(standing(), fists, envelope(t, 2.0f, 0.3f, 0.4f));
}

Pose kiss() {
    Pose p = standing();
    p[B::Spine] = {8, 0, 0};
    p[B::Chest] = {10, 0, 0};
    p[B::Head] = {12, 10, 12};
    // Tips the toes down; planted() then raises the hips if the toes would come too low, so the
    // figure stands on tiptoe.
    both(p, B::LeftFoot, B::RightFoot, {25, 0, 0});
    both(p, B::LeftUpperArm, B::RightUpperArm, {-20, 0, 10});
    return p;
}

std::vector<ClipRecipe> buildClips() {
    // The values are period, stride, knee, arm, elbow and lean. The clip functions copy their
    // gait, because these locals are gone by the time a clip is played.
    const Gait walk{1.0f, 25, 55, 22, 15, 3};
    const Gait jog{0.7f, 35, 80, 35, 70, 8};
    const Gait sprint{0.5f, 48, 105, 55, 85, 15};
    std::vector<ClipRecipe> clips{
        {"Idle", 4.0f, true, [](float t) { return breathing(t, 4.0f); }},
        {"IdleThinking", 4.0f, true,
         [](float t) {
             Pose p = breathing(t, 4.0f);
             float s = std::sin(cycle(t, 4.0f));
             p = withRightArm(p, {-35, 0, 15}, {-125, 0, 0});
             p[B::LeftUpperArm] = {-20, 0, -10};
             p[B::LeftLowerArm] = {-90, 0, 0};
             p[B::Head] = {8 + 3 * s, 5 * s, 6};
             return p;
         }},
        {"IdleRejected", 2.0f, true,
         [](float t) {
             Pose p = breathing(t, 2.0f);
             // Two shakes fit into the 2 seconds, so the loop closes.
             p[B::Head] = {10, 25 * std::sin(cycle(t, 1.0f)), 0};
             p[B::Chest] = {10, 0, 0};
             both(p, B::LeftShoulder, B::RightShoulder, {0, 0, -6});
             return p;
         }},
        {"IdleLookAround", 5.0f, true,
         [](float t) {
             Pose p = breathing(t, 5.0f);
             float s = std::sin(cycle(t, 5.0f));
             p[B::Head] = {0, 40 * s, 0};
             p[B::Chest] = {2, 10 * s, 0};
             return p;
         }},
        {"Walk", walk.period, true, [walk](float t) { return gait(t, walk); }},
        {"Jog", jog.period, true, [jog](float t) { return gait(t, jog); }},
        {"Sprint", sprint.period, true, [sprint](float t) { return gait(t, sprint); }},
        {"Jump", 0.35f, false,
         [](float t) {
             // Ends in the flight pose with the arms raised further. As a grounded clip it only
             // drives the body relative to the feet.
             Pose up = airborne(0);
             both(up, B::LeftUpperArm, B::RightUpperArm, {-60, 0, 20});
             return keyed({{0, standing()}, {0.15f, crouch()}, {0.35f, up}}, t);
         }},
        {"InAir", 0.8f, true, airborne, false},
        {"Land", 0.4f, false,
         [](float t) {
             // Starts from the pose with which the InAir loop begins.
             return keyed({{0, airborne(0)}, {0.12f, crouch()}, {0.4f, standing()}}, t);
         }},
        {"Swim", 1.6f, true,
         [](float t) {
             Pose p;
             float phase = cycle(t, 1.6f);
             p[B::Hips] = {75, 0, 0};
             p[B::Head] = {-55, 0, 0};
             both(p, B::LeftUpperArm, B::RightUpperArm,
                  {-120 + 40 * std::sin(phase), 0, 25 + 35 * (0.5f - 0.5f * std::cos(phase))});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-30, 0, 0});
             // The legs kick twice for each stroke of the arms, one against the other.
             p[B::LeftUpperLeg] = {15 * std::sin(2 * phase), 0, 0};
             p[B::RightUpperLeg] = {-15 * std::sin(2 * phase), 0, 0};
             both(p, B::LeftLowerLeg, B::RightLowerLeg, {15, 0, 0});
             both(p, B::LeftFoot, B::RightFoot, {40, 0, 0});
             return p;
         },
         false},
        {"Sitdown", 1.0f, false,
         [](float t) {
             // Ends in exactly the pose with which Seated begins, where its sines are 0. Getup
             // plays the same keys backwards.
             return keyed({{0, standing()}, {0.5f, halfSeated()}, {1.0f, seated()}}, t);
         }},
        {"Seated", 3.0f, true,
         [](float t) {
             Pose p = seated();
             float s = std::sin(cycle(t, 3.0f));
             p[B::Chest] = {1.5f * s, 0, 0};
             p[B::Head] = {0, 8 * s, 0};
             return p;
         }},
        {"Getup", 1.0f, false,
         [](float t) {
             return keyed({{0, seated()}, {0.5f, halfSeated()}, {1.0f, standing()}}, t);
         }},
        {"Punch", 0.6f, false,
         [](float t) {
             // The blow lands 0.12 after the guard, and the return takes the remaining 0.38.
             return keyed({{0, standing()}, {0.1f, guard()}, {0.22f, punched()}, {0.6f, standing()}}, t);
         }},
        {"GrabSingleItem", 3.0f, true,
         [](float t) {
             return withRightArm(breathing(t, 3.0f), {-10, 0, 3}, {-70, 0, 0});
         }},
        {"Umbrella", 3.0f, true,
         [](float t) {
             return withRightArm(breathing(t, 3.0f), {-35, 0, 12}, {-95, 0, 0});
         }},
        {"Lamp", 3.0f, true,
         [](float t) {
             return withRightArm(breathing(t, 3.0f), {-45, 0, 3}, {-25, 0, 0});
         }},
        {"GrabItemfront", 3.0f, true,
         [](float t) {
             Pose p = breathing(t, 3.0f);
             both(p, B::LeftUpperArm, B::RightUpperArm, {-40, 0, -8});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-70, 0, 0});
             p[B::Spine] = {-5, 0, 0};
             return p;
         }},
        {"Talk", 3.0f, true,
         [](float t) {
             Pose p = breathing(t, 3.0f);
             float phase = cycle(t, 3.0f);
             p = withRightArm(p, {-15, 0, -10}, {-70 + 20 * std::sin(phase), 0, 0});
             // The offset of 1.3 radians puts the left arm about 0.6 seconds ahead of the right,
             // so the two do not move in step.
             p[B::LeftLowerArm] = {-50 + 15 * std::sin(phase + 1.3f), 0, 0};
             p[B::Head] = {5 * std::sin(2 * phase), 8 * std::sin(phase), 0};
             return p;
         }},
        {"Kiss", 1.6f, false,
         [](float t) {
             // The same pose at two keys holds it still from 0.6 to 1.0.
             return keyed({{0, standing()}, {0.6f, kiss()}, {1.0f, kiss()}, {1.6f, standing()}}, t);
         }},
        {"DanceSway", 2.0f, true,
         [](float t) {
             Pose p;
             float phase = cycle(t, 2.0f);
             p[B::Hips] = {0, 0, 8 * std::sin(phase)};
             // Turning the legs back by what the hips tilt keeps them upright. Both get the same
             // sign, so both() would be wrong here.
             p[B::LeftUpperLeg] = p[B::RightUpperLeg] = {0, 0, -8 * std::sin(phase)};
             p[B::Chest] = {0, 0, -10 * std::sin(phase)};
             both(p, B::LeftUpperArm, B::RightUpperArm, {0, 0, 100 + 20 * std::sin(phase)});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-20, 0, 0});
             float knee = 10 + 10 * square(std::sin(2 * phase));
             both(p, B::LeftLowerLeg, B::RightLowerLeg, {knee, 0, 0});
             // Undoes the knee bend to keep the feet level, which works because the thighs do not
             // turn forward here.
             both(p, B::LeftFoot, B::RightFoot, {-knee, 0, 0});
             // Only the sideways shift matters; planted() keeps x and z and fills in y.
             p.hips = {0.04f * std::sin(phase), 0, 0};
             return p;
         }},
        {"DancePump", 1.0f, true,
         [](float t) {
             Pose p;
             // Two beats to each pass of the clip.
             float beat = 2 * cycle(t, 1.0f);
             both(p, B::LeftUpperLeg, B::RightUpperLeg, {-20 * (0.5f + 0.5f * std::cos(beat)), 0, 0});
             both(p, B::LeftLowerLeg, B::RightLowerLeg, {35 * (0.5f + 0.5f * std::cos(beat)), 0, 0});
             both(p, B::LeftUpperArm, B::RightUpperArm, {-60 + 50 * std::sin(beat), 0, 10});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-90, 0, 0});
             p[B::Head] = {8 * std::cos(beat), 0, 0};
             return p;
         }},
        {"DanceTwist", 1.6f, true,
         [](float t) {
             Pose p;
             float s = std::sin(cycle(t, 1.6f));
             p[B::Hips] = {0, 30 * s, 0};
             // The chest turns further than the hips and the other way, leaving it 10 degrees
             // against them at the extremes.
             p[B::Chest] = {0, -40 * s, 0};
             both(p, B::LeftUpperLeg, B::RightUpperLeg, {-20, 0, 0});
             both(p, B::LeftLowerLeg, B::RightLowerLeg, {35, 0, 0});
             both(p, B::LeftUpperArm, B::RightUpperArm, {-30, 0, 40});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-90, 0, 0});
             return p;
         }},
        {"DanceSideStep", 2.0f, true,
         [](float t) {
             Pose p;
             float phase = cycle(t, 2.0f);
             float s = std::sin(phase);
             p.hips = {0.12f * s, 0, 0};
             // The legs open in turn: at s = 1 the left is out by 12 and the right is straight, at
             // s = -1 the reverse.
             p[B::LeftUpperLeg] = {0, 0, 12 * (0.5f + 0.5f * s)};
             p[B::RightUpperLeg] = {0, 0, -12 * (0.5f - 0.5f * s)};
             both(p, B::LeftUpperArm, B::RightUpperArm, {-20 * std::sin(2 * phase), 0, 60});
             both(p, B::LeftLowerArm, B::RightLowerArm, {-45, 0, 0});
             p[B::Head] = {0, 0, 5 * s};
             return p;
         }},
        {"GetUpFromFront", 2.4f, false,
         [](float t) {
             return keyed(
                 {{0, proneFront()}, {0.6f, pushUp()}, {1.2f, kneeling()}, {1.8f, deepCrouch()}, {2.4f, standing()}},
                 t);
         }},
        {"GetUpFromBack", 2.4f, false,
         [](float t) {
             return keyed({{0, lyingBack()}, {0.7f, sittingOnGround()}, {1.4f, deepCrouch()}, {2.4f, standing()}}, t);
         }},
        {"Hi", 2.0f, false, wave},
        {"Happy", 1.2f, true,
         [](float t) {
             Pose p = standing();
             float phase = cycle(t, 1.2f);
             // Starts at 0 and peaks twice in each loop, so the knees bend twice for each sway of
             // the arms.
             float bounce = 0.5f - 0.5f * std::cos(2 * phase);
             both(p, B::LeftUpperLeg, B::RightUpperLeg, {-12 * bounce, 0, 0});
             both(p, B::LeftLowerLeg, B::RightLowerLeg, {25 * bounce, 0, 0});
             both(p, B::LeftUpperArm, B::RightUpperArm, {0, 0, 130 + 15 * std::sin(phase)});
             p[B::Head] = {-10, 0, 6 * std::sin(phase)};
             return p;
         }},
        {"Sad", 4.0f, true,
         [](float t) {
             Pose p = breathing(t, 4.0f);
             // This and the shoulders below replace what breathing() moves, which leaves the
             // head's slow nod as the motion.
             p[B::Chest] = {20, 0, 0};
             p[B::Head] = {25 + 2 * std::sin(cycle(t, 4.0f)), 0, 0};
             both(p, B::LeftShoulder, B::RightShoulder, {0, 0, -8});
             return p;
         }},
        {"Angry", 2.0f, false, angry},
    };
    return clips;
}

} // namespace

// The table is built on the first call and kept for the life of the program, so callers may hold
// on to the reference.
const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> clips = [] {
        std::vector<ClipRecipe> all = buildClips();
        // The wrapper keeps its own copy of the old function. Referring to clip.pose instead would
        // make it call itself once the assignment is done.
        for (ClipRecipe& clip : all)
            if (clip.grounded) clip.pose = [pose = clip.pose](float t) { return planted(pose(t)); };
        return all;
    }();
    return clips;
}

} // namespace humanoids
