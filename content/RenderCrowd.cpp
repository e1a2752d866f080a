#include "content/PlayerKit.h"
#include "content/Scenes.h"

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A crowd of sixty skinned figures swaying on a lit, shadowed ground before a
// banner whose texture slides, between a cut-out fence and a glass pane: the
// window renderer's skinning, texture, blending and shadow load, for looking
// and for timing.
namespace content {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Bends a figure's bone chain back and forth, each figure out of step.
class CrowdSway : public engine::ComponentOf<CrowdSway> {
public:
    std::vector<engine::Ref<engine::Transform>> bones;
    float phase = 0.0f;

    void onFrame() override {
        const float t = engine::Time::sinceStart() * 2.5f + phase;
        for (std::size_t i = 1; i < bones.size(); ++i)
            if (engine::Transform* bone = bones[i].get())
                bone->setLocalRotation(Quat::euler(std::sin(t * 0.7f) * 5.0f, 0.0f, std::sin(t) * 9.0f));
    }
};

// Moves a material's main texture along, as water and signs do.
class ScrollTexture : public engine::ComponentOf<ScrollTexture> {
public:
    std::shared_ptr<engine::Material> material;
    engine::Vec2 speed; // texture widths and heights a second

    void onFrame() override {
        if (material) material->setMainTextureOffset(material->mainTextureOffset() + speed * engine::Time::delta());
    }
};

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 6;
constexpr std::size_t kBones = 10;
constexpr float kSegment = 0.18f; // bone to bone, metres

// A column of ten boxes, one on each bone of a chain standing up the y axis,
// narrowing towards the top; each box's lower corners are shared half and
// half with the bone below, so the column bends smoothly.
std::shared_ptr<engine::Mesh> figureMesh() {
    const std::shared_ptr<engine::Mesh> box = engine::Mesh::primitive("box");
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<engine::Vec2> uv;
    std::vector<std::uint32_t> triangles;
    std::vector<engine::BoneWeights> weights;
    std::vector<engine::Mat4> bindPoses;
    for (std::size_t bone = 0; bone < kBones; ++bone) {
        const float base = kSegment * static_cast<float>(bone);
        const float width = 0.5f - 0.025f * static_cast<float>(bone);
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t i = 0; i < box->vertexCount(); ++i) {
            const Vec3 p = box->vertices()[i];
            vertices.push_back({p.x * width, base + (p.y + 0.5f) * kSegment, p.z * width * 0.6f});
            normals.push_back(box->normals()[i]);
            uv.push_back(box->uv()[i]);
            engine::BoneWeights w;
            w.bones = {static_cast<std::uint16_t>(bone), static_cast<std::uint16_t>(bone > 0 ? bone - 1 : 0), 0, 0};
            w.weights = {p.y < 0.0f && bone > 0 ? 0.5f : 1.0f, p.y < 0.0f && bone > 0 ? 0.5f : 0.0f, 0.0f, 0.0f};
            weights.push_back(w);
        }
        for (std::uint32_t index : box->triangles()) triangles.push_back(first + index);
        bindPoses.push_back(engine::Mat4::translate({0.0f, -base, 0.0f}));
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CrowdFigure";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    mesh->setBoneWeights(std::move(weights));
    mesh->setBindPoses(std::move(bindPoses));
    return mesh;
}

// A square picture, `cells` a side, of light and dark cells: bands when
// `checkered` is false.
std::shared_ptr<engine::Texture2D> pattern(const char* name, int cells, bool checkered) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = cells;
    texture->height = cells;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const bool light = (checkered ? x + y : y) % 2 == 0;
            const std::uint8_t shade = light ? 255 : 150;
            texture->rgba.insert(texture->rgba.end(), {shade, shade, shade, 255});
        }
    return texture;
}

// Beside the crowd: a lattice fence (cut out of a texture, seen from both
// sides) and a pane of tinted glass, the surfaces that are not plain.
void buildScreens(engine::World& world) {
    SceneObject& fence = world.createObject("Fence");
    fence.transform().setPosition({-8.0f, 1.0f, 2.0f});
    fence.transform().setRotation(Quat::euler(-90.0f, 25.0f, 0.0f));
    fence.transform().setLocalScale({4.0f, 1.0f, 2.0f});
    const std::shared_ptr<engine::Material> lattice =
        paint(fence, "grid", engine::Color{0.55f, 0.4f, 0.25f, 1.0f}).material();
    std::shared_ptr<engine::Texture2D> holes = pattern("FenceHoles", 8, true);
    for (std::size_t i = 0; i < holes->rgba.size(); i += 4) holes->rgba[i + 3] = holes->rgba[i] == 255 ? 255 : 0;
    lattice->setMainTexture(holes);
    lattice->enableKeyword("_ALPHATEST_ON");
    lattice->enableKeyword("_TWO_SIDED");

    block(world, "Glass", {7.5f, 1.0f, 1.0f}, {3.0f, 2.0f, 0.1f}, engine::Color{0.6f, 0.85f, 1.0f, 0.35f},
          Quat::euler(0.0f, -30.0f, 0.0f));
}

// A wall behind the crowd whose checks slide sideways.
void buildBanner(engine::World& world) {
    SceneObject& banner = world.createObject("Banner");
    banner.transform().setPosition({0.0f, 1.5f, 13.0f});
    banner.transform().setLocalScale({16.0f, 3.0f, 0.2f});
    engine::MeshRenderer& renderer = paint(banner, "box", engine::Color{0.3f, 0.45f, 0.9f, 1.0f});
    const std::shared_ptr<engine::Material> material = renderer.material();
    material->setMainTexture(pattern("BannerChecks", 8, true));
    auto& scroll = banner.addComponent<ScrollTexture>();
    scroll.material = material;
    scroll.speed = {0.25f, 0.0f};
}

void buildFigure(engine::World& world, const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material, Vec3 feet, float phase) {
    SceneObject& figure = world.createObject("Figure");
    figure.transform().setPosition(feet);
    auto& sway = figure.addComponent<CrowdSway>();
    sway.phase = phase;
    engine::Transform* parent = &figure.transform();
    for (std::size_t i = 0; i < kBones; ++i) {
        SceneObject& bone = world.createObject("Bone" + std::to_string(i), parent);
        bone.transform().setLocalPosition({0.0f, i == 0 ? 0.0f : kSegment, 0.0f});
        sway.bones.emplace_back(bone.transform());
        parent = &bone.transform();
    }
    auto& renderer = figure.addComponent<engine::SkinnedMeshRenderer>();
    renderer.mesh = mesh;
    renderer.bones = sway.bones;
    renderer.rootBone = sway.bones.front();
    renderer.setSharedMaterial(material);
}

void buildRenderCrowd(engine::World& world) {
    sunlight(world, "Sun", {50.0f, -30.0f, 0.0f});

    block(world, "Ground", {0.0f, -0.5f, 4.0f}, {40.0f, 1.0f, 40.0f}, engine::Color{0.35f, 0.6f, 0.3f, 1.0f});

    SceneObject& lens = world.createObject("Camera");
    lens.setTag("MainCamera");
    lens.transform().setPosition({0.0f, 6.0f, -9.0f});
    lens.transform().setRotation(Quat::lookRotation(Vec3{0.0f, 1.0f, 5.0f} - Vec3{0.0f, 6.0f, -9.0f}));
    lens.addComponent<engine::Camera>().farClip = 200.0f;

    buildBanner(world);
    buildScreens(world);

    const std::shared_ptr<engine::Mesh> mesh = figureMesh();
    auto material = std::make_shared<engine::Material>();
    material->name = "CrowdCloth";
    material->setColor({0.9f, 0.5f, 0.3f, 1.0f});
    material->setMainTexture(pattern("CrowdStripes", 4, false));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Vec3 feet{(static_cast<float>(column) - 4.5f) * 1.4f, 0.0f, static_cast<float>(row) * 2.0f};
            buildFigure(world, mesh, material, feet, static_cast<float>(row * kColumns + column) * 0.7f);
        }
}

} // namespace

void defineRenderCrowd(engine::World& world) { world.scenes().define(kRenderCrowdScene, buildRenderCrowd); }

} // namespace content
