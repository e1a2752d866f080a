/*
 * Keeps the latest frame times in a ring and paints their average with a few scene figures in a
 * box. recordFrame feeds the ring whether or not the overlay is visible, so the average is ready
 * when it is switched on.
 */
#include "app/window/DebugOverlay.h"

#include "app/window/FontSet.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace app {
namespace {

constexpr float kTextSize = 18.0f;
constexpr float kPadding = 8.0f;

} // namespace

// The 61st frame overwrites slot 0; the slots' order does not matter for an average.
void DebugOverlay::recordFrame(double seconds) { m_frames[m_recorded++ % kHistory] = seconds; }

double DebugOverlay::averageFrameMs() const {
    // Until the ring has filled, only the slots written so far count.
    const std::size_t count = std::min(m_recorded, kHistory);
    if (count == 0) return 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i) total += m_frames[i];
    return total / static_cast<double>(count) * 1000.0;
}

void DebugOverlay::paint(ImDrawList& list, const FontSet& fonts, engine::World& world, std::size_t drawCalls,
                         float screenWidth) const {
    if (!m_visible) return;
    std::size_t objects = 0;
    world.forEachObject([&](engine::SceneObject&) { ++objects; });
    const double ms = averageFrameMs();
    char frame[64];
    std::snprintf(frame, sizeof frame, "Frame %.2f ms (%.0f fps)", ms, ms > 0.0 ? 1000.0 / ms : 0.0);
    const std::string scene = world.scenes().activeSceneName();
    const std::vector<std::string> lines = {
        frame,
        "Scene " + (scene.empty() ? std::string("(none)") : scene),
        "Objects " + std::to_string(objects),
        "Draw calls " + std::to_string(drawCalls),
    };

    // The box is right-aligned and drawn beneath the text, so the widest line must be known first.
    float width = 0.0f;
    for (const std::string& line : lines) width = std::max(width, fonts.measure(line, false, kTextSize));
    const float lineHeight = fonts.lineHeight(kTextSize);
    // With a screen 800 wide and text 100 wide, the box runs from 676 to 792, leaving one padding
    // of 8 at the edge.
    const ImVec2 corner(screenWidth - width - 3.0f * kPadding, kPadding);
    list.AddRectFilled(corner,
                       ImVec2(corner.x + width + 2.0f * kPadding,
                              corner.y + lineHeight * static_cast<float>(lines.size()) + 2.0f * kPadding),
                       IM_COL32(0, 0, 0, 170), 4.0f);
    float y = corner.y + kPadding;
    for (const std::string& line : lines) {
        fonts.draw(list, line, false, false, kTextSize, ImVec2(corner.x + kPadding, y), IM_COL32(255, 255, 255, 255));
        y += lineHeight;
    }
}

} // namespace app
