/*
 * Turns downloaded bytes into RGBA pixels with stb_image, in checks of rising cost: signature,
 * byte count, declared size, then the full decode. The first check that fails ends the work with a
 * result that holds only an error. The error texts are sentence endings, such as "is a damaged
 * picture", which the HTTP client completes with its own opening words.
 */
#include "engine/platform/HttpPicture.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

bool startsWith(std::string_view bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

bool isPictureSignature(std::string_view bytes) {
    constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view jpeg("\xff\xd8\xff", 3);
    return startsWith(bytes, png) || startsWith(bytes, jpeg);
}

HttpPictureResult failed(std::string error) {
    HttpPictureResult result;
    result.error = std::move(error);
    return result;
}

} // namespace

HttpPictureResult decodeHttpPicture(std::string_view bytes, int maxSide) {
    if (!isPictureSignature(bytes)) return failed("is not a PNG or JPEG picture");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return failed("is too large to decode");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, hence the INT_MAX test before this cast.
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return failed(std::string("has an unreadable picture header (") + stbi_failure_reason() + ")");
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return failed("declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
                      std::to_string(maxSide) + " allowed each way");
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count, so it is not used for the size below.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return failed(std::string("is a damaged picture (") + stbi_failure_reason() + ")");
    HttpPictureResult result;
    result.picture.width = width;
    result.picture.height = height;
    // The cast makes the product a size_t calculation: 2048 x 2048 pixels need 16777216 bytes.
    result.picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return result;
}

} // namespace engine
