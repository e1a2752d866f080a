#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gltf {

// Reads a parsed file's accessors, each checked first: it exists, has the
// expected shape and element type, and stays inside its buffer view and
// buffer. A failed check throws std::runtime_error naming the accessor and
// `where` it is used ("mesh 'Body' (POSITION)").
class AccessorReader {
public:
    explicit AccessorReader(const tinygltf::Model& model) : m_model(model) {}

    std::size_t count(int accessor, const std::string& where) const;
    // `components` numbers per element, as floats. Normalised integers are
    // read as their 0..1 (or -1..1) values when `allowNormalized`. Every value
    // is finite.
    std::vector<float> floats(int accessor, int components, bool allowNormalized, const std::string& where) const;
    // Unsigned integers (bytes, shorts, ints), `components` per element.
    std::vector<std::uint32_t> unsignedInts(int accessor, int components, const std::string& where) const;

private:
    struct Span {
        const unsigned char* first = nullptr; // the first element
        std::size_t stride = 0;
        std::size_t count = 0;
        int componentType = 0;
    };
    Span checkedSpan(int accessor, int components, const std::string& where) const;

    const tinygltf::Model& m_model;
};

} // namespace engine::gltf
