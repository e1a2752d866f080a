#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace veradell::test {

// Writes small glTF files for the model tests, in glTF's own space. All data
// goes into buffer 0, each array into its own view and accessor.
class GltfFile {
public:
    GltfFile();

    tinygltf::Model model;

    int addFloats(const std::vector<float>& values, int type);
    int addShorts(const std::vector<std::uint16_t>& values, int type);
    int addBytes(const std::vector<std::uint8_t>& values, int type);
    int addPng(const std::vector<unsigned char>& png);
    int addNode(const std::string& name, int parent = -1);

    // Overwrites one component of an accessor's element in the buffer.
    template <typename T>
    void poke(int accessor, std::size_t element, int component, T value) {
        const tinygltf::Accessor& a = model.accessors[accessor];
        const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
        const std::size_t components = tinygltf::GetNumComponentsInType(a.type);
        unsigned char* at = model.buffers[0].data.data() + view.byteOffset + a.byteOffset +
                            (element * components + component) * sizeof(T);
        std::memcpy(at, &value, sizeof value);
    }

    std::vector<unsigned char> glb() const;
    // A .glb, or a .gltf with its buffer written beside it as a .bin file.
    void write(const std::filesystem::path& file) const;

private:
    int addView(const void* data, std::size_t bytes);
    int addAccessor(int view, int componentType, int type, std::size_t count);
};

// 2 × 2 RGBA pixels, rows top to bottom, as a PNG file's bytes.
std::vector<unsigned char> png2x2(const std::vector<std::uint8_t>& rgba);

// Two bones, "Hips" at the origin and "Spine" above it (turned 30° about z),
// skinning a strip "Strip" of 6 vertices (2 across, 3 high, facing +z); the
// animation "Bend" moves the hips by step keys, turns the spine linearly and
// scales the hips by cubic spline keys.
struct SkinnedStrip {
    GltfFile file;
    int positions = -1;
    int indices = -1;
    int joints = -1;
    int weights = -1;
    int inverseBindMatrices = -1;
    int times = -1;
};
SkinnedStrip skinnedStrip();

// A 1 m quad "Quad" facing +z with uvs, drawn with the blended material
// "Glass" whose base colour texture is `png`.
GltfFile texturedQuad(const std::vector<unsigned char>& png);

} // namespace veradell::test
