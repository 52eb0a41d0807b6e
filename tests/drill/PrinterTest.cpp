/*
 * Parses small XML texts, prints them again and checks the result in indented and compact form.
 * Cases mostly go through reprint, while one prints a document built node by node and another
 * checks only the length of a very deeply nested one.
 */
#include "drill/Printer.h"
#include "drill/XmlText.h"

#include <gtest/gtest.h>

namespace {

std::string reprint(const std::string& text, bool pretty) { return drill::Printer::print(drill::xml::parse(text), pretty); }

// Blank text and blank comments vanish, so an element holding nothing else closes itself. CDATA
// stays on its parent's line, and a child after it gets its tab but no line break, as in the case
// with t and b.
TEST(Printer, IndentedShapes) {
    struct Case {
        const char* xml;
        const char* printed;
    } cases[] = {
        {"<a/>", "<a/>\n"},
        {"<a><![CDATA[]]></a>", "<a/>\n"},
        {"<a><![CDATA[   ]]><!-- --></a>", "<a/>\n"},
        {"<a><b/><c/></a>", "<a>\n\t<b/>\n\t<c/>\n</a>\n"},
        {"<a><b><c><![CDATA[x]]></c></b></a>", "<a>\n\t<b>\n\t\t<c><![CDATA[x]]></c>\n\t</b>\n</a>\n"},
        {"<a><![CDATA[two\nlines]]></a>", "<a><![CDATA[two\nlines]]></a>\n"},
        {"<a><![CDATA[t]]><b/></a>", "<a><![CDATA[t]]>\t<b/>\n</a>\n"},
        {"<a>x &amp; &lt;y&gt; \"q\" 'p'</a>", "<a>\n\tx &amp; &lt;y&gt; \"q\" 'p'\n</a>\n"},
        {"<a><!--\n\tnote\r\n--></a>", "<a>\n\t<!--note-->\n</a>\n"},
        {"<?pi data?><a/>", "<?pi data?>\n<a/>\n"},
        {"<!DOCTYPE dril><a/>", "<!DOCTYPE dril>\n<a/>\n"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(reprint(c.xml, true), c.printed) << c.xml;
}

TEST(Printer, AttributesEscapedWithQuotesAndCDataVerbatim) {
    const std::string xml = "<a v=\"&amp;&lt;&gt;&quot;&#039;\nx\"><![CDATA[& < > \" ']]></a>";
    EXPECT_EQ(reprint(xml, false), xml);
}

TEST(Printer, CompactAddsNothingAndKeepsParsedWhitespace) {
    const std::string indented = "<dril field=\"0\">\n\t<thumbnail/>\n\t<notes>\n\t\t<training>\n\t\t\t<title><![CDATA[T]]>"
                                 "</title>\n\t\t</training>\n\t</notes>\n</dril>";
    EXPECT_EQ(reprint(indented, false), indented);
    pugi::xml_document built;
    auto root = built.append_child("dril");
    root.append_child("players").append_attribute("showName").set_value("false");
    root.append_child("title").append_child(pugi::node_cdata).set_value("a\tb");
    EXPECT_EQ(drill::Printer::print(built), "<dril><players showName=\"false\"/><title><![CDATA[a\tb]]></title></dril>");
}

// A parser that normalised line ends would turn \r\n into \n, and one that normalised attributes
// would turn the tab into a space; either would fail this comparison.
TEST(Printer, LineEndsAndAttributeWhitespaceSurviveAParse) {
    const std::string text = "<a v=\"one\r\ntwo\tthree\">\r\n\t<b/>\r\n</a>";
    EXPECT_EQ(reprint(text, false), text);
}

} // namespace

namespace {

TEST(Printer, DeepNestingNeedsNoCallStack) {
    constexpr int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    const auto doc = drill::xml::parse(text);
    // The innermost pair is empty and prints as one self-closing tag of 4 characters; the other
    // 199999 pairs take 3 + 4 each, 1399997 in all.
    EXPECT_EQ(drill::Printer::print(doc).size(), std::string("<a>").size() * (depth - 1) + std::string("</a>").size() * (depth - 1) + 4);
}

} // namespace
