/*
 * Converts values to text and back, and fills brace patterns, through to_chars and from_chars, so
 * the locale never changes a decimal point. The header's format template first turns each argument
 * into a string with a toText overload; composite then only splices those finished strings, which
 * is why a placeholder carries an index and nothing else. The parsers answer bad input with
 * nullopt, while composite throws. No state is kept between calls.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Lays out the shortest round-trip digits of a finite value. to_chars in
// scientific form gives them as "d.ddde±XX"; the layout is chosen here.
template <class F>
std::string shortestText(F value) {
    // These two leave early because the steps below rely on digits and an 'e', which to_chars
    // writes only for finite values.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // Ample room: the longest shortest-form double, such as "-1.7976931348623157e+308", takes 24
    // characters, so result.ec needs no test.
    std::array<char, 64> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    // From here 123456.7f, written "1.234567e+05", becomes digits "1234567" with exponent 5, the
    // power of ten of the first digit.
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // The copy into a string supplies the terminating null that atoi needs; atoi takes the sign
    // and the leading zero, so "-05" gives -5.
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    int digitCount = static_cast<int>(digits.size());

    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        std::string power = std::to_string(std::abs(exponent));
        // Pads the power to two digits: 5 becomes "05", while 15 and 308 stay as they are.
        if (power.size() < 2) out += '0';
        out += power;
    } else if (exponent < 0) {
        out += "0.";
        // For 0.05 the exponent is -2, so one zero goes between the point and the 5.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (digitCount <= exponent + 1) {
        out += digits;
        // A whole number: 1200 has digits "12" and exponent 3, so two zeros are added. Zero itself
        // arrives as "0" with exponent 0 and gets none.
        out.append(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
    } else {
        // The point falls inside the digits: with exponent 5, "1234567" splits after six digits
        // into "123456.7".
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

// A fixed set instead of std::isspace, which depends on the locale and is undefined for negative
// char values.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

[[noreturn]] void throwFormatError(std::string_view pattern, const std::string& problem) {
    throw FormatError("Format pattern \"" + std::string(pattern) + "\": " + problem);
}

// from_chars takes no leading '+'; accept one unless another sign follows.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

} // namespace

std::string toText(float value) { return shortestText(value); }

std::string toText(double value) { return shortestText(value); }

std::string toText(bool value) { return value ? "True" : "False"; }

std::string toText(char value) { return std::string(1, value); }

std::string toText(std::string_view value) { return std::string(value); }

std::string toText(const char* value) { return value ? std::string(value) : std::string(); }

std::string composite(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal
        // "{0}".
        if (c == '{' && doubled) {
            out += '{';
            i += 2;
        } else if (c == '{') {
            std::size_t start = i;
            std::size_t index = 0;
            std::size_t digits = 0;
            ++i;
            // Seven digits at most keep index below ten million, so it cannot overflow; an eighth
            // digit fails the '}' test below.
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && digits < 7) {
                index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
                ++i;
                ++digits;
            }
            // "{}", "{0:F2}" and an unclosed "{1" all end here, reported at the position of the
            // opening brace.
            if (digits == 0 || i >= pattern.size() || pattern[i] != '}') {
                throwFormatError(pattern, "bad placeholder at position " + std::to_string(start));
            }
            if (index >= args.size()) {
                throwFormatError(pattern, "placeholder {" + std::to_string(index) + "} has no argument (" +
                                              std::to_string(args.size()) + " given)");
            }
            // The inserted text is not scanned again, so braces inside an argument stay literal.
            out += args[index];
            ++i;
        } else if (c == '}' && doubled) {
            out += '}';
            i += 2;
        } else if (c == '}') {
            throwFormatError(pattern, "unmatched '}' at position " + std::to_string(i));
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string padLeft(std::string_view s, std::size_t width, char fill) {
    std::string out;
    // The test keeps the unsigned subtraction from wrapping; text already wide enough is returned
    // whole, never cut.
    if (s.size() < width) out.append(width - s.size(), fill);
    out += s;
    return out;
}

std::string trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty()) return s;
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Stepping over the inserted text keeps it from being matched again: "a" to "aa" turns
        // "aba" into "aabaa" and stops.
        at += to.size();
    }
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

bool endsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::optional<int> parseInt(std::string_view text) {
    text = withoutPlus(text);
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // ec catches text that is no number or out of range; the ptr test catches leftovers, as in
    // "12px", where reading stops after two characters. Leading spaces fail too, so trim first.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    text = withoutPlus(text);
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace engine
