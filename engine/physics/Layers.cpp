/*
 * Keeps one process-wide table of layer names and collision masks, which the static functions read
 * and change. Bit b of collides[a] says whether layers a and b touch.
 */
#include "engine/physics/Layers.h"

#include "engine/core/ResetOnNewWorld.h"

#include <array>

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    std::array<std::uint32_t, Layers::kCount> collides;

    LayerTable() { collides.fill(Layers::kAllLayers); }
};

// A function-local static is built on first use, so the table is ready even during static
// initialisation.
LayerTable& table() {
    static LayerTable layers;
    return layers;
}

const ResetOnNewWorld kReset([] { table() = LayerTable(); });

bool inRange(int layer) { return layer >= 0 && layer < Layers::kCount; }

} // namespace

std::string Layers::layerToName(int layer) { return inRange(layer) ? table().names[layer] : std::string(); }

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = table().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

void Layers::setLayerName(int layer, std::string name) {
    if (inRange(layer)) table().names[layer] = std::move(name);
}

std::uint32_t Layers::layerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Skipping -1 avoids a negative shift. "Default" and "Water" give 1 | 16 = 17.
    for (std::string_view name : names)
        if (int layer = nameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

void Layers::setLayerCollision(int a, int b, bool collide) {
    if (!inRange(a) || !inRange(b)) return;
    auto& collides = table().collides;
    if (collide) {
        // Both rows change together, so layersCollide can read just one.
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

bool Layers::layersCollide(int a, int b) { return inRange(a) && inRange(b) && (table().collides[a] & (1u << b)) != 0; }

} // namespace engine
