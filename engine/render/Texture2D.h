#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: width × height pixels of 8-bit RGBA, rows top to bottom.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool hasPixels() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }
};

} // namespace engine
