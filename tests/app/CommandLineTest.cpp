/*
 * Feeds whole argument lists to the command line parser and checks both outcomes of the variant it
 * returns: filled options or an error with a message. Two tables drive the tests, one pairing
 * arguments with checks on the options, the other with text fragments the message has to contain.
 * A last test looks for flags in the usage text. The cases run in isolation, since each parse
 * starts from its own list and shares no state with the next.
 */
#include "app/headless/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace veradell::test {

using namespace app;

namespace {

// Spells out the variant type, so a change in what the parser returns stops the build here rather
// than somewhere inside the table loops.
std::variant<Options, CommandLineError> parse(const std::vector<std::string>& arguments) {
    return parseCommandLine(arguments);
}

// The check is called only after the parse has produced options, so it can read the fields without
// looking for an error first.
struct GoodCase {
    std::vector<std::string> arguments;
    std::function<void(const Options&)> check;
};

TEST(CommandLine, goodFlagSetsFillTheOptions) {
    // The two long rows sit on the limit of 2^53 frames, which is still accepted. 9007199254740992
    // s at dt 1 is exactly 2^53 frames, and 1 s at 1.1102230246251565e-16, which is 2^-53, comes
    // to the same count. Zero frames is also a valid request, distinct from giving no frame count
    // at all.
    const std::vector<GoodCase> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames);
             EXPECT_FALSE(o.seconds);
             EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
             EXPECT_TRUE(o.scene.empty());
             EXPECT_TRUE(o.dataDir.empty());
             EXPECT_EQ(o.logLevel, engine::LogLevel::Info);
             EXPECT_EQ(o.device, engine::DeviceKind::Desktop);
             EXPECT_FALSE(o.play);
         }},
        {{"--device", "phone"}, [](const Options& o) { EXPECT_EQ(o.device, engine::DeviceKind::Phone); }},
        {{"--device=tv"}, [](const Options& o) { EXPECT_EQ(o.device, engine::DeviceKind::Tv); }},
        {{"--device", "desktop"}, [](const Options& o) { EXPECT_EQ(o.device, engine::DeviceKind::Desktop); }},
        {{"--headless", "--frames", "30"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 30u);
         }},
        {{"--seconds=2.5", "--dt", "0.05"},
         [](const Options& o) {
             // An exact comparison works here because 2.5 has an exact binary form.
             EXPECT_EQ(o.seconds, 2.5);
             EXPECT_DOUBLE_EQ(o.dt, 0.05);
         }},
        {{"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0u); }},
        {{"--seconds", "9007199254740992", "--dt", "1"},
         [](const Options& o) { EXPECT_EQ(o.seconds, 9007199254740992.0); }},
        {{"--seconds", "1", "--dt", "1.1102230246251565e-16"}, [](const Options& o) { EXPECT_EQ(o.seconds, 1.0); }},
        {{"--date", "2026-12-31T23:59:00"},
         [](const Options& o) {
             ASSERT_TRUE(o.date);
             EXPECT_EQ(*o.date, (engine::DateTime{2026, 12, 31, 23, 59, 0, 0}));
         }},
        {{"--scene", "Town", "--input", "walk.txt", "--data-dir", "/tmp/v d", "--device-language", "spanish", "--seed",
          "18446744073709551615", "--log-level", "warning", "--dump", "out.json"},
         [](const Options& o) {
             EXPECT_EQ(o.scene, "Town");
             EXPECT_EQ(o.inputFile, "walk.txt");
             EXPECT_EQ(o.dataDir, "/tmp/v d");
             EXPECT_EQ(o.deviceLanguage, "spanish");
             // This is 2^64 - 1, the largest seed the type holds. Reading it by way of a double
             // would round it up to 2^64, so the row holds the parser to full 64-bit integers.
             EXPECT_EQ(o.seed, std::optional<std::uint64_t>(18446744073709551615u));
             EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
             EXPECT_EQ(o.dumpFile, "out.json");
         }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--play"}, [](const Options& o) { EXPECT_TRUE(o.play); }},
        {{"--frames", "60", "--screenshot", "shot.png"},
         [](const Options& o) {
             // Asking for a screenshot leaves the run windowed. The table of bad flags has the
             // other half of the rule: a screenshot needs a frame count above zero and refuses
             // --headless.
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.frames, 60u);
             EXPECT_EQ(o.screenshotFile, "shot.png");
         }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        auto parsed = parse(c.arguments);
        if (auto* error = std::get_if<CommandLineError>(&parsed)) {
            ADD_FAILURE() << error->message;
            // Goes on to the next row, because std::get on a variant holding an error would throw
            // and hide the results of the rows after it.
            continue;
        }
        c.check(std::get<Options>(parsed));
    }
}

TEST(CommandLine, badFlagSetsGiveAMessageNamingTheFlagAndValue) {
    // Each row gives the arguments and the fragments expected in the message, in no set order.
    // 9007199254740994 is the next double above 2^53, so it is the smallest value at dt 1 that
    // breaks the frame limit; 1.1102230246251564e-16 breaks it from the other side by making the
    // step a hair too short. Values are matched with their quotes where the message repeats the
    // user's own text, while 1e20 comes back as the formatted number 1e+20.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--bogus"}, {"unknown flag", "--bogus"}},
        {{"--bogus=1"}, {"unknown flag", "--bogus"}},
        {{"-f"}, {"unknown flag", "-f"}},
        {{"stray"}, {"unexpected argument", "stray"}},
        {{"--frames"}, {"--frames needs a value"}},
        {{"--scene", "--frames", "3"}, {"--scene needs a value"}},
        {{"--dump="}, {"--dump needs a value"}},
        {{"--frames", "x"}, {"--frames", "'x'"}},
        {{"--frames", "-3"}, {"--frames", "'-3'"}},
        {{"--frames", "3.5"}, {"--frames", "'3.5'"}},
        {{"--dt", "0"}, {"--dt", "'0'"}},
        {{"--dt", "-0.1"}, {"--dt", "'-0.1'"}},
        {{"--dt", "1e-60"}, {"--dt", "'1e-60'"}},
        {{"--dt", "inf"}, {"--dt", "'inf'"}},
        {{"--seconds", "-1"}, {"--seconds", "'-1'"}},
        {{"--seconds", "9007199254740994", "--dt", "1"}, {"--seconds", "9007199254740994", "--dt 1", "2^53 frames"}},
        {{"--seconds", "1", "--dt", "1.1102230246251564e-16"}, {"--seconds", "2^53 frames"}},
        {{"--seconds", "1e20"}, {"--seconds", "1e+20", "2^53 frames"}},
        {{"--seconds", "1", "--dt", "1e-30"}, {"--seconds", "1e-30", "2^53 frames"}},
        {{"--seed", "abc"}, {"--seed", "'abc'"}},
        {{"--date", "2026-13-01T00:00:00"}, {"--date", "'2026-13-01T00:00:00'"}},
        {{"--date", "tomorrow"}, {"--date", "'tomorrow'"}},
        {{"--log-level", "loud"}, {"--log-level", "'loud'"}},
        {{"--device", "Phone"}, {"--device", "'Phone'", "desktop, phone, tv"}},
        {{"--device", "tablet"}, {"--device", "'tablet'"}},
        {{"--device="}, {"--device needs a value"}},
        {{"--frames", "3", "--seconds", "1"}, {"--frames", "--seconds"}},
        {{"--frames", "3", "--frames", "4"}, {"--frames", "more than once"}},
        {{"--headless=yes"}, {"--headless takes no value"}},
        {{"--screenshot", "shot.png"}, {"--screenshot", "--frames N"}},
        {{"--screenshot", "shot.png", "--frames", "0"}, {"--screenshot", "--frames N"}},
        {{"--screenshot", "shot.png", "--seconds", "2"}, {"--screenshot", "--frames N"}},
        {{"--screenshot", "shot.png", "--frames", "5", "--headless"}, {"--screenshot", "--headless"}},
    };
    for (const auto& [arguments, fragments] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        auto parsed = parse(arguments);
        auto* error = std::get_if<CommandLineError>(&parsed);
        // Stops the whole test when bad flags are accepted, as the loop below reads the message
        // through this pointer.
        ASSERT_NE(error, nullptr);
        for (const std::string& fragment : fragments)
            EXPECT_NE(error->message.find(fragment), std::string::npos) << error->message;
    }
}

TEST(CommandLine, usageListsEveryFlag) {
    const std::string text = usage();
    // Some entries include the placeholder, such as "--frames N", so renaming a placeholder in the
    // help text fails here too.
    for (const char* flag :
         {"--headless", "--frames N", "--seconds S", "--dt", "--scene NAME", "--input FILE", "--date", "--data-dir DIR",
          "--device-language", "--device KIND", "--seed", "--log-level", "--dump FILE", "--screenshot FILE", "--help"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
}

} // namespace
} // namespace veradell::test
