#include "engine/render/RenderTexture.h"

#include <utility>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : name(std::move(name)), width(width), height(height), depthBits(depthBits) {}

} // namespace engine
