/*
 * Checks child lookup and text extraction on small parsed documents, including the errors raised
 * for nodes of the wrong kind.
 */
#include "utils/XmlUtils.h"

#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <stdexcept>

using utils::XmlUtils;

namespace {
pugi::xml_document parse(const char* text) {
    return platform::parseXml(text);
}

// Turns the exception into its message, so that a call which fails to throw shows up as "no error"
// in the comparison.
std::string kindError(pugi::xml_node node) {
    try {
        XmlUtils::text(node);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}
} // namespace

TEST(XmlUtils, ElementFindsTheFirstDirectChildByName) {
    const auto doc = parse("<dril><pitch n='1'/><x><pitch n='nested'/></x><pitch n='2'/></dril>");
    const auto root = XmlUtils::element(doc, "dril");
    ASSERT_TRUE(root);
    EXPECT_STREQ(XmlUtils::element(root, "pitch").attribute("n").value(), "1");
    // Names are matched with case, and a missing child gives an empty node instead of an
    // exception.
    EXPECT_FALSE(XmlUtils::element(root, "Pitch"));
    EXPECT_FALSE(XmlUtils::element(root, "missing"));
    // Looking for a child in an empty node throws, whereas text of an empty node is simply an
    // empty string.
    EXPECT_THROW(XmlUtils::element(pugi::xml_node(), "x"), std::runtime_error);
}

TEST(XmlUtils, TextTakesOnlyDirectPCData) {
    const auto doc = parse("<r><a>ab<b>inner</b>cd</a><c><![CDATA[hidden]]></c><d><!--note--> x </d></r>");
    const auto r = XmlUtils::element(doc, "r");
    // The pieces on both sides of the nested element are joined and its own text is left out;
    // CDATA and comments do not count as text either.
    EXPECT_EQ(XmlUtils::text(XmlUtils::element(r, "a")), "abcd");
    EXPECT_EQ(XmlUtils::text(XmlUtils::element(r, "c")), "");
    EXPECT_EQ(XmlUtils::text(XmlUtils::element(r, "d")), " x ");
    EXPECT_EQ(XmlUtils::text(pugi::xml_node()), "");
}

TEST(XmlUtils, WrongNodeKindsNameTheKind) {
    // The prologue holds a declaration, a doctype and an instruction in that order, so stepping
    // back from the root reaches the instruction first, then the doctype. The declaration is
    // reported under the same name as an instruction.
    const auto doc = parse("<?xml version='1.0'?><!DOCTYPE r><?pi x?><r>t<![CDATA[c]]><!--k--></r>");
    const auto r = XmlUtils::element(doc, "r");
    struct Case {
        pugi::xml_node node;
        const char* kind;
    } cases[] = {
        {doc.first_child(), "ProcessingInstruction"}, // the declaration
        {doc.child("r").previous_sibling().previous_sibling(), "DocType"},
        {doc.child("r").previous_sibling(), "ProcessingInstruction"},
        {r.first_child(), "PCData"},
        {r.first_child().next_sibling(), "CData"},
        {r.last_child(), "Comment"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindError(c.node), std::string("Bad node type, expected Element or Document but found ") + c.kind);
}
