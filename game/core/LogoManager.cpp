/*
 * LoadLevel picks the scene and either switches at once or starts a background load, which onFrame
 * then follows to fill the bar and let the scene in.
 */
#include "game/core/LogoManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"

namespace Tovrel::Utils::Logo {
namespace {

// Where a background load stops while its scene may not take over yet.
constexpr float kReadyProgress = 0.9f;

} // namespace

void LogoManager::LoadLevel() {
    // The first-run scene needs both hasOptions and a missing key; otherwise index 0 is used.
    const std::size_t index = hasOptions && !engine::Prefs::hasKey(keyOptions) ? 1 : 0;
    if (index >= Nivel.size()) {
        engine::Log::error("LogoManager has no scene name at Nivel[" + std::to_string(index) + "]", &object());
        return;
    }
    const std::string& next = Nivel[index];
    if (mode == Mode::Normal) {
        engine::Scenes::load(next);
        return;
    }
    panelLoad->setActive(true);
    panelIcon->setActive(false);
    isLoadAsync = true;
    async = engine::Scenes::loadInBackground(next);
    m_loadSeconds = 0.0f;
    // With no minimum time the scene may take over once loaded; otherwise onFrame releases it.
    if (async) async->allowSceneActivation = minimumLoadSeconds <= 0.0f;
}

void LogoManager::onFrame() {
    if (!isLoadAsync) return;
    if (!Slider || !async) {
        engine::Log::info("Async not loaded!");
        return;
    }
    m_loadSeconds += engine::Time::unscaledDelta();
    // A held load stops at 0.9, so that counts as ready. With a minimum of 3 seconds, one ready
    // after 1.2 shows a full bar until 3.
    const bool ready = !async->allowSceneActivation && async->progress() >= kReadyProgress;
    Slider->setValue(ready ? 1.0f : async->progress());
    if (ready && m_loadSeconds >= minimumLoadSeconds) async->allowSceneActivation = true;
}

void LogoManager::describe(engine::FieldWriter& out) const {
    out.integer("mode", static_cast<int>(mode));
    out.boolean("isLoadAsync", isLoadAsync);
    out.boolean("hasOptions", hasOptions);
    out.text("keyOptions", keyOptions);
}

} // namespace Tovrel::Utils::Logo
