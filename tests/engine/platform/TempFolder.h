#pragma once

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace veradell::test {

// A fresh folder under the system temp folder, removed with everything in it
// when the test ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        std::random_device entropy;
        m_path = std::filesystem::temp_directory_path() /
                 ("veradell-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // A file path inside this folder, nested so deep that the path is just
    // under the system's length limit: the file can be made, but no longer
    // name beside it (a temporary copy, say) can, whatever the user's rights.
    std::filesystem::path fileAtPathLimit(const std::string& fileName) const {
        const std::size_t folderLength = PATH_MAX - 2 - 1 - fileName.size();
        std::string folder = m_path.string();
        while (folder.size() < folderLength) {
            const std::size_t left = folderLength - folder.size();
            folder += "/" + std::string(left > 250 ? 200 : left - 1, 'd');
            std::filesystem::create_directory(folder);
        }
        return std::filesystem::path(folder) / fileName;
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace veradell::test
