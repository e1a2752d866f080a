// The town workload measured beside the Godot 3.2 peer (see bench/README.md):
// 500 static boxes, N capsule NPCs walking navigation mesh legs at 50 Hz with
// a notice trigger each, and a player walking a circle.
//
//   veradell_town_bench [--layout FILE] [--cache DIR] [--warmup 100] [--measure 600]
//                       [--helpers 3 | --immediate] N
//
// --helpers: threads besides the main one that share out the NPCs' queued
// capsule moves; --immediate: each NPC moves at once in its own callback,
// all on the main thread.
//
// stdout: veradell N=<n> physics_ms_per_step=<x> startup_ms=<y>
// stderr: the breakdown. TOWN_LAUNCH_MS (epoch ms taken just before the
// launch) makes startup_ms count from the launch; otherwise from main().

#include "../BenchSupport.h"
#include "TownLayout.h"
#include "TownWalkers.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace engine::bench {
namespace {

constexpr float kStep = 0.02f;
constexpr int kNpcLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr int kNoticeLayer = 10;

using Clock = std::chrono::system_clock;

struct Options {
    std::filesystem::path layout = VERADELL_TOWN_LAYOUT;
    std::filesystem::path cache;
    int warmup = 100;
    int measure = 600;
    // Negative means not given, which lets parse() reject a command line without the number. 0 is
    // valid and runs the player alone.
    int npcs = -1;
    int helpers = 3;
    bool immediate = false;
};

// Accepts a whole non-negative number and nothing else. stoi stops at the first character it can't
// use, so "12x" gives used = 2 against a size of 3 and is refused. Text that doesn't parse or
// doesn't fit an int sets used to 0; an empty text then matches on size, but value is still -1 and
// refuses it.
int count(const std::string& text, const char* what) {
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0)
        throw std::runtime_error(std::string(what) + ": \"" + text + "\" is no count");
    return value;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the final branch, where
        // count() rejects it as NPCS, as it does any unknown option. Of several bare numbers the
        // last one wins.
        const bool hasValue = i + 1 < argc;
        if (arg == "--layout" && hasValue)
            o.layout = argv[++i];
        else if (arg == "--cache" && hasValue)
            o.cache = argv[++i];
        else if (arg == "--warmup" && hasValue)
            o.warmup = count(argv[++i], "--warmup");
        else if (arg == "--measure" && hasValue)
            o.measure = count(argv[++i], "--measure");
        else if (arg == "--helpers" && hasValue)
            o.helpers = count(argv[++i], "--helpers");
        else if (arg == "--immediate")
            o.immediate = true;
        else
            o.npcs = count(arg, "NPCS");
    }
    // Applied after the loop so that --immediate overrides --helpers in whichever order they were
    // given.
    if (o.immediate) o.helpers = 0;
    // count() has already refused negative input, so this catches a missing NPCS and a --measure
    // of 0, which run() would divide by.
    if (o.npcs < 0 || o.warmup < 0 || o.measure <= 0 || o.helpers < 0)
        throw std::runtime_error("usage: veradell_town_bench [--layout FILE] [--cache DIR] [--warmup N] [--measure N] "
                                 "[--helpers N | --immediate] NPCS");
    return o;
}

// Stamps the start of the first physics step, before every other callback.
class FirstStep : public ComponentOf<FirstStep> {
public:
    static constexpr int kExecutionOrder = -1000000;
    Clock::time_point at;
    bool seen = false;

    void onPhysicsStep() override {
        // Only the first step is stamped; later ones must not move the time that run() reads after
        // its loop.
        if (seen) return;
        at = Clock::now();
        seen = true;
    }
};

void setUpLayers() {
    Layers::setLayerName(kNpcLayer, "TownNpc");
    Layers::setLayerName(kPlayerLayer, "TownPlayer");
    Layers::setLayerName(kNoticeLayer, "TownNotice");
    // Of all the layer pairs, the notice layer keeps just the one with the player. Without this
    // the notice spheres would also meet NPCs, boxes and each other, adding work and events to the
    // measurement.
    for (int layer = 0; layer < Layers::kCount; ++layer)
        Layers::setLayerCollision(kNoticeLayer, layer, layer == kPlayerLayer);
}

CharacterCapsule& addCapsule(SceneObject& object) {
    auto& capsule = object.addComponent<CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    // The object's origin is at the capsule's feet, so spawn() takes 0.9 off a spawn point given
    // at the capsule's middle.
    capsule.center = {0.0f, 0.9f, 0.0f};
    return capsule;
}

void buildBoxes(World& world, const TownLayout& layout) {
    for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
        const TownBox& box = layout.boxes[i];
        SceneObject& object = world.createObject("Box" + std::to_string(i));
        // The layout holds yaw in radians and half sizes, while euler() takes degrees and the
        // collider a full size: a yaw of 0.5 becomes about 28.6 degrees.
        object.transform().setPositionAndRotation(box.centre, Quat::euler(0.0f, box.yaw * math::kRad2Deg, 0.0f));
        object.addComponent<BoxCollider>().size = box.halfExtents * 2.0f;
    }
}

// Needs a baked mesh, since the player's start is sampled from it, and at least npcs entries in
// layout.spawns, which run() checks beforehand. The NPCs and their notices all hold a pointer to
// the same town, whose counters run() prints.
void spawn(World& world, const TownLayout& layout, int npcs, TownContext& town) {
    for (int i = 0; i < npcs; ++i) {
        const TownSpawn& at = layout.spawns[static_cast<std::size_t>(i)];
        SceneObject& npc = world.createObject("Npc" + std::to_string(i));
        npc.setLayer(kNpcLayer);
        npc.transform().setPosition(at.centre - Vec3(0.0f, 0.9f, 0.0f));
        addCapsule(npc);
        auto& walker = npc.addComponent<TownNpc>();
        walker.town = &town;
        walker.firstSpeed = at.speed;
        SceneObject& notice = world.createObject("Notice", &npc.transform());
        notice.setLayer(kNoticeLayer);
        // Local to the NPC, so the trigger sphere moves with it, centred on the middle of the
        // capsule instead of the feet.
        notice.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        auto& sphere = notice.addComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 2.0f;
        notice.addComponent<TownNotice>().town = &town;
    }
    SceneObject& player = world.createObject("Player");
    player.setLayer(kPlayerLayer);
    // Takes the nearest mesh point within 3 m of (30, 0, 0), or that point itself if none is
    // found. The 0.05 m added below starts the player just above the surface.
    const Vec3 start = town.nav->samplePosition({30.0f, 0.0f, 0.0f}, 3.0f).value_or(Vec3(30.0f, 0.0f, 0.0f));
    player.transform().setPosition(start + Vec3(0.0f, 0.05f, 0.0f));
    addCapsule(player);
    player.addComponent<TownPlayer>();
}

int run(const Options& o, Clock::time_point launched) {
    const auto began = Clock::now();
    const TownLayout layout = readTownLayout(o.layout);
    if (o.npcs > static_cast<int>(layout.spawns.size()))
        throw std::runtime_error(o.layout.string() + " has only " + std::to_string(layout.spawns.size()) + " spawns");
    const std::unique_ptr<World> created = newWorld();
    World& world = *created;
    // The same length is passed to world.frame() in the loop, so a frame stands for one physics
    // step and the mean per frame can be reported per step.
    world.time().fixedDelta = kStep;
    setUpLayers();
    auto& nav = world.system<NavigationSystem>();
    // The settings and the cache folder have to be in place before rebake(), which builds the mesh
    // the NPCs walk on.
    nav.settings.cellSize = 0.3f;
    nav.settings.cellHeight = 0.2f;
    nav.settings.agentRadius = 0.4f;
    nav.settings.agentHeight = 1.8f;
    nav.settings.maxClimb = 0.4f;
    nav.settings.maxSlope = 45.0f;
    nav.cacheFolder = o.cache;
    world.system<PhysicsSystem>().setMoveHelpers(o.helpers);
    TownContext town;
    town.nav = &nav;
    town.immediateMoves = o.immediate;
    buildBoxes(world, layout);
    const auto built = Clock::now();
    // Baked after the boxes exist, so that the mesh goes round them, and before the NPCs and the
    // player are created, so that they can't leave holes in it.
    nav.rebake(world);
    const auto baked = Clock::now();
    spawn(world, layout, o.npcs, town);
    auto& first = world.createObject("FirstStep").addComponent<FirstStep>();
    const auto spawned = Clock::now();

    double measured = 0.0;
    double worst = 0.0;
    for (int step = 0; step < o.warmup + o.measure; ++step) {
        // Drops what the warm-up counted, so the printed counters cover the measured steps alone.
        // With a warm-up of 0 this happens before the first step.
        if (step == o.warmup) town.counters = {};
        const auto t0 = std::chrono::steady_clock::now();
        world.frame(kStep);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (step < o.warmup) continue;
        measured += ms;
        worst = std::max(worst, ms);
    }

    int standing = 0;
    double sumY = 0.0;
    // Tells runs apart that ended anywhere else, to the last bit.
    std::uint64_t ending = 14695981039346656037ull;
    for (TownNpc* npc : world.findComponents<TownNpc>()) {
        const Vec3 at = npc->transform().position();
        for (float v : {at.x, at.y, at.z}) {
            std::uint32_t bits = 0;
            // Copies the float's raw bits, so even a difference in the last bit, or between 0.0
            // and -0.0, changes the result. Each value is mixed into what came before, so the
            // order of the NPCs counts too, and the unsigned product wraps round by design.
            std::memcpy(&bits, &v, sizeof bits);
            ending = (ending ^ bits) * 1099511628211ull;
        }
        sumY += at.y;
        standing += npc->getComponent<CharacterCapsule>()->isGrounded() ? 1 : 0;
    }
    // At least 1, so that a run without NPCs prints means of 0.00 instead of dividing by zero.
    const double count = std::max(o.npcs, 1);
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    // Both times come from the system clock, because a launch time handed in from outside can't be
    // compared with a steady clock; the steps themselves are timed with the steady one.
    const double startup = ms(launched, first.at);
    std::printf("veradell N=%d physics_ms_per_step=%.3f startup_ms=%.1f\n", o.npcs, measured / o.measure, startup);
    std::fprintf(stderr,
                 "# veradell N=%d max_step_ms=%.3f build_ms=%.1f nav_ms=%.1f spawn_ms=%.1f "
                 "to_first_step_ms=%.1f nav_polys=%d path_queries=%d no_route=%d arrivals=%d gave_up=%d "
                 "notice_events=%d npc_mean_y=%.2f npc_on_floor=%.2f threads=%d moves=%s ending=%016llx\n",
                 o.npcs, worst, ms(began, built), ms(built, baked), ms(baked, spawned), ms(spawned, first.at),
                 nav.polygonCount(), town.counters.pathQueries, town.counters.noRoute, town.counters.arrivals,
                 town.counters.gaveUp, town.counters.noticeEvents, sumY / count, standing / count, o.helpers + 1,
                 o.immediate ? "immediate" : "queued", static_cast<unsigned long long>(ending));
    return 0;
}

} // namespace
} // namespace engine::bench

int main(int argc, char** argv) {
    using engine::bench::Clock;
    // Taken before the arguments are parsed, so that parsing and reading the layout count towards
    // startup.
    Clock::time_point launched = Clock::now();
    if (const char* launch = std::getenv("TOWN_LAUNCH_MS"))
        launched = Clock::time_point(std::chrono::milliseconds(std::atoll(launch)));
    try {
        return engine::bench::run(engine::bench::parse(argc, argv), launched);
    } catch (const std::exception& error) {
        // run() prints its result line only after all steps are done, so an exception from parsing
        // or set-up leaves stdout empty and shows as exit code 2.
        std::fprintf(stderr, "veradell_town_bench: %s\n", error.what());
        return 2;
    }
}
