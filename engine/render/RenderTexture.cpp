/*
 * Gives every image its own id from one counter, while copying carries over only the descriptive
 * fields and the created flag.
 */
#include "engine/render/RenderTexture.h"

#include <atomic>
#include <utility>

namespace engine {

// The count is atomic, so images made on two threads at once still get different ids.
std::uint64_t RenderTexture::nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

RenderTexture::RenderTexture() : m_id(nextId()) {}

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : name(std::move(name)), width(width), height(height), depthBits(depthBits), m_id(nextId()) {}

RenderTexture::RenderTexture(const RenderTexture& other)
    : name(other.name), width(other.width), height(other.height), depthBits(other.depthBits),
      isPowerOfTwo(other.isPowerOfTwo), m_id(nextId()), m_created(other.m_created) {}

// m_id is left alone: the target stays the same image.
RenderTexture& RenderTexture::operator=(const RenderTexture& other) {
    name = other.name;
    width = other.width;
    height = other.height;
    depthBits = other.depthBits;
    isPowerOfTwo = other.isPowerOfTwo;
    m_created = other.m_created;
    return *this;
}

} // namespace engine
