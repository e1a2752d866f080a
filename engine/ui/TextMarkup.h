#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A stretch of text drawn in one style. No colour means the widget's colour.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Which tags a text widget understands.
enum MarkupTags : unsigned {
    kNoTags = 0,
    kBoldTag = 1u << 0,   // <b>…</b>
    kItalicTag = 1u << 1, // <i>…</i>
    kColorTag = 1u << 2,  // <color=#RRGGBB>…</color> (also #RGB, #RRGGBBAA)
};

// Splits text into styled runs. Only tags that are opened and closed in
// order take effect; a tag left unclosed, a closing tag with no opening and
// anything not understood are shown as text. Runs of the same style merge.
std::vector<TextRun> parseMarkup(std::string_view text, unsigned tags, bool bold = false);

} // namespace engine
