/*
 * Keeps one static table of texts, filled from XML resources with the chosen language first and
 * the fallback after it. The first lookup runs Init, which settles the language from the
 * preferences or the device and passes it to SetLanguage. That builds a complete table aside
 * before replacing the old one. Load errors travel up as LanguageLoadError; Init catches and logs
 * them, while a direct caller of SetLanguage receives them.
 */
#include "game/lang/LanguageManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/Xml.h"
#include "game/core/PrefsKeys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace veradell::game {
namespace {

constexpr const char* kFallback = PrefsKeys::LangDefault;

// Set by an Init whose load failed, so that lookups do not reload (and log)
// again and again; a successful SetLanguage clears it.
bool g_loadFailed = false;

// The statics are cleared together, so the next lookup loads again even after an earlier failure.
const engine::ResetOnNewWorld kReset([] {
    LanguageManager::lang.clear();
    LanguageManager::isInit = false;
    g_loadFailed = false;
});

std::string resourcePath(const std::string& language) { return "Languages/" + language; }

std::string lineOf(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return std::to_string(1 + std::count(text.begin(), end, '\n'));
}

const char* kindOf(pugi::xml_node node) {
    switch (node.type()) {
    case pugi::node_comment: return "a comment";
    case pugi::node_pi: return "a processing instruction";
    case pugi::node_cdata: return "a CDATA section";
    case pugi::node_pcdata: return "text";
    default: return "a node that is not an element";
    }
}

// Adds every text of the language's resource to `table`. A key already in the
// table is a failure when `repeatsFail`, and is skipped otherwise.
void addTexts(std::unordered_map<std::string, std::string>& table, const std::string& language, bool repeatsFail) {
    const std::string path = resourcePath(language);
    const std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) throw LanguageLoadError(path + ": there is no such text resource");

    pugi::xml_document doc;
    // Comments and processing instructions are kept so that they can be refused.
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    const pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size(), flags, pugi::encoding_utf8);
    if (!parsed) throw LanguageLoadError(path + ":" + lineOf(*text, parsed.offset) + ": " + parsed.description());

    for (pugi::xml_node child : doc.document_element().children()) {
        // Counting lines is linear in the file, so it is done only for a failure.
        auto failure = [&](const std::string& what) {
            return LanguageLoadError(path + ":" + lineOf(*text, child.offset_debug()) + ": " + what);
        };
        if (child.type() != pugi::node_element)
            throw failure(std::string("only elements may stand under the root, found ") + kindOf(child));
        // A missing attribute reads as an empty key, so two such elements in the chosen language
        // count as a repeat.
        std::string key = child.attribute("key").value();
        // Two slashes in a text stand for a line break: "One//Two" shows on two lines.
        std::string value = engine::replaceAll(engine::innerText(child), "//", "\n");
        // An emplace on a present key leaves the old text in place, which is what lets the first
        // language loaded win.
        if (!table.emplace(key, std::move(value)).second && repeatsFail)
            throw failure("the key \"" + key + "\" is given twice");
    }
}

} // namespace

std::unordered_map<std::string, std::string> LanguageManager::lang;
bool LanguageManager::isInit = false;

std::string LanguageManager::GetText(const std::string& key) {
    if (!isInit) Init();
    auto it = lang.find(key);
    return it == lang.end() ? key : it->second;
}

void LanguageManager::Init() {
    // This stores a preference and loads nothing; the load follows below.
    if (!engine::Prefs::hasKey(PrefsKeys::Lang)) SelectionLanguaje();
    if (isInit || g_loadFailed) return;
    try {
        // The stored language is checked again here, as its resource may be gone since it was
        // saved.
        SetLanguage(usableLanguage(engine::Prefs::getString(PrefsKeys::Lang, kFallback)));
    } catch (const LanguageLoadError& e) {
        g_loadFailed = true;
        engine::Log::error(std::string("The texts could not be loaded, keys are shown instead: ") + e.what());
        return;
    }
    // SetLanguage does not set this, so after a direct call the first lookup still runs Init,
    // which rebuilds the table from the language just stored.
    isInit = true;
    engine::Log::info("Language load " + engine::Prefs::getString(PrefsKeys::Lang, kFallback));
}

void LanguageManager::SetLanguage(const std::string& language) {
    std::unordered_map<std::string, std::string> table;
    // The order matters: a key in both resources keeps the chosen language's text, and the
    // fallback fills the gaps. Repeats are errors in the first pass but expected in the second.
    addTexts(table, language, true);
    if (language != kFallback) addTexts(table, kFallback, false);
    // Nothing shared changes before this point, so a throw from either pass leaves the table and
    // the preference alone.
    lang = std::move(table);
    engine::Prefs::setString(PrefsKeys::Lang, language);
    g_loadFailed = false;
}

void LanguageManager::SelectionLanguaje() {
    std::string device;
    try {
        device = engine::toLower(engine::Device::language());
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Ingles por default ") + e.what());
        engine::Prefs::setString(PrefsKeys::Lang, kFallback);
        return;
    }
    static constexpr std::array<std::string_view, 10> kMapped{
        "english", "french", "italian", "japanese", "korean", "portuguese", "romanian", "russian", "spanish", "thai",
    };
    std::string chosen = kFallback;
    // The device's name is matched in lower case: "French" is stored as "french" if its resource
    // exists, while "German" is not listed and gives the fallback.
    if (std::find(kMapped.begin(), kMapped.end(), device) != kMapped.end())
        chosen = device;
    else
        engine::Log::info("Ingles por default");
    engine::Prefs::setString(PrefsKeys::Lang, usableLanguage(chosen));
}

bool LanguageManager::hasResource(const std::string& language) {
    // Resolves the path without parsing, so a malformed resource still counts as present and fails
    // later in SetLanguage.
    return !engine::World::current().service<engine::ResourceLoader>().resolve(resourcePath(language)).empty();
}

std::string LanguageManager::usableLanguage(const std::string& language) {
    // The fallback passes unchecked because nothing stands behind it; if its resource is missing,
    // addTexts throws.
    if (language == kFallback || hasResource(language)) return language;
    engine::Log::warning("There are no texts in " + language + ", " + kFallback + " is used instead");
    return kFallback;
}

} // namespace veradell::game
