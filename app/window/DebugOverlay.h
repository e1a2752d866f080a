#pragma once

#include <imgui.h>

#include <array>
#include <cstddef>

namespace engine {
class World;
}

namespace app {

class FontSet;

// The F3 overlay: frame time, scene name, object count and draw calls in
// the top-right corner, where the game puts no UI (its pause panel's buttons
// sit top left, its pop-ups in the middle, the touch controls at the bottom).
class DebugOverlay {
public:
    void toggle() { m_visible = !m_visible; }
    bool visible() const { return m_visible; }
    // The real time the last frame took, in seconds.
    void recordFrame(double seconds);
    // Milliseconds a frame over the last frames recorded.
    double averageFrameMs() const;

    void paint(ImDrawList& list, const FontSet& fonts, engine::World& world, std::size_t drawCalls,
               float screenWidth) const;

private:
    static constexpr std::size_t kHistory = 60;
    std::array<double, kHistory> m_frames{};
    std::size_t m_recorded = 0;
    bool m_visible = false;
};

} // namespace app
