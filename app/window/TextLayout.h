#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One styled piece of laid-out text: where its top-left corner goes, in
// screen pixels (y down).
struct PlacedRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<engine::Color> color;
    engine::Vec2 position;
};

// The width in pixels of a piece of text drawn regular or bold.
using MeasureText = std::function<float(std::string_view text, bool bold)>;

// Lays styled runs out in a screen rectangle. Lines break at '\n' and, with
// wrap on, at spaces so that no line runs past the rectangle's width (a word
// wider than the rectangle gets a line of its own; a word is never split,
// even where its style changes). Lines are lineHeight apart and aligned by
// the anchor; spaces at the end of a line do not count in its width. Text
// is UTF-8: only ASCII spaces and newlines break.
std::vector<PlacedRun> layoutText(const std::vector<engine::TextRun>& runs, const engine::UiRect& rect,
                                  engine::TextAnchor alignment, bool wrap, float lineHeight,
                                  const MeasureText& measure);

} // namespace app
