#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A downloaded picture: width × height pixels of 8-bit RGBA, rows top to bottom.
struct HttpPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct HttpPictureResult {
    HttpPicture picture;
    std::string error; // empty when the picture was decoded
};

// Decodes a PNG or JPEG from downloaded bytes, but only after its signature
// says it is one and the size its header declares is at most `maxSide`
// pixels each way: the decoder never sees other data, and a small file that
// declares a huge picture is refused before any memory is taken for it.
HttpPictureResult decodeHttpPicture(std::string_view bytes, int maxSide);

} // namespace engine
