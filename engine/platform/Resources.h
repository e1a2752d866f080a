#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads text resources from the assets folder by their resource path.
class ResourceLoader {
public:
    explicit ResourceLoader(std::filesystem::path assetsRoot);

    // $VERADELL_ASSETS when set, else the build's assets folder.
    static std::filesystem::path defaultAssetsRoot();

    // "Languages/english" finds "<root>/Languages/english" + ".xml", ".txt" or
    // ".json", the first that exists; a name with an extension is taken as is.
    // Paths that could leave the root (absolute, "..") and missing files give
    // an empty path.
    std::filesystem::path resolve(std::string_view path) const;

    // The file's bytes, or nullopt when resolve finds nothing or reading fails.
    std::optional<std::string> loadText(std::string_view path) const;

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace engine
