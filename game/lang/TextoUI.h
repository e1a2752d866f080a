#pragma once

#include "engine/core/Component.h"

#include <string>

namespace veradell::game {

// Shows the localised text of `key` in a text widget of its own object.
class TextoUI : public engine::ComponentOf<TextoUI> {
public:
    // The text last shown.
    std::string text;
    std::string key;
    // True: the rich text widget receives the text; false: the basic one.
    bool isProtext = false;

    void describe(engine::FieldWriter& out) const override;
    void onEnable() override { UpdateText(); }
    void UpdateText();
};

} // namespace veradell::game
