/*
 * Checks that innerText joins text and CDATA in document order and copes with very deep nesting;
 * innerTextOf expects the parse to succeed before it reads the root element.
 */
#include "engine/platform/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

using namespace engine;

namespace {

std::string innerTextOf(const std::string& xml) {
    pugi::xml_document doc;
    const XmlParseResult parsed = parseXml(doc, xml, "test.xml");
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return innerText(doc.document_element());
}

TEST(Xml, innerTextJoinsTextAndCdataInDocumentOrder) {
    EXPECT_EQ(innerTextOf("<t>a<b>b<i>c</i></b><![CDATA[<d>]]><!-- no -->e<u/>f</t>"), "abc<d>ef");
    EXPECT_EQ(innerTextOf("<t><b><i></i></b></t>"), "");
    EXPECT_EQ(innerTextOf("<t>only</t>"), "only");
}

TEST(Xml, innerTextOfTextNestedAHundredThousandDeepNeedsNoDeepStack) {
    // The text lies 100,000 elements down, so a walk that recursed once per level could exhaust
    // the call stack.
    constexpr int kDepth = 100000;
    std::string xml = "<t>";
    for (int i = 0; i < kDepth; ++i) xml += "<b>";
    xml += "deep";
    for (int i = 0; i < kDepth; ++i) xml += "</b>";
    xml += "after</t>";
    EXPECT_EQ(innerTextOf(xml), "deepafter");
}

} // namespace
} // namespace veradell::test
