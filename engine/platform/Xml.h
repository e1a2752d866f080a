#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace engine {

struct XmlParseResult {
    bool ok = false;
    std::string error; // "<source>:<line>:<column>: <what went wrong>" when not ok
    int line = 0;      // 1-based, where the parser stopped
    int column = 0;    // 1-based, in characters
};

// Parses text into doc with entity decoding; a failure names the source and
// the line and column where parsing stopped.
XmlParseResult parseXml(pugi::xml_document& doc, std::string_view text, std::string_view sourceName);

// The text of every text and CDATA node below node, in document order.
std::string innerText(pugi::xml_node node);

} // namespace engine
