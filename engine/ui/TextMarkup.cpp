/*
 * Turns marked-up text into styled runs in three passes: tokenize splits it into literals and
 * recognised tags, pairTags marks the tags that form pairs, and parseMarkup turns matched tags
 * into style changes and the rest into text. Unknown, malformed or unpaired tags therefore appear
 * as written. Tokens are views into the input, which must outlive them; the runs own their text.
 */
#include "engine/ui/TextMarkup.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Colour };
// Sizes the stacks that pairTags indexes by TagKind, so it must grow with the enum.
constexpr std::size_t kTagKinds = 3;

struct Token {
    std::string_view raw; // the characters as written
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
    bool matched = false; // an opening and closing pair: drawn as style, not text
};

// Reads a tag the widget understands at text[at] == '<'; false for anything else.
bool readTag(std::string_view text, std::size_t at, unsigned tags, Token& token) {
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return false;
    const std::string_view inner = text.substr(at + 1, end - at - 1);
    // Filled in before the name is checked, so after a false return the token is partly set and
    // must be discarded, as tokenize does.
    token.raw = text.substr(at, end - at + 1);
    token.isTag = true;
    token.closing = !inner.empty() && inner.front() == '/';
    const std::string_view name = token.closing ? inner.substr(1) : inner;
    if ((tags & kBoldTag) && name == "b") {
        token.kind = TagKind::Bold;
        return true;
    }
    if ((tags & kItalicTag) && name == "i") {
        token.kind = TagKind::Italic;
        return true;
    }
    if (tags & kColorTag) {
        token.kind = TagKind::Colour;
        if (token.closing) return name == "color";
        constexpr std::string_view prefix = "color=";
        if (name.substr(0, prefix.size()) != prefix) return false;
        std::optional<Color> color = Color::fromHtml(name.substr(prefix.size()));
        if (!color) return false;
        token.color = *color;
        return true;
    }
    return false;
}

Token literal(std::string_view raw) {
    Token token;
    token.raw = raw;
    return token;
}

std::vector<Token> tokenize(std::string_view text, unsigned tags) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        Token tag;
        if (text[at] == '<' && readTag(text, at, tags, tag)) {
            if (at > literalStart) tokens.push_back(literal(text.substr(literalStart, at - literalStart)));
            tokens.push_back(tag);
            at += tag.raw.size();
            literalStart = at;
        } else {
            // A bracket that starts no known tag is passed as a single character: it joins the
            // literal, and a real tag right after it is still found.
            ++at;
        }
    }
    if (at > literalStart) tokens.push_back(literal(text.substr(literalStart, at - literalStart)));
    return tokens;
}

// Pairs each closing tag with the nearest open tag of its kind; tags opened
// inside that pair and never closed stay text. One stack of open tags per kind
// keeps this linear however the kinds interleave.
void pairTags(std::vector<Token>& tokens) {
    std::array<std::vector<std::size_t>, kTagKinds> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!token.isTag) continue;
        std::vector<std::size_t>& same = open[static_cast<std::size_t>(token.kind)];
        if (!token.closing) {
            same.push_back(i);
            continue;
        }
        // A closing tag with nothing open stays unmatched and is drawn as text.
        if (same.empty()) continue;
        const std::size_t opening = same.back();
        same.pop_back();
        tokens[opening].matched = true;
        token.matched = true;
        // Dropping the tags opened inside the new pair keeps pairs properly nested across kinds.
        // For bold, italic, bold close, italic close at 0 to 3, the close at 2 pairs with 0 and
        // drops the italic at 1, so the close at 3 finds an empty stack and both italic tags show
        // as text.
        for (std::vector<std::size_t>& other : open)
            while (!other.empty() && other.back() > opening) other.pop_back();
    }
}

} // namespace

std::vector<TextRun> parseMarkup(std::string_view text, unsigned tags, bool bold) {
    std::vector<Token> tokens = tokenize(text, tags);
    pairTags(tokens);

    std::vector<TextRun> runs;
    // Depths, not flags: after an inner bold pair closes, text still inside an outer one stays
    // bold.
    int boldDepth = 0;
    int italicDepth = 0;
    std::vector<Color> colors;
    auto append = [&](std::string_view piece) {
        TextRun style{{}, bold || boldDepth > 0, italicDepth > 0, std::nullopt};
        if (!colors.empty()) style.color = colors.back();
        // Pieces of equal style merge, so an unmatched tag drawn as text does not split a run.
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().italic == style.italic &&
            runs.back().color == style.color) {
            runs.back().text += piece;
            return;
        }
        style.text = std::string(piece);
        runs.push_back(std::move(style));
    };

    for (const Token& token : tokens) {
        if (!token.isTag || !token.matched) {
            append(token.raw);
            continue;
        }
        const int step = token.closing ? -1 : 1;
        switch (token.kind) {
        case TagKind::Bold: boldDepth += step; break;
        case TagKind::Italic: italicDepth += step; break;
        // Pairing puts a matched opening before each matched closing, so the stack is not empty at
        // the pop, and the enclosing colour applies again afterwards.
        case TagKind::Colour:
            if (token.closing)
                colors.pop_back();
            else
                colors.push_back(token.color);
            break;
        }
    }
    return runs;
}

} // namespace engine
