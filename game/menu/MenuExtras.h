#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace veradell::game {

// A small extras screen: the car time-trial, free walk, and the way back to
// the main scene behind a loading bar.
class MenuExtras : public engine::ComponentOf<MenuExtras> {
public:
    static constexpr int kMainPanel = 0;
    static constexpr int kLoadingPanel = 1;
    static constexpr int kInGamePanel = 2;
    static constexpr int kTimeTrialPanel = 4;

    engine::Ref<engine::SceneObject> camera;
    std::vector<engine::Ref<engine::SceneObject>> panels;
    engine::Ref<engine::SceneObject> Personaje;
    engine::Ref<engine::SceneObject> Controles;
    engine::Ref<engine::SceneObject> MiniGameCarOb;
    engine::Ref<engine::Image> loader;
    std::string NivelaCargar = "VeradellDia";
    bool isLoading = false;
    float tempval = 0.0f;
    // The loader bar's width once the load is complete.
    float loaderWidth = 1000.0f;
    std::shared_ptr<engine::SceneLoad> async;

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

    void MiniGameCar();
    void StartMiniGameCar();
    void Back_tomenu_miniGame();
    void Back_tomenu();
    void IniciarJuego();
    void MenuAbrir();
    void BackToMain();
    void OpenURL(const std::string& url);
    engine::Routine Load();

private:
    void setPanel(int index, bool active);
};

} // namespace veradell::game
