#include "app/window/TextLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace app;

namespace {

using engine::TextAnchor;
using engine::TextRun;
using engine::UiRect;

constexpr float kLine = 20.0f;

// 10 px a character (12 bold), counting UTF-8 code points, not bytes.
float measure(std::string_view text, bool bold) {
    float width = 0.0f;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) width += bold ? 12.0f : 10.0f;
    return width;
}

TextRun run(std::string text, bool bold = false, std::optional<engine::Color> color = std::nullopt) {
    return {std::move(text), bold, false, color};
}

std::vector<PlacedRun> lay(const std::vector<TextRun>& runs, UiRect rect, bool wrap = true,
                           TextAnchor anchor = TextAnchor::UpperLeft) {
    return layoutText(runs, rect, anchor, wrap, kLine, measure);
}

struct Expected {
    std::string text;
    float x;
    float y;
};

void expectPlaced(const std::vector<PlacedRun>& placed, const std::vector<Expected>& expected) {
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(placed[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(placed[i].position.x, expected[i].x);
        EXPECT_FLOAT_EQ(placed[i].position.y, expected[i].y);
    }
}

TEST(TextLayout, linesBreakAtSpacesAndNewlinesWithoutRunningPastTheRect) {
    const UiRect rect{5.0f, 7.0f, 75.0f, 100.0f};
    // "aaa bbb" is 70 px: it fits; the third word does not.
    expectPlaced(lay({run("aaa bbb ccc")}, rect), {{"aaa bbb", 5, 7}, {"ccc", 5, 27}});
    // A word wider than the rect keeps a line of its own.
    expectPlaced(lay({run("a verylongword b")}, {0, 0, 50, 100}), {{"a", 0, 0}, {"verylongword", 0, 20}, {"b", 0, 40}});
    // Accented letters never split a word or a line.
    expectPlaced(lay({run("ñandú año")}, {0, 0, 60, 100}), {{"ñandú", 0, 0}, {"año", 0, 20}});
    // Without wrap only newlines break.
    expectPlaced(lay({run("one two\nthree")}, {0, 0, 10, 100}, false), {{"one two", 0, 0}, {"three", 0, 20}});
    expectPlaced(lay({run("\nx")}, {0, 0, 100, 100}), {{"x", 0, 20}});
}

TEST(TextLayout, aWordThatChangesStyleStaysWholeAndEachStyleIsPlacedAfterTheLast) {
    // "Hel" bold (36 px) + "lo" (20 px) = 56 px fits in 60; " world" must wrap.
    const std::vector<PlacedRun> placed = lay({run("Hel", true), run("lo world")}, {0, 0, 60, 100});
    expectPlaced(placed, {{"Hel", 0, 0}, {"lo", 36, 0}, {"world", 0, 20}});
    EXPECT_TRUE(placed[0].bold);
    EXPECT_FALSE(placed[1].bold);

    // Runs of the same style merge into one piece.
    const engine::Color orange{1.0f, 0.5f, 0.0f};
    const std::vector<PlacedRun> colored =
        lay({run("ab", false, orange), run("cd", false, orange), run("ef")}, {0, 0, 100, 100});
    expectPlaced(colored, {{"abcd", 0, 0}, {"ef", 40, 0}});
    EXPECT_EQ(colored[0].color, orange);
    EXPECT_FALSE(colored[1].color);
}

TEST(TextLayout, theAnchorPlacesTheBlockAndEndingSpacesDoNotCount) {
    const UiRect rect{100.0f, 50.0f, 200.0f, 100.0f};
    struct Case {
        TextAnchor anchor;
        float x;
        float y;
    };
    // One line 20 px wide and 20 px tall; the trailing spaces are left out.
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, 100, 50},  {TextAnchor::UpperCenter, 190, 50},  {TextAnchor::UpperRight, 280, 50},
        {TextAnchor::MiddleLeft, 100, 90}, {TextAnchor::MiddleCenter, 190, 90}, {TextAnchor::MiddleRight, 280, 90},
        {TextAnchor::LowerLeft, 100, 130}, {TextAnchor::LowerCenter, 190, 130}, {TextAnchor::LowerRight, 280, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        expectPlaced(lay({run("ab   ")}, rect, true, c.anchor), {{"ab", c.x, c.y}});
    }
    // Two lines, each centred on its own width, the block in the middle.
    expectPlaced(lay({run("abcd ef")}, {0, 0, 50, 100}, true, TextAnchor::MiddleCenter),
                 {{"abcd", 5, 30}, {"ef", 15, 50}});
}

} // namespace
} // namespace veradell::test
