#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/lang/TextoUI.h"

#include <string>
#include <vector>

namespace Tovrel::Lang::Utils {

// The language screen: one button per offered language, made from a template
// at start. A press switches the texts to that language and refreshes the
// screen's labels; the device's language is chosen (and stored) at start.
class LanguageSelector : public engine::ComponentOf<LanguageSelector> {
public:
    struct ButtonLangSelector {
        // A device language name: lower-case English ("spanish").
        std::string lang = "english";
        // The caption, the language's own name.
        std::string TitleLang;
    };

    std::vector<engine::Ref<veradell::game::TextoUI>> TextToUpdate;
    std::string systemLanguage = "english";
    // Has a child "Text" with a text widget, and a button.
    engine::Ref<engine::SceneObject> ButtonTemplate;
    engine::Ref<engine::SceneObject> PanelContainer;
    std::string SceneLoad = "Menu";
    std::vector<ButtonLangSelector> ButtonLangSelectors;
    // The created buttons, in the order of ButtonLangSelectors.
    std::vector<engine::Ref<engine::SceneObject>> ButtonsLang;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

    // Stores the language (english when it has no texts) and marks the
    // first-run choice as done, then reloads the texts and the labels.
    void ChooseLang(const std::string& lang);
    void Continue();
    // The device's language; english when it cannot be read.
    std::string GetSystemLang();

private:
    engine::SceneObject& makeButton(const ButtonLangSelector& entry);
    // Makes `button` the first selection, and the focus while nothing has it.
    void preselect(engine::SceneObject* button);
};

} // namespace Tovrel::Lang::Utils
