#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture drawn by an Image. rect is in texture pixels; pivot is
// a fraction of the rect.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture2D> texture;
    UiRect rect;
    Vec2 pivot;

    // The whole texture, named after it.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const Texture2D> texture, Vec2 pivot = {}) {
        auto sprite = std::make_shared<Sprite>();
        if (texture) {
            sprite->name = texture->name;
            sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        }
        sprite->texture = std::move(texture);
        sprite->pivot = pivot;
        return sprite;
    }
};

} // namespace engine
