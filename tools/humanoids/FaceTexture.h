#pragma once

#include <cstdint>
#include <vector>

namespace humanoids {

// The head's texture as PNG bytes: white (the skin colour shows through)
// with eyes, brows, a mouth and cheeks where the head's columns and rows put
// the face. The body's other parts read its white top row.
std::vector<std::uint8_t> faceTexturePng();

} // namespace humanoids
