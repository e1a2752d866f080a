/*
 * Checks a JSON value's type, and a number's range, before writing it out, so a refused value
 * leaves the caller's field unchanged. The returned problem is the end of a sentence that
 * readRecord begins with the record and field name.
 */
#include "game/core/JsonRecord.h"

#include "engine/core/Log.h"

namespace veradell::game::json_record {

Problem readInt(const json& value, int& out, int minimum, int maximum) {
    if (!value.is_number_integer()) return "is not a whole number";
    // Compared before narrowing to int, so 3000000000 is refused, not wrapped.
    const auto number = value.get<long long>();
    if (number < minimum || number > maximum)
        return "is out of range (" + std::to_string(number) + ", not " + std::to_string(minimum) + " to " +
               std::to_string(maximum) + ")";
    out = static_cast<int>(number);
    return std::nullopt;
}

Problem readFloat(const json& value, float& out, float minimum, float maximum) {
    if (!value.is_number()) return "is not a number";
    const double number = value.get<double>();
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(number >= minimum && number <= maximum)) return "is out of range (" + value.dump() + ")";
    out = static_cast<float>(number);
    return std::nullopt;
}

Problem readBool(const json& value, bool& out) {
    if (!value.is_boolean()) return "is not true or false";
    out = value.get<bool>();
    return std::nullopt;
}

Problem readText(const json& value, std::string& out) {
    if (!value.is_string()) return "is not a text";
    out = value.get<std::string>();
    return std::nullopt;
}

std::string recordLabel(const json& record, const std::string& where) {
    const auto name = record.find("name");
    // A name that is not a text is ignored here, so labelling cannot throw.
    return name != record.end() && name->is_string() ? where + " (\"" + name->get<std::string>() + "\")" : where;
}

void reportSkipped(const std::string& message) { engine::Log::error(message); }

} // namespace veradell::game::json_record
