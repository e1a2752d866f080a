#pragma once

#include "engine/core/Component.h"

namespace Tovrel::HighSchool::Utils {

// Removes its own object `timer` seconds of game time after it starts. It can
// be added at run time with `timer` set right after adding.
class DestroyObjectTimer : public engine::ComponentOf<DestroyObjectTimer> {
public:
    float timer = 2.0f;

    void onStart() override;
};

} // namespace Tovrel::HighSchool::Utils
