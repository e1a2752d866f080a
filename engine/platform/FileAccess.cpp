#include "engine/platform/FileAccess.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;
constexpr int kMostTemporaryAttempts = 100;

std::string reason(int error) { return std::strerror(error); }

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

std::string notRegular(mode_t mode) { return std::string("it is ") + kindOf(mode) + ", not a regular file"; }

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now, reporting the error a late write may only show here.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

FileReadResult failed(FileProblem problem, std::string error) { return {{}, problem, std::move(error)}; }

std::string tooLarge(std::uintmax_t size, std::uintmax_t limit) {
    return "it is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(limit);
}

// Follows the links at `file` to the path they finally name (which may not exist).
bool resolveLinks(fs::path& file, std::string& error) {
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) return true;
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            error = "its link cannot be read: " + ec.message();
            return false;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    error = "it leads through more than " + std::to_string(kMostLinks) + " links";
    return false;
}

// A name beside `target` that no other write, in this process or another, uses.
std::string temporaryName(const fs::path& target) {
    static const unsigned salt = std::random_device()();
    static std::atomic<unsigned> counter{0};
    return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
           std::to_string(counter.fetch_add(1));
}

int createTemporary(const fs::path& target, std::string& name) {
    for (int attempt = 0; attempt < kMostTemporaryAttempts; ++attempt) {
        name = temporaryName(target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes and flushes the temporary file; its descriptor is closed either way.
std::string fillTemporary(Descriptor& fd, std::string_view bytes, const struct stat* previous) {
    // The replacement keeps the permissions the file had.
    if (previous && ::fchmod(fd.get(), previous->st_mode & 07777) != 0) return "setting permissions: " + reason(errno);
    if (!writeAll(fd.get(), bytes)) return "writing: " + reason(errno);
    if (::fsync(fd.get()) != 0) return "flushing to disk: " + reason(errno);
    if (fd.close() != 0) return "closing: " + reason(errno);
    return {};
}

// Makes the rename itself last through a power cut; a folder that cannot be
// flushed still holds the new file.
void flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileReadResult readRegularFile(const fs::path& file, std::uintmax_t limit) {
    struct stat info {};
    // Looked at before opening: opening a device or a FIFO can block or act.
    if (::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return failed(FileProblem::Missing, "it does not exist");
        return failed(FileProblem::Unreadable, "it cannot be read: " + reason(error));
    }
    if (!S_ISREG(info.st_mode)) return failed(FileProblem::NotRegular, notRegular(info.st_mode));

    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return failed(FileProblem::Unreadable, "it cannot be opened: " + reason(errno));
    // It may have been replaced between the look and the open.
    if (::fstat(fd.get(), &info) != 0) return failed(FileProblem::Unreadable, "it cannot be read: " + reason(errno));
    if (!S_ISREG(info.st_mode)) return failed(FileProblem::NotRegular, notRegular(info.st_mode));
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) return failed(FileProblem::TooLarge, tooLarge(size, limit));

    // Reads one byte past the limit, so a file that grows after the look is still caught.
    FileReadResult result;
    result.bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > limit) return failed(FileProblem::TooLarge, tooLarge(filled, limit));
            result.bytes.resize(std::min<std::uintmax_t>(filled * 2, limit + 1));
        }
        const ssize_t got = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(FileProblem::Unreadable, "it cannot be read: " + reason(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) return failed(FileProblem::TooLarge, tooLarge(filled, limit));
    result.bytes.resize(filled);
    return result;
}

std::string outputFileProblem(const fs::path& file) {
    fs::path target = file;
    std::string error;
    if (!resolveLinks(target, error)) return error;
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return {};
    return S_ISREG(info.st_mode) ? std::string() : notRegular(info.st_mode);
}

std::string writeFileAtomically(const fs::path& file, std::string_view bytes) {
    fs::path target = file;
    std::string error;
    if (!resolveLinks(target, error)) return error;
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return notRegular(info.st_mode);

    std::string temporary;
    Descriptor fd(createTemporary(target, temporary));
    if (fd.get() < 0) return "a temporary file beside it cannot be created: " + reason(errno);
    error = fillTemporary(fd, bytes, exists ? &info : nullptr);
    if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) error = "renaming: " + reason(errno);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return "the new content could not be put in place (" + error + ")";
    }
    flushFolder(target.parent_path());
    return {};
}

} // namespace engine
