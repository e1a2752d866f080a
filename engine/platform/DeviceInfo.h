#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What kind of device a run is on: a phone has a touch screen and shows the
// on-screen controls, a TV box runs in TV mode without touch.
enum class DeviceKind { Desktop, Phone, Tv };

// What the game asks of the device it runs on. The program fills the
// settable parts from the command line; the rest are desktop answers.
class DeviceInfo {
public:
    struct FolderStatus {
        bool ok = false;
        std::string error; // names the folder and the reason when not ok
    };

    // Language from the environment, data folder at its default.
    DeviceInfo();

    // The lower-case English name of a locale's language: "es_MX.UTF-8" ->
    // "spanish". Empty, "C" and "POSIX" -> "english"; unknown -> "unknown".
    static std::string languageFromLocale(std::string_view localeName);
    // From LANGUAGE (first entry), LC_ALL, LC_MESSAGES, LANG: the first set.
    static std::string languageFromEnvironment();
    // $XDG_DATA_HOME/veradell, else ~/.local/share/veradell.
    static std::filesystem::path defaultDataFolder();
    static std::string appVersion() { return VERADELL_VERSION; }

    const std::string& language() const { return m_language; }
    void setLanguage(std::string language) { m_language = std::move(language); }

    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    void setScreenSize(int width, int height);

    DeviceKind kind() const { return m_kind; }
    void setKind(DeviceKind kind) { m_kind = kind; }

    bool supportsVibration() const { return false; }
    bool isTvMode() const { return m_kind == DeviceKind::Tv; }
    bool supportsTouch() const { return m_kind == DeviceKind::Phone; }

    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    void setDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }
    // Creates the data folder (and its parents) when it is missing.
    FolderStatus ensureDataFolder() const;

    // Accepts only http:// and https:// addresses without spaces or control
    // characters; an accepted one is recorded and handed to the opener.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
    void setUrlOpener(std::function<void(const std::string&)> opener) { m_urlOpener = std::move(opener); }

    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    bool cursorVisible() const { return m_cursorVisible; }
    void setCursorVisible(bool visible) { m_cursorVisible = visible; }
    // A locked pointer is hidden and held by the window, which reports only
    // its motion: mouse look while playing.
    bool cursorLocked() const { return m_cursorLocked; }
    void setCursorLocked(bool locked) { m_cursorLocked = locked; }

    // Nothing to give back on desktop; the count lets tests see the request.
    void reclaimMemory() { ++m_reclaimMemoryCalls; }
    int reclaimMemoryCalls() const { return m_reclaimMemoryCalls; }

private:
    DeviceKind m_kind = DeviceKind::Desktop;
    std::string m_language;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    std::filesystem::path m_dataFolder;
    std::vector<std::string> m_openedUrls;
    std::function<void(const std::string&)> m_urlOpener;
    bool m_quitRequested = false;
    bool m_cursorVisible = true;
    bool m_cursorLocked = false;
    int m_reclaimMemoryCalls = 0;
};

} // namespace engine
