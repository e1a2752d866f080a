/*
 * Checks the binary form of a save record in both directions: `write` must give an exact sequence
 * of bytes, and `read` must give the same record back, or an error and no data. The known-good
 * bytes in `kStartingSave` serve twice, first as the expected output and later as the input that
 * the refusal test damages in one place at a time.
 */
#include "game/core/SaveDataStream.h"
#include "game/core/SaveGolden.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace veradell::test {
namespace {

using game::SaveData;
using game::SaveDataStream;

TEST(SaveDataStreamTest, theStartingRecordIsWrittenByteForByte) {
    EXPECT_EQ(SaveDataStream::write(SaveData(1, 0.0f, 100, 0, 1)), kStartingSave);
}

TEST(SaveDataStreamTest, theSecondConstructorTakesCoinsSecondAndStoresInFieldOrder) {
    // The arguments run level, coins, hungry, kills, day, so the 12.5 in second place must land in
    // `Coins`. A different value for each field exposes two that are swapped.
    const SaveData data(3, 12.5f, 80, 7, 9);
    EXPECT_EQ(data.Level, 3);
    EXPECT_EQ(data.Hungry, 80);
    EXPECT_EQ(data.Kills, 7);
    EXPECT_EQ(data.Coins, 12.5f);
    EXPECT_EQ(data.day, 9);
    EXPECT_EQ(SaveData(), SaveData(0, 0.0f, 0, 0, 0));
}

TEST(SaveDataStreamTest, everyRecordReadsBackAsWritten) {
    const SaveData cases[] = {
        SaveData(1, 0.0f, 100, 0, 1),
        SaveData(-5, -0.25f, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0),
        SaveData(42, 1234.5678f, 3, 99, 365),
    };
    // The comparison is exact, so a float such as 1234.5678f must come back without rounding, and
    // the 32-bit limits must keep their sign.
    for (const SaveData& data : cases) {
        const auto bytes = SaveDataStream::write(data);
        ASSERT_EQ(bytes.size(), SaveDataStream::kSize);
        const auto read = SaveDataStream::read(bytes);
        // Stopping here keeps the next check from dereferencing an empty result.
        ASSERT_TRUE(read.data) << read.error;
        EXPECT_EQ(*read.data, data);
    }
}

struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* reported;
};

TEST(SaveDataStreamTest, anyOtherLayoutIsRefusedWithTheFieldNamed) {
    // The numeric cases index straight into the record of 175 bytes: one byte less is reported as
    // 174, one more as 176, and index 174 is the last byte.
    const Damage cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, "this one has 0"},
        {"one byte short", [](auto& b) { b.pop_back(); }, "this one has 174"},
        {"trailing byte", [](auto& b) { b.push_back(0); }, "this one has 176"},
        {"header record type", [](auto& b) { b[0] = 1; }, "header record type"},
        {"root id", [](auto& b) { b[1] = 2; }, "header RootId"},
        {"major version", [](auto& b) { b[9] = 2; }, "header MajorVersion"},
        {"library record", [](auto& b) { b[17] = 13; }, "library record type"},
        {"library name", [](auto& b) { b[30] = 'x'; }, "library name"},
        {"library name length", [](auto& b) { b[22] = 69; }, "library name"},
        {"class record type", [](auto& b) { b[93] = 4; }, "class record type"},
        {"class name", [](auto& b) { b[106] = 'b'; }, "class name"},
        {"member count", [](auto& b) { b[107] = 6; }, "class MemberCount"},
        {"member name", [](auto& b) { b[112] = 'l'; }, "class member names"},
        {"binary type", [](auto& b) { b[141] = 1; }, "class member binary types"},
        {"coins stored as Int32", [](auto& b) { b[148] = 8; }, "class member primitive types"},
        {"class library id", [](auto& b) { b[150] = 3; }, "class LibraryId"},
        {"message end", [](auto& b) { b[174] = 0; }, "message end record type"},
    };
    for (const Damage& damage : cases) {
        // A fresh copy for each case keeps earlier damage out, so the error can only come from the
        // change just made.
        std::vector<std::uint8_t> bytes = kStartingSave;
        damage.apply(bytes);
        const auto read = SaveDataStream::read(bytes);
        EXPECT_FALSE(read.data) << damage.what;
        EXPECT_NE(read.error.find(damage.reported), std::string::npos) << damage.what << ": " << read.error;
    }
}

} // namespace
} // namespace veradell::test
