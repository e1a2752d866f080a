/*
 * Reads the generated binary glTF files and their JSON catalogue straight from disk and checks
 * them against each other and against the engine's list of human bones, with no world running.
 * Small helpers turn raw glTF data into plain values: accessors become flat arrays, node trees
 * become a map from bone name to parent, and meshes become height bounds. The clip tests work on
 * those arrays, and the last one walks the node tree to find where the feet are at each key. Each
 * test loads what it needs afresh, so the tests share no state and can run in any order.
 */
#include "engine/anim/HumanBone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The directory is fixed at compile time by a macro from the build. Catalogue entries and the
// paths in these tests, such as "models/girl.glb", are relative to it.
const fs::path kAssets{VERADELL_GENERATED_ASSETS_DIR};

// A missing or malformed catalogue makes the parser throw, which fails the calling test at once
// instead of letting it loop over nothing.
json catalogue() {
    std::ifstream in(kAssets / "models/catalogue.json");
    return json::parse(in);
}

// A failed load is recorded but does not end the test: the caller still gets the model, holding
// whatever the loader managed to fill in. The file name in the message tells which asset it was.
tinygltf::Model load(const std::string& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, (kAssets / file).string())) << file << error;
    return model;
}

// An accessor's components as floats; tightly packed or strided.
template <typename T>
std::vector<T> read(const tinygltf::Model& model, int index) {
    // T must match the accessor's stored component type, because the bytes are copied without
    // conversion: float for positions, weights and key times, 16-bit unsigned for joint indices.
    // The result is flat, so component k of element i sits at i * components + k.
    const tinygltf::Accessor& accessor = model.accessors.at(static_cast<std::size_t>(index));
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    const auto& data = model.buffers.at(static_cast<std::size_t>(view.buffer)).data;
    const auto components = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(accessor.type));
    const std::size_t elementSize = components * sizeof(T);
    // A byteStride of 0 means tightly packed. Three floats per element then lie 12 bytes apart, so
    // element 2 starts at byte 24; with a stride of 32 it starts at byte 64 and the bytes in
    // between are skipped.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    std::vector<T> values(accessor.count * components);
    for (std::size_t i = 0; i < accessor.count; ++i)
        std::memcpy(&values[i * components], &data[view.byteOffset + accessor.byteOffset + i * stride], elementSize);
    return values;
}

// Each node's parent's name ("" for a root) and its rest translation.
struct Joint {
    std::string parent;
    std::vector<double> translation;
};

// Names are the keys, so node names must be unique within a file for the result to be complete.
// Mesh nodes are left out, which keeps the map to the joints and the roots above them.
std::map<std::string, Joint> rig(const tinygltf::Model& model) {
    std::map<std::string, Joint> joints;
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh >= 0) continue;
        joints[node.name] = {"", node.translation};
    }
    // Parents need a second pass because a child may come earlier in the node list than its
    // parent. The lookup before the assignment matters too: without it, operator[] would add a
    // skipped mesh node to the rig as an empty joint.
    for (const tinygltf::Node& node : model.nodes)
        for (int child : node.children)
            if (joints.count(model.nodes[static_cast<std::size_t>(child)].name))
                joints[model.nodes[static_cast<std::size_t>(child)].name].parent = node.name;
    return joints;
}

std::vector<std::string> meshFiles() {
    std::vector<std::string> files;
    // The catalogue is kept in a named variable because the loop refers into it; ranging over a
    // member of the temporary directly could leave the loop reading a destroyed object.
    const json list = catalogue();
    for (const json& entry : list["files"])
        if (entry["kind"] != "animations") files.push_back(entry["file"]);
    return files;
}

// The result points into the model's own node list, so the model must outlive it. It is the first
// match, or null when no node has both a mesh and a skin.
const tinygltf::Node* skinnedNode(const tinygltf::Model& model) {
    for (const tinygltf::Node& node : model.nodes)
        if (node.mesh >= 0 && node.skin >= 0) return &node;
    return nullptr;
}

// The comparison runs both ways: each catalogue entry must name a real file, and each .glb in the
// models directory must have an entry. The minimum counts are lower bounds, so adding assets does
// not break the test.
TEST(HumanoidFiles, theCatalogueListsEveryGeneratedFileWithEnoughOfEachKind) {
    const json list = catalogue();
    std::set<std::string> listed;
    std::map<std::string, int> kinds;
    for (const json& entry : list["files"]) {
        listed.insert(entry["file"].get<std::string>());
        ++kinds[entry["kind"].get<std::string>()];
        EXPECT_TRUE(fs::is_regular_file(kAssets / entry["file"].get<std::string>())) << entry["file"];
        EXPECT_FALSE(entry["style"].get<std::string>().empty()) << entry["file"];
    }
    // This direction finds a model on disk that the catalogue does not mention. The key is rebuilt
    // as "models/" plus the file name, so it compares as text with the catalogue's entries
    // whatever separator the platform uses.
    for (const auto& file : fs::directory_iterator(kAssets / "models")) {
        if (file.path().extension() != ".glb") continue;
        EXPECT_TRUE(listed.count("models/" + file.path().filename().string())) << file.path();
    }
    EXPECT_TRUE(listed.count("models/girl.glb"));
    EXPECT_TRUE(listed.count("models/boy.glb"));
    EXPECT_TRUE(listed.count("models/animations.glb"));
    const std::map<std::string, int> atLeast{{"body", 2}, {"hair", 4}, {"hat", 3}, {"wings", 2}, {"backpack", 2}};
    // A kind with no entries at all is read as 0 here and fails its minimum, just like one with
    // too few.
    for (const auto& [kind, count] : atLeast) EXPECT_GE(kinds[kind], count) << kind;
    EXPECT_GE(list["skinTones"].size(), 3u);
    EXPECT_GE(list["clothingColours"].size(), 3u);
    for (const json& colour : list["skinTones"]) EXPECT_EQ(colour["color"].size(), 3u) << colour["name"];
}

// The girl's rig is the reference. Clips find their bones by name, so names, parents and rest
// offsets have to agree between the body, the clothing and the animation file.
TEST(HumanoidFiles, everyFileCarriesTheSameRigWithEveryHumanBone) {
    const auto reference = rig(load("models/girl.glb"));
    for (std::size_t b = 0; b < engine::kHumanBoneCount; ++b) {
        std::string name(engine::humanBoneName(static_cast<engine::HumanBone>(b)));
        EXPECT_TRUE(reference.count(name)) << name;
    }
    EXPECT_EQ(reference.at("Hips").parent, "girl");
    EXPECT_EQ(reference.at("LeftHand").parent, "LeftLowerArm");
    EXPECT_EQ(reference.at("HairChain2").parent, "HairChain1");
    std::vector<std::string> files = meshFiles();
    files.push_back("models/animations.glb");
    for (const std::string& file : files) {
        auto joints = rig(load(file));
        for (const auto& [name, joint] : reference) {
            // Roots are passed over because their names may differ from file to file; the
            // reference's own root is called "girl".
            if (joint.parent.empty()) continue;
            ASSERT_TRUE(joints.count(name)) << file << " " << name;
            // For a joint directly below the reference's root, such as Hips, the parent's name
            // cannot be compared. Instead its parent in the other file must itself have no parent,
            // which makes it a root there as well.
            if (joint.parent == "girl") {
                EXPECT_TRUE(joints[joints[name].parent].parent.empty()) << file << " " << name;
            } else {
                EXPECT_EQ(joints[name].parent, joint.parent) << file << " " << name;
            }
            // The offsets are compared exactly, with no tolerance. A node that leaves its
            // translation out has an empty vector, which differs from an explicit 0, 0, 0, so the
            // files must also agree on whether it is written.
            EXPECT_EQ(joints[name].translation, joint.translation) << file << " " << name;
        }
    }
}

TEST(HumanoidFiles, eachModelHasOneSkinnedMeshWhoseWeightsSumToOne) {
    for (const std::string& file : meshFiles()) {
        const tinygltf::Model model = load(file);
        int skinnedMeshes = 0;
        for (const tinygltf::Node& node : model.nodes) skinnedMeshes += node.mesh >= 0 ? 1 : 0;
        EXPECT_EQ(skinnedMeshes, 1) << file;
        const tinygltf::Node* node = skinnedNode(model);
        // This has to stop the test, since the next line dereferences the pointer.
        ASSERT_NE(node, nullptr) << file;
        const tinygltf::Skin& skin = model.skins.at(static_cast<std::size_t>(node->skin));
        std::set<std::string> jointNames;
        // A skin lists its joints as indices into the model's nodes, so names are looked up there
        // before they can be matched with the human bones.
        for (int joint : skin.joints) jointNames.insert(model.nodes.at(static_cast<std::size_t>(joint)).name);
        for (std::size_t b = 0; b < engine::kHumanBoneCount; ++b)
            EXPECT_TRUE(jointNames.count(std::string(engine::humanBoneName(static_cast<engine::HumanBone>(b)))))
                << file;
        // Each joint needs one 4 by 4 inverse bind matrix, which is 16 floats: a skin of 20 joints
        // must give 320.
        EXPECT_EQ(read<float>(model, skin.inverseBindMatrices).size(), skin.joints.size() * 16) << file;

        const tinygltf::Mesh& mesh = model.meshes.at(static_cast<std::size_t>(node->mesh));
        ASSERT_FALSE(mesh.primitives.empty()) << file;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            std::vector<float> weights = read<float>(model, primitive.attributes.at("WEIGHTS_0"));
            std::vector<std::uint16_t> joints = read<std::uint16_t>(model, primitive.attributes.at("JOINTS_0"));
            ASSERT_EQ(weights.size(), joints.size()) << file;
            // Faults are counted and reported once for each primitive, so a broken mesh gives one
            // message instead of thousands. A single vertex can add more than one to the count.
            int bad = 0;
            // Each vertex has four weights and four joint slots at the same positions in both
            // arrays. Weights 0.7, 0.3, 0, 0 pass the sum. A joint index is checked against the
            // skin's list only where its weight is above zero, because an unused slot has no
            // influence and may hold any number.
            for (std::size_t v = 0; v < weights.size(); v += 4) {
                float sum = weights[v] + weights[v + 1] + weights[v + 2] + weights[v + 3];
                if (std::abs(sum - 1) > 1e-4f) ++bad;
                for (std::size_t k = 0; k < 4; ++k)
                    if (weights[v + k] < 0 || (weights[v + k] > 0 && joints[v + k] >= skin.joints.size())) ++bad;
            }
            EXPECT_EQ(bad, 0) << file;
        }
    }
}

struct Bounds {
    // The extremes start reversed so that the first vertex replaces both. A model without vertices
    // keeps them and fails the height checks.
    float low = 1e9f, high = -1e9f;
    std::size_t triangles = 0;
};

// Heights come from the stored vertex positions, with no node transform or skinning applied, so
// they describe the mesh as it was modelled. The primitives must be indexed triangle lists for the
// triangle count to hold: 36 indices make 12 triangles.
Bounds heightOf(const tinygltf::Model& model) {
    Bounds b;
    for (const tinygltf::Mesh& mesh : model.meshes) {
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            std::vector<float> positions = read<float>(model, primitive.attributes.at("POSITION"));
            // Positions are x, y, z in turn, so starting at 1 and stepping by 3 visits only the
            // heights: 1, 4, 7 for three vertices.
            for (std::size_t i = 1; i < positions.size(); i += 3) {
                b.low = std::min(b.low, positions[i]);
                b.high = std::max(b.high, positions[i]);
            }
            b.triangles += model.accessors.at(static_cast<std::size_t>(primitive.indices)).count / 3;
        }
    }
    return b;
}

TEST(HumanoidFiles, bodiesStandOnTheGroundWithRecolourableMaterialsAndAFace) {
    for (const char* body : {"models/girl.glb", "models/boy.glb"}) {
        const tinygltf::Model model = load(body);
        Bounds b = heightOf(model);
        EXPECT_NEAR(b.low, 0.0f, 0.005f) << body;
        EXPECT_GE(b.high, 1.6f) << body;
        EXPECT_LE(b.high, 1.75f) << body;
        EXPECT_LE(b.triangles, 3000u) << body;

        std::set<std::string> materials;
        for (const tinygltf::Material& m : model.materials) materials.insert(m.name);
        for (const char* name : {"Skin", "Shirt", "Shoes"}) EXPECT_TRUE(materials.count(name)) << body << name;
        // Each count is 0 or 1, so a sum of 1 means exactly one of the two garments. A body with
        // both fails just as one with neither does.
        EXPECT_TRUE(materials.count("Trousers") + materials.count("Skirt") == 1) << body;

        const tinygltf::Material* skin = nullptr;
        for (const tinygltf::Material& m : model.materials)
            if (m.name == "Skin") skin = &m;
        ASSERT_NE(skin, nullptr);
        // The face is reached in two steps: the material gives a texture index, negative when it
        // has none, and the texture gives the index of its image.
        int texture = skin->pbrMetallicRoughness.baseColorTexture.index;
        ASSERT_GE(texture, 0) << body;
        const tinygltf::Image& face =
            model.images.at(static_cast<std::size_t>(model.textures.at(static_cast<std::size_t>(texture)).source));
        EXPECT_GT(face.width, 0) << body;
        // The loader decodes images into raw pixels, here expected at one byte per channel: 256 by
        // 256 with 4 channels would be 262144 bytes.
        EXPECT_EQ(face.image.size(), static_cast<std::size_t>(face.width * face.height * face.component)) << body;
    }
}

// The clips the game's animation states play.
const std::vector<std::string> kClipNames{
    "Idle",          "IdleThinking",
    "IdleRejected",  "IdleLookAround",
    "Walk",          "Jog",
    "Sprint",        "Jump",
    "InAir",         "Land",
    "Swim",          "Sitdown",
    "Seated",        "Getup",
    "Punch",         "GrabSingleItem",
    "Umbrella",      "Lamp",
    "GrabItemfront", "Talk",
    "Kiss",          "DanceSway",
    "DancePump",     "DanceTwist",
    "DanceSideStep", "GetUpFromFront",
    "GetUpFromBack", "Hi",
    "Happy",         "Sad",
    "Angry",
};

TEST(HumanoidFiles, theAnimationFileHasEveryClipAndTheCatalogueTellsTheirLengthAndLoop) {
    const tinygltf::Model model = load("models/animations.glb");
    // The map holds pointers into the model's animation list, so the model must stay alive and
    // unchanged while they are used.
    std::map<std::string, const tinygltf::Animation*> clips;
    for (const tinygltf::Animation& a : model.animations) clips[a.name] = &a;
    std::map<std::string, json> listed;
    const json list = catalogue();
    for (const json& clip : list["clips"]) listed[clip["name"].get<std::string>()] = clip;
    for (const std::string& name : kClipNames) {
        // Both lookups must stop the test on failure. For an absent name, the operator[] below
        // would insert a null pointer and then dereference it.
        ASSERT_TRUE(clips.count(name)) << name;
        ASSERT_TRUE(listed.count(name)) << name;
        const tinygltf::Animation& clip = *clips[name];
        std::set<std::string> animated;
        float end = 0;
        for (const tinygltf::AnimationChannel& channel : clip.channels) {
            animated.insert(model.nodes.at(static_cast<std::size_t>(channel.target_node)).name);
            std::vector<float> times =
                read<float>(model, clip.samplers.at(static_cast<std::size_t>(channel.sampler)).input);
            // Channels may end at different times, so the clip's length is the latest last key
            // among them. That is what has to match the catalogue's length, to within a
            // millisecond.
            end = std::max(end, times.back());
            EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << name;
        }
        for (std::size_t b = 0; b < engine::kHumanBoneCount; ++b)
            EXPECT_TRUE(animated.count(std::string(engine::humanBoneName(static_cast<engine::HumanBone>(b))))) << name;
        EXPECT_NEAR(end, listed[name]["length"].get<float>(), 1e-3f) << name;
    }
    for (const char* looping : {"Idle", "Walk", "Jog", "Sprint", "Swim", "Seated", "InAir", "DanceSway"})
        EXPECT_TRUE(listed[looping]["loop"].get<bool>()) << looping;
    for (const char* once : {"Jump", "Land", "Sitdown", "Getup", "Punch", "GetUpFromFront", "GetUpFromBack", "Hi"})
        EXPECT_FALSE(listed[once]["loop"].get<bool>()) << once;
}

// The largest change of any key value within a channel, and between its
// first and last keys.
struct Spread {
    float within = 0, ends = 0;
};

// The values are one channel's keys laid end to end, width numbers to a key, and there must be at
// least one key. Three rotation keys make 12 values, so the last key starts at 8 and is compared
// with the first, component by component.
Spread spreadOf(const std::vector<float>& values, std::size_t width) {
    Spread s;
    const std::size_t last = values.size() - width;
    for (std::size_t k = 0; k < width; ++k) {
        s.ends = std::max(s.ends, std::abs(values[k] - values[last + k]));
        // Change is measured from the first key, not between arbitrary keys: a component going 0,
        // 0.2, -0.1 gives 0.2, not 0.3.
        for (std::size_t i = k; i < values.size(); i += width)
            s.within = std::max(s.within, std::abs(values[i] - values[k]));
    }
    return s;
}

TEST(HumanoidFiles, loopingClipsEndWhereTheyStartAndEveryClipMoves) {
    const tinygltf::Model model = load("models/animations.glb");
    std::map<std::string, bool> loops;
    const json list = catalogue();
    for (const json& clip : list["clips"]) loops[clip["name"].get<std::string>()] = clip["loop"].get<bool>();
    for (const tinygltf::Animation& clip : model.animations) {
        float moved = 0;
        for (const tinygltf::AnimationChannel& channel : clip.channels) {
            const tinygltf::AnimationSampler& sampler = clip.samplers.at(static_cast<std::size_t>(channel.sampler));
            // Rotations are quaternions of four numbers; the other channels are read as vectors of
            // three.
            std::size_t width = channel.target_path == "rotation" ? 4 : 3;
            Spread s = spreadOf(read<float>(model, sampler.output), width);
            moved = std::max(moved, s.within);
            // A jump between the last and first key would show each time the clip wraps round. The
            // comparison is by component, so a closing quaternion with all signs flipped fails,
            // although it describes the same rotation.
            if (loops[clip.name]) {
                EXPECT_LT(s.ends, 1e-4f) << clip.name << " " << channel.target_path;
            }
        }
        // One moving channel is enough, so a clip may hold most bones still. The threshold applies
        // alike to quaternion components and to translations.
        EXPECT_GT(moved, 0.015f) << clip.name;
    }
}

TEST(HumanoidFiles, theWalkSwingsTheLegsInTurn) {
    const tinygltf::Model model = load("models/animations.glb");
    const tinygltf::Animation* walk = nullptr;
    for (const tinygltf::Animation& a : model.animations)
        if (a.name == "Walk") walk = &a;
    ASSERT_NE(walk, nullptr);
    std::map<std::string, std::vector<float>> rotations;
    for (const tinygltf::AnimationChannel& channel : walk->channels)
        if (channel.target_path == "rotation")
            rotations[model.nodes.at(static_cast<std::size_t>(channel.target_node)).name] =
                read<float>(model, walk->samplers.at(static_cast<std::size_t>(channel.sampler)).output);
    // A quarter into the cycle one thigh is forward (turned about -x) and
    // the other back.
    const std::size_t keys = rotations["LeftUpperLeg"].size() / 4;
    // The cycle closes on its first pose, so 33 keys span 32 intervals: 32 / 4 is key 8, whose x
    // is at index 32. The final multiplication turns a key number into an index and cannot be
    // cancelled against the division, which rounds down. Keys are taken as evenly spaced, and the
    // same index serves both legs.
    const std::size_t quarter = (keys - 1) / 4 * 4; // the x of the key a quarter in
    // For a turn about x alone, the x component is the sine of half the angle, so 0.1 asks for a
    // swing of about 11.5 degrees each way.
    EXPECT_LT(rotations["LeftUpperLeg"][quarter], -0.1f);
    EXPECT_GT(rotations["RightUpperLeg"][quarter], 0.1f);
}

// Where the clip's keys put the named bones in model space, key by key.
class Posed {
public:
    Posed(const tinygltf::Model& model, const tinygltf::Animation& clip) : m_model(model), m_clip(clip) {
        // glTF nodes list their children only, so the links are inverted once here to let
        // position() climb from a bone to its root. A parent of -1 marks a root.
        m_parent.assign(model.nodes.size(), -1);
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            for (int child : model.nodes[i].children) m_parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
        for (const tinygltf::AnimationChannel& channel : clip.channels) {
            const auto& sampler = clip.samplers.at(static_cast<std::size_t>(channel.sampler));
            // A channel that is not a rotation is stored as a translation, so the clip must
            // animate nothing else. Both maps are keyed by node index.
            auto& keys = channel.target_path == "rotation" ? m_rotations : m_translations;
            keys[channel.target_node] = read<float>(model, sampler.output);
            // Each channel overwrites the count, so all channels of a clip must have the same
            // number of keys. position() likewise uses one key number for all bones, which assumes
            // that their key times line up.
            m_keys = model.accessors.at(static_cast<std::size_t>(sampler.input)).count;
        }
    }

    std::size_t keys() const { return m_keys; }

    // Climbs from the bone to the root, turning the point by each node's rotation and then adding
    // its translation; the order matters, as a node's rotation moves what hangs below it but not
    // the node itself. A bone at (0, 1, 0) under a parent at (0, 2, 0) turned 90 degrees about z
    // goes to (-1, 0, 0), then (-1, 2, 0). Node scale is not applied. An unknown name gives the
    // origin, which the ground test rejects because its height is not above 0.
    std::array<double, 3> position(const std::string& bone, std::size_t key) const {
        int node = -1;
        for (std::size_t i = 0; i < m_model.nodes.size(); ++i)
            if (m_model.nodes[i].name == bone) node = static_cast<int>(i);
        std::array<double, 3> p{0, 0, 0};
        for (; node >= 0; node = m_parent[static_cast<std::size_t>(node)]) {
            p = rotate(rotation(node, key), p);
            std::array<double, 3> t = translation(node, key);
            for (std::size_t k = 0; k < 3; ++k) p[k] += t[k];
        }
        return p;
    }

private:
    // A node the clip does not rotate keeps its rest rotation, and one with no rest rotation gets
    // the identity. The order is x, y, z, w, with w last as rotate() expects.
    std::array<double, 4> rotation(int node, std::size_t key) const {
        if (auto it = m_rotations.find(node); it != m_rotations.end())
            return {it->second[key * 4], it->second[key * 4 + 1], it->second[key * 4 + 2], it->second[key * 4 + 3]};
        const auto& r = m_model.nodes[static_cast<std::size_t>(node)].rotation;
        return r.empty() ? std::array<double, 4>{0, 0, 0, 1} : std::array<double, 4>{r[0], r[1], r[2], r[3]};
    }

    // Falls back in the same way as rotation(). This matters for bones that are only rotated:
    // their rest offset still supplies the length of the limb.
    std::array<double, 3> translation(int node, std::size_t key) const {
        if (auto it = m_translations.find(node); it != m_translations.end())
            return {it->second[key * 3], it->second[key * 3 + 1], it->second[key * 3 + 2]};
        const auto& t = m_model.nodes[static_cast<std::size_t>(node)].translation;
        return t.empty() ? std::array<double, 3>{0, 0, 0} : std::array<double, 3>{t[0], t[1], t[2]};
    }

    static std::array<double, 3> rotate(const std::array<double, 4>& q, const std::array<double, 3>& v) {
        // v + 2w(u × v) + 2u × (u × v), with u the quaternion's vector part.
        std::array<double, 3> u{q[0], q[1], q[2]};
        auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                         a[0] * b[1] - a[1] * b[0]};
        };
        // The quaternion must have unit length. For a quarter turn about z, u is (0, 0, 0.707) and
        // w is 0.707; with v at (0, 1, 0), uv is (-0.707, 0, 0) and uuv is (0, -0.5, 0), which
        // gives (-1, 0, 0).
        std::array<double, 3> uv = cross(u, v);
        std::array<double, 3> uuv = cross(u, uv);
        return {v[0] + 2 * (q[3] * uv[0] + uuv[0]), v[1] + 2 * (q[3] * uv[1] + uuv[1]),
                v[2] + 2 * (q[3] * uv[2] + uuv[2])};
    }

    // The model and the clip are held by reference, so both must outlive this object.
    const tinygltf::Model& m_model;
    const tinygltf::Animation& m_clip;
    std::vector<int> m_parent;
    std::map<int, std::vector<float>> m_rotations, m_translations;
    std::size_t m_keys = 0;
};

// The ankles rest 9 cm above the ground. In the clips a person stands or
// moves on its feet, the lower ankle stays there; in every clip the feet
// stay above the ground.
TEST(HumanoidFiles, clipsKeepTheFeetOnTheGround) {
    const tinygltf::Model model = load("models/animations.glb");
    const std::set<std::string> onFeet{
        "Idle",       "IdleThinking",   "IdleRejected", "IdleLookAround", "Walk",          "Jog",       "Sprint",
        "Talk",       "GrabSingleItem", "Umbrella",     "Lamp",           "GrabItemfront", "DanceSway", "DancePump",
        "DanceTwist", "DanceSideStep",  "Hi",           "Happy",          "Sad",           "Punch"};
    for (const tinygltf::Animation& clip : model.animations) {
        Posed posed(model, clip);
        // Poses are checked at the keys themselves, not at moments between them.
        for (std::size_t key = 0; key < posed.keys(); ++key) {
            double lowestAnkle = 1e9, lowestFoot = 1e9;
            // Taking the lower of the two ankles lets the other foot lift during a step. With the
            // tolerance it must lie between 0.075 and 0.105.
            for (const char* bone : {"LeftFoot", "RightFoot"})
                lowestAnkle = std::min(lowestAnkle, posed.position(bone, key)[1]);
            for (const char* bone : {"LeftFoot", "RightFoot", "LeftToes", "RightToes"})
                lowestFoot = std::min(lowestFoot, posed.position(bone, key)[1]);
            EXPECT_GT(lowestFoot, 0.0) << clip.name << " key " << key;
            // Clips outside the set, such as Jump, Swim or Seated, may take the ankles to another
            // height and are held only to the check above.
            if (onFeet.count(clip.name)) {
                EXPECT_NEAR(lowestAnkle, 0.09, 0.015) << clip.name << " key " << key;
            }
        }
    }
}

} // namespace
} // namespace veradell::test
