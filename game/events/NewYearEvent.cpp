/*
 * Runs the New Year celebration from the calendar date to the fireworks. initDates picks the mode:
 * on the 31st it starts CountDown, on earlier December days it shows the date and lets
 * RefreshCounter look again later. CountDown compares EventDate with now(), which is either the
 * device clock or FakeDate, and calls lastHour and finally NewYear. The flags isCounter and
 * canRefresDays both guard against starting a routine twice and end its loop when cleared.
 */
#include "game/events/NewYearEvent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/platform/Services.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"
#include "game/events/EventSeason.h"
#include "game/lang/LanguageManager.h"

#include <exception>

namespace veradell::game {
namespace {

void setText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->text = text;
}

// Null when there is no GameState or it has no adverts, so callers test the result.
AdvertWrapper* adverts() {
    GameState* hub = GameState::Instance().get();
    return hub ? hub->ads.get() : nullptr;
}

engine::AudioSource* ambience() {
    GameState* hub = GameState::Instance().get();
    return hub ? hub->asMain.get() : nullptr;
}

std::string twoDigits(int value) { return NewYearEvent::ZeroFormater(std::to_string(value), 2, '0'); }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void NewYearEvent::onStart() { initDates(); }

void NewYearEvent::initDates() {
    const engine::DateTime today = engine::Device::now();
    currentYear = today.year;
    currentDay = today.day;
    currentMonth = today.month;
    if (currentMonth == 1) {
        // In January the celebrated year has already begun, so the greeting uses the current one.
        nextYear = currentYear;
        return;
    }
    if (currentMonth != 12) return;
    nextYear = currentYear + 1;
    EventDate = engine::DateTime{currentYear, 12, 31, 23, 59, 59, 0};
    if (currentDay == 31) {
        engine::Log::info("Noche Vieja");
        if (EventSeason) {
            EventSeason->hasInitQuestion = true;
            EventSeason->currentEvent = 1;
        }
        // initDates can run again on the same day; the flag keeps a second CountDown from ticking
        // beside the first.
        if (!isCounter) {
            isCounter = true;
            startRoutine(CountDown());
        }
        // Ends RefreshCounter's loop at its next check, since the countdown has taken over.
        canRefresDays = false;
        return;
    }
    engine::Log::info("Dia normal de Diciembre");
    isCounter = false;
    setText(CountdownText,
            LanguageManager::GetText("npc_event_newyear_counter_text") + " " + std::to_string(currentYear) + "-12-31");
    // RefreshCounter itself calls initDates, so without this test each pass would start another
    // refresher.
    if (!canRefresDays) {
        canRefresDays = true;
        startRoutine(RefreshCounter());
    }
}

engine::Routine NewYearEvent::RefreshCounter() {
    while (canRefresDays) {
        // The wait comes first because initDates has just run when this routine starts.
        co_await engine::wait::seconds(900.0f);
        initDates();
    }
}

// Changes just the clock, not isCounter: a CountDown already running reads FakeDate from its next
// tick on.
void NewYearEvent::SetFakeDate() {
    engine::Log::info("Evento Automatico");
    FakeDate = engine::DateTime{engine::Device::now().year, 12, 31, 23, 59, 29, 0};
    isNow = false;
}

// Whole seconds, as a clock shows them: the last tick before the moment
// reads one second left, and the tick in the moment's own second celebrates.
engine::DateTime NewYearEvent::now() const {
    if (!isNow) return FakeDate;
    engine::DateTime clock = engine::Device::now();
    clock.millisecond = 0;
    return clock;
}

engine::Routine NewYearEvent::CountDown() {
    engine::Log::info("CountDown Inciado");
    while (isCounter) {
        co_await engine::wait::seconds(1.0f);
        // The time left is taken before the fake clock advances. Starting from 23:59:29, the first
        // tick shows 30 seconds, the thirtieth shows 1, and the thirty-first finds 0 left and
        // celebrates.
        const engine::TimeSpan left = EventDate - now();
        if (!isNow) FakeDate = FakeDate.addSeconds(1.0);
        if (left.totalSeconds < 1.0) {
            // Within a second either side of the moment; a moment passed unseen stays passed.
            if (left.totalSeconds > -1.0) NewYear();
            // NewYear has cleared isCounter, so the loop ends here after the celebration;
            // otherwise it goes on ticking without touching the text.
            continue;
        }
        showLeft(left.hours(), left.minutes(), left.seconds());
        if (left.hours() != 0)
            engine::Log::info("Aun no");
        else
            lastHour(left.minutes());
    }
    engine::Log::info("CountDown Termiando");
}

void NewYearEvent::showLeft(int hours, int minutes, int seconds) {
    setText(CountdownText, std::to_string(currentYear) + "-12-31 " + twoDigits(hours) + ":" + twoDigits(minutes) + ":" +
                               twoDigits(seconds));
}

void NewYearEvent::lastHour(int minutesLeft) {
    // Stops the sky's clock and weather once and holds it just before midnight; later ticks skip
    // this so the sky is not reset every second.
    if (!isNigthSet) {
        isNigthSet = true;
        if (engine::SkySystem* sky = engine::SkySystem::find(world())) {
            sky->timeProgress = false;
            sky->changeWeatherInstantly(0);
            sky->weatherUpdate = false;
            sky->setTime(23, 59, 59);
        }
    }
    // minutesLeft is the whole-minute part, so with 10 minutes 45 seconds left it is 10 and the
    // event already counts as in progress.
    if (minutesLeft <= 10 && EventSeason) EventSeason->isInProgress = true;
    if (engine::AudioSource* music = ambience()) music->stop();
}

void NewYearEvent::NewYear() {
    // The advert is loaded now and shown by PlayMusic a minute later; the flag prevents a second
    // load in between.
    if (!isAdsLoading) {
        if (AdvertWrapper* ads = adverts()) ads->LoadInterstitialAd();
        isAdsLoading = true;
    }
    isCounter = false;
    if (Fireworks) Fireworks->setActive(true);
    startRoutine(StopFireworks(480.0f));
    startRoutine(PlayMusic(60.0f));
    // Puts the countdown back on the device clock after a run on FakeDate.
    isNow = true;
    setText(CountdownText, "");
    if (EventSeason) {
        EventSeason->isComplete = false;
        EventSeason->isInProgress = false;
    }
    // The celebration was the player's event; another may be accepted now.
    if (GameState* hub = GameState::Instance().get()) hub->playerisOnEvent = false;
    try {
        setText(FinalText, replaceAll(LanguageManager::GetText("happy_new_year"), "{year}", std::to_string(nextYear)));
    } catch (const std::exception& e) {
        // If building the localised greeting throws, the player still gets an English one with the
        // year.
        engine::Log::error(std::string("Se genero une error ") + e.what());
        setText(FinalText, " Happy New Year " + std::to_string(nextYear));
    }
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) {
        sky->changeWeatherInstantly(0);
        // Releases the clock and weather that lastHour froze.
        sky->timeProgress = true;
        sky->weatherUpdate = true;
    }
}

engine::Routine NewYearEvent::StopFireworks(float time) {
    co_await engine::wait::seconds(time);
    if (Fireworks) Fireworks->setActive(false);
}

// Brings back the ambience that lastHour stopped, then shows the advert. Clearing isAdsLoading
// afterwards allows the next celebration to load a new one.
engine::Routine NewYearEvent::PlayMusic(float time) {
    co_await engine::wait::seconds(time);
    if (engine::AudioSource* music = ambience()) music->play();
    if (AdvertWrapper* ads = adverts()) ads->ShowInterstitialAd();
    isAdsLoading = false;
}

std::string NewYearEvent::ZeroFormater(const std::string& txt, int length, char pad) {
    // Text that is long enough is returned uncut, which also keeps the subtraction below from
    // wrapping: "7" at length 2 becomes "07", "123" stays "123".
    if (static_cast<int>(txt.size()) >= length) return txt;
    return std::string(static_cast<std::size_t>(length) - txt.size(), pad) + txt;
}

void NewYearEvent::describe(engine::FieldWriter& out) const {
    out.text("CountdownText", CountdownText ? CountdownText->text : std::string());
    out.text("FinalText", FinalText ? FinalText->text : std::string());
    out.integer("nextYear", nextYear);
    out.boolean("isCounter", isCounter);
    out.boolean("canRefresDays", canRefresDays);
    out.boolean("isNow", isNow);
    out.boolean("isNigthSet", isNigthSet);
    out.boolean("Fireworks", Fireworks && Fireworks->activeSelf());
}

} // namespace veradell::game
