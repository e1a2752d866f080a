/*
 * Pins down the exact text made from numbers, booleans and strings, how that text is put into
 * patterns, and how numbers are read back. The float and double tables fix the layout, and a sweep
 * over bit patterns then shows that toText and parseFloat undo each other. Pattern filling is
 * tested for both accepted and rejected input. The remaining tests cover the small string helpers
 * and strict number parsing, where bad input yields an empty optional.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TEST(Format, floatTextIsTheShortestRoundTripInTheGameLayout) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain digits are used from 0.0001 up to below 1e15, and an exponent with a sign and at least
    // two digits outside that range. The smallest subnormal prints as 1E-45, because one digit is
    // enough to tell it from its neighbours.
    const std::vector<Case> cases{
        {1.0f, "1"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-2.5f, "-2.5"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1e-5f, "1E-05"},
        {1.5e15f, "1.5E+15"},
        {1e15f, "1E+15"},
        {1e14f, "100000000000000"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.4e-45f, "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toText(c.value), c.text) << c.text;
    }
}

TEST(Format, doubleTextUsesTheDoublesOwnShortestDigits) {
    EXPECT_EQ(toText(0.1), "0.1");
    EXPECT_EQ(toText(-2.5), "-2.5");
    // Widening 0.1f keeps the float's rounding error, and the double needs these extra digits to
    // be read back exactly.
    EXPECT_EQ(toText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(toText(123456789012345.0), "123456789012345");
    EXPECT_EQ(toText(1e15), "1E+15");
    EXPECT_EQ(toText(1.7976931348623157e308), "1.7976931348623157E+308");
    EXPECT_EQ(toText(1e-100), "1E-100");
}

// Eight steps of the loop make up one exponent, and the odd 3 in the step also varies the low
// mantissa bits. It begins at 1 and ends below the pattern of infinity, so zero, infinity and NaN
// are left out.
TEST(Format, everyFloatTextReadsBackToTheSameBits) {
    // A spread of bit patterns: normals, subnormals and every exponent.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00100003u) {
        float value;
        // Copying the bytes makes a float from its bit pattern without the undefined behaviour of
        // a pointer cast.
        std::memcpy(&value, &bits, sizeof value);
        std::optional<float> back = parseFloat(toText(value));
        ASSERT_TRUE(back.has_value()) << toText(value);
        // With zero and NaN left out, equal values also mean equal bits.
        EXPECT_EQ(*back, value) << toText(value);
    }
}

TEST(Format, otherValuesConvertAsTheLogsExpect) {
    EXPECT_EQ(toText(true), "True");
    EXPECT_EQ(toText(false), "False");
    EXPECT_EQ(toText(-42), "-42");
    EXPECT_EQ(toText(9000000000LL), "9000000000");
    EXPECT_EQ(toText(std::int64_t{-5}), "-5");
    EXPECT_EQ(toText('x'), "x");
    EXPECT_EQ(toText("text"), "text");
    EXPECT_EQ(format("{0} {1} {2} {3}", std::string("Tuesday"), 22, 0.5f, false), "Tuesday 22 0.5 False");
}

TEST(Format, compositeFillsPlaceholdersAndEscapedBraces) {
    const std::vector<std::string> args{"a", "b"};
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Doubled braces are read from the left, so {{{0}}} is an open brace, the first argument and a
    // close brace. An index may have leading zeros: {01} picks argument 1.
    for (const Case& c : {Case{"{0} {1}", "a b"}, Case{"{1}{0}{1}", "bab"}, Case{"{{{0}}}", "{a}"}, Case{"}}{{", "}{"},
                          Case{"no braces", "no braces"}, Case{"", ""}, Case{"{01}", "b"}}) {
        EXPECT_EQ(composite(c.pattern, args), c.text) << c.pattern;
    }
}

TEST(Format, compositeRejectsMalformedPatternsAndMissingArguments) {
    const std::vector<std::string> args{"a", "b"};
    // Width and format parts such as {0,5} and {0:00} count as malformed, as does a lone closing
    // brace. With two arguments the highest index is 1, so {2} fails.
    for (const char* pattern : {"{", "{0", "{}", "{a}", "{ 0}", "{0,5}", "{0:00}", "}", "a } b", "{2}", "{99999999}"}) {
        try {
            composite(pattern, args);
            // Reached only when composite returned instead of throwing.
            ADD_FAILURE() << "accepted " << pattern;
        } catch (const FormatError& e) {
            // The message must quote the whole pattern, so that a bad text can be found from the
            // log.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + pattern + "\""), std::string::npos) << e.what();
        }
    }
}

TEST(Format, textHelpersWorkOnAsciiAndLeaveOtherBytesAlone) {
    EXPECT_EQ(padLeft("7", 2, '0'), "07");
    // Padding only adds: text already longer than the width comes back whole.
    EXPECT_EQ(padLeft("123", 2, '0'), "123");
    EXPECT_EQ(padLeft("ab", 4), "  ab");
    EXPECT_EQ(trim(" \t text  \r\n"), "text");
    EXPECT_EQ(trim("   "), "");
    // Ñ takes more than one byte in UTF-8, and none of them is an ASCII letter, so it keeps its
    // case.
    EXPECT_EQ(toLower("Spanish ÑAND"), "spanish Ñand");
    EXPECT_EQ(replaceAll("one//two//", "//", "\n"), "one\ntwo\n");
    // Inserted text is not searched again; otherwise replacing a with aa would go on for ever.
    EXPECT_EQ(replaceAll("a-a", "a", "aa"), "aa-aa");
    EXPECT_EQ(replaceAll("{year} ok", "{year}", "2027"), "2027 ok");
    // An empty search text would match everywhere, so it leaves the input unchanged.
    EXPECT_EQ(replaceAll("same", "", "x"), "same");
    EXPECT_TRUE(startsWith("Languages/english", "Languages/"));
    EXPECT_FALSE(startsWith("Lang", "Languages/"));
    EXPECT_TRUE(endsWith("english.xml", ".xml"));
    EXPECT_FALSE(endsWith("xml", ".xml"));
}

TEST(Format, parseNumbersTakesOnlyWholeNumbers) {
    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // 2147483648 is one above the largest int and gives no value instead of wrapping. A single
    // plus sign is accepted, spaces and trailing characters are not.
    for (const IntCase& c :
         {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+3", 3}, IntCase{"2147483647", 2147483647},
          IntCase{"2147483648", std::nullopt}, IntCase{"", std::nullopt}, IntCase{"4x", std::nullopt},
          IntCase{" 4", std::nullopt}, IntCase{"+-4", std::nullopt}, IntCase{"1.0", std::nullopt}}) {
        EXPECT_EQ(parseInt(c.text), c.value) << c.text;
    }
    struct FloatCase {
        const char* text;
        std::optional<float> value;
    };
    // A number too large for a float, such as 1e99, is refused, although the word Infinity is read
    // as that value.
    for (const FloatCase& c :
         {FloatCase{"0.1", 0.1f}, FloatCase{"-2.5", -2.5f}, FloatCase{"1E-05", 1e-5f}, FloatCase{"+7", 7.0f},
          FloatCase{"Infinity", std::numeric_limits<float>::infinity()}, FloatCase{"1.5 ", std::nullopt},
          FloatCase{"abc", std::nullopt}, FloatCase{"", std::nullopt}, FloatCase{"1e99", std::nullopt}}) {
        EXPECT_EQ(parseFloat(c.text), c.value) << c.text;
    }
    // NaN is not equal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(parseFloat("NaN").value()));
}

} // namespace
} // namespace veradell::test
