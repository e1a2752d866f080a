/*
 * Breaks styled runs into lines, then places each line's pieces by the anchor. LineBreaker gathers
 * a word's parts until a space, a newline or the end of the text closes it, and only then decides
 * which line takes it. Finished lines are trimmed and measured again, so alignment uses the width
 * that is really drawn. Pieces point back at the caller's runs until layoutText copies their style
 * into the result.
 */
#include "app/window/TextLayout.h"

#include <cstddef>

namespace app {
namespace {

struct Piece {
    std::string text;
    // Points into the runs given to layoutText, which must stay alive and unmoved while lines
    // exist.
    const engine::TextRun* style;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
};

bool sameStyle(const engine::TextRun& a, const engine::TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color == b.color;
}

void append(Line& line, std::string_view text, const engine::TextRun& style, const MeasureText& measure) {
    if (text.empty()) return;
    // Neighbours of one style become one piece, so they are later measured and drawn as a single
    // string.
    if (!line.pieces.empty() && sameStyle(*line.pieces.back().style, style))
        line.pieces.back().text += text;
    else
        line.pieces.push_back({std::string(text), &style});
    line.width += measure(text, style.bold);
}

// Drops the spaces at the end of the line and measures what is left.
void finish(Line& line, const MeasureText& measure) {
    while (!line.pieces.empty()) {
        std::string& text = line.pieces.back().text;
        // For a piece of spaces only the search gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased. The piece is then dropped and the loop goes on into the one before it.
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) break;
        line.pieces.pop_back();
    }
    line.width = 0.0f;
    for (const Piece& piece : line.pieces) line.width += measure(piece.text, piece.style->bold);
}

// Splits the runs into lines. A word is a stretch without spaces or
// newlines, which may cross runs; it is placed whole.
class LineBreaker {
public:
    LineBreaker(bool wrap, float maxWidth, const MeasureText& measure)
        : m_wrap(wrap), m_maxWidth(maxWidth), m_measure(measure) {}

    std::vector<Line> breakRuns(const std::vector<engine::TextRun>& runs) {
        for (const engine::TextRun& run : runs) {
            const std::string_view text = run.text;
            std::size_t i = 0;
            while (i < text.size()) {
                const char c = text[i];
                std::size_t end = i + 1;
                if (c == '\n') {
                    placeWord();
                    newLine();
                } else if (c == ' ') {
                    placeWord();
                    while (end < text.size() && text[end] == ' ') ++end;
                    append(current(), text.substr(i, end - i), run, m_measure);
                } else {
                    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
                    // The word is held back, not appended, because the next run may continue it: a
                    // bold "re" followed by a plain "do" stays one word of two pieces.
                    m_word.push_back({std::string(text.substr(i, end - i)), &run});
                    m_wordWidth += m_measure(m_word.back().text, run.bold);
                }
                i = end;
            }
        }
        placeWord();
        for (Line& line : m_lines) finish(line, m_measure);
        // Moves the lines out, so a breaker serves for one call.
        return std::move(m_lines);
    }

private:
    Line& current() {
        if (m_lines.empty()) m_lines.emplace_back();
        return m_lines.back();
    }

    void newLine() {
        // Makes sure the line being ended exists, so text that starts with a newline gets an empty
        // first line.
        current();
        m_lines.emplace_back();
    }

    bool hasWord(const Line& line) const {
        for (const Piece& piece : line.pieces)
            if (piece.text.find_first_not_of(' ') != std::string::npos) return true;
        return false;
    }

    void placeWord() {
        if (m_word.empty()) return;
        Line& line = current();
        // A line without a word never wraps, or a word wider than the rectangle would leave an
        // empty line above it. With a width of 100, a line at 50 and a word of 60 make 110 and
        // wrap; a word of 50 fits exactly and stays.
        if (m_wrap && hasWord(line) && line.width + m_wordWidth > m_maxWidth) {
            finish(line, m_measure);
            m_lines.emplace_back();
        }
        // Asks for the current line again, since adding a line may have moved the vector's storage
        // and left the reference above dangling.
        for (const Piece& piece : m_word) append(current(), piece.text, *piece.style, m_measure);
        m_word.clear();
        m_wordWidth = 0.0f;
    }

    bool m_wrap;
    float m_maxWidth;
    const MeasureText& m_measure;
    std::vector<Line> m_lines;
    std::vector<Piece> m_word;
    float m_wordWidth = 0.0f;
};

float horizontalShare(engine::TextAnchor anchor) {
    switch (anchor) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter: return 0.5f;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float verticalShare(engine::TextAnchor anchor) {
    switch (anchor) {
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::MiddleRight: return 0.5f;
    case engine::TextAnchor::LowerLeft:
    case engine::TextAnchor::LowerCenter:
    case engine::TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

} // namespace

std::vector<PlacedRun> layoutText(const std::vector<engine::TextRun>& runs, const engine::UiRect& rect,
                                  engine::TextAnchor alignment, bool wrap, float lineHeight,
                                  const MeasureText& measure) {
    const std::vector<Line> lines = LineBreaker(wrap, rect.width, measure).breakRuns(runs);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Two lines of 20 in a height of 100 start 30 down when centred. A block taller than the
    // rectangle makes the difference negative and, when centred, spills out equally above and
    // below.
    float y = rect.y + (rect.height - blockHeight) * verticalShare(alignment);

    std::vector<PlacedRun> placed;
    for (const Line& line : lines) {
        float x = rect.x + (rect.width - line.width) * horizontalShare(alignment);
        for (const Piece& piece : line.pieces) {
            placed.push_back({piece.text, piece.style->bold, piece.style->italic, piece.style->color, {x, y}});
            x += measure(piece.text, piece.style->bold);
        }
        // Empty lines place nothing but still take up their height.
        y += lineHeight;
    }
    return placed;
}

} // namespace app
