#include "game/input/UISystemSelector.h"

namespace veradell::game {

void UISystemSelector::onCreate() {}

void UISystemSelector::onEnable() {}

} // namespace veradell::game
