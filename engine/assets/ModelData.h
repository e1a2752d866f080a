#pragma once

#include "engine/assets/AnimationClip.h"
#include "engine/assets/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A model file's contents in the engine's space (left-handed, y up, z
// forward), checked and ready to build into scene objects. Indices between
// the parts (parent, mesh, skin, material, image) are -1 for none and always
// name an existing entry.

struct ModelNode {
    std::string name;
    int parent = -1; // the parents form a tree: no node is its own ancestor
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int mesh = -1;
    int skin = -1; // with a mesh: its primitives are skinned by this skin
};

// One drawable part of a mesh: its own geometry and one material.
struct ModelPrimitive {
    std::shared_ptr<Mesh> mesh;
    int material = -1;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

enum class AlphaMode { Opaque, Mask, Blend };

// Decoded pixels: width × height of 8-bit RGBA, rows top to bottom.
struct ModelImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
    int baseColorImage = -1;
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f; // for Mask
    bool doubleSided = false;
};

// The bones a skinned primitive follows, in the order its bone weights
// count them, and each bone's inverse bind matrix (also on the meshes as
// their bind poses).
struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<Mat4> inverseBindMatrices;
    int rootJoint = -1; // the node at the top of the skeleton
};

struct ModelData {
    std::string name; // the file's stem: "girl" for models/girl.glb
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelSkin> skins;
    std::vector<AnimationClip> clips; // tracks name their bones by node name

    const AnimationClip* findClip(std::string_view clipName) const;
};

} // namespace engine
