#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// The time-trial's finish: set when a collider tagged "Auto" enters its trigger volume.
class FinishLine : public engine::ComponentOf<FinishLine> {
public:
    bool isFinish = false;

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace veradell::game
