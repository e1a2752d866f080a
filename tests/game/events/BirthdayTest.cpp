/*
 * Tests the birthday list as data: searching it by date, and reading it from JSON text or a file.
 * Searches compare month and day; `FindBirthday` also counts disabled entries, while
 * `GetCurrentBirthday` skips them. Reading is forgiving at two levels: a bad record is logged and
 * dropped while the rest stay, and a bad or missing file is logged and gives an empty list. The
 * error tests therefore check both the log and what remains.
 */
#include "game/GameTestWorld.h"

#include "game/events/Birthday.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace veradell::test {
namespace {

using engine::DateTime;
using game::Birthday;
using game::BirthdayData;

Birthday birthdayListOf(std::initializer_list<BirthdayData> entries) {
    Birthday list;
    list.BirtdayList = entries;
    return list;
}

TEST(Birthday, findSeesEveryEntryButTheGreetingTakesTheFirstEnabledOne) {
    // Luis and Renata share 24 August, but he is disabled, so the greeting takes her; Paola is
    // enabled too but comes later. Iker, alone on 11 October and disabled, is found but not
    // greeted.
    const Birthday list = birthdayListOf({{"Luis", BirthdayData::Gender::Boy, 2009, 8, 24, false},
                                          {"Renata", BirthdayData::Gender::Girl, 2010, 8, 24, true},
                                          {"Paola", BirthdayData::Gender::Girl, 2010, 8, 24, true},
                                          {"Iker", BirthdayData::Gender::Boy, 2010, 10, 11, false}});
    EXPECT_TRUE(list.FindBirthday({2026, 8, 24, 23, 0, 0}));
    EXPECT_EQ(list.GetCurrentBirthday({2026, 8, 24, 23, 0, 0})->name, "Renata");
    EXPECT_TRUE(list.FindBirthday({2026, 10, 11, 0, 0, 0}));
    EXPECT_FALSE(list.GetCurrentBirthday({2026, 10, 11, 0, 0, 0}));
    // The day and the month both count, the year never.
    EXPECT_FALSE(list.FindBirthday({2026, 8, 25, 0, 0, 0}));
    // 10 November is 11 October with day and month swapped, so a mixed-up comparison would be
    // caught here.
    EXPECT_FALSE(list.FindBirthday({2026, 11, 10, 0, 0, 0}));
    EXPECT_TRUE(list.FindBirthday({1999, 8, 24, 0, 0, 0}));
}

TEST(Birthday, aWrongFieldNamesTheFileTheRecordAndTheFieldAndSkipsOnlyThatRecord) {
    struct Case {
        const char* record;
        const char* message;
    };
    // Names and values are matched exactly, case included: "girl" is refused where "Girl" is
    // accepted, and "Enable" is an unknown field. The number 1 does not pass for true, nor the
    // text "4" for a whole number.
    const Case cases[] = {
        {R"({"name": "A", "Month": 13, "Day": 1})", "BirtdayList[0] (\"A\"): field \"Month\" is out of range (13"},
        {R"({"name": "A", "Month": 0, "Day": 1})", "field \"Month\" is out of range (0"},
        {R"({"name": "A", "Month": 2, "Day": 30})", "field \"Day\" is out of range (30, month 2 has no such day)"},
        {R"({"name": "A", "Month": 4, "Day": 31})", "field \"Day\" is out of range (31, month 4"},
        {R"({"name": "A", "Month": 4, "Day": 0})", "field \"Day\" is out of range (0"},
        {R"({"name": "A", "Month": 4})", "field \"Day\" is missing"},
        {R"({"name": "A", "Month": "4", "Day": 1})", "field \"Month\" is not a whole number"},
        {R"({"name": "A", "Month": 4, "Day": 1, "gender": "girl"})", "field \"gender\" is neither"},
        {R"({"name": "A", "Month": 4, "Day": 1, "enable": 1})", "field \"enable\" is not true or false"},
        {R"({"name": "A", "Month": 4, "Day": 1, "Enable": true})", "unknown field \"Enable\""},
        {R"(["A", 4, 1])", "BirtdayList[0]: is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new world for each record gives it its own log, so a message from an earlier case
        // cannot satisfy the checks.
        GameTestWorld tw;
        // The second record is valid on purpose: it shows that reading goes on after the bad one,
        // and that 29 February is accepted as a birthday.
        const std::string text = std::string(R"({"BirtdayList": [)") + c.record +
                                 R"(, {"name": "B", "gender": "Girl", "Month": 2, "Day": 29}]})";
        const Birthday list = game::parseBirthday(text, "birthdays.json");
        EXPECT_TRUE(tw.log().contains("birthdays.json: BirtdayList[0]"));
        EXPECT_TRUE(tw.log().contains(c.message));
        // Must stop the test on failure, since the lines below index the first entry.
        ASSERT_EQ(list.BirtdayList.size(), 1u);
        EXPECT_EQ(list.BirtdayList[0].name, "B");
        EXPECT_EQ(list.BirtdayList[0].gender, BirthdayData::Gender::Girl);
        // The record gives no "enable", so an entry counts as enabled unless it says otherwise.
        EXPECT_TRUE(list.BirtdayList[0].enable);
    }
}

TEST(Birthday, aFileThatIsNoListIsReportedAndGivesNoEntries) {
    // In turn: broken JSON, an array in place of the object, an object without the list, and a
    // list that is a number.
    for (const char* text : {"{", "[]", "{}", R"({"BirtdayList": 3})"}) {
        SCOPED_TRACE(text);
        GameTestWorld tw;
        EXPECT_TRUE(game::parseBirthday(text, "birthdays.json").BirtdayList.empty());
        EXPECT_TRUE(tw.log().contains("birthdays.json: "));
    }
}

TEST(Birthday, theTownsListReadsWholeAndSpreadsOverTheYear) {
    GameTestWorld tw;
    const auto list = game::loadBirthday("birthdays.json");
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(tw.log().contains("rror"));
    ASSERT_GE(list->BirtdayList.size(), 12u);
    std::set<int> months;
    for (const BirthdayData& entry : list->BirtdayList) months.insert(entry.Month);
    // The set drops repeats, so twelve different months means that each month has at least one
    // birthday.
    EXPECT_EQ(months.size(), 12u);
}

TEST(Birthday, aMissingFileIsReportedAndGivesAnEmptyList) {
    GameTestWorld tw;
    // The result is dereferenced without a check: even for a missing file the loader must return a
    // list, not null.
    EXPECT_TRUE(game::loadBirthday("no-such-birthdays.json")->BirtdayList.empty());
    EXPECT_TRUE(tw.log().contains("no-such-birthdays.json: missing or unreadable"));
}

} // namespace
} // namespace veradell::test
