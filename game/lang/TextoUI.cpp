/*
 * Fetches the text for a key from LanguageManager and writes it to the one widget that isProtext
 * selects. It runs when the component is enabled, and again for the labels LanguageSelector
 * refreshes after a language change.
 */
#include "game/lang/TextoUI.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/lang/LanguageManager.h"

namespace veradell::game {

void TextoUI::UpdateText() {
    text = LanguageManager::GetText(key);
    engine::TextGraphic* widget = nullptr;
    if (isProtext)
        widget = getComponent<engine::RichText>();
    else
        widget = getComponent<engine::Text>();
    // `text` already holds the new string here, so describe() reports it even when no widget can
    // show it.
    if (!widget) {
        engine::Log::warning(std::string("TextoUI has no ") + (isProtext ? "rich text" : "text") +
                                 " widget to show \"" + key + "\" in",
                             &object());
        return;
    }
    widget->text = text;
}

void TextoUI::describe(engine::FieldWriter& out) const {
    out.text("key", key);
    out.text("text", text);
    out.boolean("isProtext", isProtext);
}

} // namespace veradell::game
