#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads text resources from the assets folder by their resource path, and
// finds files there or, failing that, among the files the build generates.
class ResourceLoader {
public:
    explicit ResourceLoader(std::filesystem::path assetsRoot, std::filesystem::path generatedRoot = {});

    // $VERADELL_ASSETS when set, else the build's assets folder.
    static std::filesystem::path defaultAssetsRoot();

    // "Languages/english" finds "<root>/Languages/english" + ".xml", ".txt" or
    // ".json", the first that exists; a name with an extension is taken as is.
    // Paths that could leave the root (absolute, "..") and missing files give
    // an empty path.
    std::filesystem::path resolve(std::string_view path) const;

    // The file's bytes, or nullopt when resolve finds nothing or reading fails.
    std::optional<std::string> loadText(std::string_view path) const;

    // "models/girl.glb": the assets folder's file when it has one (a
    // designer's replacement), else the generated folder's, else nullopt.
    // Paths that could leave the roots are refused like resolve's.
    std::optional<std::filesystem::path> findFile(std::string_view relative) const;

    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& generatedRoot() const { return m_generatedRoot; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_generatedRoot;
};

} // namespace engine
