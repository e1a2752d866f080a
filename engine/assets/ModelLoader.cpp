/*
 * Loads a .gltf or .glb file into ModelData in the engine's space. loadModelFile reads the file
 * into memory, parse() runs tinygltf over it with an image decoder and file callbacks from here,
 * and Converter copies the result over part by part, checking indices and sizes and mirroring x as
 * it goes. Helpers report a problem by throwing a message without the file's name; loadModelFile
 * catches it, puts the name in front and throws a ModelError. A caller therefore gets a complete
 * model or an exception, never part of one.
 */
#include "engine/assets/ModelLoader.h"

#include "engine/assets/GltfAccessors.h"
#include "engine/assets/GltfSpace.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Also keeps the length within the unsigned int that parse() passes to tinygltf.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{512} << 20;
// Bounds one decoded picture to 8192 * 8192 * 4 bytes, which is 256 MB.
constexpr int kMaxImageSide = 8192;
constexpr std::size_t kMaxJoints = 65536; // bone indices are 16-bit

std::runtime_error fault(const std::string& what) { return std::runtime_error(what); }

std::string inQuotes(const std::string& name) { return "'" + name + "'"; }

// False for -1 too, so callers that take a negative index as "none" test for that first.
template <typename T>
bool inRange(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Gives unnamed parts a name to show in messages and to be found by: the third node without one
// becomes "node 2".
std::string nameOr(const std::string& name, const char* kind, std::size_t index) {
    return name.empty() ? std::string(kind) + " " + std::to_string(index) : name;
}

// A fixed number of finite numbers from the file's JSON.
std::vector<float> numbers(const std::vector<double>& values, std::size_t expected, const std::string& what) {
    if (values.size() != expected)
        throw fault(what + " has " + std::to_string(values.size()) + " numbers where " + std::to_string(expected) +
                    " are expected");
    std::vector<float> result;
    for (double value : values) {
        if (!std::isfinite(value)) throw fault(what + " holds a value that is not a finite number");
        result.push_back(static_cast<float>(value));
    }
    return result;
}

// glTF stores matrices column by column, and the copy keeps that order. The pointer has to lead to
// as many floats as m.m holds.
Mat4 matrixFrom(const float* columnMajor) {
    Mat4 m;
    std::memcpy(m.m, columnMajor, sizeof m.m);
    return m;
}

// Every picture becomes 8-bit RGBA, whatever its channels in the file.
bool decodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    const std::string which = "image " + std::to_string(index);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the picture's header, so one that is too large is refused before memory for its
    // pixels is taken.
    if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
        if (err) *err += which + " is not a readable picture (" + stbi_failure_reason() + ")";
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        if (err) *err += which + " is larger than " + std::to_string(kMaxImageSide) + " pixels across";
        return false;
    }
    // The 4 asks for RGBA output. `channels` still reports the count in the file, which is why
    // `component` below is set to 4 and not to `channels`.
    unsigned char* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
    if (!pixels) {
        if (err) *err += which + " is not a readable picture (" + stbi_failure_reason() + ")";
        return false;
    }
    image->width = width;
    image->height = height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied because stb allocated them and they have to go back to it.
    image->image.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

std::vector<unsigned char> readFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) throw fault("no such file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw fault("cannot be read");
    // Tested before the allocation, so a huge file costs no memory.
    if (size > kMaxFileBytes) throw fault("is larger than 512 MB");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers a failed open and a short read, since both set the stream's fail state. An
    // empty file passes here and is left for the parser to refuse.
    if (!in) throw fault("cannot be read");
    return bytes;
}

// Strips the line ends of parser messages so they fit into one line. The cast matters, because
// isspace is undefined for negative char values.
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// The buffers and pictures a .gltf names are read only from regular files in
// its own folder or below it.
bool insideFolder(const std::string& path, void* folder) {
    // The comparison works on the path's text, with ".." steps resolved first. For the folder
    // /models/girl, "/models/girl/tex/a.png" becomes "tex/a.png" and passes, while
    // "/models/girl/../b.png" becomes "../b.png" and is refused. An empty result means the two
    // paths have no relation, such as one absolute and one relative.
    const fs::path normal = fs::path(path).lexically_normal();
    const fs::path relative = normal.lexically_relative(*static_cast<const fs::path*>(folder));
    if (relative.empty() || *relative.begin() == "..") return false;
    std::error_code error;
    return fs::is_regular_file(normal, error);
}

// Takes the place of tinygltf's path expansion, so a path is used just as it is written.
std::string keepPath(const std::string& path, void*) { return path; }

// Repeats the folder test, because reading is a callback of its own and does not depend on the
// existence callback having been asked.
bool readInsideFolder(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
    if (insideFolder(path, folder)) return tinygltf::ReadWholeFile(out, err, path, nullptr);
    if (err) *err += path + " is no file in the model's folder";
    return false;
}

// Loading has nothing to write, so each write request fails.
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

tinygltf::Model parse(const std::vector<unsigned char>& bytes, const fs::path& file) {
    // Made absolute because tinygltf joins file names to baseDir, which is this same folder. A
    // relative folder would still compare with those paths, but would shift in meaning with the
    // working directory.
    fs::path folder = fs::absolute(file).parent_path().lexically_normal();
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(decodeImage, nullptr);
    // The callbacks hold a bare pointer to `folder`, so it has to live until the load below has
    // returned.
    reader.SetFsCallbacks({insideFolder, keepPath, readInsideFolder, refuseWrite, &folder});
    tinygltf::Model model;
    std::string err;
    std::string warn;
    const std::string baseDir = folder.string();
    const auto length = static_cast<unsigned int>(bytes.size());
    // The content decides between the two formats, not the file's extension. The size test keeps
    // memcmp inside a file shorter than four bytes.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const bool read = binary ? reader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), length, baseDir)
                             : reader.LoadASCIIFromString(&model, &err, &warn,
                                                          reinterpret_cast<const char*>(bytes.data()), length, baseDir);
    // Falls back on the warnings when the parser failed without an error text. Warnings from a
    // successful read are dropped.
    if (!read) throw fault("is not a readable glTF file: " + trimmed(err.empty() ? warn : err));
    return model;
}

// Turns a parsed file into ModelData, checking each part before using it.
class Converter {
public:
    // The source is kept by reference here and in the reader, so it has to outlive the converter.
    Converter(const tinygltf::Model& source, std::string name) : m_source(source), m_reader(source) {
        m_out.name = std::move(name);
    }

    // The order counts. Skins look up nodes and their parents, meshes look up nodes, skins and
    // materials, and animations look up node names, all in m_out. The result is moved out at the
    // end, so run() works once per converter.
    ModelData run() {
        readNodes();
        readImages();
        readMaterials();
        readSkins();
        readMeshes();
        readAnimations();
        return std::move(m_out);
    }

private:
    const std::string& nodeName(int node) const { return m_out.nodes[node].name; }

    // Works in three passes: fill in every node, then set the parents, then look for loops. A
    // child may come before its parent in the file, so parents can only be set once all nodes
    // exist.
    void readNodes() {
        const std::vector<tinygltf::Node>& nodes = m_source.nodes;
        m_out.nodes.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            ModelNode& out = m_out.nodes[i];
            out.name = nameOr(nodes[i].name, "node", i);
            readPose(nodes[i], out);
            if (nodes[i].mesh >= 0 && !inRange(nodes[i].mesh, m_source.meshes))
                throw fault("node " + inQuotes(out.name) + " names mesh " + std::to_string(nodes[i].mesh) +
                            ", which does not exist");
            if (nodes[i].skin >= 0 && !inRange(nodes[i].skin, m_source.skins))
                throw fault("node " + inQuotes(out.name) + " names skin " + std::to_string(nodes[i].skin) +
                            ", which does not exist");
            out.mesh = nodes[i].mesh;
            out.skin = nodes[i].skin;
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // glTF lists children while ModelNode keeps a parent, so the relation is turned round
            // here. A node that already has a parent is refused, which leaves each node with one
            // parent at most.
            for (int child : nodes[i].children) {
                if (!inRange(child, nodes))
                    throw fault("node " + inQuotes(nodeName(i)) + " has child " + std::to_string(child) +
                                ", which does not exist");
                if (m_out.nodes[child].parent >= 0)
                    throw fault("node " + inQuotes(nodeName(child)) + " is a child of both " +
                                inQuotes(nodeName(m_out.nodes[child].parent)) + " and " + inQuotes(nodeName(i)));
                m_out.nodes[child].parent = static_cast<int>(i);
            }
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            std::size_t steps = 0;
            for (int at = m_out.nodes[i].parent; at >= 0; at = m_out.nodes[at].parent) {
                // The first test finds a loop through node i itself. The step count ends a walk
                // that runs into a loop elsewhere: with three nodes, where 0 hangs under 1 and 1
                // and 2 are each other's parent, the walk from 0 goes 1, 2, 1, 2 and stops at the
                // fourth step.
                if (at == static_cast<int>(i) || ++steps > nodes.size())
                    throw fault("node " + inQuotes(nodeName(i)) + " is its own ancestor");
            }
        }
    }

    // A matrix takes the place of the separate parts. Parts the file leaves out keep ModelNode's
    // defaults.
    static void readPose(const tinygltf::Node& node, ModelNode& out) {
        const std::string where = "node " + inQuotes(out.name);
        if (!node.matrix.empty()) {
            const std::vector<float> m = numbers(node.matrix, 16, where + " matrix");
            // Mirrored before it is split, so position, rotation and scale all come out in the
            // engine's space.
            decompose(gltf::mirrorMatrix(matrixFrom(m.data())), out);
            return;
        }
        if (!node.translation.empty()) {
            const std::vector<float> t = numbers(node.translation, 3, where + " translation");
            out.position = gltf::mirrorPoint({t[0], t[1], t[2]});
        }
        if (!node.rotation.empty()) {
            const std::vector<float> r = numbers(node.rotation, 4, where + " rotation");
            // Normalised because a quaternion in a file may be slightly off unit length.
            out.rotation = gltf::mirrorRotation(Quat(r[0], r[1], r[2], r[3])).normalized();
        }
        if (!node.scale.empty()) {
            const std::vector<float> s = numbers(node.scale, 3, where + " scale");
            // Scale stays as it is: mirroring x on both sides of a pure scale matrix changes
            // nothing.
            out.scale = {s[0], s[1], s[2]};
        }
    }

    // Position, rotation and scale of translate * rotate * scale.
    static void decompose(const Mat4& m, ModelNode& out) {
        out.position = {m(0, 3), m(1, 3), m(2, 3)};
        const Vec3 x{m(0, 0), m(1, 0), m(2, 0)};
        const Vec3 y{m(0, 1), m(1, 1), m(2, 1)};
        const Vec3 z{m(0, 2), m(1, 2), m(2, 2)};
        out.scale = {x.length(), y.length(), z.length()};
        // Column lengths lose the signs of the scale, and a negative determinant shows that an odd
        // number of axes were flipped. The flip is put on x whichever axis had it: a scale of (2,
        // -3, 1) comes out as (-2, 3, 1), with half a turn about z making up the difference.
        if (m.determinant() < 0.0f) out.scale.x = -out.scale.x;
        // An axis scaled to zero has no direction to divide out, so the rotation then keeps its
        // default. The x column is not needed, as z and y fix the rotation.
        if (out.scale.y > 0.0f && out.scale.z > 0.0f)
            out.rotation = Quat::lookRotation(z / out.scale.z, y / out.scale.y);
    }

    void readImages() {
        for (std::size_t i = 0; i < m_source.images.size(); ++i) {
            const tinygltf::Image& image = m_source.images[i];
            ModelImage out;
            out.name = nameOr(image.name.empty() ? image.uri : image.name, "image", i);
            // The max calls keep a negative size from turning into a huge unsigned one.
            const std::size_t expected =
                static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
            // The zero test is needed because an image that was never decoded has 0 bytes where 0
            // are expected and would otherwise match.
            if (image.component != 4 || image.bits != 8 || expected == 0 || image.image.size() != expected)
                throw fault("image " + inQuotes(out.name) + " has no pixels");
            out.width = image.width;
            out.height = image.height;
            out.rgba = image.image;
            m_out.images.push_back(std::move(out));
        }
    }

    void readMaterials() {
        for (std::size_t i = 0; i < m_source.materials.size(); ++i) {
            const tinygltf::Material& material = m_source.materials[i];
            ModelMaterial out;
            out.name = nameOr(material.name, "material", i);
            const std::string where = "material " + inQuotes(out.name);
            const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
            const std::vector<float> c = numbers(pbr.baseColorFactor, 4, where + " base colour");
            out.baseColor = Color(c[0], c[1], c[2], c[3]);
            const int texture = pbr.baseColorTexture.index;
            if (texture >= 0) {
                if (!inRange(texture, m_source.textures))
                    throw fault(where + " names texture " + std::to_string(texture) + ", which does not exist");
                // Follows the texture to its picture, since ModelMaterial refers to images
                // directly; two textures of one picture give the same index.
                const int image = m_source.textures[texture].source;
                if (!inRange(image, m_source.images))
                    throw fault(where + " has texture " + std::to_string(texture) + ", which names no image");
                out.baseColorImage = image;
            }
            out.alphaMode = alphaMode(material.alphaMode, where);
            out.alphaCutoff = static_cast<float>(material.alphaCutoff);
            out.doubleSided = material.doubleSided;
            m_out.materials.push_back(std::move(out));
        }
    }

    static AlphaMode alphaMode(const std::string& mode, const std::string& where) {
        // A missing mode means opaque, glTF's default.
        if (mode.empty() || mode == "OPAQUE") return AlphaMode::Opaque;
        if (mode == "MASK") return AlphaMode::Mask;
        if (mode == "BLEND") return AlphaMode::Blend;
        throw fault(where + " has alpha mode " + inQuotes(mode) + ", not OPAQUE, MASK or BLEND");
    }

    // Needs the parents set by readNodes to find a root joint.
    void readSkins() {
        for (std::size_t i = 0; i < m_source.skins.size(); ++i) {
            const tinygltf::Skin& skin = m_source.skins[i];
            ModelSkin out;
            out.name = nameOr(skin.name, "skin", i);
            const std::string where = "skin " + inQuotes(out.name);
            if (skin.joints.empty() || skin.joints.size() > kMaxJoints)
                throw fault(where + " has " + std::to_string(skin.joints.size()) + " joints, not 1 to " +
                            std::to_string(kMaxJoints));
            for (int joint : skin.joints) {
                if (!inRange(joint, m_out.nodes))
                    throw fault(where + " names joint node " + std::to_string(joint) + ", which does not exist");
                // The file's order is kept, because JOINTS_0 values count positions in this list
                // and not nodes.
                out.joints.push_back(joint);
            }
            readInverseBindMatrices(skin.inverseBindMatrices, where, out);
            if (skin.skeleton >= 0 && !inRange(skin.skeleton, m_out.nodes))
                throw fault(where + " names skeleton node " + std::to_string(skin.skeleton) + ", which does not exist");
            out.rootJoint = skin.skeleton >= 0 ? skin.skeleton : topJoint(out.joints);
            m_out.skins.push_back(std::move(out));
        }
    }

    void readInverseBindMatrices(int accessor, const std::string& where, ModelSkin& out) const {
        // glTF lets a skin leave the matrices out, which stands for identity matrices.
        if (accessor < 0) {
            out.inverseBindMatrices.assign(out.joints.size(), Mat4::identity());
            return;
        }
        const std::vector<float> values = m_reader.floats(accessor, 16, false, where + " (inverse bind matrices)");
        // The count has to match exactly: 24 joints need 384 floats, and extra matrices are
        // refused like missing ones.
        if (values.size() != out.joints.size() * 16)
            throw fault(where + " has " + std::to_string(values.size() / 16) + " inverse bind matrices for " +
                        std::to_string(out.joints.size()) + " joints");
        for (std::size_t j = 0; j < out.joints.size(); ++j)
            out.inverseBindMatrices.push_back(gltf::mirrorMatrix(matrixFrom(&values[j * 16])));
    }

    // The first joint whose parent is no joint of the same skin.
    int topJoint(const std::vector<int>& joints) const {
        // Where several joints qualify, the first in the list wins. For joints 5 and 4, with 4 the
        // parent of 5 and under no other joint, 5 is passed over and 4 returned.
        for (int joint : joints) {
            const int parent = m_out.nodes[joint].parent;
            if (parent < 0 || std::find(joints.begin(), joints.end(), parent) == joints.end()) return joint;
        }
        return joints.front();
    }

    // The one skin each mesh is drawn with, or -1.
    std::vector<int> skinOfEachMesh() const {
        // A mesh carries its bind poses itself, so it can serve only one skin. Several nodes may
        // draw it with that same skin, and nodes that draw it without one do not count.
        std::vector<int> skins(m_source.meshes.size(), -1);
        for (const ModelNode& node : m_out.nodes) {
            if (node.mesh < 0 || node.skin < 0) continue;
            int& skin = skins[node.mesh];
            if (skin >= 0 && skin != node.skin)
                throw fault("mesh " + inQuotes(nameOr(m_source.meshes[node.mesh].name, "mesh", node.mesh)) +
                            " is drawn with two skins, " + inQuotes(m_out.skins[skin].name) + " and " +
                            inQuotes(m_out.skins[node.skin].name));
            skin = node.skin;
        }
        return skins;
    }

    void readMeshes() {
        const std::vector<int> skins = skinOfEachMesh();
        for (std::size_t i = 0; i < m_source.meshes.size(); ++i) {
            const tinygltf::Mesh& mesh = m_source.meshes[i];
            ModelMesh out;
            out.name = nameOr(mesh.name, "mesh", i);
            for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
                // A lone primitive takes the mesh's name; several are numbered, as "Body.0" and
                // "Body.1".
                std::string partName = mesh.primitives.size() == 1 ? out.name : out.name + "." + std::to_string(p);
                out.primitives.push_back(readPrimitive(mesh.primitives[p], out.name, std::move(partName), skins[i]));
            }
            m_out.meshes.push_back(std::move(out));
        }
    }

    ModelPrimitive readPrimitive(const tinygltf::Primitive& primitive, const std::string& meshName,
                                 std::string partName, int skin) const {
        const std::string where = "mesh " + inQuotes(meshName);
        // An unset mode, -1, counts as triangles, glTF's default.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            throw fault(where + " has a primitive of mode " + std::to_string(primitive.mode) + ", not a triangle list");
        // Gives the accessor's index, or -1 when the primitive has no such attribute.
        const auto attribute = [&](const char* name) {
            const auto found = primitive.attributes.find(name);
            return found == primitive.attributes.end() ? -1 : found->second;
        };
        if (attribute("POSITION") < 0) throw fault(where + " has a primitive without POSITION");

        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(partName);
        const std::vector<float> positions = m_reader.floats(attribute("POSITION"), 3, false, where + " (POSITION)");
        const std::size_t vertexCount = positions.size() / 3;
        mesh->setVertices(mirroredVectors(positions));
        if (attribute("NORMAL") >= 0) {
            // Normals, uvs and weights may be stored as normalised integers; positions have to be
            // floats.
            const std::vector<float> normals = m_reader.floats(attribute("NORMAL"), 3, true, where + " (NORMAL)");
            checkPerVertex(normals.size() / 3, vertexCount, where + " (NORMAL)");
            mesh->setNormals(mirroredVectors(normals));
        }
        if (attribute("TEXCOORD_0") >= 0) {
            const std::vector<float> uv = m_reader.floats(attribute("TEXCOORD_0"), 2, true, where + " (TEXCOORD_0)");
            checkPerVertex(uv.size() / 2, vertexCount, where + " (TEXCOORD_0)");
            std::vector<Vec2> uvs;
            // Not flipped: in glTF, v runs down from the picture's top row, and ModelImage keeps
            // its rows in that order too.
            for (std::size_t v = 0; v < vertexCount; ++v) uvs.push_back({uv[v * 2], uv[v * 2 + 1]});
            mesh->setUv(std::move(uvs));
        }
        // Has to follow setVertices, which gives Mesh::setTriangles the vertices it checks
        // against.
        mesh->setTriangles(readTriangles(primitive.indices, vertexCount, where));
        // Without these attributes the mesh stays unskinned, even if a node gives it a skin.
        if (attribute("JOINTS_0") >= 0 || attribute("WEIGHTS_0") >= 0) {
            if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0)
                throw fault(where + " has only one of JOINTS_0 and WEIGHTS_0");
            // Has to come before the lines below, which use `skin` as an index.
            if (skin < 0) throw fault(where + " has skin weights but no node gives it a skin");
            mesh->setBoneWeights(readWeights(attribute("JOINTS_0"), attribute("WEIGHTS_0"), vertexCount, skin, where));
            // The matrices follow the skin's joint order, the same order the vertices' bone
            // indices count.
            mesh->setBindPoses(m_out.skins[skin].inverseBindMatrices);
        }
        if (primitive.material >= 0 && !inRange(primitive.material, m_out.materials))
            throw fault(where + " names material " + std::to_string(primitive.material) + ", which does not exist");
        return {std::move(mesh), primitive.material};
    }

    // Serves positions and normals alike, since a plain mirror without scaling treats both the
    // same way.
    static std::vector<Vec3> mirroredVectors(const std::vector<float>& xyz) {
        std::vector<Vec3> result;
        result.reserve(xyz.size() / 3);
        for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
            result.push_back(gltf::mirrorPoint({xyz[i], xyz[i + 1], xyz[i + 2]}));
        return result;
    }

    // The loops that follow index these arrays by vertex number, so a shorter array has to be
    // refused first.
    static void checkPerVertex(std::size_t count, std::size_t vertexCount, const std::string& where) {
        if (count != vertexCount)
            throw fault(where + " has " + std::to_string(count) + " entries for " + std::to_string(vertexCount) +
                        " vertices");
    }

    std::vector<std::uint32_t> readTriangles(int accessor, std::size_t vertexCount, const std::string& where) const {
        std::vector<std::uint32_t> indices;
        if (accessor >= 0) {
            indices = m_reader.unsignedInts(accessor, 1, where + " (indices)");
        } else {
            // Without indices the vertices form triangles in their own order: 0, 1, 2, then 3, 4,
            // 5.
            indices.resize(vertexCount);
            std::iota(indices.begin(), indices.end(), 0u);
        }
        if (indices.size() % 3 != 0)
            throw fault(where + " has " + std::to_string(indices.size()) + " triangle corners, not a multiple of 3");
        for (std::uint32_t index : indices) {
            if (index >= vertexCount)
                throw fault(where + " has triangle corner " + std::to_string(index) + " past its " +
                            std::to_string(vertexCount) + " vertices");
        }
        // After the x mirror, the cross product of a triangle's edges points against its mirrored
        // normal; the swap turns it back. Corners (4, 5, 6) become (4, 6, 5).
        for (std::size_t t = 0; t < indices.size(); t += 3) gltf::flipWinding(&indices[t]);
        return indices;
    }

    std::vector<BoneWeights> readWeights(int jointsAccessor, int weightsAccessor, std::size_t vertexCount, int skin,
                                         const std::string& where) const {
        const std::vector<std::uint32_t> joints = m_reader.unsignedInts(jointsAccessor, 4, where + " (JOINTS_0)");
        const std::vector<float> weights = m_reader.floats(weightsAccessor, 4, true, where + " (WEIGHTS_0)");
        checkPerVertex(joints.size() / 4, vertexCount, where + " (JOINTS_0)");
        checkPerVertex(weights.size() / 4, vertexCount, where + " (WEIGHTS_0)");
        const std::size_t jointCount = m_out.skins[skin].joints.size();
        std::vector<BoneWeights> result(vertexCount);
        for (std::size_t v = 0; v < vertexCount; ++v) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::uint32_t joint = joints[v * 4 + k];
                const float weight = weights[v * 4 + k];
                // Tested even where the weight is 0, so an unused slot needs a valid joint as
                // well.
                if (joint >= jointCount)
                    throw fault(where + " binds vertex " + std::to_string(v) + " to joint " + std::to_string(joint) +
                                ", past the " + std::to_string(jointCount) + " joints of skin " +
                                inQuotes(m_out.skins[skin].name));
                if (weight < 0.0f) throw fault(where + " gives vertex " + std::to_string(v) + " a negative weight");
                // Fits in 16 bits because readSkins allows at most kMaxJoints joints.
                result[v].bones[k] = static_cast<std::uint16_t>(joint);
                result[v].weights[k] = weight;
                sum += weight;
            }
            // Keeps the division below from dividing by zero.
            if (sum <= 0.0f) throw fault(where + " gives vertex " + std::to_string(v) + " no weight");
            // Makes the weights add up to one, which BoneWeights promises: 0.5, 0.25, 0, 0 has the
            // sum 0.75 and becomes about 0.667, 0.333, 0, 0.
            for (float& weight : result[v].weights) weight /= sum;
        }
        return result;
    }

    void readAnimations() {
        for (std::size_t i = 0; i < m_source.animations.size(); ++i) {
            const tinygltf::Animation& animation = m_source.animations[i];
            AnimationClip clip;
            clip.name = nameOr(animation.name, "animation", i);
            // Each channel adds to the clip's tracks and may lengthen it. The loop flag and the
            // events keep their defaults, as nothing here reads them from the file.
            for (const tinygltf::AnimationChannel& channel : animation.channels) readChannel(animation, channel, clip);
            m_out.clips.push_back(std::move(clip));
        }
    }

    void readChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel,
                     AnimationClip& clip) const {
        const std::string where = "animation " + inQuotes(clip.name);
        // Morph target weights have no place on a bone.
        if (channel.target_path == "weights") return;
        const bool isRotation = channel.target_path == "rotation";
        if (!isRotation && channel.target_path != "translation" && channel.target_path != "scale")
            throw fault(where + " animates " + inQuotes(channel.target_path) + ", not translation, rotation or scale");
        if (!inRange(channel.target_node, m_out.nodes))
            throw fault(where + " moves node " + std::to_string(channel.target_node) + ", which does not exist");
        if (!inRange(channel.sampler, animation.samplers))
            throw fault(where + " uses sampler " + std::to_string(channel.sampler) + ", which does not exist");
        const tinygltf::AnimationSampler& sampler = animation.samplers[channel.sampler];
        const std::string samplerWhere = where + " sampler " + std::to_string(channel.sampler);

        const std::vector<float> times = m_reader.floats(sampler.input, 1, false, samplerWhere + " (times)");
        // Only a step backwards is refused; two keys may share a time.
        for (std::size_t k = 1; k < times.size(); ++k) {
            if (times[k] < times[k - 1])
                throw fault(samplerWhere + " has key times going backwards at key " + std::to_string(k));
        }
        const int components = isRotation ? 4 : 3;
        const std::vector<float> values =
            m_reader.floats(sampler.output, components, isRotation, samplerWhere + " (values)");
        // Cubic spline keys hold an in tangent, a value and an out tangent; only
        // the values are kept, and they are blended linearly.
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        const std::size_t perKey = cubic ? 3 : 1;
        // Cubic keys count three times: 10 rotation keys need 10 * 4 * 3 = 120 floats, against 40
        // for the other kinds.
        if (values.size() != times.size() * components * perKey)
            throw fault(samplerWhere + " has " + std::to_string(values.size() / components) + " values for " +
                        std::to_string(times.size()) + " keys");
        const Interpolation interpolation = interpolationOf(sampler.interpolation, samplerWhere);

        // The reference points into clip.tracks, and a later trackFor call may add a track and
        // move them all, so it is not kept beyond this call.
        BoneTrack& track = trackFor(clip, nodeName(channel.target_node));
        // For cubic keys the 1 skips the in tangent. Rotation key 2 starts at float (2 * 3 + 1) *
        // 4 = 28 there, and at 2 * 4 = 8 otherwise.
        const auto value = [&](std::size_t key) { return &values[(key * perKey + (cubic ? 1 : 0)) * components]; };
        if (isRotation) {
            track.rotation = {interpolation, times, {}};
            for (std::size_t k = 0; k < times.size(); ++k) {
                const float* q = value(k);
                // Converted just as readPose does it, so that animated and resting poses agree.
                track.rotation.values.push_back(gltf::mirrorRotation(Quat(q[0], q[1], q[2], q[3])).normalized());
            }
        } else {
            Channel<Vec3>& target = channel.target_path == "translation" ? track.position : track.scale;
            target = {interpolation, times, {}};
            // Only translations are mirrored; scales stay as they are, as in readPose.
            const bool mirror = channel.target_path == "translation";
            for (std::size_t k = 0; k < times.size(); ++k) {
                const float* v = value(k);
                target.values.push_back(mirror ? gltf::mirrorPoint({v[0], v[1], v[2]}) : Vec3{v[0], v[1], v[2]});
            }
        }
        // Times never go backwards, so the last is the latest. Channels ending at 0.8 s and 1.2 s
        // give a clip of 1.2 s.
        if (!times.empty()) clip.length = std::max(clip.length, times.back());
    }

    static Interpolation interpolationOf(const std::string& name, const std::string& where) {
        // A missing name means linear, glTF's default.
        if (name.empty() || name == "LINEAR" || name == "CUBICSPLINE") return Interpolation::Linear;
        if (name == "STEP") return Interpolation::Step;
        throw fault(where + " has interpolation " + inQuotes(name) + ", not LINEAR, STEP or CUBICSPLINE");
    }

    // Finds the bone's track or adds an empty one, so the separate channels for position, rotation
    // and scale meet in one track.
    static BoneTrack& trackFor(AnimationClip& clip, const std::string& bone) {
        for (BoneTrack& track : clip.tracks)
            if (track.bone == bone) return track;
        clip.tracks.push_back({});
        clip.tracks.back().bone = bone;
        return clip.tracks.back();
    }

    const tinygltf::Model& m_source;
    gltf::AccessorReader m_reader;
    ModelData m_out;
};

} // namespace

// The shown name appears only in error messages; the model's own name is the file's stem either
// way.
std::shared_ptr<const ModelData> loadModelFile(const fs::path& file, std::string_view shownName) {
    const std::string name = shownName.empty() ? file.string() : std::string(shownName);
    try {
        // Kept in a local because the converter only refers to it while run() works.
        const tinygltf::Model source = parse(readFile(file), file);
        return std::make_shared<const ModelData>(Converter(source, file.stem().string()).run());
    } catch (const std::exception& error) {
        // Gives the short messages their subject, as in "models/girl.glb: no such file". Standard
        // exceptions from the libraries, such as a failed allocation, come out as a ModelError
        // too.
        throw ModelError(name + ": " + error.what());
    }
}

} // namespace engine
