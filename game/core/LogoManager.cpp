#include "game/core/LogoManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace Tovrel::Utils::Logo {

void LogoManager::LoadLevel() {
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
}

void LogoManager::onFrame() {
    if (!isLoadAsync) return;
    if (!Slider || !async) {
        engine::Log::info("Async not loaded!");
        return;
    }
    Slider->setValue(async->progress());
}

void LogoManager::describe(engine::FieldWriter& out) const {
    out.integer("mode", static_cast<int>(mode));
    out.boolean("isLoadAsync", isLoadAsync);
    out.boolean("hasOptions", hasOptions);
    out.text("keyOptions", keyOptions);
}

} // namespace Tovrel::Utils::Logo
