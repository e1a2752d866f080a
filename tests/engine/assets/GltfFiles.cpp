/*
 * Builds glTF models in memory with tinygltf, so that tests need no model files made by hand.
 * GltfFile gathers all binary data in one buffer; each of its add functions appends an item and
 * returns the index by which later items refer to it. Raw data thus becomes a view, then an
 * accessor, then part of a mesh, skin or animation. Two ready models, a skinned and animated strip
 * and a textured quad, are put together this way, and a finished model goes out as bytes or to
 * disk.
 */
#include "GltfFiles.h"

#include "engine/math/Mat4.h"

#include <stb_image_write.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace veradell::test {
namespace {

// Called by stb_image_write with the `context` given to it, here the output vector. Appending
// keeps the result whole even if the data came in several pieces.
void appendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Dividing by 360 and not 180 gives half the angle in radians, as a quaternion needs. The order is
// x, y, z, w, as in glTF: 90 degrees gives about (0, 0, 0.707, 0.707).
std::vector<double> quatAboutZ(float degrees) {
    const double half = degrees * 3.14159265358979 / 360.0;
    return {0.0, 0.0, std::sin(half), std::cos(half)};
}

} // namespace

// Buffer 0 and scene 0 must exist from the start, because addView and addNode use them without a
// check.
GltfFile::GltfFile() {
    model.asset.version = "2.0";
    model.buffers.emplace_back();
    model.scenes.emplace_back();
    model.defaultScene = 0;
}

// Pads the buffer to a multiple of 4 first, since glTF wants accessor data aligned to its
// component size, which is 4 bytes for floats. After a PNG of 70 bytes, say, the next view starts
// at 72.
int GltfFile::addView(const void* data, std::size_t bytes) {
    std::vector<unsigned char>& buffer = model.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // Read after the padding and before the insert, so it is the place where the new data will
    // start. The padding belongs to no view.
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    const auto* first = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), first, first + bytes);
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

// The accessor starts at the first byte of its view, so each array needs a view of its own.
int GltfFile::addAccessor(int view, int componentType, int type, std::size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

// The accessor counts elements, not floats: 18 floats as VEC3 make 6. The number of values must be
// a multiple of the components, as the division drops a remainder.
int GltfFile::addFloats(const std::vector<float>& values, int type) {
    const int view = addView(values.data(), values.size() * sizeof(float));
    return addAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                       values.size() / tinygltf::GetNumComponentsInType(type));
}

int GltfFile::addShorts(const std::vector<std::uint16_t>& values, int type) {
    const int view = addView(values.data(), values.size() * sizeof(std::uint16_t));
    return addAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, type,
                       values.size() / tinygltf::GetNumComponentsInType(type));
}

int GltfFile::addBytes(const std::vector<std::uint8_t>& values, int type) {
    const int view = addView(values.data(), values.size());
    return addAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, type,
                       values.size() / tinygltf::GetNumComponentsInType(type));
}

// The picture stays encoded and lives in a buffer view, without a file name, so the MIME type is
// what tells a reader its format.
int GltfFile::addPng(const std::vector<unsigned char>& png) {
    tinygltf::Image image;
    image.name = "picture";
    image.mimeType = "image/png";
    image.bufferView = addView(png.data(), png.size());
    model.images.push_back(image);
    return static_cast<int>(model.images.size()) - 1;
}

int GltfFile::addNode(const std::string& name, int parent) {
    tinygltf::Node node;
    node.name = name;
    model.nodes.push_back(node);
    // Nodes are linked by index and not by reference, because push_back may move the nodes already
    // in the vector. A node without a parent must be listed in the scene, or it would not be part
    // of it.
    const int index = static_cast<int>(model.nodes.size()) - 1;
    if (parent >= 0)
        model.nodes[parent].children.push_back(index);
    else
        model.scenes[0].nodes.push_back(index);
    return index;
}

std::vector<unsigned char> GltfFile::glb() const {
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The last two arguments turn off pretty printing and choose the binary container.
    if (!writer.WriteGltfSceneToStream(&model, out, false, true)) throw std::runtime_error("glb not written");
    const std::string bytes = out.str();
    return {bytes.begin(), bytes.end()};
}

void GltfFile::write(const std::filesystem::path& file) const {
    tinygltf::TinyGLTF writer;
    // The extension picks the format, and the comparison is case-sensitive. A .glb holds its
    // buffer inside; with another extension the result is JSON with the buffer in a separate file
    // beside it.
    const bool binary = file.extension() == ".glb";
    if (!writer.WriteGltfSceneToFile(&model, file.string(), true, binary, false, binary))
        throw std::runtime_error("model not written: " + file.string());
}

std::vector<unsigned char> png2x2(const std::vector<std::uint8_t>& rgba) {
    std::vector<unsigned char> png;
    // Width 2, height 2, 4 channels and 8 bytes per row, so `rgba` must hold 16 bytes. A result of
    // zero means failure.
    if (!stbi_write_png_to_func(appendPng, &png, 2, 2, 4, rgba.data(), 8)) throw std::runtime_error("png not written");
    return png;
}

SkinnedStrip skinnedStrip() {
    SkinnedStrip strip;
    // Refers into `strip`, so what is added through `f` is part of the returned value.
    GltfFile& f = strip.file;
    const int hips = f.addNode("Hips");
    const int spine = f.addNode("Spine", hips);
    f.model.nodes[spine].translation = {0.2, 1.0, 0.0};
    f.model.nodes[spine].rotation = quatAboutZ(30.0f);
    const int body = f.addNode("Body");

    strip.positions =
        f.addFloats({-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 1, 0, 0.5f, 1, 0, -0.5f, 2, 0, 0.5f, 2, 0}, TINYGLTF_TYPE_VEC3);
    const int normals = f.addFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
    // Each triangle runs counter-clockwise seen from +z, which agrees with the normals.
    strip.indices = f.addShorts({0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}, TINYGLTF_TYPE_SCALAR);
    // Four joint slots per vertex, and the numbers are positions in the skin's joint list, not
    // node indices. Together with the weights, the bottom row follows the hips, the top row
    // follows the spine, and the middle row is shared half and half.
    strip.joints =
        f.addBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC4);
    strip.weights = f.addFloats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                TINYGLTF_TYPE_VEC4);
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes = {
        {"POSITION", strip.positions}, {"NORMAL", normals}, {"JOINTS_0", strip.joints}, {"WEIGHTS_0", strip.weights}};
    primitive.indices = strip.indices;
    tinygltf::Mesh mesh;
    mesh.name = "Strip";
    mesh.primitives.push_back(primitive);
    f.model.meshes.push_back(mesh);
    f.model.nodes[body].mesh = 0;
    // Refers to the first skin, which is added further down; only the index has to be right once
    // the model is complete.
    f.model.nodes[body].skin = 0;

    // Each joint's inverse bind matrix undoes its pose in the model.
    const engine::Quat spineTurn(0, 0, static_cast<float>(quatAboutZ(30.0f)[2]),
                                 static_cast<float>(quatAboutZ(30.0f)[3]));
    // The hips have no transform of their own, so the spine's local pose is also its pose in the
    // model and the hips' matrix is the identity.
    const engine::Mat4 spineBind = engine::Mat4::trs({0.2f, 1.0f, 0.0f}, spineTurn, engine::Vec3::one()).inverse();
    const engine::Mat4 hipsBind = engine::Mat4::identity();
    // The matrices must follow the order of `skin.joints`, hips and then spine. glTF reads the 16
    // floats of each column by column.
    std::vector<float> inverseBinds(hipsBind.m, hipsBind.m + 16);
    inverseBinds.insert(inverseBinds.end(), spineBind.m, spineBind.m + 16);
    strip.inverseBindMatrices = f.addFloats(inverseBinds, TINYGLTF_TYPE_MAT4);
    tinygltf::Skin skin;
    skin.name = "Skeleton";
    skin.joints = {hips, spine};
    skin.inverseBindMatrices = strip.inverseBindMatrices;
    f.model.skins.push_back(skin);

    strip.times = f.addFloats({0.0f, 0.5f}, TINYGLTF_TYPE_SCALAR);
    const int steps = f.addFloats({0, 0, 0, 1, 0, 0}, TINYGLTF_TYPE_VEC3);
    const auto turn = quatAboutZ(90.0f);
    const int turns =
        f.addFloats({0, 0, 0, 1, 0, 0, static_cast<float>(turn[2]), static_cast<float>(turn[3])}, TINYGLTF_TYPE_VEC4);
    // In tangent, value, out tangent per key.
    const int splines = f.addFloats({9, 9, 9, 1, 1, 1, 9, 9, 9, 9, 9, 9, 2, 2, 2, 9, 9, 9}, TINYGLTF_TYPE_VEC3);
    tinygltf::Animation animation;
    animation.name = "Bend";
    // Gives each channel a sampler of its own, while all of them share the key times 0 and 0.5 s.
    const auto addChannel = [&](int node, const char* path, int output, const char* interpolation) {
        tinygltf::AnimationSampler sampler;
        sampler.input = strip.times;
        sampler.output = output;
        sampler.interpolation = interpolation;
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
        channel.target_node = node;
        channel.target_path = path;
        animation.channels.push_back(channel);
    };
    addChannel(hips, "translation", steps, "STEP");
    addChannel(spine, "rotation", turns, "LINEAR");
    // A cubic spline has three elements per key, so two keys need six. The scale goes from 1 to 2;
    // a reader that took a tangent for a value would show a 9.
    addChannel(hips, "scale", splines, "CUBICSPLINE");
    f.model.animations.push_back(animation);
    return strip;
}

GltfFile texturedQuad(const std::vector<unsigned char>& png) {
    GltfFile f;
    const int node = f.addNode("Quad");
    const int positions = f.addFloats({-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 1, 0, 0.5f, 1, 0}, TINYGLTF_TYPE_VEC3);
    // In glTF, v runs downwards from the top of the picture, so the two lower corners have v = 1.
    const int uvs = f.addFloats({0, 1, 1, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC2);
    const int indices = f.addShorts({0, 1, 3, 0, 3, 2}, TINYGLTF_TYPE_SCALAR);
    tinygltf::Texture texture;
    texture.source = f.addPng(png);
    f.model.textures.push_back(texture);
    tinygltf::Material material;
    material.name = "Glass";
    material.alphaMode = "BLEND";
    // Multiplies the texture's colour, so a white opaque texel comes out as exactly these values.
    // All four differ, which makes swapped components visible.
    material.pbrMetallicRoughness.baseColorFactor = {1.0, 0.5, 0.25, 0.75};
    material.pbrMetallicRoughness.baseColorTexture.index = 0;
    f.model.materials.push_back(material);
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes = {{"POSITION", positions}, {"TEXCOORD_0", uvs}};
    primitive.indices = indices;
    // Material, texture and mesh are each the first of their list, hence the fixed index 0 here
    // and in the lines around.
    primitive.material = 0;
    tinygltf::Mesh mesh;
    mesh.name = "Quad";
    mesh.primitives.push_back(primitive);
    f.model.meshes.push_back(mesh);
    f.model.nodes[node].mesh = 0;
    return f;
}

} // namespace veradell::test
