#include "app/window/DrawOrder.h"

#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TEST(DrawOrder, seeThroughMaterialsAreKnownByAlphaKeywordOrShader) {
    struct Case {
        const char* what;
        std::function<void(Material&)> make;
        bool blended;
    };
    const std::vector<Case> cases = {
        {"plain", [](Material&) {}, false},
        {"alpha just under one",
         [](Material& m) {
             m.setColor({1.0f, 1.0f, 1.0f, 0.999f});
         },
         true},
        {"alpha one",
         [](Material& m) {
             m.setColor({0.2f, 0.3f, 0.4f, 1.0f});
         },
         false},
        {"alpha-blend keyword", [](Material& m) { m.enableKeyword("_ALPHABLEND_ON"); }, true},
        {"another keyword", [](Material& m) { m.enableKeyword("_EMISSION"); }, false},
        {"transparent shader", [](Material& m) { m.shaderName = "Legacy Shaders/Transparent/Diffuse"; }, true},
        {"fade shader", [](Material& m) { m.shaderName = "Mobile/Particles/Fade"; }, true},
        {"other shader", [](Material& m) { m.shaderName = "Unlit/Texture"; }, false},
    };
    for (const Case& c : cases) {
        Material material;
        c.make(material);
        EXPECT_EQ(app::drawsBlended(&material), c.blended) << c.what;
    }
    EXPECT_FALSE(app::drawsBlended(nullptr));
}

TEST(DrawOrder, seeThroughItemsGoFarthestFirstAndTiesKeepTheirOrder) {
    struct Item {
        std::string name;
        float distance;
    };
    std::vector<Item> items = {{"near", 1.0f}, {"far", 9.0f}, {"mid a", 4.0f}, {"mid b", 4.0f}, {"farther", 9.5f}};
    app::sortBackToFront(items);
    std::vector<std::string> order;
    for (const Item& item : items) order.push_back(item.name);
    EXPECT_EQ(order, (std::vector<std::string>{"farther", "far", "mid a", "mid b", "near"}));
}

} // namespace
} // namespace veradell::test
