#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

// Where a preferences store keeps its values between runs.
class PrefsBackend {
public:
    virtual ~PrefsBackend();
    virtual PrefMap load() = 0;
    virtual void save(const PrefMap& values) = 0;
};

// Keeps the last saved values in memory; a store opened on it again sees them.
class MemoryPrefsBackend : public PrefsBackend {
public:
    PrefMap load() override { return m_saved; }
    void save(const PrefMap& values) override { m_saved = values; }
    const PrefMap& saved() const { return m_saved; }

private:
    PrefMap m_saved;
};

// A JSON file: an object of key -> {"type": "int" | "float" | "string", "value": ...}.
// Saving replaces the file in one step, so a crash leaves either the old or the
// new store. A file that is damaged, or that cannot be read (not a regular
// file, larger than kFileReadLimit), is reported and moved aside to
// "<file>.damaged-<n>" (first free n), and loading starts empty.
class FilePrefsBackend : public PrefsBackend {
public:
    // reportError receives each problem as a complete message; without one,
    // problems go to standard error.
    explicit FilePrefsBackend(std::filesystem::path file, std::function<void(const std::string&)> reportError = {});

    PrefMap load() override;
    void save(const PrefMap& values) override;
    const std::filesystem::path& file() const { return m_file; }

private:
    void report(const std::string& message) const;
    void moveAside(const std::string& problem) const;

    std::filesystem::path m_file;
    std::function<void(const std::string&)> m_reportError;
};

// Int / float / string preferences. Every change is written through to the
// backend at once. Reading a key stored with another type gives the default.
class PrefsStore {
public:
    PrefsStore(); // in memory, empty
    explicit PrefsStore(std::shared_ptr<PrefsBackend> backend);
    static PrefsStore open(std::filesystem::path file, std::function<void(const std::string&)> reportError);

    PrefsStore(PrefsStore&&) = default;
    PrefsStore& operator=(PrefsStore&&) = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    std::vector<std::string> keys() const; // sorted

private:
    void set(const std::string& key, PrefValue value);

    std::shared_ptr<PrefsBackend> m_backend;
    PrefMap m_values;
};

} // namespace engine
