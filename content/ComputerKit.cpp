/*
 * Builds desk computers out of painted boxes and paints, in code, the pictures their screens show.
 * The pictures live in one PCcontroller per world: the first computer creates it and later ones
 * find it again. buildComputer then puts together the stand, monitor, keyboard and screen, adds a
 * trigger volume where the user stands, and hands the controller, the screen and the trigger's
 * EventCollider to a PCplayer on the root.
 */
#include "content/ComputerKit.h"

#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/EventCollider.h"
#include "game/events/PCcontroller.h"
#include "game/events/PCplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Size of each picture in pixels. The shading functions below use positions in these pixels, so a
// new size means laying the pictures out again.
constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 100;

// A screen picture painted pixel by pixel: `shade(x, y)` with y from the top.
std::shared_ptr<const engine::Texture2D> picture(const char* name, const std::function<Color(int, int)>& shade) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = kScreenWidth;
    texture->height = kScreenHeight;
    // Four bytes a pixel, row after row from the top: pixel x = 2, y = 1 starts at (160 + 2) * 4 =
    // 648.
    texture->rgba.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
    // The clamp comes before the cast because mix can push a channel past 1, which would not fit
    // in a byte. Adding 0.5 rounds to the nearest value: 0.5 becomes 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const Color c = shade(x, y);
            const std::size_t at = (static_cast<std::size_t>(y) * kScreenWidth + x) * 4;
            texture->rgba[at] = byte(c.r);
            texture->rgba[at + 1] = byte(c.g);
            texture->rgba[at + 2] = byte(c.b);
            texture->rgba[at + 3] = 255;
        }
    return texture;
}

// Straight blend from a at t = 0 to b at t = 1. Nothing limits t, so a larger value carries on
// beyond b.
Color mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

// The left and top edges count as inside, the right and bottom ones do not: a width of 12 from 6
// covers pixels 6 to 17.
bool inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

// A column of icons at the left and a task bar at the foot, over `wallpaper`.
Color desktop(int x, int y, Color wallpaper) {
    // The bar is tested first, so it covers the wallpaper over the bottom nine rows, 91 to 99. The
    // four icons end at row 71 and never reach it.
    if (y >= kScreenHeight - 9) return x < 14 ? Color(0.2f, 0.6f, 0.3f) : Color(0.12f, 0.13f, 0.18f);
    for (int icon = 0; icon < 4; ++icon)
        if (inside(x, y, 6, 6 + icon * 18, 12, 12))
            return icon % 2 == 0 ? Color(0.95f, 0.85f, 0.35f) : Color(0.9f, 0.93f, 0.97f);
    return wallpaper;
}

// The order matters: buildComputer picks a picture from this list by PCcontroller's index.
std::vector<std::shared_ptr<const engine::Texture2D>> screens() {
    const auto off = picture("pc_off", [](int x, int y) {
        // A slanting streak, brightest where x - y is 40 and gone 30 pixels to either side. At x =
        // 55, y = 0 the glare is 1 - 15 / 30 = 0.5.
        const float glare = std::max(0.0f, 1.0f - std::abs(static_cast<float>(x - y) - 40.0f) / 30.0f);
        return Color(0.04f + 0.05f * glare, 0.04f + 0.05f * glare, 0.06f + 0.06f * glare);
    });
    // Four panes over a dark blue, a row of dots below them.
    const auto startUp = picture("pc_startup", [](int x, int y) {
        const Color panes[] = {{0.95f, 0.35f, 0.2f}, {0.45f, 0.8f, 0.25f}, {0.2f, 0.55f, 0.95f}, {1.0f, 0.8f, 0.15f}};
        // The panes are 13 pixels wide but 15 apart, which leaves a gap of two. Pane 3 is the
        // lower right one, at 81, 39.
        for (int pane = 0; pane < 4; ++pane)
            if (inside(x, y, 66 + (pane % 2) * 15, 24 + (pane / 2) * 15, 13, 13)) return panes[pane];
        for (int dot = 0; dot < 5; ++dot)
            if (inside(x, y, 66 + dot * 6, 70, 3, 3)) return Color(0.85f, 0.88f, 0.95f);
        return Color(0.02f, 0.07f, 0.2f);
    });
    // Green hills under a blue sky.
    const auto hills = picture("pc_desktop_hills", [](int x, int y) {
        const float fx = static_cast<float>(x);
        // The height of the hills in rows from the top, swinging around 62 by at most 12. A pixel
        // with a larger y than this lies below the ridge and is ground.
        const float ridge = 62.0f + 8.0f * std::sin(fx * 0.05f) + 4.0f * std::sin(fx * 0.13f + 1.0f);
        const float t = static_cast<float>(y) / static_cast<float>(kScreenHeight);
        const Color sky = mix(Color(0.2f, 0.45f, 0.85f), Color(0.7f, 0.85f, 1.0f), t * 1.4f);
        const Color ground = mix(Color(0.35f, 0.7f, 0.3f), Color(0.15f, 0.45f, 0.15f), t);
        return desktop(x, y, static_cast<float>(y) > ridge ? ground : sky);
    });
    // A sun going down over an orange sea.
    const auto sunset = picture("pc_desktop_sunset", [](int x, int y) {
        const float dx = static_cast<float>(x - 100);
        const float dy = static_cast<float>(y - 58);
        const float t = static_cast<float>(y) / static_cast<float>(kScreenHeight);
        Color wallpaper = mix(Color(0.45f, 0.2f, 0.55f), Color(1.0f, 0.55f, 0.2f), t * 1.6f);
        // The horizon is row 62. Below it the sea replaces the sky, its blend starting near 0 at
        // the horizon; the sun, a circle of radius 16 around 100, 58, is cut off at that row.
        if (y > 62) wallpaper = mix(Color(0.9f, 0.45f, 0.2f), Color(0.3f, 0.15f, 0.35f), (t - 0.62f) * 2.6f);
        if (dx * dx + dy * dy < 16.0f * 16.0f && y <= 62) wallpaper = Color(1.0f, 0.88f, 0.45f);
        return desktop(x, y, wallpaper);
    });
    return {off, startUp, hills, sunset};
}

// The loop returns at the first controller found, so the pictures are painted just once for a
// world however many computers it has.
veradell::game::PCcontroller& sharedScreens(engine::World& world) {
    for (veradell::game::PCcontroller* existing : world.findComponents<veradell::game::PCcontroller>(true))
        return *existing;
    auto& controller = world.createObject("PCcontroller").addComponent<veradell::game::PCcontroller>();
    controller.PCScreens = screens();
    return controller;
}

SceneObject& part(engine::World& world, const char* name, SceneObject& parent, Vec3 centre, Vec3 size, Color color,
                  bool solid) {
    SceneObject& object = paintedPart(world, name, parent, centre, size, color);
    if (solid) object.addComponent<engine::BoxCollider>();
    return object;
}

} // namespace

SceneObject& buildComputer(engine::World& world, SceneObject& parent, Vec3 position, float yaw) {
    const Color plastic{0.16f, 0.16f, 0.18f};
    veradell::game::PCcontroller& controller = sharedScreens(world);

    // Position and yaw are set on the root alone; the parts and the trigger are its children with
    // local places, so they turn with it.
    SceneObject& root = world.createObject("Computer", &parent.transform());
    root.transform().setLocalPosition(position);
    root.transform().setLocalRotation(engine::Quat::euler(0.0f, yaw, 0.0f));
    part(world, "Stand", root, {0.0f, 0.1f, -0.15f}, {0.08f, 0.2f, 0.08f}, plastic, false);
    part(world, "Monitor", root, {0.0f, 0.38f, -0.15f}, {0.66f, 0.42f, 0.05f}, plastic, false);
    part(world, "Keyboard", root, {0.0f, 0.01f, 0.12f}, {0.45f, 0.02f, 0.15f}, plastic, false);
    // The monitor's front is at z -0.15 + 0.025 = -0.125, just where the back of this thin box
    // lies, so the picture stands out in front of the casing.
    SceneObject& screen =
        part(world, "Screen", root, {0.0f, 0.38f, -0.12f}, {0.6f, 0.36f, 0.01f}, Color::white(), false);
    // The box's front face shows its texture turned half round: turn it back.
    screen.transform().setLocalRotation(engine::Quat::euler(0.0f, 0.0f, 180.0f));
    screen.getComponent<engine::MeshRenderer>()->material()->setMainTexture(
        controller.PCScreens[veradell::game::PCcontroller::kScreenOff]);

    SceneObject& trigger = world.createObject("PCTrigger", &root.transform());
    // From the floor under a desk of ordinary height to above a standing head.
    trigger.transform().setLocalPosition({0.0f, 0.25f, 0.85f});
    // Relative to the desk top, the volume spans y -0.85 to 1.35 and z 0.3 to 1.4, on the user's
    // side of the keyboard.
    auto& box = trigger.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.4f, 2.2f, 1.1f};
    auto& latch = trigger.addComponent<veradell::game::EventCollider>();

    auto& pc = root.addComponent<veradell::game::PCplayer>();
    pc.PCcontroller = controller;
    pc.pcScreen = screen;
    pc.eventCollider = latch;
    return root;
}

} // namespace content
