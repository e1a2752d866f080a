/*
 * Feeds marked-up strings to parseMarkup and compares the complete list of runs it returns, text
 * and style together, so a lost character fails as surely as a wrong split. A table covers small
 * inputs, a separate test covers very deep nesting, and the last test checks which tags the Text
 * and RichText widgets hand to the parser. Throughout, a tag that is not enabled, not recognised
 * or not paired has to survive as literal text.
 */
#include "UiFixture.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

#include <ostream>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TextRun plain(const char* text) { return {text, false, false, std::nullopt}; }
TextRun bold(const char* text) { return {text, true, false, std::nullopt}; }
TextRun styled(const char* text, bool b, bool i, std::optional<Color> color) { return {text, b, i, color}; }

constexpr unsigned kRich = kBoldTag | kItalicTag | kColorTag;

// The tags and bold fields become the second and third arguments of parseMarkup. With bold true
// the text starts out bold, so a bold pair inside it changes no style.
struct MarkupCase {
    const char* text;
    unsigned tags;
    bool bold;
    std::vector<TextRun> runs;
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TextMarkupTest, markupBecomesStyledRuns) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(parseMarkup(c.text, c.tags, c.bold), c.runs) << c.text;
}

// Neighbouring runs of equal style are joined, hence the single run for nested bold tags. In the
// last case the bold closing pairs across the open italic tag, which stays as text inside the bold
// run, and the italic closing then has no partner left.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMarkupTest,
    ::testing::Values(
        MarkupCase{"", kBoldTag, false, {}}, MarkupCase{"Play", kBoldTag, false, {plain("Play")}},
        MarkupCase{"Shadows: <b>High</b> now", kBoldTag, false, {plain("Shadows: "), bold("High"), plain(" now")}},
        MarkupCase{"<b>unclosed", kBoldTag, false, {plain("<b>unclosed")}},
        MarkupCase{"stray</b> end", kBoldTag, false, {plain("stray</b> end")}},
        MarkupCase{"<b>a<b>b</b>", kBoldTag, false, {plain("<b>a"), bold("b")}},
        MarkupCase{"<b>a <b>b</b> c</b>", kBoldTag, false, {bold("a b c")}},
        MarkupCase{"1 < 2 and <B>", kBoldTag, false, {plain("1 < 2 and <B>")}},
        MarkupCase{"<i>not here</i>", kBoldTag, false, {plain("<i>not here</i>")}},
        MarkupCase{"a<b>b</b>", kBoldTag, true, {bold("ab")}},
        MarkupCase{"<b>x</b>", kNoTags, false, {plain("<b>x</b>")}},
        MarkupCase{"<i>it</i><color=#FF0000>red</color>",
                   kRich,
                   false,
                   {styled("it", false, true, std::nullopt), styled("red", false, false, Color::red())}},
        MarkupCase{"<b><i>both</i></b>", kRich, false, {styled("both", true, true, std::nullopt)}},
        MarkupCase{"<color=#00FF00>g<color=#0000FF>b</color>g</color>",
                   kRich,
                   false,
                   {styled("g", false, false, Color::green()), styled("b", false, false, Color::blue()),
                    styled("g", false, false, Color::green())}},
        MarkupCase{"<color=green>x</color>", kRich, false, {plain("<color=green>x</color>")}},
        MarkupCase{"<b><i>x</b></i>", kRich, false, {bold("<i>x"), plain("</i>")}}));

// A parser that called itself for each nested tag could run out of stack at this depth.
TEST(TextMarkupDepthTest, tagsNestedAHundredThousandDeepStillPairUp) {
    constexpr int kDepth = 100000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<b><i>";
    text += "x";
    for (int i = 0; i < kDepth; ++i) text += "</i></b>";
    EXPECT_EQ(parseMarkup(text, kRich), (std::vector<TextRun>{styled("x", true, true, std::nullopt)}));

    // Closings of one kind past many open tags of another leave those as text.
    std::string mixed;
    // None of the italic closings has a partner among the 100000 open bold tags. Searching all of
    // those for each closing would take about ten billion steps, so the test also guards against
    // quadratic matching.
    for (int i = 0; i < kDepth; ++i) mixed += "<b>";
    for (int i = 0; i < kDepth; ++i) mixed += "</i>";
    const std::vector<TextRun> runs = parseMarkup(mixed, kRich);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, mixed);
}

TEST(TextWidgetsTest, theBasicTextReadsOnlyBoldWhileRichTextReadsAll) {
    Text label;
    RichText rich;
    label.text = rich.text = "<b>Hi</b> <i>there</i>";
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{bold("Hi"), plain(" <i>there</i>")}));
    EXPECT_EQ(rich.runs(), (std::vector<TextRun>{bold("Hi"), plain(" "), styled("there", false, true, std::nullopt)}));
    EXPECT_EQ(rich.displayedText(), "Hi there");
    // Changing the flag after runs() has been read shows that the earlier styled result is not
    // reused.
    label.richText = false;
    EXPECT_EQ(label.displayedText(), "<b>Hi</b> <i>there</i>");
}

} // namespace
} // namespace veradell::test
