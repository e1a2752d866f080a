#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers: their names and which pairs of layers touch. The
// collision matrix governs contacts, trigger pairs, character capsule moves
// and wheel rays; explicit query masks select the layers a query reports.
// Every new world starts from the defaults.
struct Layers {
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    // Empty for an unnamed or out-of-range layer.
    static std::string layerToName(int layer);
    // -1 for a name no layer has.
    static int nameToLayer(std::string_view name);
    // Names a free layer for the game; out-of-range layers are ignored.
    static void setLayerName(int layer, std::string name);

    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t layerMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static std::uint32_t layerMask(const Names&... names) {
        return layerMask({std::string_view(names)...});
    }

    static void setLayerCollision(int a, int b, bool collide);
    // False for out-of-range layers.
    static bool layersCollide(int a, int b);
};

} // namespace engine
