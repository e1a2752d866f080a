/*
 * Works out the language and the data folder from the environment, and handles requests to create
 * that folder or open a web address. Construction only computes the folder's path; the disk is not
 * changed until ensureDataFolder runs, so a folder set before then is the one created. Failures
 * there come back as a status with a readable reason, and a refused address as false.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Format.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <unordered_map>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A variable set to an empty string counts as unset, so callers fall through to their next choice.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

DeviceInfo::DeviceInfo() : m_language(languageFromEnvironment()), m_dataFolder(defaultDataFolder()) {}

std::string DeviceInfo::languageFromLocale(std::string_view localeName) {
    // ISO 639-1 codes (and their old aliases) to the platform's language names.
    static const std::unordered_map<std::string, std::string> names{
        {"af", "afrikaans"},     {"ar", "arabic"},        {"eu", "basque"},        {"be", "belarusian"},
        {"bg", "bulgarian"},     {"ca", "catalan"},       {"zh", "chinese"},       {"cs", "czech"},
        {"da", "danish"},        {"nl", "dutch"},         {"en", "english"},       {"et", "estonian"},
        {"fo", "faroese"},       {"fi", "finnish"},       {"fr", "french"},        {"de", "german"},
        {"el", "greek"},         {"he", "hebrew"},        {"iw", "hebrew"},        {"hi", "hindi"},
        {"hu", "hungarian"},     {"is", "icelandic"},     {"id", "indonesian"},    {"in", "indonesian"},
        {"it", "italian"},       {"ja", "japanese"},      {"ko", "korean"},        {"lv", "latvian"},
        {"lt", "lithuanian"},    {"nb", "norwegian"},     {"nn", "norwegian"},     {"no", "norwegian"},
        {"pl", "polish"},        {"pt", "portuguese"},    {"ro", "romanian"},      {"ru", "russian"},
        {"sr", "serbocroatian"}, {"hr", "serbocroatian"}, {"bs", "serbocroatian"}, {"sk", "slovak"},
        {"sl", "slovenian"},     {"es", "spanish"},       {"sv", "swedish"},       {"th", "thai"},
        {"tr", "turkish"},       {"uk", "ukrainian"},     {"vi", "vietnamese"},
    };
    // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" becomes "pt". Without a separator
    // the search gives npos and the whole name is kept.
    std::string code = toLower(localeName.substr(0, localeName.find_first_of("_.@-")));
    if (code.empty() || code == "c" || code == "posix") return "english";
    auto it = names.find(code);
    return it == names.end() ? "unknown" : it->second;
}

std::string DeviceInfo::languageFromEnvironment() {
    if (const char* list = environment("LANGUAGE")) {
        std::string_view first(list);
        first = first.substr(0, first.find(':'));
        // LANGUAGE is a colon-separated list: "de:en" gives "de". An empty first entry, as in
        // ":en", moves on to the locale variables.
        if (!first.empty()) return languageFromLocale(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable set decides even when its language is not in the table; the later
        // ones are not tried.
        if (const char* locale = environment(name)) return languageFromLocale(locale);
    }
    return languageFromLocale("");
}

fs::path DeviceInfo::defaultDataFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (const char* dataHome = environment("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "veradell";
    }
    const char* home = environment("HOME");
    if (!home) {
        // Without HOME, the user database supplies the home folder; if that has none either, the
        // path starts in the temporary folder.
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : nullptr;
    }
    fs::path base = home ? fs::path(home) : fs::temp_directory_path();
    return base / ".local" / "share" / "veradell";
}

void DeviceInfo::setScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
}

DeviceInfo::FolderStatus DeviceInfo::ensureDataFolder() const {
    std::error_code ec;
    fs::create_directories(m_dataFolder, ec);
    if (!ec && fs::is_directory(m_dataFolder, ec)) return {true, {}};
    // An empty ec here means that creation reported no error, yet the path is not a folder.
    std::string reason = ec ? ec.message() : "a file of that name is in the way";
    return {false, "Cannot create the data folder \"" + m_dataFolder.string() + "\": " + reason};
}

bool DeviceInfo::openUrl(const std::string& url) {
    std::string lower = toLower(url);
    bool web =
        (startsWith(lower, "http://") && lower.size() > 7) || (startsWith(lower, "https://") && lower.size() > 8);
    if (!web) return false;
    // The address goes to an outside program; nothing in it may split or bend the command.
    for (unsigned char c : url) {
        // The unsigned type matters: as negative chars, UTF-8 bytes above 0x7F would pass for
        // control characters and be refused.
        if (c <= ' ' || c == 0x7F) return false;
    }
    m_openedUrls.push_back(url);
    // The opener is optional; without one the address is still recorded and the call returns true.
    if (m_urlOpener) m_urlOpener(url);
    return true;
}

} // namespace engine
