/*
 * Converts colours to and from HTML hex text. Parsing checks the prefix, the length and each digit
 * before any channel is built, so bad input gives nullopt and never a partly filled colour.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::fromHtml(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    // These lengths also keep the index within the eight slots of values.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return std::nullopt;

    int values[8] = {};
    for (size_t i = 0; i < digits.size(); ++i) {
        values[i] = hexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }

    // #RGB repeats each digit: #F80 is #FF8800.
    bool shortForm = digits.size() == 3;
    auto channel = [&](int index) {
        // Multiplying by 17 is the same as d * 16 + d: the 8 of #F80 becomes 136, which is 0x88.
        int byte = shortForm ? values[index] * 17 : values[index * 2] * 16 + values[index * 2 + 1];
        return static_cast<float>(byte) / 255.0f;
    };
    Color color(channel(0), channel(1), channel(2));
    if (digits.size() == 8) color.a = channel(3);
    return color;
}

std::string Color::toHtml() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string html = "#";
    for (float channel : {r, g, b}) {
        // Clamped to 0..1, with NaN read as 0.
        float clamped = channel > 0.0f ? std::fmin(channel, 1.0f) : 0.0f;
        // For example, 0.2 becomes 51, and 51 / 16 and 51 % 16 are both 3, giving "33".
        int byte = math::roundToInt(clamped * 255.0f);
        html += kDigits[byte / 16];
        html += kDigits[byte % 16];
    }
    return html;
}

} // namespace engine
