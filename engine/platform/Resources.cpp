/*
 * Turns resource paths into files on disk and reads their bytes. Both lookups first judge the path
 * with staysInsideRoot and then probe the disk with isFile. resolve searches the assets root alone
 * and may add an extension, while findFile takes the name as it is and tries two roots in order.
 * loadText builds on resolve, so it does not reach the generated folder.
 */
#include "engine/platform/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Judges the text of the path without touching the disk. Whole components are compared, so
// "a/../b" is refused although it would end inside, while "a..b" passes.
bool staysInsideRoot(const fs::path& relative) {
    if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

ResourceLoader::ResourceLoader(fs::path assetsRoot, fs::path generatedRoot)
    : m_root(std::move(assetsRoot)), m_generatedRoot(std::move(generatedRoot)) {}

fs::path ResourceLoader::defaultAssetsRoot() {
    const char* fromEnvironment = std::getenv("VERADELL_ASSETS");
    if (fromEnvironment && *fromEnvironment) return fs::path(fromEnvironment);
    return fs::path(VERADELL_ASSETS_DIR);
}

fs::path ResourceLoader::resolve(std::string_view path) const {
    fs::path relative(path);
    if (!staysInsideRoot(relative)) return {};
    fs::path exact = m_root / relative;
    // A dot in the last component counts as an extension: "level1.2" is looked up exactly, and no
    // ending is tried.
    if (relative.has_extension()) return isFile(exact) ? exact : fs::path();
    static constexpr std::array<const char*, 3> extensions{".xml", ".txt", ".json"};
    for (const char* extension : extensions) {
        fs::path candidate = exact;
        candidate += extension;
        if (isFile(candidate)) return candidate;
    }
    return {};
}

std::optional<fs::path> ResourceLoader::findFile(std::string_view relative) const {
    fs::path path(relative);
    if (!staysInsideRoot(path)) return std::nullopt;
    for (const fs::path* root : {&m_root, &m_generatedRoot}) {
        // Joining onto an empty root would search the working directory instead.
        if (root->empty()) continue;
        if (fs::path candidate = *root / path; isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceLoader::loadText(std::string_view path) const {
    fs::path file = resolve(path);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine
