/*
 * Copies the accessors of a parsed glTF model into flat vectors of floats or unsigned integers.
 * Both readers first call checkedSpan, which follows the accessor to its view and buffer and
 * returns a first-element pointer, a stride and a count; the read loops rely on those checks and
 * make no bounds tests of their own. Each reader then applies its own rule on element types. The
 * results hold copies, but the reader itself keeps only a reference to the model, which has to
 * outlive it.
 */
#include "engine/assets/GltfAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine::gltf {
namespace {

// glTF caps a vertex stride at 252 bytes.
constexpr std::size_t kMaxStride = 252;

std::runtime_error accessorError(int accessor, const std::string& where, const std::string& what) {
    return std::runtime_error("accessor " + std::to_string(accessor) + " of " + where + " " + what);
}

// Copies the bytes instead of casting the pointer, because offsets and strides from the file may
// leave a value unaligned for T.
template <typename T>
T readAs(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Normalised unsigned values divide by their largest value, so a byte of 255 gives 1. Signed ones
// have one step more below zero: a byte of -128 gives about -1.008, which the max brings back to
// -1.
float readFloat(const unsigned char* at, int componentType, bool normalized) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return readAs<float>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? readAs<std::uint8_t>(at) / 255.0f : readAs<std::uint8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return normalized ? readAs<std::uint16_t>(at) / 65535.0f : readAs<std::uint16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return normalized ? std::max(readAs<std::int8_t>(at) / 127.0f, -1.0f) : readAs<std::int8_t>(at);
    default: return normalized ? std::max(readAs<std::int16_t>(at) / 32767.0f, -1.0f) : readAs<std::int16_t>(at);
    }
}

// The default case is the 32-bit one, as unsignedInts has refused the other types before it calls
// this.
std::uint32_t readUnsigned(const unsigned char* at, int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return readAs<std::uint8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return readAs<std::uint16_t>(at);
    default: return readAs<std::uint32_t>(at);
    }
}

} // namespace

// Each index is tested before it is used to reach the next object, so the order of the checks
// matters.
AccessorReader::Span AccessorReader::checkedSpan(int index, int components, const std::string& where) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_model.accessors.size())
        throw accessorError(index, where, "does not exist");
    const tinygltf::Accessor& accessor = m_model.accessors[index];
    if (accessor.sparse.isSparse) throw accessorError(index, where, "is sparse, which is not supported");
    const int found = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (found != components)
        throw accessorError(index, where,
                            "has " + std::to_string(found) + " components where " + std::to_string(components) +
                                " are expected");
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // tinygltf gives -1 for a type it does not know and 8 for doubles, which the read functions
    // have no case for.
    if (componentSize <= 0 || componentSize == 8) throw accessorError(index, where, "has an unknown component type");
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= m_model.bufferViews.size())
        throw accessorError(index, where, "names no buffer view");
    const tinygltf::BufferView& view = m_model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_model.buffers.size())
        throw accessorError(index, where, "has a buffer view that names no buffer");
    const std::vector<unsigned char>& buffer = m_model.buffers[view.buffer].data;
    // Written as a subtraction because offset plus length could wrap around; the first test keeps
    // the subtraction from going below zero.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        throw accessorError(index, where, "has a buffer view that points past its buffer");

    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * components;
    // A stride of 0 means tightly packed elements: three floats then step by 12 bytes.
    const std::size_t stride = view.byteStride == 0 ? elementSize : view.byteStride;
    if (stride < elementSize || stride > kMaxStride) throw accessorError(index, where, "has a bad byte stride");
    Span span{nullptr, stride, accessor.count, accessor.componentType};
    // Leaves `first` null, which the loops never touch with a count of 0. Going on would make
    // count - 1 below wrap around.
    if (accessor.count == 0) return span;
    // The view lies inside a real buffer, so these sums cannot overflow once
    // the count is known to be no larger than the view.
    if (accessor.byteOffset > view.byteLength || accessor.count > view.byteLength)
        throw accessorError(index, where, "points past its buffer");
    // The last element needs only its own bytes, not a whole stride: 10 elements of 12 bytes at
    // stride 16 end at 9 * 16 + 12 = 156, not 160.
    const std::size_t end = accessor.byteOffset + (accessor.count - 1) * stride + elementSize;
    if (end > view.byteLength) throw accessorError(index, where, "points past its buffer");
    span.first = buffer.data() + view.byteOffset + accessor.byteOffset;
    return span;
}

// Gives the count the file declares; only the index is checked here, not whether the elements fit
// their buffer.
std::size_t AccessorReader::count(int accessor, const std::string& where) const {
    if (accessor < 0 || static_cast<std::size_t>(accessor) >= m_model.accessors.size())
        throw accessorError(accessor, where, "does not exist");
    return m_model.accessors[accessor].count;
}

std::vector<float> AccessorReader::floats(int index, int components, bool allowNormalized,
                                          const std::string& where) const {
    const Span span = checkedSpan(index, components, where);
    const bool normalized = m_model.accessors[index].normalized;
    // Integers pass only when the file marks them normalised and the caller allows it.
    if (span.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !(allowNormalized && normalized))
        throw accessorError(index, where, "is not made of floats");
    const std::size_t size = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(span.componentType));
    std::vector<float> values;
    // The span check has tied the count to the view's length, so this reservation stays in
    // proportion to the buffer.
    values.reserve(span.count * components);
    for (std::size_t i = 0; i < span.count; ++i) {
        // Elements lie a stride apart, the components inside one element `size` bytes apart.
        const unsigned char* element = span.first + i * span.stride;
        for (int c = 0; c < components; ++c) {
            const float value = readFloat(element + c * size, span.componentType, normalized);
            if (!std::isfinite(value)) throw accessorError(index, where, "holds a value that is not a finite number");
            values.push_back(value);
        }
    }
    return values;
}

std::vector<std::uint32_t> AccessorReader::unsignedInts(int index, int components, const std::string& where) const {
    const Span span = checkedSpan(index, components, where);
    // Signed integers and floats are refused, so readUnsigned never has to convert a negative
    // value.
    if (span.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        span.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        span.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw accessorError(index, where, "is not made of unsigned integers");
    const std::size_t size = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(span.componentType));
    std::vector<std::uint32_t> values;
    values.reserve(span.count * components);
    for (std::size_t i = 0; i < span.count; ++i) {
        const unsigned char* element = span.first + i * span.stride;
        for (int c = 0; c < components; ++c) values.push_back(readUnsigned(element + c * size, span.componentType));
    }
    return values;
}

} // namespace engine::gltf
