/*
 * Compares the text keys the game uses with the keys its language files define. Used keys come
 * from two places: literals found by searching the source files, and the labels of every
 * registered scene, each loaded in turn. The defined keys are read directly from the XML,
 * independently of LanguageManager, which is then tested on its own by loading both languages.
 */
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/TextoUI.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace veradell::test {
namespace {

namespace fs = std::filesystem;
using game::LanguageManager;

const fs::path kSourceRoot = fs::path(VERADELL_ASSETS_DIR).parent_path();

// Literal keys in the game's and the content's code: looked up with GetText or
// given to a label as its key.
std::set<std::string> keysInSources() {
    // The first capture group holds the key. Since \s* also matches line breaks, a call wrapped
    // after its bracket is still found, but a key held in a variable or put together at run time
    // is not.
    static const std::regex patterns[] = {
        std::regex(R"re(GetText\(\s*"([^"]+)")re"),
        std::regex(R"re(\.key\s*=\s*"([^"]+)")re"),
    };
    std::set<std::string> keys;
    for (const char* folder : {"game", "content"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Kept in a named string because the regex iterators point into it and it must outlive
            // them.
            const std::string source = text.str();
            for (const std::regex& pattern : patterns)
                for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
                    keys.insert((*it)[1]);
        }
    }
    return keys;
}

// Every label key of every scene the game defines, inactive objects included.
std::set<std::string> keysInScenes() {
    std::set<std::string> keys;
    std::vector<std::string> scenes;
    {
        // This first world serves only to list the scene names. Each scene then gets a fresh
        // world, so no object of one scene is counted in another.
        GameTestWorld tw;
        content::registerScenes(tw.world());
        scenes = tw->scenes().definedNames();
    }
    for (const std::string& scene : scenes) {
        GameTestWorld tw;
        content::registerScenes(tw.world());
        tw->scenes().load(scene);
        tw->scenes().processPending();
        tw->forEachObject([&](engine::SceneObject& object) {
            for (auto* label : object.getComponents<game::TextoUI>()) keys.insert(label->key);
        });
    }
    return keys;
}

// The keys a text resource of the game gives, read straight from its file.
std::set<std::string> keysOf(const std::string& language) {
    pugi::xml_document doc;
    const fs::path file = fs::path(VERADELL_ASSETS_DIR) / "Languages" / (language + ".xml");
    // A fatal assertion cannot be used in a function that returns a value, so a file that fails to
    // load is reported here and yields an empty set.
    EXPECT_TRUE(doc.load_file(file.c_str())) << file;
    std::set<std::string> keys;
    for (pugi::xml_node text : doc.document_element().children()) keys.insert(text.attribute("key").value());
    return keys;
}

TEST(LocalisationKeysTest, everyKeyTheCodeAndTheScenesUseHasAnEnglishText) {
    const std::set<std::string> english = keysOf("english");
    std::set<std::string> used = keysInSources();
    used.merge(keysInScenes());
    // With nothing collected, the loop below would pass without checking a single key.
    ASSERT_FALSE(used.empty());
    for (const std::string& key : used) EXPECT_TRUE(english.contains(key)) << "english.xml has no text for " << key;
}

TEST(LocalisationKeysTest, theShippedLanguagesLoadAndSpanishTranslatesEveryEnglishKey) {
    EXPECT_EQ(keysOf("spanish"), keysOf("english"));
    GameTestWorld tw;
    // The order matters: Spanish is loaded last, so the lookups below read the Spanish texts.
    // There, at throws for a missing key, and an empty text fails the comparison.
    for (const char* language : {"english", "spanish"}) EXPECT_NO_THROW(LanguageManager::SetLanguage(language));
    for (const std::string& key : keysOf("english")) EXPECT_NE(LanguageManager::lang.at(key), "") << key;
}

} // namespace
} // namespace veradell::test
