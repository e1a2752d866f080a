#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

namespace app {

// The faces UI text is drawn with: a regular and a bold face from the
// system's TrueType fonts (DejaVu Sans when installed), each at a small and
// a large size so that scaled text stays sharp, with the Latin, Latin-1,
// Latin Extended and Cyrillic letters. Without the fonts it falls back to
// ImGui's own face and draws bold by drawing twice, a pixel apart.
class FontSet {
public:
    // Adds the faces to the atlas, before the renderer backend builds it.
    // Returns a line saying what it loaded, for the log.
    std::string load(ImFontAtlas& atlas);

    float measure(std::string_view text, bool bold, float pixelSize) const;
    float lineHeight(float pixelSize) const { return pixelSize * 1.15f; }
    // Draws text with its line's top-left corner at `position`; italic text leans.
    void draw(ImDrawList& list, std::string_view text, bool bold, bool italic, float pixelSize, ImVec2 position,
              ImU32 color) const;

private:
    struct Face {
        ImFont* small = nullptr;
        ImFont* large = nullptr;
        bool faux = false; // bold drawn from the regular face
    };

    ImFont* pick(const Face& face, float pixelSize) const;
    const Face& face(bool bold) const { return bold ? m_bold : m_regular; }

    Face m_regular;
    Face m_bold;
};

} // namespace app
