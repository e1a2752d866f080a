#pragma once

#include "Mesh.h"

namespace humanoids {

enum class BodyKind { Girl, Boy };

// A whole person without hair: materials "Skin" (the face drawn on by its
// texture), "Shirt", "Trousers" or "Skirt", and "Shoes".
Mesh buildBody(BodyKind kind);

// Where the head sits, which the hair and the hats are fitted to.
struct HeadShape {
    Vec3 centre{0, 1.60f, 0.01f};
    Vec3 radii{0.095f, 0.115f, 0.105f};
};
inline constexpr HeadShape kHead{};

} // namespace humanoids
