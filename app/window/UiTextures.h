#pragma once

#include "app/window/GlFunctions.h"

#include <imgui.h>

#include <memory>
#include <unordered_map>

namespace engine {
struct Texture2D;
}

namespace app {

// GPU copies of the pictures UI images show, made on first use and dropped
// once the picture is gone. Needs a current GL context for its whole life.
class UiTextures {
public:
    UiTextures() = default;
    ~UiTextures();
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    // Null for a texture without pixels.
    ImTextureID textureOf(const std::shared_ptr<const engine::Texture2D>& texture);
    // Frees the copies of pictures nobody holds any more.
    void sweep();

private:
    struct Entry {
        std::weak_ptr<const engine::Texture2D> source;
        GLuint name = 0;
    };
    std::unordered_map<const engine::Texture2D*, Entry> m_entries;
};

} // namespace app
