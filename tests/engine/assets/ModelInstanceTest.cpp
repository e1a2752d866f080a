/*
 * Tests the way from a model file to objects in a running world. The fixture points the world's
 * assets root at a temporary folder; a test saves a small glTF file there, calls
 * Models::instantiate with a path relative to that root, and then looks up the built objects by
 * name to check their renderers. Further tests cover sharing between copies of one file, and files
 * that cannot be loaded, which must give a null pointer, one log line each and no objects.
 */
#include "engine/kits/ModelInstance.h"

#include "GltfFiles.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/Models.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

void expectNear(const Mat4& expected, const Mat4& actual) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.m[i], actual.m[i], 1e-5f) << "element " << i;
}

WorldSettings settingsWithAssets(const fs::path& root) {
    WorldSettings settings = TestWorld::defaultSettings();
    settings.assetsRoot = root;
    return settings;
}

class ModelObjects : public ::testing::Test {
protected:
    // Creates the parent folders first, so that tests can name files such as "models/strip.glb" in
    // an empty folder. The path must be relative, or it would replace the temporary folder when
    // joined.
    fs::path save(const GltfFile& file, const std::string& relative) {
        const fs::path path = folder.path() / relative;
        fs::create_directories(path.parent_path());
        file.write(path);
        return path;
    }

    // Must stay above the world: members are built in this order, and the world's settings need
    // the folder's path. They are destroyed in reverse, so the world is gone before its folder.
    TempFolder folder{"model-objects"};
    TestWorld world{settingsWithAssets(folder.path())};
};

TEST_F(ModelObjects, skinnedStripBecomesBonesAndASkinnedRenderer) {
    save(skinnedStrip().file, "models/strip.glb");
    SceneObject& parent = world->createObject("Person");
    // A parent away from the origin shows that the model is placed under it: the bones' world
    // matrices below must carry this offset, while local positions must not.
    parent.transform().setPosition({5.0f, 0.0f, 2.0f});
    SceneObject* root = Models::instantiate("models/strip.glb", &parent.transform());
    ASSERT_NE(nullptr, root);

    EXPECT_EQ("strip", root->name());
    Transform* hips = root->transform().find("Hips");
    Transform* spine = root->transform().find("Hips/Spine");
    Transform* body = root->transform().find("Body");
    ASSERT_TRUE(hips && spine && body);
    // The x is negative because loading mirrors glTF's x axis.
    EXPECT_EQ(Vec3(-0.2f, 1.0f, 0.0f), spine->localPosition());

    auto* renderer = body->object().getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(2u, renderer->bones.size());
    // The order of the bones must match the order of the mesh's bind poses, since the loop below
    // pairs them by index.
    EXPECT_EQ(hips, renderer->bones[0].get());
    EXPECT_EQ(spine, renderer->bones[1].get());
    EXPECT_EQ(hips, renderer->rootBone.get());
    // At rest every bone's skinning matrix is the model's own placement.
    for (std::size_t b = 0; b < 2; ++b)
        expectNear(Mat4::translate({5.0f, 0.0f, 2.0f}),
                   renderer->bones[b]->localToWorldMatrix() * renderer->mesh->bindPoses()[b]);

    const auto* instance = root->getComponent<ModelInstance>();
    ASSERT_NE(nullptr, instance);
    ASSERT_NE(nullptr, instance->findClip("Bend"));
    EXPECT_EQ("Spine", instance->findClip("Bend")->tracks[1].bone);
    // The instance's nodes keep the model's node order, in which "Hips" is 0 and "Spine" is 1.
    EXPECT_EQ(spine, instance->nodes[1].get());
}

TEST_F(ModelObjects, texturedQuadDrawsWithItsBlendedMaterial) {
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    save(texturedQuad(png2x2(pixels)), "models/quad.glb");
    SceneObject* root = Models::instantiate("models/quad.glb");
    ASSERT_NE(nullptr, root);

    auto* renderer = root->transform().find("Quad")->object().getComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    // A mesh without a skin must get the plain renderer, with no skinned one anywhere under the
    // root.
    EXPECT_EQ(nullptr, root->getComponentInChildren<SkinnedMeshRenderer>());
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    EXPECT_EQ("Glass", material->name);
    EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 0.75f), material->color());
    // The blend mode of the glTF material reaches the engine as this keyword.
    EXPECT_TRUE(material->isKeywordEnabled(kTransparentKeyword));
    ASSERT_NE(nullptr, material->mainTexture());
    EXPECT_EQ(pixels, material->mainTexture()->rgba);
    EXPECT_TRUE(material->mainTexture()->hasPixels());
}

TEST_F(ModelObjects, meshOfTwoPrimitivesPutsEachOnAChild) {
    GltfFile quad = texturedQuad(png2x2(std::vector<std::uint8_t>(16, 255)));
    // The second primitive is a copy that reads the same accessors, so the two differ just in
    // their material. An index of -1 is glTF's "no material" in tinygltf, which has to end up as
    // the "Default" one.
    quad.model.meshes[0].primitives.push_back(quad.model.meshes[0].primitives[0]);
    quad.model.meshes[0].primitives[1].material = -1;
    save(quad, "models/pair.glb");
    SceneObject* root = Models::instantiate("models/pair.glb");
    ASSERT_NE(nullptr, root);

    Transform* first = root->transform().find("Quad/Quad.0");
    Transform* second = root->transform().find("Quad/Quad.1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ("Glass", first->object().getComponent<MeshRenderer>()->sharedMaterial()->name);
    EXPECT_EQ("Default", second->object().getComponent<MeshRenderer>()->sharedMaterial()->name);
    // The node itself must stay without a renderer, or the mesh would be drawn there as well as on
    // the children.
    EXPECT_EQ(nullptr, root->transform().find("Quad")->object().getComponent<MeshRenderer>());
}

TEST_F(ModelObjects, copiesOfOneFileShareMeshesMaterialsAndTextures) {
    save(texturedQuad(png2x2(std::vector<std::uint8_t>(16, 255))), "models/quad.glb");
    SceneObject* first = Models::instantiate("models/quad.glb");
    SceneObject* second = Models::instantiate("models/quad.glb");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    auto* a = first->getComponentInChildren<MeshRenderer>();
    auto* b = second->getComponentInChildren<MeshRenderer>();
    // These compare pointers, not contents: two instances are separate objects, but both refer to
    // the one set of data loaded for the file.
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->mainTexture(), b->sharedMaterial()->mainTexture());
    EXPECT_EQ(Models::load("models/quad.glb"), first->getComponent<ModelInstance>()->model);
}

TEST_F(ModelObjects, missingOrDamagedFilesLogOnceAndBuildNothing) {
    SkinnedStrip strip = skinnedStrip();
    // One vertex more than the buffer view holds makes the file readable as glTF but wrong in its
    // contents, unlike the absent file.
    strip.file.model.accessors[strip.positions].count += 1;
    save(strip.file, "models/broken.glb");
    world->createObject("Ground");

    // Two rounds over the same three paths: each instantiate call must fail again, yet the log
    // counts below stay at 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(nullptr, Models::instantiate("models/absent.glb"));
        EXPECT_EQ(nullptr, Models::instantiate("models/broken.glb"));
        // A path that climbs out of the assets root is reported in the same words as a missing
        // file.
        EXPECT_EQ(nullptr, Models::instantiate("../outside.glb"));
    }
    EXPECT_EQ(1u, world.log().count("models/absent.glb: no such model file"));
    EXPECT_EQ(1u, world.log().count("models/broken.glb: accessor 0 of mesh 'Strip' (POSITION) points past its buffer"));
    EXPECT_EQ(1u, world.log().count("../outside.glb: no such model file"));
    // "Ground" is the single root, so the failed calls left no half-built objects behind; the step
    // then shows that the world still runs.
    EXPECT_EQ(1u, world->roots().size());
    world.step();
    EXPECT_NE(nullptr, world->find("Ground"));
}

} // namespace

} // namespace veradell::test
