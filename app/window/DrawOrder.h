#pragma once

#include <algorithm>
#include <vector>

namespace engine {
class Material;
}

namespace app {

// See-through materials: "_Color" alpha under one, the "_ALPHABLEND_ON"
// keyword, or a shader named "Transparent" or "Fade". They are drawn after
// the opaque ones and write no depth. A missing material draws opaque.
bool drawsBlended(const engine::Material* material);

// Farthest first (by each item's `distance` from the camera), so nearer
// see-through surfaces blend over farther ones; equal distances keep their order.
template <class Item>
void sortBackToFront(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

} // namespace app
