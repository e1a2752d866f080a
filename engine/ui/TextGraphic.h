#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextMarkup.h"

#include <string>
#include <vector>

namespace engine {

// What the text widgets share. runs() is the text as drawn: the markup the
// widget understands turned into styled runs.
class TextGraphic : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;    // the whole text
    bool wrap = true;     // wrap at the rectangle's width instead of running past it
    bool richText = true; // off: tags are shown as written

    TextGraphic() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f); }

    virtual std::vector<TextRun> runs() const = 0;
    // The characters shown, markup left out.
    std::string displayedText() const;
    void describe(FieldWriter& out) const override;
};

} // namespace engine
