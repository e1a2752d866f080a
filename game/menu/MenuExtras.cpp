/*
 * Switches an extras screen between its panels and play objects, and returns to the main scene
 * behind a growing bar. BackToMain shows the loading panel and starts Load, which sets isLoading,
 * waits briefly and then fills async. Those two fields, with tempval, link the routine to onFrame,
 * which draws the bar from the load's progress.
 */
#include "game/menu/MenuExtras.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace veradell::game {
namespace {

constexpr float kLoaderHeight = 120.0f;
constexpr float kGrowthPerFrame = 10.0f;

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Null both when there is no image and when its object has no rectangle, so one test by the caller
// covers both.
engine::RectTransform* rectOf(const engine::Ref<engine::Image>& image) {
    return image ? image->object().getComponent<engine::RectTransform>() : nullptr;
}

} // namespace

void MenuExtras::setPanel(int index, bool active) {
    // An index without an entry is ignored. The time-trial panel is index 4, so the list needs
    // five entries for it to show.
    if (index >= 0 && index < static_cast<int>(panels.size()))
        setActive(panels[static_cast<std::size_t>(index)], active);
}

// The bar grows by the progress × 10 each frame toward the progress's share
// of its full width, and never past it.
void MenuExtras::onFrame() {
    if (!isLoading) return;
    // Load sets isLoading 0.1 seconds before it fills async, so the frames between end here.
    if (!async) {
        engine::Log::info("Async not loaded! the load has not begun yet");
        return;
    }
    const float progress = async->progress();
    const float target = progress * loaderWidth;
    // At progress 0.5 and a full width of 1000 the target is 500 and the step is 5 a frame; from
    // 498 the minimum gives 500, not 503. The bar never shrinks, since a width at or above the
    // target is left alone.
    if (tempval < target) tempval = std::min(tempval + progress * kGrowthPerFrame, target);
    if (engine::RectTransform* rect = rectOf(loader)) rect->setSize(tempval, kLoaderHeight);
}

void MenuExtras::MiniGameCar() {
    setPanel(kMainPanel, false);
    setPanel(kTimeTrialPanel, true);
}

void MenuExtras::StartMiniGameCar() {
    setActive(camera, false);
    setPanel(kTimeTrialPanel, false);
    setActive(MiniGameCarOb, true);
}

void MenuExtras::Back_tomenu_miniGame() {
    setPanel(kTimeTrialPanel, false);
    setPanel(kMainPanel, true);
}

// Brings back the camera and main panel that starting play switched off.
void MenuExtras::Back_tomenu() {
    setActive(camera, true);
    setPanel(kMainPanel, true);
}

void MenuExtras::IniciarJuego() {
    setActive(Personaje, true);
    setActive(Controles, true);
    setPanel(kMainPanel, false);
    setActive(camera, false);
    setPanel(kInGamePanel, true);
    engine::Device::reclaimMemory();
}

void MenuExtras::MenuAbrir() {
    engine::Device::reclaimMemory();
    setActive(Personaje, false);
    setPanel(kInGamePanel, false);
    setActive(Controles, false);
    setPanel(kMainPanel, true);
    setActive(camera, true);
}

void MenuExtras::BackToMain() {
    setPanel(kMainPanel, true);
    // The loading panel is shown before the routine starts, so it is up during the wait that
    // precedes the load.
    setPanel(kLoadingPanel, true);
    startRoutine(Load());
}

void MenuExtras::OpenURL(const std::string& url) {
    if (!url.empty()) engine::Device::openUrl(url);
}

engine::Routine MenuExtras::Load() {
    isLoading = true;
    // Growth starts from the bar's width in the scene, so the first drawn frame does not jump.
    if (engine::RectTransform* rect = rectOf(loader)) tempval = rect->width();
    // The short pause lets frames with the loading panel be drawn before the background load
    // begins.
    co_await engine::wait::seconds(0.1f);
    async = engine::Scenes::loadInBackground(NivelaCargar);
    co_await engine::wait::done(async);
}

void MenuExtras::describe(engine::FieldWriter& out) const {
    out.boolean("isLoading", isLoading);
    out.number("tempval", tempval);
    out.text("NivelaCargar", NivelaCargar);
}

} // namespace veradell::game
