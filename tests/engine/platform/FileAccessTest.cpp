/*
 * Reading and writing are run over tables of things that can stand at a path: files, links,
 * folders, FIFOs and devices. Each case gets a new temporary folder, its make function puts
 * something at "target", and then the function under test is called and its result compared with
 * the row. The write tests also count the folder's entries and look at links and permissions,
 * since a replacement must leave no trace beyond the new content.
 */
#include "engine/platform/FileAccess.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

// ASSERT_EQ can only be used in a function returning void. This one also fits the tables' make
// field directly.
void makeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }

std::size_t entriesIn(const fs::path& folder) {
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries. Links are counted, not followed.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileAccess, onlyRegularFilesUpToTheLimitAreRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make; // makes "target" in the folder
        FileProblem problem;
        // The full content when the read should succeed, or a piece of the error message when it
        // should not.
        std::string bytesOrMention;
    };
    const std::vector<Case> cases{
        {"a file at the limit", [](const fs::path& f) { std::ofstream(f) << "0123456789"; }, FileProblem::None,
         "0123456789"},
        {"an empty file", [](const fs::path& f) { std::ofstream{f}; }, FileProblem::None, ""},
        {"a link to a file",
         [](const fs::path& f) {
             // fs::path(f) makes a copy, so += extends the copy's name to "target.real" and leaves
             // f as it is.
             std::ofstream(fs::path(f) += ".real") << "linked";
             fs::create_symlink(fs::path(f) += ".real", f);
         },
         FileProblem::None, "linked"},
        {"a file one byte over the limit", [](const fs::path& f) { std::ofstream(f) << "0123456789A"; },
         FileProblem::TooLarge, "11 bytes, more than the limit of 10"},
        {"nothing", [](const fs::path&) {}, FileProblem::Missing, "does not exist"},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink(fs::path(f) += ".gone", f); },
         FileProblem::Missing, "does not exist"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, FileProblem::NotRegular, "a folder"},
        {"a FIFO", makeFifo, FileProblem::NotRegular, "a FIFO"},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         FileProblem::NotRegular, "a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("read");
        const fs::path target = folder.path() / "target";
        c.make(target);
        // The limit of 10 matches the ten digits of the first case. A read that did not check the
        // file type first could wait forever on the FIFO, which has no writer, and /dev/zero never
        // reaches an end.
        const FileReadResult read = readRegularFile(target, 10);
        EXPECT_EQ(read.problem, c.problem) << read.error;
        if (c.problem == FileProblem::None)
            EXPECT_EQ(read.bytes, c.bytesOrMention);
        else
            EXPECT_NE(read.error.find(c.bytesOrMention), std::string::npos) << read.error;
    }
}

TEST(FileAccess, theDefaultLimitAdmitsSixteenMegabytesAndNoMore) {
    TempFolder folder("read-limit");
    const fs::path file = folder.write("sparse", "");
    // Growing the file this way sets its size without writing the content, and the added part
    // reads as zeros.
    fs::resize_file(file, kFileReadLimit);
    EXPECT_EQ(readRegularFile(file).bytes.size(), kFileReadLimit);
    fs::resize_file(file, kFileReadLimit + 1);
    EXPECT_EQ(readRegularFile(file).problem, FileProblem::TooLarge);
}

TEST(FileAccess, writesReplaceRegularFilesThroughLinksAndRefuseEverythingElse) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make; // makes "target" in the folder
        bool written;
        // Empty for writes that succeed. Searching for an empty string always finds it, so the
        // check below then passes by itself.
        std::string mention;
        std::size_t entriesAfter; // in the folder: no temporary file is left behind
    };
    const std::vector<Case> cases{
        {"nothing yet", [](const fs::path&) {}, true, "", 1},
        {"a regular file", [](const fs::path& f) { std::ofstream(f) << "old content, longer than the new"; }, true, "",
         1},
        {"a link to a file",
         [](const fs::path& f) {
             std::ofstream(fs::path(f) += ".real") << "old";
             // A relative link target is resolved from the folder of the link, so this points to
             // the neighbour made just above.
             fs::create_symlink("target.real", f);
         },
         true, "", 2},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("target.real", f); }, true, "", 2},
        {"a stale temporary of the old fixed name",
         [](const fs::path& f) { fs::create_directories(fs::path(f) += ".tmp"); }, true, "", 2},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false, "a folder", 1},
        {"a FIFO", makeFifo, false, "a FIFO", 1},
        {"a link to a FIFO",
         [](const fs::path& f) {
             makeFifo(fs::path(f) += ".fifo");
             fs::create_symlink("target.fifo", f);
         },
         false, "a FIFO", 2},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink("target", f); }, false, "links", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("write");
        const fs::path target = folder.path() / "target";
        c.make(target);
        // Noted before the write, because replacing the link itself with a file would lose it.
        // is_symlink does not follow the link, so it also works for dangling links and for the one
        // that points to itself.
        const bool wasLink = fs::is_symlink(target);

        // The check made in advance must reach the same verdict as the write that follows.
        EXPECT_EQ(outputFileProblem(target).empty(), c.written) << outputFileProblem(target);
        const std::string error = writeFileAtomically(target, "new");
        EXPECT_EQ(error.empty(), c.written) << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        if (c.written) {
            EXPECT_EQ(TempFolder::read(target), "new");
        }
        EXPECT_EQ(fs::is_symlink(target), wasLink);
        // With a dangling link the count goes from 1 to 2, because the write creates the file the
        // link names. A leftover temporary file would show up as one more.
        EXPECT_EQ(entriesIn(folder.path()), c.entriesAfter);
    }
}

TEST(FileAccess, aReplacedFileKeepsItsPermissions) {
    TempFolder folder("write-mode");
    const fs::path file = folder.write("private", "old");
    // Owner-only access is narrower than what a newly created file commonly gets, so a replacement
    // that did not carry the mode over would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(writeFileAtomically(file, "new"), "");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileAccess, aTemporaryThatCannotBeMadeLeavesTheFileAsItWas) {
    TempFolder folder("write-blocked");
    const fs::path file = folder.fileAtPathLimit("kept");
    std::ofstream(file) << "old";
    // The new content goes to a temporary file first, so failing to make one has to be reported
    // before the old file is touched.
    const std::string error = writeFileAtomically(file, "new");
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    EXPECT_EQ(TempFolder::read(file), "old");
    EXPECT_EQ(entriesIn(file.parent_path()), 1u);
}

} // namespace
} // namespace veradell::test
