#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace veradell::game {

class EventSeason;

// The New Year of the December scene: the date of the celebration on the
// days before, a countdown on the 31st, fireworks and a greeting at the
// moment itself. The New Year NPC can start it at once with a fake clock
// that begins 30 seconds before the moment.
class NewYearEvent : public engine::ComponentOf<NewYearEvent> {
public:
    engine::Ref<engine::Text> CountdownText;
    engine::Ref<engine::Text> FinalText;
    int currentYear = 0;
    int currentDay = 0;
    int currentMonth = 0;
    int nextYear = 0;
    bool isCounter = false;
    bool canRefresDays = false;
    // The countdown uses the real clock; false: FakeDate.
    bool isNow = true;
    bool isAdsLoading = false;
    bool isNigthSet = false;
    // 31 December of the current year, 23:59:59.
    engine::DateTime EventDate;
    engine::Ref<::veradell::game::EventSeason> EventSeason;
    engine::Ref<engine::SceneObject> Fireworks;
    engine::DateTime FakeDate;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

    // Reads today's date and shows the date, starts the countdown or does nothing.
    void initDates();
    // Runs initDates every 900 seconds while canRefresDays.
    engine::Routine RefreshCounter();
    // One tick a second until the moment, while isCounter.
    engine::Routine CountDown();
    // The countdown's clock becomes 31 December 23:59:29, one second a tick.
    void SetFakeDate();
    // Fireworks, greeting, the sky set going again.
    void NewYear();
    engine::Routine StopFireworks(float time);
    engine::Routine PlayMusic(float time);

    // `txt` padded on the left with `pad` up to `length` characters.
    static std::string ZeroFormater(const std::string& txt, int length, char pad);

private:
    engine::DateTime now() const;
    void showLeft(int hours, int minutes, int seconds);
    void lastHour(int minutesLeft);
};

} // namespace veradell::game
