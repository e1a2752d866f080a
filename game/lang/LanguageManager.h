#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace veradell::game {

// A text resource that could not be loaded: missing, not well-formed XML, a
// root child that is not an element, or a key given twice. The message names
// the resource and, where there is one, the line.
class LanguageLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The table of localised texts: text key to the text in the current language,
// filled from "Languages/<language>" with the gaps taken from English. The
// current language is the preferences key "lang".
class LanguageManager {
public:
    static std::unordered_map<std::string, std::string> lang;
    // True once Init has loaded the table.
    static bool isInit;

    // The text of `key` in the current language, or the key itself when the
    // table has none (also when the table could not be loaded).
    static std::string GetText(const std::string& key);
    // Makes sure a language is chosen and loads the table once. A failed load
    // is logged once as an error and leaves the table as it was.
    static void Init();
    // Rebuilds the table for `language` and stores it under "lang". Throws
    // LanguageLoadError, with the table and "lang" left as they were.
    static void SetLanguage(const std::string& language);
    // Chooses the language from the device's and stores it under "lang".
    static void SelectionLanguaje();

    // Whether "Languages/<language>" exists.
    static bool hasResource(const std::string& language);
    // `language` when its text resource exists, else "english" (with a warning),
    // so that "lang" never names a language that cannot load.
    static std::string usableLanguage(const std::string& language);
};

} // namespace veradell::game
