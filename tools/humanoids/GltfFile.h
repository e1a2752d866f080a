#pragma once

#include "Clips.h"
#include "Mesh.h"

#include <tiny_gltf.h>

#include <filesystem>
#include <string>
#include <vector>

namespace humanoids {

struct Material {
    std::string name;
    Vec3 colour;
    bool faceTexture = false; // multiplies the colour by the face texture
};

// A glTF model on the shared rig: a root node named after the file holding
// the skeleton, and optionally one skinned mesh and animation clips.
class GltfFile {
public:
    explicit GltfFile(const std::string& rootName);

    // The mesh's parts use `materials` by name; every rig bone is a joint.
    void setMesh(const Mesh& mesh, const std::vector<Material>& materials, const std::vector<std::uint8_t>& facePng);
    // Samples each clip at 30 keys a second, its last key at its length.
    void addClips(const std::vector<ClipRecipe>& clips);

    // Writes a binary .glb; throws naming the file when it cannot.
    void write(const std::filesystem::path& file) const;

private:
    int addBufferView(const void* data, std::size_t bytes, int target);
    int addAccessor(const void* data, std::size_t bytes, int componentType, int type, std::size_t count, int target,
                    std::vector<double> min = {}, std::vector<double> max = {});
    int boneNode(int bone) const { return bone + 1; }

    tinygltf::Model m_model;
};

} // namespace humanoids
