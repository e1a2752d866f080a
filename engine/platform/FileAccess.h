#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Far above any file the program keeps, low enough that a mistaken target
// cannot exhaust memory.
inline constexpr std::uintmax_t kFileReadLimit = std::uintmax_t{16} << 20;

enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileReadResult {
    std::string bytes;
    FileProblem problem = FileProblem::None;
    std::string error; // why the file was not read, e.g. "it is a FIFO, not a regular file"

    bool ok() const { return problem == FileProblem::None; }
};

// Reads a regular file of at most `limit` bytes; a link is followed to its
// target. FIFOs, devices and folders are refused without reading from them.
FileReadResult readRegularFile(const std::filesystem::path& file, std::uintmax_t limit = kFileReadLimit);

// Why `file` cannot be written: it leads (through any links) to something that
// is not a regular file. Empty when it is a regular file or does not exist yet.
std::string outputFileProblem(const std::filesystem::path& file);

// Replaces the content of `file` in one step, so that a reader or a crash sees
// the old content or the new, never half of it. A link is written through to
// its target; a target that is not a regular file is refused. Each write uses
// a temporary file of its own beside the target, flushed to disk before it is
// renamed over it. Returns why it failed, or an empty string.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace engine
