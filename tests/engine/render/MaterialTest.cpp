/*
 * Checks when a renderer shares a material and when it gets its own copy, and how a material
 * treats properties that were not set. Reading sharedMaterial leaves sharing intact, while
 * material() swaps in a copy that later calls return again. Changes through the copy must not
 * reach other renderers.
 */
#include "RenderFixture.h"

#include "engine/render/Material.h"

namespace veradell::test {

using namespace engine;

namespace {

using MaterialTest = RenderFixture;

TEST_F(MaterialTest, materialCopiesTheSharedOneOnceForItsRendererOnly) {
    auto shared = std::make_shared<Material>();
    shared->name = "Cake";
    MeshRenderer& first = box("First", {});
    MeshRenderer& second = box("Second", {});
    first.setSharedMaterial(shared);
    second.setSharedMaterial(shared);

    // The first call makes the copy and puts it in the renderer's slot, so sharedMaterial()
    // returns it from then on, named with the suffix "(Instance)".
    std::shared_ptr<Material> own = first.material();
    own->setColor(Color::red());
    EXPECT_NE(own, shared);
    EXPECT_EQ(first.material(), own);
    EXPECT_EQ(first.sharedMaterial(), own);
    EXPECT_EQ(own->name, "Cake (Instance)");
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(second.sharedMaterial(), shared);

    // A copy of the object shares the copy until it asks for its own.
    auto& clone = *world->instantiate(first.object()).getComponent<MeshRenderer>();
    EXPECT_EQ(clone.sharedMaterial(), own);
    EXPECT_NE(clone.material(), own);

    // Assigning a shared material ends the claim on the old copy, so the next material() call has
    // to copy again.
    first.setSharedMaterial(shared);
    EXPECT_NE(first.material(), shared);
}

TEST_F(MaterialTest, materialsCopiesEverySlotAndLeavesEmptySlotsEmpty) {
    auto a = std::make_shared<Material>();
    auto b = std::make_shared<Material>();
    MeshRenderer& cake = box("Cake", {});
    // The empty middle slot must stay in place, or the third material would move to another part
    // of the mesh.
    cake.setSharedMaterials({a, nullptr, b});
    const auto& own = cake.materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], a);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], b);
    EXPECT_EQ(cake.sharedMaterials(), own);
    // With no material assigned there is nothing to copy, and the result is null.
    EXPECT_EQ(box("Empty", {}).material(), nullptr);
}

TEST(MaterialProperties, propertiesExistOnceSetAndMissingOnesReadZero) {
    Material m("Unlit/Texture");
    EXPECT_TRUE(m.hasProperty("_Color"));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_FALSE(m.hasProperty("_ReflectionTex"));
    // Reading a missing property gives a zero value of its type: clear colour, 0 or null. It does
    // not fail.
    EXPECT_EQ(m.getColor("_Tint"), Color::clear());
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.getTexture("_ReflectionTex"), nullptr);

    // Setting null still counts as setting the property, and so does setting just an offset for a
    // name, as with _BumpMap.
    m.setTexture("_ReflectionTex", nullptr);
    m.setFloat("_Glossiness", 0.25f);
    m.setTextureOffset("_BumpMap", {0.5f, 1});
    m.setMainTextureOffset({0, 3});
    auto texture = std::make_shared<Texture2D>();
    m.setMainTexture(texture);
    EXPECT_TRUE(m.hasProperty("_ReflectionTex"));
    EXPECT_TRUE(m.hasProperty("_BumpMap"));
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0, 3));
    EXPECT_EQ(m.mainTexture(), texture);
    EXPECT_EQ(m.getTextureOffset("_BumpMap"), Vec2(0.5f, 1));

    m.enableKeyword("_EMISSION");
    // Keywords behave as a set: enabling one twice stores it once, and disabling one that was not
    // on does nothing.
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.keywords().size(), 1u);
    m.disableKeyword("_EMISSION");
    m.disableKeyword("_NEVER_ON");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
}

} // namespace
} // namespace veradell::test
