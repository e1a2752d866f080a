#pragma once

#include "engine/core/Component.h"

#include <string>

namespace veradell::game {

// A trigger volume that opens the hub's information pop-up while a player
// stands in it: the localised text of `key`, or `alternative_text` when that
// is set. All of them share the one pop-up, so any one closing hides it.
class InformationManager : public engine::ComponentOf<InformationManager> {
public:
    std::string tag = "Player";
    std::string key;
    std::string alternative_text;
    bool show = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
