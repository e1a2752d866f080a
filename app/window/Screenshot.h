#pragma once

#include <filesystem>

namespace app {

// Writes what the current GL framebuffer shows, width × height pixels, as
// an RGB PNG. Throws std::runtime_error naming the file when it cannot.
void writeScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace app
