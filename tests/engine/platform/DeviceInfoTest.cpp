/*
 * Device queries are checked without depending on the machine that runs them: locale and home
 * folder come from environment variables set for the test, addresses go to a callback that records
 * them, and folders are made inside a temporary one. Environment variables belong to the whole
 * process, so a small guard object restores them when it goes out of scope.
 */
#include "engine/platform/DeviceInfo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const std::string& name, const char* value) {
        // The old value is saved on the first call for a name only. A second call, as for
        // XDG_DATA_HOME below, would otherwise save the test's own value and restore that.
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // An empty optional records that the variable was not set at all, which is different
            // from being set to an empty string.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value removes the variable.
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(DeviceInfo, localeNamesMapToLowerCaseEnglishLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Only the language part counts: territory, encoding and modifier are dropped, a hyphen
    // separates as well as an underscore, and upper case is accepted. An empty name, C and POSIX
    // mean English, while a code that is not known gives "unknown".
    for (const Case& c : {Case{"es_MX.UTF-8", "spanish"}, Case{"en_US", "english"},
                          Case{"pt_BR", "portuguese"},    Case{"fr", "french"},
                          Case{"de_DE@euro", "german"},   Case{"it_IT.UTF-8", "italian"},
                          Case{"ja", "japanese"},         Case{"ko_KR", "korean"},
                          Case{"zh_TW", "chinese"},       Case{"ru-RU", "russian"},
                          Case{"ro_RO", "romanian"},      Case{"th_TH", "thai"},
                          Case{"nb_NO", "norwegian"},     Case{"iw_IL", "hebrew"},
                          Case{"EN_gb", "english"},       Case{"", "english"},
                          Case{"C", "english"},           Case{"C.UTF-8", "english"},
                          Case{"POSIX", "english"},       Case{"tlh", "unknown"},
                          Case{"xx_YY", "unknown"}}) {
        EXPECT_EQ(DeviceInfo::languageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(DeviceInfo, environmentLanguageFollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first case shows that LANGUAGE may be a list, of which the first entry wins. The second
    // shows that an empty value is passed over like an unset one. Each later case removes one more
    // variable, so the next in line decides.
    for (const Case& c :
         {Case{"pt_BR:en_US", "fr_FR", "de_DE", "ja_JP", "portuguese"}, Case{"", "fr_FR", "de_DE", "ja_JP", "french"},
          Case{nullptr, nullptr, "de_DE", "ja_JP", "german"},
          Case{nullptr, nullptr, nullptr, "ja_JP.UTF-8", "japanese"},
          Case{nullptr, nullptr, nullptr, nullptr, "english"}}) {
        // Created anew for each case, so the old values are back before the next one starts. All
        // four variables are set or removed each time, which keeps the machine's own locale out of
        // the result.
        ScopedEnvironment environment;
        environment.set("LANGUAGE", c.language);
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::languageFromEnvironment(), c.expected) << c.expected;
    }
}

TEST(DeviceInfo, onlyWebAddressesAreOpened) {
    DeviceInfo device;
    std::vector<std::string> handed;
    device.setUrlOpener([&handed](const std::string& url) { handed.push_back(url); });
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c :
         {Case{"https://example.com/privacy", true}, Case{"http://example.com", true},
          Case{"HTTPS://Example.com/A", true}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"ftp://example.com", false}, Case{"https://", false}, Case{"https://a b", false},
          Case{"https://a\n--option", false}, Case{"example.com", false}, Case{"", false}}) {
        EXPECT_EQ(device.openUrl(c.url), c.accepted) << c.url;
    }
    const std::vector<std::string> accepted{"https://example.com/privacy", "http://example.com",
                                            "HTTPS://Example.com/A"};
    // Refused addresses are neither recorded nor handed on, and accepted ones arrive unchanged and
    // in order.
    EXPECT_EQ(device.openedUrls(), accepted);
    EXPECT_EQ(handed, accepted);
}

TEST(DeviceInfo, theDataFolderDefaultsToTheUsersDataHomeAndIsCreatedOnDemand) {
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(DeviceInfo::defaultDataFolder(), fs::path("/data/home/veradell"));
    // XDG_DATA_HOME takes precedence, so it has to be removed before HOME can decide.
    environment.set("XDG_DATA_HOME", nullptr);
    environment.set("HOME", "/home/player");
    EXPECT_EQ(DeviceInfo::defaultDataFolder(), fs::path("/home/player/.local/share/veradell"));

    TempFolder folder("device");
    DeviceInfo device;
    // Neither "a" nor "b" exists yet, so the whole chain has to be created.
    device.setDataFolder(folder.path() / "a" / "b");
    EXPECT_TRUE(device.ensureDataFolder().ok);
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b"));
    // Asking again when the folder is already there is a success too.
    EXPECT_TRUE(device.ensureDataFolder().ok);

    // A regular file now occupies the path, so no folder can be made there, and the error must
    // name that path.
    folder.write("taken", "a file");
    device.setDataFolder(folder.path() / "taken");
    DeviceInfo::FolderStatus status = device.ensureDataFolder();
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find((folder.path() / "taken").string()), std::string::npos) << status.error;
}

} // namespace
} // namespace veradell::test
