/*
 * Tests that a glTF file loads into nodes, skins, meshes, clips and materials in the engine's own
 * space, and that a damaged one is refused with a message that names the fault. Tests build a file
 * with the GltfFile helpers, may edit its model, save it to the fixture's temporary folder and
 * load it from disk; edits have to come before the save, since the loader sees just the file. Good
 * files are compared with values worked out for a mirrored x axis. Bad files go through errorOf,
 * which turns a ModelError into its text.
 */
#include "engine/assets/ModelLoader.h"

#include "GltfFiles.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

void expectNear(Vec3 expected, Vec3 actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

void expectIdentity(const Mat4& m) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(Mat4::identity().m[i], m.m[i], 1e-5f) << "element " << i;
}

// (b - a) × (c - a) against the normal at a: the sign says which side is the front.
float windingAgainstNormal(const Mesh& mesh, std::size_t triangle) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    const Vec3 a = v[t[triangle * 3]];
    const Vec3 b = v[t[triangle * 3 + 1]];
    const Vec3 c = v[t[triangle * 3 + 2]];
    // Uses the normal of the first corner alone, which is enough for the sign on flat faces such
    // as those of the strip and the box.
    return Vec3::dot(Vec3::cross(b - a, c - a), mesh.normals()[t[triangle * 3]]);
}

// Returns a reference into the model, so the model must outlive it. A missing name throws, which
// fails the test at once instead of giving it a made-up node.
const ModelNode& nodeNamed(const ModelData& model, const std::string& name) {
    for (const ModelNode& node : model.nodes)
        if (node.name == name) return node;
    throw std::runtime_error("no node " + name);
}

// Climbs from the node to its root, putting each parent's matrix on the left, and stops at parent
// -1. For "Spine" (node 1, parent 0) the result is hips * spine. A loop among the parents would
// keep it from ending; the loader refuses such files.
Mat4 worldMatrix(const ModelData& model, int node) {
    Mat4 m = Mat4::identity();
    for (int at = node; at >= 0; at = model.nodes[at].parent)
        m = Mat4::trs(model.nodes[at].position, model.nodes[at].rotation, model.nodes[at].scale) * m;
    return m;
}

class ModelFiles : public ::testing::Test {
protected:
    fs::path save(const GltfFile& file, const std::string& name = "model.glb") {
        const fs::path path = folder.path() / name;
        file.write(path);
        return path;
    }

    // Writes bytes as they are, for files that GltfFile would not produce. The unnamed stream is
    // closed at the end of its statement, so the file is complete on disk before the path is
    // returned.
    fs::path saveBytes(const std::vector<unsigned char>& bytes, const std::string& name) {
        const fs::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The ModelError message of loading `file`, or "" when it loads.
    static std::string errorOf(const fs::path& file) {
        try {
            // The second argument is the name used in messages, which is why the tests look for
            // "models/test.glb: " whatever the file on disk is called. Exceptions other than
            // ModelError pass through and fail the test.
            loadModelFile(file, "models/test.glb");
        } catch (const ModelError& error) {
            return error.what();
        }
        return "";
    }

    TempFolder folder{"models"};
};

TEST_F(ModelFiles, skinnedStripKeepsNodesSkinAndWeights) {
    const auto model = loadModelFile(save(skinnedStrip().file));
    // With no name given to loadModelFile, the model is called after its file, "model.glb",
    // without the extension.
    EXPECT_EQ("model", model->name);
    ASSERT_EQ(3u, model->nodes.size());
    EXPECT_EQ(-1, nodeNamed(*model, "Hips").parent);
    EXPECT_EQ(0, nodeNamed(*model, "Spine").parent);
    // glTF's x is mirrored: the spine's offset to the right becomes one to the left, its turn reverses.
    expectNear({-0.2f, 1.0f, 0.0f}, nodeNamed(*model, "Spine").position);
    // Mirroring one axis reverses the sense of a turn about z: 30° about glTF's +z becomes 30°
    // about the engine's -z.
    EXPECT_EQ(Quat::angleAxis(30.0f, -Vec3::forward()), nodeNamed(*model, "Spine").rotation);

    ASSERT_EQ(1u, model->skins.size());
    EXPECT_EQ((std::vector<int>{0, 1}), model->skins[0].joints);
    EXPECT_EQ(0, model->skins[0].rootJoint);
    const Mesh& mesh = *model->meshes[0].primitives[0].mesh;
    EXPECT_EQ("Strip", mesh.name);
    ASSERT_EQ(6u, mesh.vertexCount());
    ASSERT_TRUE(mesh.isSkinned());
    EXPECT_EQ(0, mesh.boneWeights()[0].bones[0]);
    EXPECT_FLOAT_EQ(1.0f, mesh.boneWeights()[0].weights[0]);
    // Vertex 2 is in the middle row of the strip and hangs half on each bone, so its second slot
    // holds joint 1 with weight 0.5.
    EXPECT_EQ(1, mesh.boneWeights()[2].bones[1]);
    EXPECT_FLOAT_EQ(0.5f, mesh.boneWeights()[2].weights[1]);
    // Each bind pose undoes its bone's pose in the model, in the engine's space too.
    ASSERT_EQ(2u, mesh.bindPoses().size());
    // Joint and node numbers agree here, as the skin's joints are {0, 1}, so one index serves both
    // calls.
    for (int joint = 0; joint < 2; ++joint) expectIdentity(worldMatrix(*model, joint) * mesh.bindPoses()[joint]);
}

TEST_F(ModelFiles, mirroringKeepsTheFrontTheRightAndOutwardFaces) {
    SkinnedStrip strip = skinnedStrip();
    // glTF's right is -x; a quarter turn about +y there turns the front (+z) to +x, the model's left.
    const int hand = strip.file.addNode("RightHand");
    strip.file.model.nodes[hand].translation = {-0.3, 1.0, 0.1};
    // A quaternion takes half the angle: a quarter turn is π/2, so its parts are the sine and
    // cosine of π/4.
    strip.file.model.nodes[hand].rotation = {0.0, std::sin(M_PI / 4), 0.0, std::cos(M_PI / 4)};
    const auto model = loadModelFile(save(strip.file));

    const ModelNode& loaded = nodeNamed(*model, "RightHand");
    expectNear({0.3f, 1.0f, 0.1f}, loaded.position);
    // Facing glTF's +x means facing the model's left. If the loader mirrored positions but not
    // rotations, the hand would face right here.
    expectNear(-Vec3::right(), loaded.rotation * Vec3::forward());
    const Mesh& mesh = *model->meshes[0].primitives[0].mesh;
    expectNear(Vec3::forward(), mesh.normals()[0]);
    // The engine's own shapes say which winding is a front.
    const auto box = Mesh::primitive("box");
    // The sign is read off the box instead of being written down, so the test needs no convention
    // of its own. Mirroring x turns triangles inside out unless the loader also swaps two of their
    // corners, and then the signs below would differ.
    const bool frontSign = windingAgainstNormal(*box, 0) > 0.0f;
    for (std::size_t t = 0; t < mesh.triangles().size() / 3; ++t)
        EXPECT_EQ(frontSign, windingAgainstNormal(mesh, t) > 0.0f) << "triangle " << t;
}

TEST_F(ModelFiles, matrixAndSeparatePosesLoadAlike) {
    SkinnedStrip strip = skinnedStrip();
    const int byParts = strip.file.addNode("ByParts");
    const int byMatrix = strip.file.addNode("ByMatrix");
    strip.file.model.nodes[byParts].translation = {1.0, 2.0, 3.0};
    // Half angle 0.3, so a turn of 0.6 radians about y. The scale differs on each axis, so that
    // mixed-up axes or a scale left in the rotation would show.
    strip.file.model.nodes[byParts].rotation = {0.0, std::sin(0.3), 0.0, std::cos(0.3)};
    strip.file.model.nodes[byParts].scale = {2.0, 3.0, 4.0};
    const Mat4 m = Mat4::trs({1.0f, 2.0f, 3.0f}, Quat(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)), {2.0f, 3.0f, 4.0f});
    // The 16 floats are handed over in the order they lie in, which relies on Mat4 being stored
    // column by column as glTF wants it.
    strip.file.model.nodes[byMatrix].matrix.assign(m.m, m.m + 16);
    const auto model = loadModelFile(save(strip.file));

    const ModelNode& parts = nodeNamed(*model, "ByParts");
    const ModelNode& matrix = nodeNamed(*model, "ByMatrix");
    expectNear(parts.position, matrix.position);
    expectNear(parts.scale, matrix.scale);
    // The rotations are compared by the angle between them, with a wider tolerance, because the
    // one from the matrix has to be worked back out of it.
    EXPECT_NEAR(0.0f, Quat::angle(parts.rotation, matrix.rotation), 1e-2f);
}

TEST_F(ModelFiles, animationBecomesTracksByBoneName) {
    const auto model = loadModelFile(save(skinnedStrip().file));
    ASSERT_EQ(1u, model->clips.size());
    const AnimationClip* clip = model->findClip("Bend");
    ASSERT_NE(nullptr, clip);
    EXPECT_FLOAT_EQ(0.5f, clip->length);
    // The file animates three things, but the hips' position and scale share one track, so there
    // are two tracks for two bones.
    ASSERT_EQ(2u, clip->tracks.size());
    const BoneTrack& hips = clip->tracks[0];
    const BoneTrack& spine = clip->tracks[1];
    EXPECT_EQ("Hips", hips.bone);
    EXPECT_EQ("Spine", spine.bone);

    EXPECT_EQ(Interpolation::Step, hips.position.interpolation);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f}), hips.position.times);
    // The hips step to x = -1 in the engine, the mirror image of +1 in the file.
    expectNear({-1.0f, 0.0f, 0.0f}, hips.position.values[1]);
    // Cubic spline keys keep their values, between the tangents.
    EXPECT_EQ(Interpolation::Linear, hips.scale.interpolation);
    // glTF stores an in-tangent, a value and an out-tangent for each cubic spline key, so two keys
    // are six vectors. The loaded track must hold just the two in the middle, numbers 1 and 4 of
    // the six.
    ASSERT_EQ(2u, hips.scale.values.size());
    expectNear({1.0f, 1.0f, 1.0f}, hips.scale.values[0]);
    expectNear({2.0f, 2.0f, 2.0f}, hips.scale.values[1]);
    // A part of the pose that the file does not animate stays an empty curve instead of being
    // filled with a constant.
    EXPECT_TRUE(hips.rotation.empty());

    EXPECT_EQ(Interpolation::Linear, spine.rotation.interpolation);
    EXPECT_EQ(Quat::identity(), spine.rotation.values[0]);
    // A quarter turn about glTF's +z is one about the engine's -z.
    EXPECT_EQ(Quat::angleAxis(90.0f, -Vec3::forward()), spine.rotation.values[1]);
}

TEST_F(ModelFiles, texturedQuadDecodesItsPictureAndMaterial) {
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const auto model = loadModelFile(save(texturedQuad(png2x2(pixels))));
    ASSERT_EQ(1u, model->images.size());
    EXPECT_EQ(2, model->images[0].width);
    EXPECT_EQ(2, model->images[0].height);
    // The picture must come back byte for byte with its rows still top to bottom; the four
    // different pixels would show a flip or a swap of colour channels.
    EXPECT_EQ(pixels, model->images[0].rgba);

    ASSERT_EQ(1u, model->materials.size());
    const ModelMaterial& glass = model->materials[0];
    EXPECT_EQ("Glass", glass.name);
    EXPECT_EQ(AlphaMode::Blend, glass.alphaMode);
    EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 0.75f), glass.baseColor);
    // An index into the model's images, not into the glTF textures that stand between material and
    // image.
    EXPECT_EQ(0, glass.baseColorImage);
    const ModelPrimitive& quad = model->meshes[0].primitives[0];
    EXPECT_EQ(0, quad.material);
    EXPECT_FALSE(quad.mesh->isSkinned());
    ASSERT_EQ(4u, quad.mesh->uv().size());
    EXPECT_EQ(Vec2(1.0f, 0.0f), quad.mesh->uv()[3]);
}

TEST_F(ModelFiles, interleavedVerticesAreReadByTheirStride) {
    // The quad supplies indices and a material; the vertices are replaced below by four new ones,
    // so the old indices stay in range.
    GltfFile quad = texturedQuad(png2x2(std::vector<std::uint8_t>(16, 255)));
    // Position and uv side by side: 5 floats a vertex.
    const int view =
        quad.model
            .accessors[quad.addFloats({1, 2, 3, 0.25f, 0.5f, 4, 5, 6, 0.75f, 1, 7, 8, 9, 0, 0, 1, 1, 1, 1, 1},
                                      TINYGLTF_TYPE_SCALAR)]
            .bufferView;
    // A vertex takes 5 * 4 = 20 bytes, so vertex 1 starts at byte 20. Read as tightly packed, its
    // position would begin at byte 12, inside vertex 0.
    quad.model.bufferViews[view].byteStride = 5 * sizeof(float);
    tinygltf::Accessor positions = quad.model.accessors[0];
    positions.bufferView = view;
    positions.count = 4;
    // Copied after the view and count are set, so that the uvs share both. They differ in shape
    // and in starting 12 bytes in, behind the three position floats.
    tinygltf::Accessor uvs = positions;
    uvs.type = TINYGLTF_TYPE_VEC2;
    uvs.byteOffset = 3 * sizeof(float);
    quad.model.accessors.push_back(positions);
    quad.model.accessors.push_back(uvs);
    const int count = static_cast<int>(quad.model.accessors.size());
    // Replaces the whole map, so the quad's earlier attributes are no longer used by the
    // primitive. The new accessors were pushed last, which puts them at count - 2 and count - 1.
    quad.model.meshes[0].primitives[0].attributes = {{"POSITION", count - 2}, {"TEXCOORD_0", count - 1}};
    const auto model = loadModelFile(save(quad));

    const Mesh& mesh = *model->meshes[0].primitives[0].mesh;
    ASSERT_EQ(4u, mesh.vertexCount());
    // Vertex 1 is {4, 5, 6, 0.75, 1} in the file: its x changes sign, its uv stays as it is.
    EXPECT_EQ(Vec3(-4.0f, 5.0f, 6.0f), mesh.vertices()[1]);
    EXPECT_EQ(Vec2(0.75f, 1.0f), mesh.uv()[1]);
    EXPECT_EQ(Vec3(-1.0f, 1.0f, 1.0f), mesh.vertices()[3]);
    EXPECT_EQ(Vec2(1.0f, 1.0f), mesh.uv()[3]);
}

TEST_F(ModelFiles, byteWeightsAreScaledAndEvenedToOne) {
    SkinnedStrip strip = skinnedStrip();
    // Six rows of four weights, one row a vertex. Row 3 is 51 and 153, or 0.2 and 0.6 of 255;
    // their sum is 0.8, so they are divided by it to give 0.25 and 0.75. Row 1 holds a lone 200,
    // which becomes a full 1.
    const int weights = strip.file.addBytes(
        {255, 0, 0, 0, 200, 0, 0, 0, 100, 100, 0, 0, 51, 153, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0}, TINYGLTF_TYPE_VEC4);
    strip.file.model.accessors[weights].normalized = true;
    // Takes the place of the float weights and keeps the joints, so a weight may be set just in
    // slots whose joint exists.
    strip.file.model.meshes[0].primitives[0].attributes["WEIGHTS_0"] = weights;
    const auto model = loadModelFile(save(strip.file));

    const std::vector<BoneWeights>& loaded = model->meshes[0].primitives[0].mesh->boneWeights();
    EXPECT_FLOAT_EQ(1.0f, loaded[1].weights[0]);
    EXPECT_FLOAT_EQ(0.5f, loaded[2].weights[0]);
    EXPECT_FLOAT_EQ(0.25f, loaded[3].weights[0]);
    EXPECT_FLOAT_EQ(0.75f, loaded[3].weights[1]);
}

TEST_F(ModelFiles, textFileWithItsBufferBesideItLoads) {
    const auto model = loadModelFile(save(skinnedStrip().file, "strip.gltf"));
    EXPECT_EQ(6u, model->meshes[0].primitives[0].mesh->vertexCount());
}

struct Damage {
    // Also becomes part of the test's name, so it must be unique and hold letters and digits
    // without spaces.
    const char* name;
    // Changes an intact strip before it is written. An entry that uses poke must give the
    // accessor's own component type, because sizeof(T) sets the step: uint8_t for joints, uint16_t
    // for indices, float for weights and times.
    std::function<void(SkinnedStrip&)> damage;
    // A piece the error must contain, numbers included. The strip has 6 vertices and 12 triangle
    // corners, so corner value 6 is the first one past the vertices, and a count of 11 leaves 2
    // corners over.
    const char* message;
};

// GoogleTest finds this by the argument's type and prints the name for a failed case instead of
// the raw bytes of the struct. It has to stay in the same namespace as Damage.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// ModelFiles is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class DamagedModels : public ModelFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedModels, areRefusedWithTheFileAndThePartNamed) {
    SkinnedStrip strip = skinnedStrip();
    GetParam().damage(strip);
    const std::string message = errorOf(save(strip.file));
    // Position 0 means that the message starts with the file's name, not just that it contains it.
    EXPECT_EQ(0u, message.find("models/test.glb: ")) << message;
    EXPECT_NE(std::string::npos, message.find(GetParam().message)) << message;
}

// Each limit is the last value the intact strip already uses, so the intact
// strip loading shows the value just under it is taken.
const Damage kDamages[] = {
    {"positionsOneElementPastTheView", [](SkinnedStrip& s) { s.file.model.accessors[s.positions].count += 1; },
     "accessor 0 of mesh 'Strip' (POSITION) points past its buffer"},
    {"positionsOffsetPastTheView", [](SkinnedStrip& s) { s.file.model.accessors[s.positions].byteOffset = 4; },
     "accessor 0 of mesh 'Strip' (POSITION) points past its buffer"},
    {"viewPastTheBuffer",
     [](SkinnedStrip& s) {
         auto& view = s.file.model.bufferViews[s.file.model.accessors[s.indices].bufferView];
         // Ends the view exactly one byte past the buffer: with 100 bytes and an offset of 60 the
         // length would be 41, reaching to 101.
         view.byteLength = s.file.model.buffers[0].data.size() - view.byteOffset + 1;
     },
     "(indices) has a buffer view that points past its buffer"},
    {"viewOfAMissingBuffer", [](SkinnedStrip& s) { s.file.model.bufferViews[0].buffer = 1; }, "names no buffer"},
    {"missingAccessor", [](SkinnedStrip& s) { s.file.model.meshes[0].primitives[0].attributes["NORMAL"] = 99; },
     "accessor 99 of mesh 'Strip' (NORMAL) does not exist"},
    {"positionsOfTheWrongShape", [](SkinnedStrip& s) { s.file.model.accessors[s.positions].type = TINYGLTF_TYPE_VEC2; },
     "(POSITION) has 2 components where 3 are expected"},
    {"jointJustPastTheSkin", [](SkinnedStrip& s) { s.file.poke<std::uint8_t>(s.joints, 4, 0, 2); },
     "binds vertex 4 to joint 2, past the 2 joints of skin 'Skeleton'"},
    {"negativeWeight", [](SkinnedStrip& s) { s.file.poke<float>(s.weights, 1, 0, -0.5f); },
     "gives vertex 1 a negative weight"},
    {"vertexWithoutWeight", [](SkinnedStrip& s) { s.file.poke<float>(s.weights, 0, 0, 0.0f); },
     "gives vertex 0 no weight"},
    {"weightThatIsNoNumber", [](SkinnedStrip& s) { s.file.poke<float>(s.weights, 0, 0, std::nanf("")); },
     "(WEIGHTS_0) holds a value that is not a finite number"},
    {"triangleCornerJustPastTheVertices", [](SkinnedStrip& s) { s.file.poke<std::uint16_t>(s.indices, 11, 0, 6); },
     "mesh 'Strip' has triangle corner 6 past its 6 vertices"},
    {"partOfATriangle", [](SkinnedStrip& s) { s.file.model.accessors[s.indices].count = 11; },
     "has 11 triangle corners, not a multiple of 3"},
    {"oneInverseBindMatrixShort", [](SkinnedStrip& s) { s.file.model.accessors[s.inverseBindMatrices].count = 1; },
     "skin 'Skeleton' has 1 inverse bind matrices for 2 joints"},
    {"jointNodeMissing", [](SkinnedStrip& s) { s.file.model.skins[0].joints[1] = 3; },
     "skin 'Skeleton' names joint node 3, which does not exist"},
    {"nodeItsOwnAncestor", [](SkinnedStrip& s) { s.file.model.nodes[1].children.push_back(0); },
     "node 'Hips' is its own ancestor"},
    {"nodeWithTwoParents", [](SkinnedStrip& s) { s.file.model.nodes[2].children.push_back(1); },
     "node 'Spine' is a child of both 'Hips' and 'Body'"},
    {"childMissing", [](SkinnedStrip& s) { s.file.model.nodes[0].children.push_back(3); },
     "node 'Hips' has child 3, which does not exist"},
    {"meshMissing", [](SkinnedStrip& s) { s.file.model.nodes[2].mesh = 1; },
     "node 'Body' names mesh 1, which does not exist"},
    {"weightsWithoutSkin", [](SkinnedStrip& s) { s.file.model.nodes[2].skin = -1; },
     "mesh 'Strip' has skin weights but no node gives it a skin"},
    {"keyTimesGoingBack", [](SkinnedStrip& s) { s.file.poke<float>(s.times, 1, 0, -1.0f); },
     "animation 'Bend' sampler 0 has key times going backwards at key 1"},
    {"unknownAlphaMode",
     [](SkinnedStrip& s) {
         s.file.model.materials.emplace_back();
         // The name is set because the message has to quote it next to the unknown mode.
         s.file.model.materials[0].name = "Skin";
         s.file.model.materials[0].alphaMode = "SHINY";
     },
     "material 'Skin' has alpha mode 'SHINY', not OPAQUE, MASK or BLEND"},
    {"lines", [](SkinnedStrip& s) { s.file.model.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; },
     "mesh 'Strip' has a primitive of mode 1, not a triangle list"},
};

// Runs the test once for each table row and names it after the row, so a failure points to the
// damage and not to an index.
INSTANTIATE_TEST_SUITE_P(Table, DamagedModels, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelFiles, brokenFilesAreRefusedWithTheFileNamed) {
    // One good file in memory serves as the source of the cut versions below and, at the end, as
    // the proof that it loads whole.
    const std::vector<unsigned char> glb = skinnedStrip().file.glb();
    struct Case {
        std::string name;
        fs::path file;
        const char* message;
    };
    const fs::path textWithoutBuffer = save(skinnedStrip().file, "lost.gltf");
    // Saving "lost.gltf" also wrote "lost.bin" beside it; taking that away leaves a good text file
    // whose buffer is gone.
    fs::remove(folder.path() / "lost.bin");
    fs::create_directories(folder.path() / "inner");
    const fs::path textWithBufferOutside = save(skinnedStrip().file, "inner/outside.gltf");
    // The buffer is moved one folder up and the text is made to point there. The file does exist
    // at that place, so a refusal comes from its lying outside the model's folder and not from its
    // absence.
    fs::rename(folder.path() / "inner/outside.bin", folder.path() / "outside.bin");
    std::string text = TempFolder::read(textWithBufferOutside);
    // 13 is the length of outside.bin with its two quotes. If the text did not hold the name in
    // this form, find would give npos and replace would throw.
    text.replace(text.find("\"outside.bin\""), 13, "\"../outside.bin\"");
    std::ofstream(textWithBufferOutside, std::ios::binary) << text;
    const Case cases[] = {
        {"missing", folder.path() / "absent.glb", "no such file"},
        {"folder", folder.path(), "no such file"},
        {"empty", saveBytes({}, "empty.glb"), "not a readable glTF file"},
        {"header only", saveBytes({glb.begin(), glb.begin() + 12}, "header.glb"), "not a readable glTF file"},
        {"half", saveBytes({glb.begin(), glb.begin() + glb.size() / 2}, "half.glb"), "not a readable glTF file"},
        {"one byte short", saveBytes({glb.begin(), glb.end() - 1}, "short.glb"), "not a readable glTF file"},
        {"not json", saveBytes({'{', 'x'}, "junk.gltf"), "not a readable glTF file"},
        {"buffer file missing", textWithoutBuffer, "not a readable glTF file"},
        {"buffer file outside the folder", textWithBufferOutside, "not a readable glTF file"},
    };
    for (const Case& c : cases) {
        const std::string message = errorOf(c.file);
        EXPECT_EQ(0u, message.find("models/test.glb: ")) << c.name << ": " << message;
        EXPECT_NE(std::string::npos, message.find(c.message)) << c.name << ": " << message;
    }
    // The same bytes uncut must load, so the refusals above come from the cuts and not from the
    // way the bytes are saved.
    EXPECT_EQ("", errorOf(saveBytes(glb, "whole.glb")));
}

// Every cut of a file is refused, and every byte of it spoiled in turn either
// loads or is refused: nothing reads out of bounds (run under the sanitizers).
TEST_F(ModelFiles, cutOrSpoiledFilesNeverReadOutOfBounds) {
    const std::vector<unsigned char> glb = skinnedStrip().file.glb();
    // Runs from an empty file up to one byte short of the whole. Every one of these must be
    // refused, since the header states the full length.
    for (std::size_t length = 0; length < glb.size(); ++length) {
        const fs::path file = saveBytes({glb.begin(), glb.begin() + static_cast<std::ptrdiff_t>(length)}, "cut.glb");
        EXPECT_NE("", errorOf(file)) << "cut to " << length << " bytes";
    }
    std::size_t refused = 0;
    for (std::size_t at = 0; at < glb.size(); ++at) {
        std::vector<unsigned char> spoiled = glb;
        // The mask is not zero, so the byte is sure to change: 0x00 becomes 0xA5 and 0xA5 becomes
        // 0x00.
        spoiled[at] ^= 0xA5;
        // A load that succeeds is fine too, as a changed float may still be a valid one. An
        // exception of another type would escape errorOf and fail the test.
        refused += errorOf(saveBytes(spoiled, "spoiled.glb")).empty() ? 0 : 1;
    }
    EXPECT_GT(refused, 0u);
}

TEST_F(ModelFiles, damagedPictureIsRefusedWithTheImageNamed) {
    std::vector<unsigned char> png = png2x2(std::vector<std::uint8_t>(16, 200));
    // Half of the PNG goes into an otherwise whole glTF file, so the container reads well and the
    // fault lies in the picture alone.
    png.resize(png.size() / 2);
    const std::string message = errorOf(save(texturedQuad(png)));
    EXPECT_NE(std::string::npos, message.find("image 0 is not a readable picture")) << message;
}

} // namespace

} // namespace veradell::test
