/*
 * Draws a cartoon face on a white image by stacking flat ellipses, then encodes the pixels as PNG
 * bytes in memory. Each ellipse overwrites what lies under it without blending, so the order of
 * the calls decides what stays visible.
 */
#include "FaceTexture.h"

#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace humanoids {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

using Colour = std::array<std::uint8_t, 3>;

class Image {
public:
    Image() : m_pixels(static_cast<std::size_t>(kWidth * kHeight * 3), 255) {}

    // Paints where (du/ru)² + (dv/rv)² lies in [inner, 1], and, for a
    // `lowerHalf` shape, only below the centre; sizes are in texture units.
    void ellipse(float u, float v, float ru, float rv, Colour colour, float inner = 0, bool lowerHalf = false) {
        // Visits the whole image and tests each pixel's centre. Row 0 is the top, so dv grows
        // downwards and `lowerHalf` drops the pixels with negative dv.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float du = ((static_cast<float>(x) + 0.5f) / kWidth - u) / ru;
                float dv = ((static_cast<float>(y) + 0.5f) / kHeight - v) / rv;
                float d = du * du + dv * dv;
                // `inner` is compared with a squared distance: 0.55 leaves a hole reaching about
                // 0.74 of the way to the edge.
                if (d > 1 || d < inner || (lowerHalf && dv < 0)) continue;
                auto at = static_cast<std::size_t>((y * kWidth + x) * 3);
                for (std::size_t c = 0; c < 3; ++c) m_pixels[at + c] = colour[c];
            }
        }
    }

    std::vector<std::uint8_t> png() const {
        std::vector<std::uint8_t> bytes;
        auto append = [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<std::uint8_t*>(data);
            out->insert(out->end(), begin, begin + size);
        };
        if (!stbi_write_png_to_func(append, &bytes, kWidth, kHeight, 3, m_pixels.data(), kWidth * 3))
            throw std::runtime_error("the face texture could not be encoded as PNG");
        return bytes;
    }

private:
    std::vector<std::uint8_t> m_pixels;
};

} // namespace

std::vector<std::uint8_t> faceTexturePng() {
    // Columns start at the back of the head, so its front is u = 0.5; the
    // model's left is the smaller u.
    Image image;
    for (float side : {-1.0f, 1.0f}) {
        float u = 0.5f + side * 0.061f;
        image.ellipse(u + side * 0.045f, 0.58f, 0.03f, 0.03f, {255, 215, 215});
        image.ellipse(u, 0.372f, 0.024f, 0.011f, {70, 45, 30});
        // The eye is layered from the largest ellipse to the smallest; painting this one later
        // would hide the three that follow.
        image.ellipse(u, 0.458f, 0.02f, 0.045f, {250, 250, 250});
        image.ellipse(u, 0.462f, 0.013f, 0.034f, {90, 55, 30});
        image.ellipse(u, 0.465f, 0.007f, 0.018f, {20, 15, 10});
        image.ellipse(u - 0.004f, 0.445f, 0.003f, 0.007f, {255, 255, 255});
    }
    // The lower half of a hollow ellipse leaves a curved band, which reads as a smile.
    image.ellipse(0.5f, 0.64f, 0.04f, 0.03f, {170, 70, 70}, 0.55f, true);
    return image.png();
}

} // namespace humanoids
