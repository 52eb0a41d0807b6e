#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Xml, RoundTripKeepsEverything) {
    const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE d><d a=\"1\" z=\"2\" m=\"3\">\n  <![CDATA[ <raw> & ]]>"
                             "<!-- note --> x &gt; y <?pi data?><e/>\n</d>";
    const auto doc = platform::parseXml(text);
    EXPECT_EQ(platform::printXml(doc), text);

    std::vector<platform::XmlKind> kinds;
    for (const auto& n : doc.children()) kinds.push_back(platform::xmlKind(n));
    EXPECT_EQ(kinds, (std::vector{platform::XmlKind::ProcessingInstruction, platform::XmlKind::DocType,
                                  platform::XmlKind::Element}));
    kinds.clear();
    for (const auto& n : doc.child("d").children()) kinds.push_back(platform::xmlKind(n));
    using K = platform::XmlKind;
    EXPECT_EQ(kinds, (std::vector{K::PCData, K::CData, K::Comment, K::PCData, K::ProcessingInstruction, K::Element,
                                  K::PCData}));
    EXPECT_STREQ(doc.first_child().name(), "xml");
}

TEST(Xml, EntitiesAndEscaping) {
    auto doc = platform::parseXml("<a t=\"&lt;&quot;\">&amp;&lt;&unknown;</a>");
    EXPECT_STREQ(doc.child("a").text().get(), "&<&unknown;");
    EXPECT_STREQ(doc.child("a").attribute("t").value(), "<\"");
    doc.child("a").append_attribute("q") = "x>&";
    doc.child("a").append_child(pugi::node_cdata).set_value("]]");
    EXPECT_EQ(platform::printXml(doc), "<a t=\"&lt;&quot;\" q=\"x>&amp;\">&amp;&lt;&amp;unknown;<![CDATA[]]]]></a>");
}

TEST(Xml, ErrorsGiveDescriptionAndOffset) {
    try {
        platform::parseXml("<a><b></a>");
        FAIL();
    } catch (const platform::XmlError& e) {
        EXPECT_STREQ(e.what(), "Start-end tags mismatch at offset 8");
        EXPECT_EQ(e.offset(), 8u);
    }
    EXPECT_THROW(platform::parseXml("<a/>", 3), platform::XmlError);
}
