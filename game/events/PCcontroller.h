#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <vector>

namespace veradell::game {

// The screens every computer shows: 0 off, 1 starting up, 2 and 3 the two
// desktop pictures.
class PCcontroller : public engine::ComponentOf<PCcontroller> {
public:
    static constexpr int kScreenOff = 0;
    static constexpr int kScreenStartUp = 1;
    static constexpr int kScreenDesktop = 2;
    static constexpr int kScreenDesktopOther = 3;

    std::vector<std::shared_ptr<const engine::Texture2D>> PCScreens;

    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
