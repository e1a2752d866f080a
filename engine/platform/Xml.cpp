#include "engine/platform/Xml.h"

namespace engine {
XmlParseResult parseXml(pugi::xml_document& doc, std::string_view text, std::string_view sourceName) {
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    XmlParseResult result;
    result.ok = static_cast<bool>(parsed);
    if (result.ok) return result;

    std::size_t offset = parsed.offset < 0 ? 0 : static_cast<std::size_t>(parsed.offset);
    if (offset > text.size()) offset = text.size();
    result.line = 1;
    result.column = 1;
    // A byte-order mark is invisible in editors, so columns start after it.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t i = start; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++result.line;
            result.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes belong to the character before them.
            ++result.column;
        }
    }
    result.error = std::string(sourceName) + ":" + std::to_string(result.line) + ":" + std::to_string(result.column) +
                   ": " + parsed.description();
    return result;
}

std::string innerText(pugi::xml_node node) {
    auto isText = [](pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; };
    if (isText(node)) return node.value();
    // Walks the tree through parent and sibling links rather than recursing,
    // so text nested however deep cannot run out of stack.
    std::string out;
    pugi::xml_node at = node.first_child();
    while (at) {
        if (isText(at)) out += at.value();
        if (at.first_child()) {
            at = at.first_child();
            continue;
        }
        while (at != node && !at.next_sibling()) at = at.parent();
        if (at == node) break;
        at = at.next_sibling();
    }
    return out;
}

} // namespace engine
