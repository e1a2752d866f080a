/*
 * Builds the language buttons, applies the device's language and gives the focus a button to start
 * from. At start the buttons come first, because the preselection finds them by the index they
 * share with ButtonLangSelectors. The choice at start and a later press both go through
 * ChooseLang, which stores the name, switches LanguageManager and then has the labels fetch their
 * texts again.
 */
#include "game/lang/LanguageSelector.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PrefsKeys.h"
#include "game/lang/LanguageManager.h"

#include <stdexcept>

namespace Tovrel::Lang::Utils {

using veradell::game::LanguageManager;
using veradell::game::PrefsKeys;

void LanguageSelector::onStart() {
    // Sized up front so that button i belongs to entry i. A template without the needed widgets
    // makes makeButton throw here, outside the try below, which ends onStart.
    ButtonsLang.assign(ButtonLangSelectors.size(), {});
    for (std::size_t i = 0; i < ButtonLangSelectors.size(); ++i) ButtonsLang[i] = makeButton(ButtonLangSelectors[i]);

    try {
        systemLanguage = GetSystemLang();
        ChooseLang(engine::toLower(systemLanguage));
        engine::SceneObject* match = nullptr;
        // Both names are lower-cased, so a device that reports "Spanish" matches the entry
        // "spanish". With duplicate entries the last one wins.
        for (std::size_t i = 0; i < ButtonLangSelectors.size(); ++i)
            if (engine::toLower(ButtonLangSelectors[i].lang) == engine::toLower(systemLanguage))
                match = ButtonsLang[i].get();
        if (match) preselect(match);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("The device language could not be preselected: ") + e.what(), &object());
        if (!ButtonsLang.empty()) preselect(ButtonsLang[0].get());
    }
    // A controller or a TV remote needs a button to start from, even when the
    // device's language has none and the scene chose no first selection.
    if (!world().system<engine::UiSystem>().focus().firstSelected() && !ButtonsLang.empty())
        preselect(ButtonsLang[0].get());
}

engine::SceneObject& LanguageSelector::makeButton(const ButtonLangSelector& entry) {
    engine::SceneObject& copy = world().instantiate(*ButtonTemplate);
    copy.setName("Btn-" + entry.TitleLang);
    auto* button = copy.getComponent<engine::Button>();
    engine::Transform* label = copy.transform().find("Text");
    engine::Text* caption = label ? label->object().getComponent<engine::Text>() : nullptr;
    if (!button || !caption) {
        // The half-made copy is removed before the throw, or it would stay in the world without a
        // caption or a listener.
        world().destroy(copy);
        throw std::runtime_error("the language button template '" + ButtonTemplate->name() +
                                 "' needs a Button and a child \"Text\" with a Text widget");
    }
    const engine::Ref<LanguageSelector> self(this);
    // The listener keeps its own copy of the name, so it does not depend on `entry` after this
    // call returns.
    const std::string name = engine::toLower(entry.lang);
    button->onClick.addListener([self, name] { self->ChooseLang(name); });
    caption->text = entry.TitleLang;
    copy.transform().setParent(&PanelContainer->transform());
    // Set after the parenting, so the scale is one relative to the panel.
    copy.transform().setLocalScale(engine::Vec3::one());
    copy.setActive(true);
    return copy;
}

void LanguageSelector::preselect(engine::SceneObject* button) {
    engine::UiFocus& focus = world().system<engine::UiSystem>().focus();
    focus.setFirstSelected(button);
    if (!focus.currentSelection()) focus.select(*button);
}

void LanguageSelector::ChooseLang(const std::string& lang) {
    if (lang.empty()) return;
    engine::Prefs::setString(PrefsKeys::Lang, LanguageManager::usableLanguage(lang));
    engine::Prefs::setInt(PrefsKeys::LangSet, 1);
    // The name is read back from the preferences, so the language in use is the stored one. The
    // labels come last because UpdateText asks LanguageManager for the text.
    LanguageManager::SetLanguage(engine::Prefs::getString(PrefsKeys::Lang, PrefsKeys::LangDefault));
    for (const auto& label : TextToUpdate)
        if (label) label->UpdateText();
}

void LanguageSelector::Continue() { engine::Scenes::load(SceneLoad); }

std::string LanguageSelector::GetSystemLang() {
    try {
        std::string language = engine::Device::language();
        return language.empty() ? "english" : language;
    } catch (const std::exception&) {
        return "english";
    }
}

void LanguageSelector::describe(engine::FieldWriter& out) const {
    out.text("systemLanguage", systemLanguage);
    out.boolean("textsLoaded", LanguageManager::isInit);
}

} // namespace Tovrel::Lang::Utils
