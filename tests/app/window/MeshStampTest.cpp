/*
 * Checks that a MeshStamp recognises the mesh it was taken from until that mesh is edited, without
 * keeping it alive.
 */
#include "app/window/MeshStamp.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

TEST(MeshStamp, showsItsMeshUntilTheMeshChangesOrDies) {
    auto mesh = engine::Mesh::primitive("grid");
    app::MeshStamp stamp = app::MeshStamp::of(mesh);
    EXPECT_TRUE(stamp.shows(mesh));
    EXPECT_FALSE(stamp.shows(engine::Mesh::primitive("grid"))) << "another mesh";
    EXPECT_FALSE(stamp.shows(nullptr));

    // Writing back the same uvs still counts as a change, so comparing sizes or contents would not
    // be enough.
    mesh->setUv(mesh->uv());
    EXPECT_FALSE(stamp.shows(mesh)) << "same size, new uvs";
    stamp = app::MeshStamp::of(mesh);
    EXPECT_TRUE(stamp.shows(mesh));

    mesh.reset();
    EXPECT_TRUE(stamp.source.expired());
}

} // namespace
} // namespace veradell::test
