/*
 * Tests a store of typed int, float and string values, both on its own and behind a file or memory
 * backend. The file tests open it through a fixture that collects every report, and they often
 * reopen the same path, so that they see what reached the disk and not what the first store
 * remembers. A file that cannot be used is moved aside under a numbered name and reported once,
 * and the store starts empty but can still save. A save that fails is reported too, and must leave
 * both the value in memory and any earlier file as they were.
 */
#include "engine/platform/PrefsStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class PrefsFile : public ::testing::Test {
protected:
    PrefsStore open() {
        // Uses the value of file at the time of the call, so a test may point it elsewhere first.
        // The callback holds this, so a store must not outlive the fixture. Reports from all
        // stores opened here add up in errors.
        return PrefsStore::open(file, [this](const std::string& message) { errors.push_back(message); });
    }

    // Declared before file, whose initialiser uses it. The fixture only names prefs.json and does
    // not create it.
    TempFolder folder{"prefs"};
    fs::path file = folder.path() / "prefs.json";
    std::vector<std::string> errors;
};

TEST_F(PrefsFile, everyTypeRoundTripsExactlyThroughTheFile) {
    // Edge values of float: 16777217 does not fit its 24-bit precision and becomes 16777216,
    // 3.4028235e38 is the largest finite value, 1.4e-45 the smallest subnormal one, and infinity
    // has no JSON number form. They are compared exactly later, without a tolerance.
    const std::vector<float> floats{0.1f,        0.3f,          -2.5f,    1e-5f,
                                    16777217.0f, 3.4028235e38f, 1.4e-45f, std::numeric_limits<float>::infinity()};
    const std::string quoted = "she said \"hi\" \\ back\nnew line";
    const std::string utf8 = "año ñ 日本 😀";
    {
        // This store is gone at the end of the block, so the reads below can only come from the
        // file.
        PrefsStore store = open();
        store.setInt("zero", 0);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        // Kept out of the list because NaN is not equal to itself and an equality check would
        // fail.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("quoted", quoted);
        store.setString("utf8", utf8);
        store.setString("empty", "");
    }
    PrefsStore store = open();
    // The default differs from the stored 0, so a lost key would show.
    EXPECT_EQ(store.getInt("zero", 9), 0);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    for (std::size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(store.getFloat("f" + std::to_string(i)), floats[i]) << i;
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("quoted"), quoted);
    EXPECT_EQ(store.getString("utf8"), utf8);
    // A missing key also reads as an empty string, so only hasKey can show that this one was
    // stored.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Floats are written as their short text, not their long double expansion.
    EXPECT_NE(TempFolder::read(file).find("\"value\": 0.1\n"), std::string::npos);
}

TEST_F(PrefsFile, everyChangeIsWrittenThroughWithoutLeavingATemporaryFile) {
    PrefsStore store = open();
    // Opening alone must not create the file; the first change does.
    EXPECT_FALSE(fs::exists(file));
    store.setInt("shadows", 2);
    // The first store is still open here, so the value must be on disk as soon as setInt returns.
    EXPECT_EQ(open().getInt("shadows"), 2);
    store.setString("lang", "spanish");
    store.deleteKey("shadows");
    PrefsStore reopened = open();
    EXPECT_FALSE(reopened.hasKey("shadows"));
    EXPECT_EQ(reopened.getString("lang"), "spanish");
    store.deleteAll();
    EXPECT_TRUE(open().keys().empty());
    // The += works on a temporary copy of the path, so file itself keeps its name.
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsFile, damagedFilesAreReportedMovedAsideAndReplacedByAnEmptyStore) {
    struct Case {
        // Rows with embedded zero bytes need the s suffix; without it the text would end at the
        // first zero.
        std::string content;
        // Each of these fragments must occur in the single report for the case.
        std::vector<const char*> mentions;
    };
    // The number rows fail at different stages. 1e300 fits a double but not a float, so it parses
    // and then fails the float range, whereas 1e400 overflows even a double and fails while
    // parsing. In the UTF-8 rows, C3 opens a two-byte sequence that 28 cannot continue, and FF
    // never occurs in UTF-8.
    const std::vector<Case> cases{
        {"garbage {", {"line 1, column"}},
        {"{\"a\": {\"type\": \"int\", \"value\": 1},\n \"b\": ", {"line 2"}},
        {"", {"parse error"}},
        {"[1, 2]", {"top level", "array"}},
        {"{\"lang\": \"spanish\"}", {"\"lang\"", "string"}},
        {"{\"lang\": {\"value\": \"spanish\"}}", {"\"lang\"", "\"type\""}},
        {"{\"lang\": {\"type\": \"string\"}}", {"\"lang\"", "\"value\""}},
        {"{\"shadows\": {\"type\": \"int\", \"value\": \"2\"}}", {"\"shadows\"", "\"value\"", "string"}},
        {"{\"shadows\": {\"type\": \"int\", \"value\": 2.5}}", {"\"shadows\"", "\"value\""}},
        {"{\"shadows\": {\"type\": \"int\", \"value\": 18446744073709551615}}", {"\"shadows\"", "out of range"}},
        {"{\"volume\": {\"type\": \"double\", \"value\": 1}}", {"\"volume\"", "\"type\"", "\"double\""}},
        {"{\"volume\": {\"type\": \"float\", \"value\": true}}", {"\"volume\"", "boolean"}},
        {"{\"volume\": {\"type\": \"float\", \"value\": 1e300}}", {"\"volume\"", "float range"}},
        {"{\"lang\": {\"type\": \"string\", \"value\": 3}}", {"\"lang\"", "number"}},
        {"{\"volume\": {\"type\": \"float\", \"value\": 1e400}}", {"overflow", "1e400"}},
        {"{\"shadows\": {\"type\": \"int\", \"value\": -1e400}}", {"overflow", "-1e400"}},
        {"1e400", {"overflow"}},
        {"\"text\"", {"top level", "string"}},
        {"null", {"top level", "null"}},
        {"{\"lang\": {\"type\": \"string\", \"value\": \"\xC3\x28\"}}", {"UTF-8"}},
        {"{\"\xFF\": {\"type\": \"int\", \"value\": 1}}", {"UTF-8"}},
        {"{\"lang\": {\"type\": \"string\", \"value\": \"a\0b\"}}"s, {"parse error"}},
        {"\0\0\0\0"s, {"parse error"}},
        {"{\"lang\": {\"type\": \"string\", \"value\": \"span", {"parse error"}},
        {"{} {}", {"parse error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // A folder for each case, so that the moved file gets the number 1 every time.
        TempFolder caseFolder("prefs-damaged");
        fs::path damaged = caseFolder.write("prefs.json", c.content);
        std::vector<std::string> reports;
        PrefsStore store = PrefsStore::open(damaged, [&](const std::string& m) { reports.push_back(m); });

        EXPECT_TRUE(store.keys().empty());
        // Asserted because the checks below index the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(damaged.string()), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("prefs.json.damaged-1"), std::string::npos) << reports[0];
        for (const char* mention : c.mentions) EXPECT_NE(reports[0].find(mention), std::string::npos) << reports[0];
        EXPECT_EQ(TempFolder::read(fs::path(damaged) += ".damaged-1"), c.content);
        // The file is moved, not copied, which leaves the name free for the next save.
        EXPECT_FALSE(fs::exists(damaged));

        store.setInt("after", 1);
        reports.clear();
        EXPECT_EQ(PrefsStore::open(damaged, [&](const std::string& m) { reports.push_back(m); }).getInt("after"), 1);
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(PrefsFile, aSecondDamagedFileDoesNotReplaceTheFirstDamagedCopy) {
    folder.write("prefs.json", "first damage");
    open();
    folder.write("prefs.json", "[\"second damage\"]");
    open();
    // Both opens report into the same list, so the second entry belongs to the second file. It
    // takes the number 2 because the first copy still holds 1.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("prefs.json.damaged-2"), std::string::npos) << errors[1];
    EXPECT_EQ(TempFolder::read(folder.path() / "prefs.json.damaged-1"), "first damage");
    EXPECT_EQ(TempFolder::read(folder.path() / "prefs.json.damaged-2"), "[\"second damage\"]");
}

TEST_F(PrefsFile, whatIsNotARegularFileOrIsTooLargeIsMovedAsideWithoutReadingIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::vector<const char*> mentions;
    };
    // Reading some of these would never finish: opening a FIFO for reading normally waits for a
    // writer, and /dev/zero has no end. The kind and size must therefore be checked before any
    // read.
    const std::vector<Case> cases{
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, {"FIFO", "not a regular file"}},
        {"a link to an endless device",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         {"character device"}},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, {"folder"}},
        {"a file one byte over 16 MB",
         [](const fs::path& f) {
             // Creates an empty file that is closed again at the end of the statement, because
             // resize_file needs an existing one. With parentheses instead of braces the line
             // would declare a variable named f.
             std::ofstream{f};
             fs::resize_file(f, 16777217);
         },
         {"16777217 bytes", "limit of 16777216"}},
        {"a file of 16 MB is read",
         [](const fs::path& f) {
             std::ofstream{f};
             // Exactly at the limit, so the file is read. Its zero bytes are not JSON, and the
             // parse error in the report proves that the content was looked at.
             fs::resize_file(f, 16777216);
         },
         {"is damaged: parse error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder("prefs-unreadable");
        const fs::path prefs = caseFolder.path() / "prefs.json";
        c.make(prefs);
        // Taken before opening, which moves the entry away. symlink_status does not follow links,
        // so for the link case the later comparison shows that the link itself was moved and not
        // its target.
        const fs::file_type type = fs::symlink_status(prefs).type();
        std::vector<std::string> reports;
        PrefsStore store = PrefsStore::open(prefs, [&](const std::string& m) { reports.push_back(m); });

        EXPECT_TRUE(store.keys().empty());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(prefs.string()), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("prefs.json.damaged-1"), std::string::npos) << reports[0];
        for (const char* mention : c.mentions) EXPECT_NE(reports[0].find(mention), std::string::npos) << reports[0];
        EXPECT_EQ(fs::symlink_status(fs::path(prefs) += ".damaged-1").type(), type);

        store.setInt("after", 1);
        EXPECT_EQ(reports.size(), 1u) << reports.back();
        EXPECT_EQ(PrefsStore::open(prefs, {}).getInt("after"), 1);
    }
}

TEST_F(PrefsFile, aLinkedFileIsReadAndWrittenThroughItsLink) {
    const fs::path real =
        folder.write("elsewhere/real.json", "{\"lang\": {\"type\": \"string\", \"value\": \"thai\"}}");
    fs::create_symlink(real, file);
    PrefsStore store = open();
    EXPECT_EQ(store.getString("lang"), "thai");
    store.setInt("shadows", 1);
    // Renaming a new file onto the link's own path would replace the link with a regular file, so
    // the save has to land on the target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(PrefsStore::open(real, {}).getInt("shadows"), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PrefsFile, eachSaveMakesATemporaryFileOfItsOwn) {
    // Another game's temporary file under the old shared name no longer stands in the way.
    fs::create_directories(fs::path(file) += ".tmp");
    PrefsStore store = open();
    store.setInt("shadows", 2);
    EXPECT_EQ(open().getInt("shadows"), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The two entries are prefs.json and the folder made above. A leftover temporary file would be
    // a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(PrefsFile, aSaveWhoseTemporaryFileCannotBeMadeLeavesTheFileByteForByte) {
    file = folder.fileAtPathLimit("prefs.json");
    // Laid out differently from the store's own output, which puts each value on its own line, so
    // even a rewrite with the same content would be noticed.
    const std::string previous = "{\n  \"shadows\": {\"type\": \"int\", \"value\": 1}\n}\n";
    std::ofstream(file, std::ios::binary) << previous;
    PrefsStore store = open();
    store.setInt("shadows", 3);
    EXPECT_EQ(store.getInt("shadows"), 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("could not be saved"), std::string::npos) << errors[0];
    EXPECT_EQ(TempFolder::read(file), previous);
    // Only the file itself may be there, with no remains of the failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PrefsFile, aFailedSaveIsReportedAndTheValueStaysInMemory) {
    folder.write("blocker", "a file where a folder should be");
    // The parent is a regular file, so nothing can be created below it.
    file = folder.path() / "blocker" / "prefs.json";
    PrefsStore store = open();
    store.setInt("shadows", 3);
    EXPECT_EQ(store.getInt("shadows"), 3);
    // One report for opening and saving together: the unreachable path is not reported twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("blocker"), std::string::npos) << errors[0];
}

TEST(PrefsStore, readsWithTheWrongTypeGiveTheDefault) {
    // Built without a path or backend, so the values live in memory only.
    PrefsStore store;
    store.setInt("count", 5);
    store.setFloat("volume", 0.5f);
    store.setString("lang", "french");
    // Types are not converted: the int 5 is not read as 5.0f, and the caller's default is
    // returned.
    EXPECT_EQ(store.getFloat("count", 2.0f), 2.0f);
    EXPECT_EQ(store.getString("count", "none"), "none");
    EXPECT_EQ(store.getInt("volume", 7), 7);
    EXPECT_EQ(store.getInt("lang"), 0);
    EXPECT_EQ(store.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("missing"), "");
    // Setting a key again replaces its type along with its value, so the int is gone.
    store.setString("count", "now text");
    EXPECT_EQ(store.getInt("count", -1), -1);
    // The keys come back sorted, not in the order in which they were set.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"count", "lang", "volume"}));
}

TEST(PrefsStore, aStoreReopenedOnTheSameMemoryBackendSeesItsValues) {
    // Held outside the block so that it outlives the first store and carries the values to the
    // second.
    auto backend = std::make_shared<MemoryPrefsBackend>();
    {
        PrefsStore store(backend);
        store.setInt("d-plays", 3);
        store.setString("lang", "thai");
        store.deleteKey("lang");
    }
    PrefsStore store(backend);
    EXPECT_EQ(store.getInt("d-plays"), 3);
    EXPECT_FALSE(store.hasKey("lang"));
    store.deleteAll();
    EXPECT_TRUE(backend->saved().empty());
}

} // namespace
} // namespace veradell::test
