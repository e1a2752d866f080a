#include "engine/ui/TextGraphic.h"

namespace engine {

std::string TextGraphic::displayedText() const {
    std::string out;
    for (const TextRun& run : runs()) out += run.text;
    return out;
}

} // namespace engine
