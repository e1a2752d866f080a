/*
 * Supplies small XML text tables and a fixture that writes two of them to a temporary assets
 * folder and starts a game world there in a given device language. Tests may rewrite the folder's
 * files before a load to change what is found.
 */
#pragma once

#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {

// Five entries; the one without a key attribute is stored under the empty key.
inline const std::string kEnglishTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- notes before the root are allowed -->
<texts>
  <text key="hello">Hello</text>
  <text key="only_english">Only in English</text>
  <text key="two_lines">Good//morning</text>
  <text key="nested">A <b>bold</b> word &amp; more</text>
  <text>no key</text>
</texts>
)";

inline const std::string kSpanishTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<textos>
  <texto key="hello">Hola</texto>
  <texto key="two_lines">Buenos//días</texto>
</textos>
)";

// Not written by the fixture; tests that need French add it themselves.
inline const std::string kFrenchTexts = R"(<texts><text key="hello">Bonjour</text></texts>)";

// Text resources of its own in a temporary assets folder, and a world on them
// for a given device language.
class LanguageFixture : public ::testing::Test {
protected:
    LanguageFixture() : assets("lang") {
        assets.write("Languages/english.xml", kEnglishTexts);
        assets.write("Languages/spanish.xml", kSpanishTexts);
    }

    GameTestWorld& start(const std::string& deviceLanguage = "english") {
        // The old world goes before the new one is built, so references from an earlier start are
        // dead after this.
        tw.reset();
        tw = std::make_unique<GameTestWorld>(GameTestWorld::settingsWith({}, assets.path(), deviceLanguage));
        return *tw;
    }

    // Declared before tw, so the folder outlives the world that reads from it.
    TempFolder assets;
    std::unique_ptr<GameTestWorld> tw;
};

} // namespace veradell::test
