/*
 * Runs a timed car run as a small state machine on finishgame, which is true while racing and
 * false while the finish panel is up. While racing, onFrame checks the finish line first, then the
 * restart and camera keys, then advances the clock. HandleFinish and BacktoMenu both go through
 * RestartMinigameAction to put the car and clock back, then override the parts of its result they
 * need different. The timer is static, so instances share one clock.
 */
#include "game/vehicles/CarMiniGame.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/kits/CarUserControl.h"
#include "engine/math/Scalar.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/vehicles/FinishLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace veradell::game {

float CarMiniGame::timer = 0.0f;
bool CarMiniGame::timeStarted = true;

namespace {

// Statics outlive a world, so without this a new one would begin with the previous run's time.
const engine::ResetOnNewWorld kResetCarMiniGame([] {
    CarMiniGame::timer = 0.0f;
    CarMiniGame::timeStarted = true;
});

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Negative times count as 0 and fractions are dropped, so the clock text and the trophy are judged
// on the same number.
int wholeSeconds(float seconds) { return static_cast<int>(std::floor(std::max(seconds, 0.0f))); }

void setUserControl(engine::SceneObject& car, bool enabled) {
    if (auto* control = car.getComponent<engine::CarUserControl>()) control->setEnabled(enabled);
}

} // namespace

std::string CarMiniGame::TimeText(float seconds) {
    const int whole = wholeSeconds(seconds);
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// Limits are inclusive and must ascend. With 120 and 150, a run of 120.9 s counts as 120 and earns
// trophy 0, 121 s earns trophy 1 and 151 s trophy 2.
int CarMiniGame::TrophyFor(float seconds) const {
    const int whole = wholeSeconds(seconds);
    if (whole <= trophyLimits[0]) return 0;
    if (whole <= trophyLimits[1]) return 1;
    return 2;
}

void CarMiniGame::onStart() {
    if (car) {
        // The pose the car has now is the one each restart returns to, so it must stand on its
        // start spot by this point.
        originalPos = car->transform().position();
        originalRot = car->transform().rotation();
    }
    timer = 0.0f;
    clearClock();
}

void CarMiniGame::clearClock() {
    minutos.clear();
    segundos.clear();
}

void CarMiniGame::onFrame() {
    if (!finishgame) return; // the finish panel waits for its buttons
    // Checked before the clock moves, so the frame that sees the finish adds no time to the run.
    if (finishLine && finishLine->isFinish) {
        HandleFinish();
        return;
    }
    RestarMiniGame();
    Camara();
    ClockStep();
}

void CarMiniGame::ClockStep() {
    // While timeStarted is false the clock stands still but is still drawn.
    if (timeStarted) timer += engine::Time::delta();
    const int whole = wholeSeconds(timer);
    minutos = std::to_string(whole / 60);
    // Pads to two digits: 65.4 s gives minutes 1 and seconds 05.
    segundos = (whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60);
    if (timerText) timerText->text = minutos + ":" + segundos;
}

// Only the trophy this run earned shows, so an earlier run's never sits beside it.
void CarMiniGame::HandleFinish() {
    // The trophy and the time text must be taken before the restart below, which sets the timer to
    // 0.
    const int earned = TrophyFor(timer);
    for (std::size_t i = 0; i < Trophies.size(); ++i) setActive(Trophies[i], static_cast<int>(i) == earned);
    if (BestTime)
        if (auto* text = BestTime->getComponentInChildren<engine::Text>(true)) text->text = TimeText(timer);
    // Used here to return the car and clear the finish flag. It also shows the car and the time
    // panel and sets finishgame to true, so the lines after it have to undo that and cannot move
    // above it.
    RestartMinigameAction();
    if (car) {
        setUserControl(*car, false);
        car->setActive(false);
    }
    setActive(panelTime, false);
    setActive(panelFinish, true);
    finishgame = false;
}

void CarMiniGame::RestartMinigameAction() {
    if (car) {
        const engine::Quat turn = engine::Quat::slerp(transform().rotation(), originalRot, engine::Time::sinceStart());
        car->transform().setPositionAndRotation(originalPos, turn);
        // The body gets the pose as well as the transform, and loses its speed, so the car does
        // not roll on from the last run.
        if (auto* body = car->getComponent<engine::RigidBody>()) {
            body->setPosition(originalPos);
            body->setRotation(turn);
            body->setVelocity(engine::Vec3::zero());
            body->setAngularVelocity(engine::Vec3::zero());
        }
    }
    timer = 0.0f;
    clearClock();
    setActive(panelTime, true);
    setActive(panelFinish, false);
    if (car) {
        car->setActive(true);
        setUserControl(*car, true);
    }
    finishgame = true;
    // If the flag stayed set, the next frame would finish the new run at once.
    if (finishLine) finishLine->isFinish = false;
}

void CarMiniGame::BacktoMenu() {
    setActive(panelTime, true);
    setActive(menu, true);
    setActive(camaraMenu, true);
    // Leaves the car at its start, active and under control, with the finish panel hidden, ready
    // for the next time the mini-game is shown.
    RestartMinigameAction();
    object().setActive(false);
    timer = 0.0f;
    clearClock();
}

void CarMiniGame::RestarMiniGame() {
    if (engine::Input::getKeyDown(engine::Key::R)) RestartMinigameAction();
}

void CarMiniGame::Camara() {
    if (!engine::Input::getKeyDown(engine::Key::C)) return;
    // A missing inside camera counts as not inside, so the outside one is then switched off.
    const bool inside = CammaraAuto && CammaraAuto->activeSelf();
    setActive(CammaraAutoOutside, inside);
    setActive(CammaraAuto, !inside);
}

void CarMiniGame::describe(engine::FieldWriter& out) const {
    out.number("timer", timer);
    // Empty after a reset until the next ClockStep fills both parts.
    out.text("clock", minutos.empty() ? "" : minutos + ":" + segundos);
    out.boolean("finishgame", finishgame);
    for (std::size_t i = 0; i < Trophies.size(); ++i)
        out.boolean("trophy" + std::to_string(i), Trophies[i] && Trophies[i]->activeSelf());
}

} // namespace veradell::game
