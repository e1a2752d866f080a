/*
 * Stores a baked mesh as one flat file and takes it back only when everything in it agrees. save
 * writes, and load reads in the same order, a magic, version, key, polygon count, mesh parameters
 * and tile count, then a size and the raw bytes for each tile, with a checksum of all that at the
 * end. keyOf condenses the inputs of a bake into the key that names the file and is repeated
 * inside it. Values are written as they lie in memory, so a file suits only builds with the same
 * byte order and struct layouts.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/nav/NavGeometry.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Has no terminating zero, so sizeof is exactly what is written and compared.
constexpr char kMagic[8] = {'V', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
// Part of both the key and the header. It has to go up when the layout or the baking code changes,
// since the key otherwise covers only the inputs.
constexpr std::uint32_t kVersion = 1;
// Far bigger than any mesh of ours; a bigger file is not read.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// 64-bit FNV-1a. The state carries over between calls, so the order of the calls matters.
class Hash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) m_value = (m_value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        // Hashes the object's raw bytes, so T must have no padding, whose content could differ
        // between equal values.
        bytes(&v, sizeof v);
    }
    std::uint64_t result() const { return m_value; }

private:
    std::uint64_t m_value = 14695981039346656037ull;
};

// Takes the size separately so that load can leave out the stored checksum at the end.
std::uint64_t checksum(const std::vector<unsigned char>& data, std::size_t size) {
    Hash hash;
    hash.bytes(data.data(), size);
    return hash.result();
}

template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads plain values off a byte buffer, refusing to run past its end.
class Reader {
public:
    Reader(const std::vector<unsigned char>& data, std::size_t end) : m_data(data), m_end(end) {}

    template <class T>
    bool get(T& v) {
        // Since m_at never passes m_end, the subtraction cannot wrap, whereas adding a huge size
        // to m_at could.
        if (m_end - m_at < sizeof v) return false;
        // Values follow each other without alignment, so they are copied rather than read through
        // a cast pointer.
        std::memcpy(&v, m_data.data() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    // The pointer leads into the buffer and is valid only as long as that is.
    const unsigned char* take(std::size_t size) {
        if (m_end - m_at < size) return nullptr;
        const unsigned char* p = m_data.data() + m_at;
        m_at += size;
        return p;
    }
    bool atEnd() const { return m_at == m_end; }

private:
    const std::vector<unsigned char>& m_data;
    std::size_t m_end;
    std::size_t m_at = 0;
};

} // namespace

// Leaves out bakeHelpers, which changes how the work is shared but not the mesh.
std::uint64_t NavMeshCache::keyOf(const NavGeometry& geometry, const NavBuildSettings& settings) {
    Hash hash;
    hash.value(kVersion);
    for (float v : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope, settings.cellSize,
                    settings.cellHeight, settings.minRegionArea})
        hash.value(v);
    hash.value(settings.tileSize);
    // The counts go in ahead of the data, so bytes moving from one array to the next cannot give
    // the same input.
    hash.value(geometry.vertices().size());
    hash.bytes(geometry.vertices().data(), geometry.vertices().size() * sizeof(float));
    hash.value(geometry.indices().size());
    hash.bytes(geometry.indices().data(), geometry.indices().size() * sizeof(int));
    for (bool walkable : geometry.walkable()) hash.value(walkable);
    for (const NavGeometry::Solid& solid : geometry.solids()) {
        for (const Plane& plane : solid.planes) {
            hash.value(plane.normal);
            hash.value(plane.distance);
        }
        hash.value(solid.bounds.center);
        hash.value(solid.bounds.extents);
    }
    return hash.result();
}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
    // Padded to 16 digits: key 255 becomes 00000000000000ff.navmesh.
    return m_folder / fmt::format("{:016x}.navmesh", key);
}

NavBakeResult NavMeshCache::load(std::uint64_t key) const {
    NavBakeResult result;
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return result;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The lower limit keeps the subtraction for body below from wrapping.
    if (ec || size > kMaxFileBytes || size < sizeof(std::uint64_t)) return result;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also catches a file that could not be opened, which reads as no bytes.
    if (data.size() != size) return result;

    const std::size_t body = data.size() - sizeof(std::uint64_t);
    std::uint64_t stored = 0;
    std::memcpy(&stored, data.data() + body, sizeof stored);
    if (stored != checksum(data, body)) return result;

    Reader read(data, body);
    char magic[sizeof kMagic];
    std::uint32_t version = 0;
    std::uint64_t fileKey = 0;
    int polygons = 0;
    dtNavMeshParams params{};
    int tiles = 0;
    // The chain stops at the first failure, so each value is compared only after it was really
    // read.
    if (!read.get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !read.get(version) ||
        version != kVersion || !read.get(fileKey) || fileKey != key || !read.get(polygons) || !read.get(params) ||
        !read.get(tiles) || tiles < 0 || polygons <= 0)
        return result;

    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return result;
    for (int i = 0; i < tiles; ++i) {
        int tileSize = 0;
        if (!read.get(tileSize) || tileSize <= 0) return result;
        const unsigned char* tile = read.take(static_cast<std::size_t>(tileSize));
        if (!tile) return result;
        // The mesh will release the tile with dtFree, so it needs its own dtAlloc block instead of
        // a pointer into data.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(tileSize), DT_ALLOC_PERM));
        if (!copy) return result;
        std::memcpy(copy, tile, static_cast<std::size_t>(tileSize));
        if (dtStatusFailed(mesh->addTile(copy, tileSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            return result;
        }
    }
    // Bytes left over mean the tile count and the content disagree. Until here result is empty, so
    // no failure hands out half a mesh.
    if (!read.atEnd()) return result;
    result.mesh = std::move(mesh);
    result.polygons = polygons;
    return result;
}

bool NavMeshCache::save(std::uint64_t key, const NavBakeResult& baked, std::string& error) const {
    if (!baked.mesh) {
        error = "nothing was baked";
        return false;
    }
    const dtNavMesh& mesh = *baked.mesh;
    std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
    put(out, kVersion);
    put(out, key);
    put(out, baked.polygons);
    put(out, *mesh.getParams());
    std::vector<const dtMeshTile*> tiles;
    // Slots without a header are empty: the slot count is rounded up to a power of two, and some
    // tiles may have had no floor.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header && tile->dataSize > 0) tiles.push_back(tile);
    put(out, static_cast<int>(tiles.size()));
    for (const dtMeshTile* tile : tiles) {
        put(out, tile->dataSize);
        // Links between polygons need no saving, as addTile builds them again on load.
        out.insert(out.end(), tile->data, tile->data + tile->dataSize);
    }
    // The checksum is worked out before put appends it, so it covers just the bytes ahead of it.
    put(out, checksum(out, out.size()));

    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        error = fmt::format("cannot create \"{}\": {}", m_folder.string(), ec.message());
        return false;
    }
    // Written aside and renamed, so a reader never sees half a file.
    const std::filesystem::path file = fileFor(key);
    std::filesystem::path partial = file;
    // In the same folder as the final file, so the rename stays within one file system.
    partial += ".partial";
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!stream) {
            error = fmt::format("cannot write \"{}\"", partial.string());
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    // Replaces an existing file for the same key.
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = fmt::format("cannot write \"{}\": {}", file.string(), ec.message());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace engine
