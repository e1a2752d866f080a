#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine {

// The second text widget type: understands <b>, <i> and <color=#RRGGBB>.
class RichText : public ComponentOf<RichText, TextGraphic> {
public:
    std::vector<TextRun> runs() const override;
};

} // namespace engine
