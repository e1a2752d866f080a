#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <array>
#include <string>

namespace engine {
class Text;
}

namespace veradell::game {

class FinishLine;

// The car time-trial: a running clock (m:ss) while the player drives the
// mini-game car from its start spot to the finish line; at the finish the
// car is parked away and the finish panel shows the time and the trophy it
// earned. Restart (the panel's button, the restart zone, R while racing)
// puts the car back at the start with the clock at 0; BacktoMenu gives the
// menu and its camera back and hides the mini-game.
class CarMiniGame : public engine::ComponentOf<CarMiniGame> {
public:
    // Elapsed time of the current run, shared by every instance.
    static float timer;
    static bool timeStarted;

    engine::Ref<engine::SceneObject> car;
    engine::Vec3 originalPos;
    engine::Quat originalRot;
    engine::Ref<engine::SceneObject> CammaraAuto;
    engine::Ref<engine::SceneObject> CammaraAutoOutside;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::SceneObject> panelTime;
    engine::Ref<engine::SceneObject> panelFinish;
    std::array<engine::Ref<engine::SceneObject>, 3> Trophies;
    engine::Ref<engine::SceneObject> BestTime;
    engine::Ref<FinishLine> finishLine;
    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> camaraMenu;
    // Whole seconds up to which a run earns trophy 0, then trophy 1; slower runs earn trophy 2.
    std::array<int, 2> trophyLimits{120, 150};
    std::string minutos;
    std::string segundos;
    bool finishgame = true;

    // A time in seconds as the clock shows it: whole minutes, ":", the whole
    // seconds left over in two digits (59.9 s is "0:59", 60 s "1:00").
    static std::string TimeText(float seconds);
    // The trophy a run of `seconds` earns, judged on its whole seconds.
    int TrophyFor(float seconds) const;

    void RestartMinigameAction();
    void BacktoMenu();
    void RestarMiniGame();
    void Camara();

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void ClockStep();
    void HandleFinish();
    void clearClock();
};

} // namespace veradell::game
