#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace veradell::game {

// The first-run configuration screen: quality and resolution, applied as
// they change, then a save that loads the main scene behind a progress bar.
class Configuration : public engine::ComponentOf<Configuration> {
public:
    engine::Ref<engine::Slider> sliderGraficos;
    engine::Ref<engine::Slider> sliderResolution;
    engine::Ref<engine::Text> qualityLabel;
    engine::Ref<engine::Text> resolutionLabel;
    engine::Ref<engine::SceneObject> panel1;
    engine::Ref<engine::SceneObject> panel2;
    engine::Ref<engine::SceneObject> panelLoad;
    engine::Ref<engine::SceneObject> Level;
    std::string NivelaCargar = "VeradellDia";
    engine::Ref<engine::Slider> slider;
    bool isLoading = false;
    std::shared_ptr<engine::SceneLoad> async;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

    void ChangeResolution(float value);
    void ChangeShadowQuality(float value);
    void ToggleTree(bool active);
    void ToggleNPC(bool active);
    void SaveConfiguration();
    engine::Routine Load();
};

} // namespace veradell::game
