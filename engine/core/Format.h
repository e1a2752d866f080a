#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A composite pattern that cannot be filled: bad braces or a missing argument.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shortest text that reads back to the same value, laid out as the game's
// logs and labels expect: "0.1", "-2.5", "123456.7", scientific "1E-05" and
// "1.5E+15" below 1e-4 or from 1e15 on, "NaN", "Infinity", "-Infinity", "-0".
std::string toText(float value);
std::string toText(double value);
std::string toText(bool value); // "True" / "False"
std::string toText(char value);
std::string toText(std::string_view value);
std::string toText(const char* value);

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string toText(T value) {
    std::array<char, 24> text;
    auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// Fills "{0} and {1}" style patterns: "{N}" inserts args[N], "{{" and "}}" are
// literal braces. Anything else with a brace throws FormatError.
std::string composite(std::string_view pattern, std::span<const std::string> args);

template <class... A>
std::string format(std::string_view pattern, const A&... args) {
    const std::array<std::string, sizeof...(A)> texts{toText(args)...};
    return composite(pattern, texts);
}

std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');
std::string trim(std::string_view s);                                              // ASCII white space at both ends
std::string toLower(std::string_view s);                                           // ASCII letters only
std::string replaceAll(std::string s, std::string_view from, std::string_view to); // empty `from` changes nothing
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);

// The whole text must be the number: an optional sign, then digits (and for
// floats a fraction, exponent, "NaN" or "Infinity"). Out of range gives nullopt.
std::optional<int> parseInt(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

} // namespace engine
