#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/npc/NPCManagerv2.h"

#include <string>

namespace veradell::game {

// Keeps its group of seasonal objects only within a window of days of the
// year, and then lets the group's event NPCs come two seconds later. It
// decides once, when its scene is loaded.
class EventController : public engine::ComponentOf<EventController> {
public:
    // The window's first and last day, "month/day"; an empty end keeps the
    // group whatever the date, with no NPCs.
    std::string start;
    std::string end;
    // Keeps the group and brings the NPCs on any date.
    bool isDevMode = false;
    // This group's spawner, left disabled in the scene; may be empty.
    engine::Ref<::veradell::game::NPCManagerv2> NPCManagerv2;
    // 4 snows over the group while the window is open.
    int season = 0;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;

    // Enables the spawner after `time` seconds.
    engine::Routine WaitToGenerate(float time);

private:
    void generateSoon();
};

} // namespace veradell::game
