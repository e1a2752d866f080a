#include "support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/water/WaterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace veradell::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::WaterController;

// A grid two rows of 11 deep, flat, every uv at (0.5, 0.5).
std::shared_ptr<engine::Mesh> smallGrid() {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vec3> vertices;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 11; ++column) vertices.emplace_back(column * 0.1f, 0.0f, row * 0.1f);
    mesh->setVertices(std::move(vertices));
    mesh->setUv(std::vector<Vec2>(22, Vec2(0.5f, 0.5f)));
    return mesh;
}

// A camera at the origin looking along +z and a water surface 10 m ahead of
// it, scaled 5 by 3, its material's offset left at (0.3, 0.7) by the scene.
class WaterControllerTest : public ::testing::Test {
protected:
    WaterControllerTest() {
        tw->createObject("Eye").addComponent<engine::Camera>();
        surface = &tw->createObject("Surface");
        surface->transform().setPosition(kSeen);
        surface->transform().setLocalScale({5.0f, 1.0f, 3.0f});
        auto& renderer = surface->addComponent<engine::MeshRenderer>();
        renderer.mesh = smallGrid();
        material = std::make_shared<engine::Material>();
        material->setMainTextureOffset({0.3f, 0.7f});
        renderer.setSharedMaterial(material);
        water = &surface->addComponent<WaterController>();
    }

    engine::Mesh& mesh() { return *water->_meshFilter; }
    Vec2 drawnOffset() { return surface->getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTextureOffset(); }

    static constexpr Vec3 kSeen{0.0f, 0.0f, 10.0f};
    static constexpr Vec3 kBehind{0.0f, 0.0f, -10.0f};
    TestWorld tw;
    engine::SceneObject* surface = nullptr;
    std::shared_ptr<engine::Material> material;
    WaterController* water = nullptr;
};

// The visibility pass ends each frame, so a surface's first frame in view
// only makes it visible, and it moves from the next one.
TEST_F(WaterControllerTest, scrollsOnlyWhileSeenAndResumesFromWhereItStopped) {
    water->speed = 0.5f;
    tw.step(11);
    EXPECT_NEAR(water->offset, 0.5f * 10 * tw.dt, 1e-5f);
    EXPECT_EQ(drawnOffset(), Vec2(0.0f, water->offset));

    surface->transform().setPosition(kBehind);
    tw.step(2); // the frame that finds it gone still scrolls
    const float stopped = water->offset;
    water->uvAnim = water->vertexAnim = true;
    const std::uint64_t version = mesh().version();
    tw.step(30);
    EXPECT_FLOAT_EQ(water->offset, stopped);
    EXPECT_EQ(drawnOffset(), Vec2(0.0f, stopped));
    EXPECT_EQ(mesh().version(), version) << "an unseen mesh is left alone";

    surface->transform().setPosition(kSeen);
    tw.step(5);
    EXPECT_NEAR(water->offset, stopped + 0.5f * 4 * tw.dt, 1e-5f);
    EXPECT_GT(mesh().version(), version);
}

TEST_F(WaterControllerTest, speedZeroNeverWritesTheOffset) {
    water->speed = 0.0f;
    tw.step(20);
    EXPECT_FLOAT_EQ(water->offset, 0.0f);
    EXPECT_EQ(drawnOffset(), Vec2(0.3f, 0.7f));
    EXPECT_EQ(surface->getComponent<engine::MeshRenderer>()->sharedMaterial(), material) << "no copy was needed";
}

// Checked by hand at t = 1 on the 5 x 3 surface: vertex 0 has phase 1, vertex
// 12 (column 1, row 1) phase 25, vertex 21 (column 10, row 1) phase 43.
TEST_F(WaterControllerTest, ripplesTheUvsAndWavesTheHeightsOfTheElevenWideGrid) {
    const struct {
        std::size_t i;
        Vec2 uv;
    } ripples[] = {{0, {5.0f / 11 * 0.067318f, 3.0f / 11 * 0.043224f}},
                   {12, {5.0f / 11 * (-0.010588f + 1), 3.0f / 11 * (0.079296f + 1)}},
                   {21, {5.0f / 11 * (-0.066542f + 10), 3.0f / 11 * (0.044409f + 1)}}};
    for (const auto& r : ripples) {
        const Vec2 uv = WaterController::rippledUv(r.i, 1.0f, 5.0f, 3.0f);
        EXPECT_NEAR(uv.x, r.uv.x, 1e-5f) << "vertex " << r.i;
        EXPECT_NEAR(uv.y, r.uv.y, 1e-5f) << "vertex " << r.i;
    }
    EXPECT_NEAR(WaterController::waveHeight(0, 1.0f), 0.181859f, 1e-5f);  // sin 2 x 0.2
    EXPECT_NEAR(WaterController::waveHeight(3, 1.0f), -0.191785f, 1e-5f); // sin 5 x 0.2

    water->speed = 0.0f;
    water->uvAnim = water->vertexAnim = true;
    tw.step(3);
    const float t = engine::Time::sinceStart();
    for (std::size_t i : {0u, 12u, 21u}) {
        const Vec2 uv = WaterController::rippledUv(i, t, 5.0f, 3.0f);
        EXPECT_NEAR(mesh().uv()[i].x, uv.x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(mesh().uv()[i].y, uv.y, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(mesh().vertices()[i].y, WaterController::waveHeight(i, t), 1e-6f) << "vertex " << i;
    }
    EXPECT_FLOAT_EQ(mesh().vertices()[12].x, 0.1f) << "only the height moves";
    EXPECT_FLOAT_EQ(mesh().vertices()[12].z, 0.1f);
}

} // namespace
} // namespace veradell::test
