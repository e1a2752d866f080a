#include "game/ui/HorizontalScroll.h"

namespace veradell::game {

void HorizontalScroll::onFrame() {}

} // namespace veradell::game
