/*
 * Adds a distortion effect to the rig's camera and a small component that switches it each frame
 * to match the underwater overlay. The overlay's visibility is the only signal, so nothing here
 * measures the water.
 */
#include "content/TownEffects.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Shader.h"
#include "game/core/GlobalsKeys.h"
#include "game/fx/DistortionFX.h"

#include <string>

namespace content {
namespace {

constexpr const char* kUnderwaterOverlay = "/CanvasUnderwater/PanelUnderwater";

// Turns the camera's distortion on while the underwater overlay shows.
class UnderwaterWaves : public engine::ComponentOf<UnderwaterWaves> {
public:
    engine::Ref<veradell::game::DistortionFX> waves;
    engine::Ref<engine::SceneObject> overlay;

    void onFrame() override {
        // Looked up again each frame until found, so the overlay may be created after this
        // component.
        if (!overlay) overlay = world().findPath(kUnderwaterOverlay);
        if (!waves || !overlay) return;
        const bool under = overlay->activeInHierarchy();
        // Written only on a change, so setEnabled isn't called every frame.
        if (waves->enabled() != under) waves->setEnabled(under);
    }

    void describe(engine::FieldWriter& out) const override { out.boolean("waving", waves && waves->enabled()); }
};

} // namespace

void addTownScreenEffects(engine::World& world, engine::SceneObject& cameraRig) {
    engine::Transform* lens = cameraRig.transform().find(std::string(veradell::game::GlobalsKeys::CameraPath));
    // A rig without a camera at that path gets no effect and no watcher.
    if (!lens) return;
    auto& waves = lens->object().addComponent<veradell::game::DistortionFX>();
    waves.CurShader = engine::Shader::find(engine::shaders::kDistortion);
    waves.Amount = 1.0f;
    waves.setEnabled(false);
    world.createObject("UnderwaterWaves").addComponent<UnderwaterWaves>().waves = waves;
}

} // namespace content
