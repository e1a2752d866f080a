/*
 * Drives the language screen from start to button press. The screen helper builds a world with a
 * title label, a button template and a container, then steps once so that the selector makes its
 * buttons, picks the device's language, stores it and relabels the title. The tests then read the
 * preferences, the title and the UI focus, or click buttons and look again. French texts are added
 * to the fixture's English and Spanish.
 */
#include "game/lang/LanguageFixture.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/LanguageSelector.h"
#include "game/lang/TextoUI.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::SceneObject;
using Tovrel::Lang::Utils::LanguageSelector;

class LanguageSelectorTest : public LanguageFixture {
protected:
    LanguageSelectorTest() { assets.write("Languages/french.xml", kFrenchTexts); }

    // A language screen with English, Spanish and French buttons unless told otherwise.
    LanguageSelector& screen(const std::string& device, std::vector<LanguageSelector::ButtonLangSelector> offered = {
                                                            {"english", "English"},
                                                            {"spanish", "Español"},
                                                            {"french", "Français"},
                                                        }) {
        // Starting replaces the world, so a selector or button from an earlier screen call must
        // not be used after this.
        GameTestWorld& w = start(device);
        w->scenes().define("Menu", [](engine::World& world) { world.createObject("menu"); });
        SceneObject& title = w->createObject("Title");
        title.addComponent<engine::Text>();
        title.addComponent<game::TextoUI>().key = "hello";
        container = &w->createObject("PanelLanguages");
        // Container and template get scales other than one, so that the buttons' expected scale of
        // one shows it was set and not copied from the template.
        container->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        SceneObject& entry = w->createObject("ButtonLanguage");
        entry.addComponent<engine::Button>();
        w->createObject("Text", &entry.transform()).addComponent<engine::Text>();
        entry.transform().setLocalScale({2.0f, 2.0f, 2.0f});
        // The template stays hidden; the buttons made from it have to be switched on.
        entry.setActive(false);
        if (withSceneFirst) {
            sceneFirst = &w->createObject("SceneFirst");
            // The scene's own selection must exist before the step below, because the selector
            // decides about the focus while starting.
            focus().setFirstSelected(sceneFirst);
        }

        auto& selector = w->createObject("LanguageSelector").addComponent<LanguageSelector>();
        // These fields are filled after addComponent and before the step; the buttons are built
        // from them during that step.
        selector.TextToUpdate = {*title.getComponent<game::TextoUI>()};
        selector.ButtonTemplate = entry;
        selector.PanelContainer = *container;
        selector.ButtonLangSelectors = std::move(offered);
        w.step();
        return selector;
    }

    // Both helpers go through the current tw, so they stay valid after another screen call.
    engine::UiFocus& focus() { return (*tw)->system<engine::UiSystem>().focus(); }
    std::string title() { return (*tw)->find("Title")->getComponent<engine::Text>()->text; }

    SceneObject* container = nullptr;
    bool withSceneFirst = true;
    SceneObject* sceneFirst = nullptr;
};

TEST_F(LanguageSelectorTest, theDevicesLanguageIsChosenAndPreselectedAtOnce) {
    LanguageSelector& selector = screen("spanish");
    ASSERT_EQ(selector.ButtonsLang.size(), 3u);
    const char* names[] = {"Btn-English", "Btn-Español", "Btn-Français"};
    const char* captions[] = {"English", "Español", "Français"};
    for (std::size_t i = 0; i < 3; ++i) {
        SceneObject& button = *selector.ButtonsLang[i];
        EXPECT_EQ(button.name(), names[i]);
        EXPECT_EQ(button.transform().parent(), &container->transform());
        EXPECT_EQ(button.transform().localScale(), engine::Vec3::one());
        EXPECT_TRUE(button.activeInHierarchy());
        EXPECT_EQ(button.transform().find("Text")->object().getComponent<engine::Text>()->text, captions[i]);
    }
    // The buttons keep the order they were offered in, so Spanish is index 1, and it takes the
    // first selection over from the scene's object.
    EXPECT_EQ(focus().firstSelected(), selector.ButtonsLang[1].get());
    EXPECT_EQ(selector.systemLanguage, "spanish");
    EXPECT_EQ(engine::Prefs::getString("lang"), "spanish");
    EXPECT_EQ(engine::Prefs::getInt("lang_set"), 1);
    EXPECT_EQ(title(), "Hola");
}

TEST_F(LanguageSelectorTest, pressingAButtonStoresItsLanguageAndRelabelsTheScreen) {
    LanguageSelector& selector = screen("english");
    EXPECT_EQ(title(), "Hello");
    EXPECT_TRUE(selector.ButtonsLang[2]->getComponent<engine::Button>()->click());
    EXPECT_EQ(engine::Prefs::getString("lang"), "french");
    // The title changes within the click, with no step between: the selector updates the labels in
    // TextToUpdate itself.
    EXPECT_EQ(title(), "Bonjour");
    // An empty language is ignored and the stored choice stays.
    selector.ChooseLang("");
    EXPECT_EQ(engine::Prefs::getString("lang"), "french");
}

TEST_F(LanguageSelectorTest, aDeviceLanguageMissingFromTheButtonsIsStoredWithoutPreselecting) {
    // French has texts but no button here, so it is loaded and stored while the scene's selection
    // is left alone.
    screen("french", {{"english", "English"}, {"spanish", "Español"}});
    EXPECT_EQ(focus().firstSelected(), sceneFirst);
    EXPECT_EQ(engine::Prefs::getString("lang"), "french");
    EXPECT_EQ(title(), "Bonjour");
}

// Without a first selection of the scene's, the focus lands on the device's
// language or, when no button has it, on the first button.
TEST_F(LanguageSelectorTest, withoutASceneSelectionALanguageButtonHasTheFocus) {
    const struct {
        const char* device;
        // Index of the expected button: Spanish has its own at 1; German and French have none and
        // fall to 0.
        std::size_t focused;
    } cases[] = {{"spanish", 1}, {"german", 0}, {"french", 0}};
    withSceneFirst = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        LanguageSelector& selector = screen(c.device, {{"english", "English"}, {"spanish", "Español"}});
        SceneObject* expected = selector.ButtonsLang[c.focused].get();
        EXPECT_EQ(focus().firstSelected(), expected);
        EXPECT_EQ(focus().currentSelection(), expected);
    }
}

TEST_F(LanguageSelectorTest, aLanguageWithoutTextsFallsBackToEnglishOnStartAndOnPress) {
    LanguageSelector& selector = screen("german", {{"english", "English"}, {"klingon", "tlhIngan"}});
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
    EXPECT_EQ(engine::Prefs::getInt("lang_set"), 1);
    // English was stored as the fallback, yet its button is not preselected: the match is made on
    // the device's language, German.
    EXPECT_EQ(focus().firstSelected(), sceneFirst);
    // Puts another value in the preference first, since "english" is already there and the
    // fallback on press would not show.
    engine::Prefs::setString("lang", "spanish");
    selector.ButtonsLang[1]->getComponent<engine::Button>()->click();
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
    EXPECT_EQ(title(), "Hello");
}

TEST_F(LanguageSelectorTest, aLanguageWhoseTextsCannotLoadIsStoredButKeepsTheTableAndTheFirstButtonSelected) {
    // The comment under the root makes the load fail although the resource exists. That differs
    // from a language without texts: the name is stored as chosen and no English is stored in its
    // place.
    assets.write("Languages/spanish.xml", "<textos><texto key='hello'>Hola</texto><!-- roto --></textos>");
    LanguageSelector& selector = screen("spanish");
    // The first button takes the selection even though the scene had set its own.
    EXPECT_EQ(focus().firstSelected(), selector.ButtonsLang[0].get());
    EXPECT_EQ(engine::Prefs::getString("lang"), "spanish");
    EXPECT_EQ(engine::Prefs::getInt("lang_set"), 1);

    EXPECT_TRUE(selector.ButtonsLang[0]->getComponent<engine::Button>()->click());
    EXPECT_EQ(title(), "Hello");
    // After English has loaded, pressing Spanish fails again: the preference says "spanish" while
    // title and lookups go on using the English table.
    selector.ButtonsLang[1]->getComponent<engine::Button>()->click();
    EXPECT_EQ(engine::Prefs::getString("lang"), "spanish");
    EXPECT_EQ(title(), "Hello");
    EXPECT_EQ(game::LanguageManager::GetText("hello"), "Hello");
}

TEST_F(LanguageSelectorTest, continueLoadsTheNextSceneKeepingTheStoredLanguage) {
    LanguageSelector& selector = screen("spanish");
    selector.Continue();
    // The scene change is checked after a step, once the load that Continue asked for has been
    // carried out.
    tw->step();
    EXPECT_EQ((*tw)->scenes().activeSceneName(), "Menu");
    EXPECT_EQ(engine::Prefs::getString("lang"), "spanish");
}

} // namespace
} // namespace veradell::test
