#pragma once

#include <algorithm>
#include <vector>

namespace app {

// Farthest first (by each item's `distance` from the camera), so nearer
// see-through surfaces blend over farther ones; equal distances keep their order.
template <class Item>
void sortBackToFront(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

} // namespace app
