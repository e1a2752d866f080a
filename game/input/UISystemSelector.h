#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// On a menu element: makes it the focused one whenever its panel opens, so
// keyboard and controller navigation always start on a known element.
class UISystemSelector : public engine::ComponentOf<UISystemSelector> {
public:
    void onCreate() override;
    void onEnable() override;
};

} // namespace veradell::game
