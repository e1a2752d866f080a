#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// A rectangle in the widget's colour (alpha included), showing the sprite
// tinted by that colour when there is one.
class Image : public ComponentOf<Image, Graphic> {
public:
    std::shared_ptr<const Sprite> sprite;
    // The fraction drawn, from the left: 1 draws all of it.
    float fillAmount = 1.0f;

    bool hasSprite() const { return sprite != nullptr; }
};

} // namespace engine
