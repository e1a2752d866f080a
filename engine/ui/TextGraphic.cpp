/*
 * Joins the runs into plain text, and describes the widget by both its raw text and the text
 * shown.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/core/FieldWriter.h"

namespace engine {

std::string TextGraphic::displayedText() const {
    std::string out;
    for (const TextRun& run : runs()) out += run.text;
    return out;
}

void TextGraphic::describe(FieldWriter& out) const {
    out.text("text", text);
    out.text("shown", displayedText());
}

} // namespace engine
