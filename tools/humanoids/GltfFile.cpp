/*
 * Assembles a glTF model in memory and writes it as a single binary file. The constructor lays
 * down the root and bone nodes first, and the mesh and the clips then refer to those nodes by
 * number, so they can be added in either order. Vertex, index, skin and key data pass through
 * addAccessor into one shared buffer, while the PNG goes there directly through addBufferView.
 * Mesh, skin and texture are referred to as number 0, so setMesh is meant for one call per model.
 */
#include "GltfFile.h"

#include "Skeleton.h"

#include <cmath>
#include <stdexcept>

namespace humanoids {
namespace {

constexpr int kKeysPerSecond = 30;

std::vector<double> vec3(Vec3 v) { return {v.x, v.y, v.z}; }

} // namespace

GltfFile::GltfFile(const std::string& rootName) {
    m_model.asset.version = "2.0";
    m_model.asset.generator = "veradell humanoids";
    m_model.buffers.emplace_back();

    tinygltf::Node root;
    root.name = rootName;
    // Bone 0 is taken as the top of the skeleton; it is the one bone hung directly from the root.
    root.children.push_back(boneNode(0));
    m_model.nodes.push_back(root);
    const auto& bones = skeleton();
    // Nodes are added in skeleton order straight after the root, which is what makes boneNode(i)
    // equal i + 1. A node inserted before or among them would shift each later reference.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        tinygltf::Node node;
        node.name = bones[i].name;
        node.translation = vec3(localRestPosition(static_cast<int>(i)));
        m_model.nodes.push_back(node);
    }
    // Children are linked in a second pass, when all bone nodes exist, so a parent need not come
    // before its children in the skeleton.
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent >= 0)
            m_model.nodes[static_cast<std::size_t>(boneNode(bones[i].parent))].children.push_back(
                boneNode(static_cast<int>(i)));

    tinygltf::Scene scene;
    scene.name = rootName;
    scene.nodes.push_back(0);
    m_model.scenes.push_back(scene);
    m_model.defaultScene = 0;
}

// Appends a copy of the bytes to the shared buffer and returns the new view's index. A `target` of
// 0 marks data that is neither vertex attributes nor indices, such as key times or the image.
int GltfFile::addBufferView(const void* data, std::size_t bytes, int target) {
    // glTF wants accessor data aligned to its component size, and the largest here is 4 bytes.
    // After a 1001-byte image, three zeros are added before the next view starts at 1004; they
    // belong to no view.
    auto& buffer = m_model.buffers.front().data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* begin = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), begin, begin + bytes);
    m_model.bufferViews.push_back(view);
    return static_cast<int>(m_model.bufferViews.size() - 1);
}

// Gives the data a view of its own, tightly packed from its start, so neither stride nor offset is
// set. `count` is in elements, not bytes or components: ten VEC3 floats are count 10 and 120
// bytes. glTF requires the bounds for positions and for key times; other callers leave them empty.
int GltfFile::addAccessor(const void* data, std::size_t bytes, int componentType, int type, std::size_t count,
                          int target, std::vector<double> min, std::vector<double> max) {
    tinygltf::Accessor accessor;
    accessor.bufferView = addBufferView(data, bytes, target);
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    accessor.minValues = std::move(min);
    accessor.maxValues = std::move(max);
    m_model.accessors.push_back(accessor);
    return static_cast<int>(m_model.accessors.size() - 1);
}

void GltfFile::setMesh(const Mesh& mesh, const std::vector<Material>& materials,
                       const std::vector<std::uint8_t>& facePng) {
    const auto& bones = skeleton();
    tinygltf::Skin skin;
    skin.name = m_model.nodes.front().name;
    skin.skeleton = boneNode(0);
    std::vector<float> inverseBinds;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Joints are listed in skeleton order, so the joint numbers stored in the vertices are
        // bone indices, not node indices.
        skin.joints.push_back(boneNode(static_cast<int>(i)));
        Vec3 p = bones[i].position;
        // glTF matrices are column-major, so the translation sits in the last four numbers. Bones
        // have no rotation or scale at rest, so moving by the negated position is the full
        // inverse: for a bone at height 1, a vertex at 1.2 becomes 0.2 in the bone's space.
        const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
        inverseBinds.insert(inverseBinds.end(), matrix, matrix + 16);
    }
    skin.inverseBindMatrices = addAccessor(inverseBinds.data(), inverseBinds.size() * sizeof(float),
                                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, bones.size(), 0);
    m_model.skins.push_back(skin);

    for (const Material& material : materials) {
        tinygltf::Material m;
        m.name = material.name;
        m.pbrMetallicRoughness.baseColorFactor = {material.colour.x, material.colour.y, material.colour.z, 1};
        // glTF's default is fully metallic, so this must be set for a matt surface.
        m.pbrMetallicRoughness.metallicFactor = 0;
        m.pbrMetallicRoughness.roughnessFactor = 0.9;
        // Texture 0 is the one added below, which exists only when `facePng` is not empty; a
        // material with `faceTexture` therefore needs the image.
        if (material.faceTexture) m.pbrMetallicRoughness.baseColorTexture.index = 0;
        m_model.materials.push_back(m);
    }
    if (!facePng.empty()) {
        tinygltf::Image image;
        image.name = "Face";
        image.mimeType = "image/png";
        image.bufferView = addBufferView(facePng.data(), facePng.size(), 0);
        m_model.images.push_back(image);
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        m_model.samplers.push_back(sampler);
        tinygltf::Texture texture;
        texture.source = 0;
        texture.sampler = 0;
        m_model.textures.push_back(texture);
    }

    tinygltf::Mesh gltfMesh;
    gltfMesh.name = m_model.nodes.front().name;
    for (const Primitive& part : mesh.parts()) {
        // A part can exist without triangles, since Mesh::part makes it on request, and glTF does
        // not allow an accessor with no elements.
        if (part.indices.empty()) continue;
        std::vector<float> positions, normals, uvs, shares;
        std::vector<std::uint16_t> joints;
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const Vertex& v : part.vertices) {
            positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
            normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
            uvs.insert(uvs.end(), {v.u, v.v});
            joints.insert(joints.end(), v.skin.joints.begin(), v.skin.joints.end());
            shares.insert(shares.end(), v.skin.shares.begin(), v.skin.shares.end());
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
        }
        const std::size_t n = part.vertices.size();
        const int array = TINYGLTF_TARGET_ARRAY_BUFFER;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] =
            addAccessor(positions.data(), positions.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, n, array, vec3(low), vec3(high));
        primitive.attributes["NORMAL"] = addAccessor(normals.data(), normals.size() * sizeof(float),
                                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n, array);
        primitive.attributes["TEXCOORD_0"] = addAccessor(uvs.data(), uvs.size() * sizeof(float),
                                                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n, array);
        primitive.attributes["JOINTS_0"] =
            addAccessor(joints.data(), joints.size() * sizeof(std::uint16_t), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                        TINYGLTF_TYPE_VEC4, n, array);
        primitive.attributes["WEIGHTS_0"] = addAccessor(shares.data(), shares.size() * sizeof(float),
                                                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n, array);
        primitive.indices = addAccessor(part.indices.data(), part.indices.size() * sizeof(std::uint32_t),
                                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, part.indices.size(),
                                        TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        // Materials were added in the order of this list, so the position here is also the glTF
        // index. Where two share a name, the later one wins.
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i].name == part.material) primitive.material = static_cast<int>(i);
        // A new primitive's material is -1, which here means that no name matched.
        if (primitive.material < 0) throw std::logic_error("no material named " + part.material);
        gltfMesh.primitives.push_back(primitive);
    }
    m_model.meshes.push_back(gltfMesh);

    // The mesh node comes after the bones, leaving their numbers unchanged. It hangs from the root
    // rather than from a bone because a skinned mesh is placed by its joints, not by its own node.
    tinygltf::Node node;
    node.name = gltfMesh.name + "Mesh";
    node.mesh = 0;
    node.skin = 0;
    m_model.nodes.push_back(node);
    m_model.nodes.front().children.push_back(static_cast<int>(m_model.nodes.size() - 1));
}

void GltfFile::addClips(const std::vector<ClipRecipe>& clips) {
    for (const ClipRecipe& clip : clips) {
        tinygltf::Animation animation;
        animation.name = clip.name;
        // glTF animations have no loop flag, so it travels as an extra property that a loader has
        // to look for.
        animation.extras = tinygltf::Value(tinygltf::Value::Object{{"loop", tinygltf::Value(clip.loop)}});

        // The length is rounded to the nearest whole frame: 0.72 s gives 21.6, so 22 frames and 23
        // keys.
        const int frames = static_cast<int>(std::lround(clip.length * kKeysPerSecond));
        std::vector<float> times;
        std::vector<Pose> poses;
        for (int i = 0; i <= frames; ++i) {
            // The last key takes the exact length instead of its frame time. In a clip of 0.72 s,
            // key 21 is at 0.7 and key 22 at 0.72 rather than 0.733. Rounding moves the end by at
            // most half a frame, so the times still increase.
            float t = i == frames ? clip.length : static_cast<float>(i) / kKeysPerSecond;
            times.push_back(t);
            poses.push_back(clip.pose(t));
        }
        // One accessor of key times serves all channels of the clip.
        const int input = addAccessor(times.data(), times.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      TINYGLTF_TYPE_SCALAR, times.size(), 0, {0.0}, {clip.length});

        // Adds a sampler and the channel that uses it. `values` must hold one element of `type`
        // for each key time, as the output's count is taken from `times`.
        auto addChannel = [&](int node, const char* path, const std::vector<float>& values, int type) {
            tinygltf::AnimationSampler sampler;
            sampler.input = input;
            sampler.output = addAccessor(values.data(), values.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                         type, times.size(), 0);
            sampler.interpolation = "LINEAR";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            channel.sampler = static_cast<int>(animation.samplers.size() - 1);
            channel.target_node = node;
            channel.target_path = path;
            animation.channels.push_back(channel);
        };

        for (std::size_t b = 0; b < engine::kHumanBoneCount; ++b) {
            auto bone = static_cast<engine::HumanBone>(b);
            // The engine's bone order need not match the skeleton's, so the bone is looked up by
            // name.
            int index = boneIndex(std::string(engine::humanBoneName(bone)));
            std::vector<float> rotations;
            for (const Pose& pose : poses) {
                Vec3 turn = pose[bone];
                Quat q = fromEuler({degrees(turn.x), degrees(turn.y), degrees(turn.z)});
                // glTF stores quaternions as x, y, z, w.
                rotations.insert(rotations.end(), {q.x, q.y, q.z, q.w});
            }
            addChannel(boneNode(index), "rotation", rotations, TINYGLTF_TYPE_VEC4);
        }
        const int hips = boneIndex(std::string(engine::humanBoneName(engine::HumanBone::Hips)));
        std::vector<float> translations;
        for (const Pose& pose : poses) {
            // An animated translation replaces the node's own instead of adding to it, so the rest
            // position must be included or the hips would drop to their parent's origin.
            Vec3 p = localRestPosition(hips) + pose.hips;
            translations.insert(translations.end(), {p.x, p.y, p.z});
        }
        addChannel(boneNode(hips), "translation", translations, TINYGLTF_TYPE_VEC3);
        m_model.animations.push_back(animation);
    }
}

void GltfFile::write(const std::filesystem::path& file) const {
    tinygltf::TinyGLTF writer;
    // The flags embed images, embed buffers, turn off pretty printing and select the binary
    // format.
    if (!writer.WriteGltfSceneToFile(&m_model, file.string(), true, true, false, true))
        throw std::runtime_error("could not write " + file.string());
}

} // namespace humanoids
