/*
 * Exercises the text table behind LanguageManager: how a language is picked, loaded and looked up,
 * and how TextoUI labels show the result. The first GetText loads lazily, from the stored "lang"
 * preference or else from the device language, whereas SetLanguage loads at once and throws on
 * failure. Table, isInit flag and preference are shared static state, so the tests call start for
 * a new world before they rely on them.
 */
#include "game/lang/LanguageFixture.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/TextoUI.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veradell::test {
namespace {

using game::LanguageLoadError;
using game::LanguageManager;

using LanguageManagerTest = LanguageFixture;

TEST_F(LanguageManagerTest, aChosenLanguageTakesItsGapsFromEnglishAndUnknownKeysComeBack) {
    GameTestWorld& w = start();
    // The preference must be in place before the first lookup, since that lookup does the loading.
    engine::Prefs::setString("lang", "spanish");
    EXPECT_EQ(LanguageManager::GetText("hello"), "Hola");
    EXPECT_EQ(LanguageManager::GetText("only_english"), "Only in English");
    EXPECT_EQ(LanguageManager::GetText("two_lines"), "Buenos\ndías");
    EXPECT_EQ(LanguageManager::GetText("nested"), "A bold word & more");
    // Reaches the English entry that has no key attribute; Spanish has no such entry, so this too
    // is a filled gap.
    EXPECT_EQ(LanguageManager::GetText(""), "no key");
    // Keys are case-sensitive: "Hello" is unknown and comes back as it is, where "hello" gives
    // "Hola".
    EXPECT_EQ(LanguageManager::GetText("Hello"), "Hello");
    EXPECT_EQ(LanguageManager::GetText("nowhere"), "nowhere");
    EXPECT_TRUE(LanguageManager::isInit);
    // Seven lookups, one load.
    EXPECT_EQ(w.log().count("Language load spanish"), 1u);
}

TEST_F(LanguageManagerTest, theFirstLookupChoosesFromTheDeviceOnlyWhenNoLanguageIsStored) {
    assets.write("Languages/french.xml", kFrenchTexts);
    struct Case {
        const char* device;
        const char* stored;
        const char* hello;
        bool saysDefault;
    };
    // German and unknown devices take the default branch and log it; the English device ends at
    // the same texts without that message.
    const Case cases[] = {
        {"english", "english", "Hello", false}, {"spanish", "spanish", "Hola", false},
        {"french", "french", "Bonjour", false}, {"german", "english", "Hello", true},
        {"unknown", "english", "Hello", true},
    };
    for (const Case& c : cases) {
        GameTestWorld& w = start(c.device);
        EXPECT_EQ(LanguageManager::GetText("hello"), c.hello) << c.device;
        EXPECT_EQ(engine::Prefs::getString("lang"), c.stored) << c.device;
        EXPECT_EQ(w.log().containsExactly("Ingles por default"), c.saysDefault) << c.device;
    }
    // A stored language wins over the device's, so the default branch is not entered even for
    // German.
    start("german");
    engine::Prefs::setString("lang", "spanish");
    EXPECT_EQ(LanguageManager::GetText("hello"), "Hola");
    EXPECT_FALSE(tw->log().contains("Ingles por default"));
}

TEST_F(LanguageManagerTest, aDeviceLanguageWithoutTextsIsStoredAsEnglish) {
    GameTestWorld& w = start("italian");
    EXPECT_EQ(LanguageManager::GetText("hello"), "Hello");
    // The preference holds the language that was loaded, not the "italian" the device reported.
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
    EXPECT_TRUE(w.log().containsExactly("Language load english"));
}

TEST_F(LanguageManagerTest, englishIsReadOnItsOwn) {
    // An unreadable Spanish file shows that loading English does not touch it, even on a Spanish
    // device.
    assets.write("Languages/spanish.xml", "<broken");
    start("spanish");
    LanguageManager::SetLanguage("english");
    EXPECT_EQ(LanguageManager::lang.at("hello"), "Hello");
    EXPECT_EQ(engine::Prefs::getString("lang"), "english");
    // SetLanguage alone leaves isInit false, although the table is filled; a successful GetText is
    // what turns it on in the first test.
    EXPECT_FALSE(LanguageManager::isInit);
}

TEST_F(LanguageManagerTest, aFailedLoadNamesTheResourceAndLineAndChangesNothing) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string language;
        std::string reported;
    };
    const Case cases[] = {
        {"no resource", nullptr, "", "klingon", "Languages/klingon: there is no such text resource"},
        {"comment under the root", "spanish.xml", "<t>\n<t key='a'>A</t>\n<!-- later -->\n</t>", "spanish",
         "Languages/spanish:3: only elements may stand under the root, found a comment"},
        {"text under the root", "spanish.xml", "<t><t key='a'>A</t>stray</t>", "spanish",
         "Languages/spanish:1: only elements may stand under the root, found text"},
        {"instruction under the root", "spanish.xml", "<t><?tool run?></t>", "spanish",
         "found a processing instruction"},
        {"repeated key", "spanish.xml", "<t>\n<t key='a'>A</t>\n<t key='a'>B</t>\n</t>", "spanish",
         "Languages/spanish:3: the key \"a\" is given twice"},
        {"not XML", "spanish.xml", "<t>\n<t key='a'>A</x>\n</t>", "spanish", "Languages/spanish:2: "},
        {"no English to fill the gaps", "english.xml", "", "spanish",
         "Languages/english: there is no such text resource"},
    };
    for (const Case& c : cases) {
        // An earlier row may have broken or removed either file, so both are restored before the
        // world starts.
        assets.write("Languages/english.xml", kEnglishTexts);
        assets.write("Languages/spanish.xml", kSpanishTexts);
        start();
        // English is loaded before the fault is planted, giving a known table and preference to
        // compare with after the failure.
        LanguageManager::SetLanguage("english");
        // A row without a file plants nothing, a file without text is removed, and a file with
        // text is overwritten.
        if (c.file && c.text.empty())
            std::filesystem::remove(assets.path() / "Languages" / c.file);
        else if (c.file)
            assets.write(std::string("Languages/") + c.file, c.text);
        try {
            LanguageManager::SetLanguage(c.language);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LanguageLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos) << c.what << ": " << e.what();
        }
        // The five English entries, the empty key included, are still there: neither table nor
        // preference is replaced until the whole load, with its English fallback, has succeeded.
        EXPECT_EQ(LanguageManager::lang.size(), 5u) << c.what;
        EXPECT_EQ(LanguageManager::lang.at("hello"), "Hello") << c.what;
        EXPECT_EQ(engine::Prefs::getString("lang"), "english") << c.what;
    }
}

TEST_F(LanguageManagerTest, aTableThatCannotLoadIsReportedOnceAndLookupsShowTheirKeys) {
    assets.write("Languages/english.xml", "<texts><text key='a'>A</text><text key='a'>B</text></texts>");
    GameTestWorld& w = start();
    // Unlike SetLanguage, a lookup does not throw when the load fails; it gives back the key.
    // Three lookups leave one error in the log although isInit stays false, so the failed attempt
    // is not repeated on each call.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LanguageManager::GetText("a"), "a");
    EXPECT_FALSE(LanguageManager::isInit);
    std::size_t errors = 0;
    for (const auto& entry : w.log().entries())
        if (entry.level == engine::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(w.log().contains("Languages/english:1: the key \"a\" is given twice"));
    EXPECT_FALSE(w.log().contains("Language load"));
}

TEST_F(LanguageManagerTest, aLabelShowsItsTextInTheWidgetItAsksFor) {
    GameTestWorld& w = start();
    engine::SceneObject& plain = w->createObject("Plain");
    auto& plainText = plain.addComponent<engine::Text>();
    // Both kinds of widget are present, and with isProtext left unset the label writes to the
    // plain one.
    plain.addComponent<engine::RichText>();
    auto& plainLabel = plain.addComponent<game::TextoUI>();
    plainLabel.key = "hello";
    plainLabel.UpdateText();

    engine::SceneObject& rich = w->createObject("Rich");
    // Inactive while its fields are set, because becoming enabled is what makes the label fetch
    // its text. No UpdateText call is needed afterwards, and the text appears with "//" turned
    // into a line break.
    rich.setActive(false);
    auto& richText = rich.addComponent<engine::RichText>();
    auto& richLabel = rich.addComponent<game::TextoUI>();
    richLabel.key = "two_lines";
    richLabel.isProtext = true;
    rich.setActive(true);

    EXPECT_EQ(plainText.text, "Hello");
    EXPECT_EQ(plain.getComponent<engine::RichText>()->text, "");
    EXPECT_EQ(richText.text, "Good\nmorning");
    EXPECT_EQ(richLabel.text, "Good\nmorning");
}

TEST_F(LanguageManagerTest, aNewKeyShowsOnlyOnUpdateOrWhenTheLabelIsEnabledAgain) {
    GameTestWorld& w = start();
    engine::SceneObject& object = w->createObject("Label");
    auto& widget = object.addComponent<engine::Text>();
    auto& label = object.addComponent<game::TextoUI>();
    label.key = "hello";
    label.UpdateText();
    // Assigning the key does not refresh the widget by itself.
    label.key = "only_english";
    EXPECT_EQ(widget.text, "Hello");
    label.UpdateText();
    EXPECT_EQ(widget.text, "Only in English");
    label.key = "hello";
    label.setEnabled(false);
    label.setEnabled(true);
    EXPECT_EQ(widget.text, "Hello");
}

} // namespace
} // namespace veradell::test
