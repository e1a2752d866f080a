/*
 * Builds the screen where the player picks a language, and registers it as a scene. The builder
 * prepares a hidden button, an empty column and a list of languages, and gives them to the
 * LanguageSelector, which also receives the scene to go on to. The selector is created before the
 * continue button, because that button's click refers to it.
 */
#include "content/ColumnLayout.h"
#include "content/Scenes.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/LanguageSelector.h"
#include "game/lang/TextoUI.h"

#include <array>

namespace content {
namespace {

using Tovrel::Lang::Utils::LanguageSelector;

// Each language the game can show, with its own name as the caption. Only
// those with a text resource get a button.
constexpr std::array<std::pair<const char*, const char*>, 10> kLanguages{{
    {"english", "English"},
    {"spanish", "Español"},
    {"french", "Français"},
    {"italian", "Italiano"},
    {"portuguese", "Português"},
    {"romanian", "Română"},
    {"russian", "Русский"},
    {"japanese", "日本語"},
    {"korean", "한국어"},
    {"thai", "ไทย"},
}};

void buildLanguageSelection(engine::World& world) {
    engine::SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;

    engine::SceneObject& canvas = ui::canvas(world, "Canvas");
    ui::panel(world, canvas, "Background", engine::Color(0.16f, 0.2f, 0.3f));
    engine::SceneObject& title =
        ui::onDark(ui::label(world, canvas, "Title", "ui_lang_title", {0.0f, 260.0f}, {900.0f, 70.0f}, 40));
    engine::SceneObject& languages = ui::area(world, canvas, "PanelLanguages", {0.0f, 20.0f}, {360.0f, 400.0f});
    // The column spaces its children itself, so language buttons need no positions of their own.
    languages.addComponent<ColumnLayout>().spacing = 12.0f;

    // A pattern for the language buttons, complete with background, button and caption. It is
    // hidden below, so the pattern itself does not appear on the screen.
    engine::SceneObject& entry = ui::area(world, canvas, "ButtonLanguage", {0.0f, 0.0f}, {320.0f, 56.0f});
    entry.addComponent<engine::Image>().color = engine::Color(0.95f, 0.95f, 0.95f);
    entry.addComponent<engine::Button>();
    ui::text(world, entry, "Text", {0.0f, 0.0f}, {320.0f, 56.0f}, 28);
    entry.setActive(false);

    engine::SceneObject& selectorObject = world.createObject("LanguageSelector");
    auto& selector = selectorObject.addComponent<LanguageSelector>();
    engine::SceneObject& next = ui::button(world, canvas, "Button Continue", "ui_lang_continue", {0.0f, -280.0f},
                                           {320.0f, 64.0f}, [to = engine::Ref(selector)] { to->Continue(); });

    // The two translated texts already on screen, which have to change when another language is
    // picked. The continue button's caption is found by the child name "Text" and used without a
    // test, so that child must exist and carry a TextoUI.
    selector.TextToUpdate = {*title.getComponent<veradell::game::TextoUI>(),
                             *next.transform().find("Text")->object().getComponent<veradell::game::TextoUI>()};
    selector.ButtonTemplate = entry;
    selector.PanelContainer = languages;
    selector.SceneLoad = kMainScene;
    // Follows the table's order and skips languages without a resource. If only English and Thai
    // had one, the list would hold those two, English first.
    for (const auto& [name, caption] : kLanguages)
        if (veradell::game::LanguageManager::hasResource(name)) selector.ButtonLangSelectors.push_back({name, caption});
}

} // namespace

void defineLanguageSelection(engine::World& world) { world.scenes().define(kLanguageScene, buildLanguageSelection); }

} // namespace content
