/*
 * Keeps typed preferences in a map and mirrors them to a backend, here a JSON file or memory. A
 * store loads the whole map once when constructed, answers reads from it, and passes the whole map
 * to save after a change. For files, encode and decode translate between the map and JSON, with a
 * type name beside each value. Problems with the file are reported rather than thrown: a bad file
 * is moved aside on load, and a failed save leaves the values in memory.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/platform/FileAccess.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "an array", "a string", "null": a JSON value's kind for messages.
std::string kindOf(const Json& value) {
    // Null is answered early because it takes no article. Of the other kinds only "array" and
    // "object" need "an", which the first letter decides.
    if (value.is_null()) return "null";
    std::string name = value.type_name();
    return (name.front() == 'a' || name.front() == 'o' ? "an " : "a ") + name;
}

// The file number for a float: the double nearest its shortest text, so the
// file reads "0.1" and not "0.10000000149011612". If that double would not
// narrow back to the same float, the float's exact double is used instead.
double fileNumber(float value) {
    // to_chars writes no terminator, so the end pointer bounds the parse below. The shortest text
    // of a float fits well within 32 characters.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double nearest = 0;
    std::from_chars(text, end, nearest);
    return static_cast<float>(nearest) == value ? nearest : static_cast<double>(value);
}

// JSON has no NaN or infinities; those floats are stored as words.
Json floatJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return fileNumber(value);
}

bool floatFromJson(const Json& value, float& out) {
    // Integers count as numbers too, so a hand-edited 3 is accepted for a float.
    if (value.is_number()) {
        // Halfway between the largest float and 2^128: anything smaller narrows to a finite float.
        constexpr double limit = 0x1.ffffffp+127;
        double number = value.get<double>();
        // The range is tested before narrowing, since converting a double beyond float range is
        // undefined: 3.4e38 passes and 3.5e38 is refused.
        if (std::fabs(number) >= limit) return false;
        out = static_cast<float>(number);
        return true;
    }
    if (!value.is_string()) return false;
    const auto& word = value.get_ref<const std::string&>();
    if (word == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (word == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (word == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// The type is stored beside the value so that reading does not depend on how a number is spelled;
// a float 2.0 comes back as a float, not as an int.
Json encode(const PrefMap& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            doc[key] = {{"type", "float"}, {"value", floatJson(*f)}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return doc;
}

// Fills `values` from the file text, or returns what is wrong with it.
std::string decode(const std::string& text, PrefMap& values) {
    // Entries are added to the map as they are checked, so after an error it may hold those before
    // the bad one. The caller must discard it then.
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        // A number beyond double range fails here too, as an out_of_range error.
        std::string message = e.what();
        if (auto tagEnd = message.find("] "); tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
        return message;
    }
    if (!doc.is_object()) return std::string("the top level is ") + kindOf(doc) + ", expected an object of entries";

    for (const auto& [key, entry] : doc.items()) {
        std::string where = "entry " + quoted(key);
        if (!entry.is_object()) return where + " is " + kindOf(entry) + ", expected an object";
        auto type = entry.find("type");
        if (type == entry.end()) return where + " has no \"type\" field";
        auto value = entry.find("value");
        if (value == entry.end()) return where + " has no \"value\" field";

        // A type that is not a string becomes an empty name, which matches no case and reaches the
        // last branch. There the message shows the actual value, such as 5.
        std::string typeName = type->is_string() ? type->get<std::string>() : std::string();
        if (typeName == "int") {
            // The number must be written as an integer: 3.0 is stored by the parser as floating
            // point and is refused.
            if (!value->is_number_integer()) {
                return where + ": field \"value\" is " + kindOf(*value) + ", expected an integer";
            }
            constexpr int low = std::numeric_limits<int>::min();
            constexpr int high = std::numeric_limits<int>::max();
            // Non-negative numbers parse as unsigned; read them as such so huge ones do not wrap.
            bool inRange = value->is_number_unsigned()
                               ? value->get<unsigned long long>() <= static_cast<unsigned long long>(high)
                               : value->get<long long>() >= low && value->get<long long>() <= high;
            // For example, 3000000000 parses as unsigned and exceeds 2147483647, so it is refused,
            // while -2147483648 equals the lower bound and passes.
            if (!inRange) {
                return where + ": field \"value\" " + value->dump() + " is out of range for an int";
            }
            values[key] = value->get<int>();
        } else if (typeName == "float") {
            float number = 0;
            if (!floatFromJson(*value, number)) {
                // A number is shown itself, such as 1e+39, because its size is the problem; for
                // anything else the kind says more.
                return where + ": field \"value\" is " + (value->is_number() ? value->dump() : kindOf(*value)) +
                       ", expected a number within float range";
            }
            values[key] = number;
        } else if (typeName == "string") {
            if (!value->is_string()) {
                return where + ": field \"value\" is " + kindOf(*value) + ", expected a string";
            }
            values[key] = value->get<std::string>();
        } else {
            return where + ": field \"type\" is " + type->dump() + ", expected \"int\", \"float\" or \"string\"";
        }
    }
    return {};
}

} // namespace

PrefsBackend::~PrefsBackend() = default;

FilePrefsBackend::FilePrefsBackend(fs::path file, std::function<void(const std::string&)> reportError)
    : m_file(std::move(file)), m_reportError(std::move(reportError)) {}

void FilePrefsBackend::report(const std::string& message) const {
    if (m_reportError)
        m_reportError(message);
    else
        std::cerr << message << '\n';
}

PrefMap FilePrefsBackend::load() {
    FileReadResult read = readRegularFile(m_file);
    // A missing file is the normal state before the first save, so it gives empty preferences
    // without a report.
    if (read.problem == FileProblem::Missing) return {};
    if (!read.ok()) {
        moveAside("cannot be read: " + read.error);
        return {};
    }
    PrefMap values;
    std::string problem = decode(read.bytes, values);
    if (problem.empty()) return values;
    moveAside("is damaged: " + problem);
    // Entries decoded before the problem are dropped, so a damaged file is never loaded in part.
    return {};
}

void FilePrefsBackend::moveAside(const std::string& problem) const {
    std::string message = "Preferences file " + quoted(m_file.string()) + " " + problem;
    std::error_code ec;
    // Tries numbers from 1 until a name is free: if ".damaged-1" is taken, the file becomes
    // ".damaged-2". Checking first matters because a rename can replace an existing file, which
    // would lose an earlier copy.
    for (int n = 1;; ++n) {
        fs::path aside = m_file;
        aside += ".damaged-" + std::to_string(n);
        // A dangling link is a name in use too.
        const fs::file_status status = fs::symlink_status(aside, ec);
        if (fs::exists(status)) continue;
        // The name is neither in use nor known to be free, so the status query itself failed.
        // Stopping here keeps the loop from running on without end, and ec keeps the cause for the
        // report below.
        if (status.type() != fs::file_type::not_found) break;
        fs::rename(m_file, aside, ec);
        if (ec) break;
        report(message + "; kept it as " + quoted(aside.string()) + " and started with empty preferences");
        return;
    }
    report(message + "; could not move it aside (" + ec.message() +
           "), started with empty preferences and the next change will replace it");
}

void FilePrefsBackend::save(const PrefMap& values) {
    // Invalid UTF-8 in a string is written as U+FFFD rather than failing the whole save.
    std::string text = encode(values).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::error_code ec;
    // A failure to create the folder is not reported on its own; the result of the write below
    // decides whether there is a message.
    if (m_file.has_parent_path()) fs::create_directories(m_file.parent_path(), ec);
    if (std::string error = writeFileAtomically(m_file, text); !error.empty()) {
        report("Preferences file " + quoted(m_file.string()) + " could not be saved: " + error +
               "; the change is kept only until the app closes");
    }
}

// Delegates to the other constructor, so a store has a backend in every case and set() needs no
// null check.
PrefsStore::PrefsStore() : PrefsStore(std::make_shared<MemoryPrefsBackend>()) {}

// The backend must not be null, as load() is called on it at once. m_values is filled through
// m_backend, which works because m_backend is declared first in the class and is thus initialised
// first.
PrefsStore::PrefsStore(std::shared_ptr<PrefsBackend> backend)
    : m_backend(std::move(backend)), m_values(m_backend->load()) {}

// The file is read during this call, so reportError may run before open returns. The backend keeps
// the callback for later saves, so whatever it captures must live as long as the store.
PrefsStore PrefsStore::open(fs::path file, std::function<void(const std::string&)> reportError) {
    return PrefsStore(std::make_shared<FilePrefsBackend>(std::move(file), std::move(reportError)));
}

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
    // find() inserts nothing, unlike operator[], so reading an unknown key leaves the map and
    // hasKey unchanged. The same holds for the other two getters.
    auto it = m_values.find(key);
    const int* value = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PrefsStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = m_values.find(key);
    const float* value = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    const std::string* value = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::setInt(const std::string& key, int value) { set(key, value); }

void PrefsStore::setFloat(const std::string& key, float value) { set(key, value); }

void PrefsStore::setString(const std::string& key, std::string value) { set(key, std::move(value)); }

// All setters end here. The new value replaces the old one together with its type, so setInt on a
// key that held a string makes it an int. The map is updated before saving, and the backend gets
// all entries each time, so with a file many sets in a row mean as many full writes.
void PrefsStore::set(const std::string& key, PrefValue value) {
    m_values[key] = std::move(value);
    m_backend->save(m_values);
}

bool PrefsStore::hasKey(const std::string& key) const { return m_values.contains(key); }

void PrefsStore::deleteKey(const std::string& key) {
    // Deleting a key that is not stored changes nothing and so causes no save.
    if (m_values.erase(key) > 0) m_backend->save(m_values);
}

void PrefsStore::deleteAll() {
    m_values.clear();
    m_backend->save(m_values);
}

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> result;
    result.reserve(m_values.size());
    // std::map iterates in key order, which is what makes the result sorted.
    for (const auto& entry : m_values) result.push_back(entry.first);
    return result;
}

} // namespace engine
