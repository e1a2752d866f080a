/*
 * Cleans downloaded text in one pass over its bytes. newsPlainText settles line ends itself, then
 * asks sequenceLength how many bytes the next character takes and copies, drops or replaces it.
 * Each step moves forward by at least one byte, so the loop ends on any input.
 */
#include "game/menu/NewsText.h"

#include <cstdint>

namespace veradell::game {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    // Only the second byte's range depends on the lead. The narrower limits refuse overlong forms
    // (E0 80 80) and values above U+10FFFF (F4 90 80 80).
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

} // namespace

std::string newsPlainText(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t at = 0;
    while (at < body.size()) {
        const char c = body[at];
        if (c == '\r') {
            out += '\n';
            at += (at + 1 < body.size() && body[at + 1] == '\n') ? 2 : 1;
            continue;
        }
        const std::size_t length = sequenceLength(body, at);
        // Skipping a single byte lets reading resume at the next valid character. A cut-off E2 82
        // at the end therefore gives two replacement characters.
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        const auto code = static_cast<std::uint8_t>(c);
        const bool control = length == 1 && (code < 0x20 || code == 0x7F) && c != '\n' && c != '\t';
        if (!control) out.append(body.substr(at, length));
        at += length;
    }
    return out;
}

} // namespace veradell::game
