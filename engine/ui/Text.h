#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine {

// The basic text widget: understands <b>…</b>.
class Text : public ComponentOf<Text, TextGraphic> {
public:
    std::vector<TextRun> runs() const override;
};

} // namespace engine
