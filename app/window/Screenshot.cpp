/*
 * Reads the back buffer into memory, turns its rows over, encodes them as a PNG held in a string
 * and only then hands that to the file writer, so a failed encode leaves the file untouched.
 */
#include "app/window/Screenshot.h"

#include "app/window/GlFunctions.h"
#include "engine/platform/FileAccess.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

void writeScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("--screenshot: the window has no pixels to write");
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // GL's default alignment of 4 pads rows: at width 5 a row is 15 bytes, but GL would step 16
    // and run past the vector's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; PNG's top to bottom.
    std::vector<std::uint8_t> flipped(pixels.size());
    // At height 3, output row 0 comes from GL's row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    std::string png;
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // arrives through the context, and each chunk is appended.
    auto collect = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(collect, &png, width, height, 3, flipped.data(), static_cast<int>(row)))
        throw std::runtime_error("--screenshot: cannot encode the PNG for " + file.string());
    if (std::string error = engine::writeFileAtomically(file, png); !error.empty())
        throw std::runtime_error("--screenshot: cannot write " + file.string() + ": " + error);
}

} // namespace app
