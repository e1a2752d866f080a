/*
 * Checks parsing colours from hash strings, writing them back, and blending and scaling them.
 * Parsing is strict and answers with an empty optional for bad text, while writing accepts
 * out-of-range channels and clamps them.
 */
#include "MathExpect.h"

#include <optional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

TEST(MathColor, fromHtmlAcceptsOnlyHashWithThreeSixOrEightHexDigits) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    // A three-digit form doubles each digit, so #F80 means FF, 88, 00 and green is 136/255. Four
    // digits are refused, so short forms carry no alpha. The sign and space entries catch number
    // parsers that would quietly accept them.
    const std::vector<Case> cases = {
        {"#FF8900", Color(1.0f, 137.0f / 255.0f, 0.0f)},
        {"#ffffff", Color::white()},
        {"#aBcDeF", Color(171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f)},
        {"#F80", Color(1.0f, 136.0f / 255.0f, 0.0f)},
        {"#000", Color::black()},
        {"#FF000080", Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
        {"#00000000", Color::clear()},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF0000", std::nullopt},
        {"red", std::nullopt},
        {"#F00F", std::nullopt},
        {"#FF00", std::nullopt},
        {"#FF0000F", std::nullopt},
        {"#FF0000FFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF 000", std::nullopt},
        {" #FF0000", std::nullopt},
        {"#FF0000 ", std::nullopt},
        {"#+F0000", std::nullopt},
        {"##F0000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::fromHtml(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MathColor, toHtmlRoundsAndClampsEachChannel) {
    EXPECT_EQ(Color(1.0f, 137.0f / 255.0f, 0.0f).toHtml(), "#FF8900");
    // 0.5 * 255 = 127.5 rounds to the even 128.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.2f).toHtml(), "#808080");
    // Channels outside 0 to 1 are clamped before conversion, and the NaN below becomes 00. The
    // alpha of 0.2 above is dropped from the text.
    EXPECT_EQ(Color(2.0f, -1.0f, 1.0f).toHtml(), "#FF00FF");
    EXPECT_EQ(Color(std::nanf(""), 0.0f, 0.0f).toHtml(), "#000000");
    EXPECT_EQ(Color::fromHtml("#12AB9C")->toHtml(), "#12AB9C");
}

TEST(MathColor, lerpClampsAndOperatorsScaleEveryChannel) {
    Color from = Color::black();
    Color to(1.0f, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(Color::lerp(from, to, -1.0f), from);
    EXPECT_EQ(Color::lerp(from, to, 2.0f), to);
    // Alpha is blended like the other channels: black has alpha 1 and the target 0, which gives
    // 0.5.
    EXPECT_EQ(Color::lerp(from, to, 0.5f), Color(0.5f, 0.25f, 0.0f, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(0.5f * Color::white(), Color::white() * 0.5f);
    EXPECT_EQ(Color(1.0f, 0.5f, 0.2f, 1.0f) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.1f, 0.5f));
    EXPECT_NE(Color::red(), Color::green());
    // A default colour is opaque, unlike Color::clear().
    EXPECT_EQ(Color().a, 1.0f);
}

} // namespace veradell::test
