/*
 * Finds the TrueType fonts on disk, adds them to the ImGui atlas and draws or measures text with
 * them. load must run first, since measure and draw use the chosen face without a null check; its
 * fallbacks fill both faces. measure and draw share pick and the faux flag, so the measured width
 * matches what is drawn.
 */
#include "app/window/FontSet.h"

#include <cfloat>
#include <filesystem>
#include <initializer_list>

namespace app {
namespace {

constexpr float kSmallSize = 20.0f;
constexpr float kLargeSize = 48.0f;
// How far italic text leans: horizontal shift per pixel of height.
constexpr float kItalicSlant = 0.2f;

// Latin with its supplements and extensions (Spanish, French, Portuguese,
// Romanian...), general punctuation, the euro sign and Cyrillic.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20AC, 0x20AC, 0};

// Debian, Fedora and Arch put DejaVu in different folders.
constexpr std::initializer_list<const char*> kFontFolders = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/TTF",
};

// Returns the first match in folder order, or an empty string. The error_code overload makes an
// unreadable folder count as no match instead of throwing.
std::string findFont(const char* file) {
    for (const char* folder : kFontFolders) {
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return {};
}

ImFont* addFont(ImFontAtlas& atlas, const std::string& path, float size) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // ImGui keeps the pointer to the glyph ranges until the atlas is built, so they must outlive
    // this call, as the constant array does.
    return atlas.AddFontFromFileTTF(path.c_str(), size, &config, kGlyphRanges);
}

} // namespace

std::string FontSet::load(ImFontAtlas& atlas) {
    const std::string regular = findFont("DejaVuSans.ttf");
    const std::string bold = findFont("DejaVuSans-Bold.ttf");
    if (!regular.empty()) {
        m_regular = {addFont(atlas, regular, kSmallSize), addFont(atlas, regular, kLargeSize), false};
        if (!bold.empty()) m_bold = {addFont(atlas, bold, kSmallSize), addFont(atlas, bold, kLargeSize), false};
    }
    // Also catches a font file that was found but gave no face. The bold face is replaced too, so
    // both come from the same fallback.
    if (!m_regular.small || !m_regular.large) {
        ImFont* fallback = atlas.AddFontDefault();
        m_regular = {fallback, fallback, false};
        m_bold = {fallback, fallback, true};
        return "UI text: no TrueType font found, using ImGui's built-in face";
    }
    if (!m_bold.small || !m_bold.large) {
        m_bold = {m_regular.small, m_regular.large, true};
        return "UI text: " + regular + " (bold drawn from it)";
    }
    return "UI text: " + regular + " and " + bold;
}

// The switch comes at about 24 pixels: text of 18 uses the small face, text of 30 the large one
// scaled down.
ImFont* FontSet::pick(const Face& face, float pixelSize) const {
    return pixelSize <= kSmallSize * 1.2f ? face.small : face.large;
}

float FontSet::measure(std::string_view text, bool bold, float pixelSize) const {
    const Face& f = face(bold);
    const float width =
        pick(f, pixelSize)->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    // The second, shifted drawing of a faux bold makes the text one pixel wider.
    return f.faux ? width + 1.0f : width;
}

void FontSet::draw(ImDrawList& list, std::string_view text, bool bold, bool italic, float pixelSize, ImVec2 position,
                   ImU32 color) const {
    const Face& f = face(bold);
    ImFont* font = pick(f, pixelSize);
    // The list may already hold other shapes; only vertices added after this point are slanted.
    const int firstVertex = list.VtxBuffer.Size;
    const char* begin = text.data();
    const char* end = begin + text.size();
    list.AddText(font, pixelSize, position, color, begin, end);
    if (f.faux) list.AddText(font, pixelSize, ImVec2(position.x + 1.0f, position.y), color, begin, end);
    if (!italic) return;
    // Shift grows with height above this line: at size 20 a vertex at the top moves 4 pixels
    // right, one on the line stays, and one below moves left.
    const float baseline = position.y + pixelSize;
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i)
        list.VtxBuffer[i].pos.x += (baseline - list.VtxBuffer[i].pos.y) * kItalicSlant;
}

} // namespace app
