/*
 * Shows a text popup while an object with the right tag is inside the trigger. The panel and
 * canvas belong to the hub, so triggers share them and each keeps only its own show flag. Entering
 * fills the text before anything is made visible; leaving hides both objects and clears the text.
 */
#include "game/events/InformationManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/lang/LanguageManager.h"

namespace veradell::game {
namespace {

engine::Text* popupText(const GameState& hub) {
    if (!hub.PanelInformation) return nullptr;
    engine::Transform* text = hub.PanelInformation->transform().find("Panel/Text");
    return text ? text->object().getComponent<engine::Text>() : nullptr;
}

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void closePopup(const GameState& hub) {
    setShown(hub.CanvasManager, false);
    setShown(hub.PanelInformation, false);
    if (engine::Text* text = popupText(hub)) text->text.clear();
}

} // namespace

void InformationManager::onTriggerEnter(engine::Collider& other) {
    // While show is set, further matching entries are ignored, and the first matching exit closes
    // the popup.
    if (!other.object().compareTag(tag) || show) return;
    show = true;
    const auto& hub = GameState::Instance();
    if (!hub) return;
    engine::Text* text = popupText(*hub);
    // A literal alternative_text wins over the translated key.
    if (text) text->text = alternative_text.empty() ? LanguageManager::GetText(key) : alternative_text;
    // With nothing to say, show is taken back so that a later entry tries again. A missing text
    // component is a different case: the panel still opens.
    if (text && text->text.empty()) {
        show = false;
        closePopup(*hub);
        return;
    }
    setShown(hub->PanelInformation, true);
    setShown(hub->CanvasManager, true);
}

void InformationManager::onTriggerExit(engine::Collider& other) {
    // An exit without a popup of its own must not close one that another trigger opened.
    if (!other.object().compareTag(tag) || !show) return;
    show = false;
    if (const auto& hub = GameState::Instance()) closePopup(*hub);
}

void InformationManager::describe(engine::FieldWriter& out) const {
    out.text("key", key);
    out.text("alternative_text", alternative_text);
    out.boolean("show", show);
}

} // namespace veradell::game
