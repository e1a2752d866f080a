/*
 * Parses the text into runs, honouring bold tags while richText is on.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::runs() const { return parseMarkup(text, richText ? kBoldTag : kNoTags, bold); }

} // namespace engine
