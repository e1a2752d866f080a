/*
 * Parses the text into styled runs, honouring bold, italic and colour tags while richText is on.
 */
#include "engine/ui/RichText.h"

namespace engine {

std::vector<TextRun> RichText::runs() const {
    return parseMarkup(text, richText ? kBoldTag | kItalicTag | kColorTag : kNoTags, bold);
}

} // namespace engine
