#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovrel::Utils::Logo {

// Chooses the scene after the logo: the first-run screen while its
// preferences key is missing, the normal next scene afterwards.
class LogoManager : public engine::ComponentOf<LogoManager> {
public:
    enum class Mode { Asyn = 0, Normal = 1 };

    Mode mode = Mode::Asyn;
    // [0] the normal next scene, [1] the first-run scene.
    std::vector<std::string> Nivel;
    // Set once a background load has started; drives the progress bar.
    bool isLoadAsync = false;
    engine::Ref<engine::Slider> Slider;
    std::shared_ptr<engine::SceneLoad> async;
    engine::Ref<engine::SceneObject> panelIcon;
    engine::Ref<engine::SceneObject> panelLoad;
    bool hasOptions = false;
    // Present in the preferences store once the first-run screen is done.
    std::string keyOptions;
    // A background load shows its panel at least this long (unscaled
    // seconds): one ready sooner waits with a full bar, so the bar can be read.
    float minimumLoadSeconds = 0.0f;

    void LoadLevel();
    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

private:
    float m_loadSeconds = 0.0f;
};

} // namespace Tovrel::Utils::Logo
