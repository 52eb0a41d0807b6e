/*
 * Parses a small HTML subset into plain text plus formatting runs, and writes such runs back as
 * markup. Both directions take a base format: relative sizes are counted from it when parsing, and
 * text that equals it is written without tags. Run positions are byte offsets into the text, not
 * character counts. One table covers well-formed and malformed input; a round trip then checks
 * that writer and parser agree.
 */
#include "platform/HtmlText.h"

#include <gtest/gtest.h>

#include <functional>

using platform::TextFormat;
using platform::TextRun;
namespace html = platform::html;
namespace runs = platform::runs;

namespace {

const TextFormat Base("Base", 12, 0x000000);

// With Base as the default, a property the markup never sets reads as Base's value, or as unset
// where Base has none.
TextFormat at(const html::Parsed& p, size_t byte) { return runs::at(p.runs, byte, Base); }

} // namespace

TEST(HtmlText, ParsesTheSubsetIntoRuns) {
    struct Case {
        const char* markup;
        const char* text;
        std::function<void(const html::Parsed&)> check;
    };
    // A null check means that the text and the run coverage say enough. Malformed cases keep as
    // much text as possible: an unfinished tag stays as literal text, as do character references
    // to 0, to surrogates and beyond 0x10FFFF. A closing tag also ends what was opened inside it,
    // so with b and i closed in the wrong order, the y after the closing b is no longer italic.
    const Case cases[] = {
        {"<b>bold</b> plain", "bold plain",
         [](const html::Parsed& p) {
             EXPECT_TRUE(at(p, 0).bold.value_or(false));
             // Byte 4 is the space after the bold word. Bold is unset there, not false, because
             // neither the markup nor Base mentions it.
             EXPECT_FALSE(at(p, 4).bold.has_value());
             EXPECT_EQ(p.runs.size(), 2u);
         }},
        {"<I>it</I><u>un</u>", "itun",
         [](const html::Parsed& p) {
             EXPECT_TRUE(at(p, 0).italic.value_or(false));
             EXPECT_TRUE(at(p, 2).underline.value_or(false));
             EXPECT_FALSE(at(p, 2).italic.has_value());
         }},
        {"a<br>b<br/>c<BR />d", "a\nb\nc\nd", nullptr},
        {"<p align=\"center\">x</p><p align='right'>y</p>z", "x\ny\nz",
         [](const html::Parsed& p) {
             // The paragraph ends put line breaks at bytes 1 and 3, so the letters are at 0, 2 and
             // 4. The last stands outside any paragraph and has no alignment.
             EXPECT_EQ(at(p, 0).align, "center");
             EXPECT_EQ(at(p, 2).align, "right");
             EXPECT_FALSE(at(p, 4).align.has_value());
         }},
        {"<font color=\"#FF0000\" size=\"+2\" face=\"Other\">r</font><font size='-3'>s</font><font size=20>t</font>",
         "rst",
         [](const html::Parsed& p) {
             EXPECT_EQ(at(p, 0).color, 0xFF0000u);
             // A signed size is relative to the base of 12: 12 + 2 = 14, and 12 - 3 = 9 for the
             // next letter. Without a sign, 20 is taken as it is.
             EXPECT_EQ(at(p, 0).size, 14);
             EXPECT_EQ(at(p, 0).font, "Other");
             EXPECT_EQ(at(p, 1).size, 9);
             EXPECT_EQ(at(p, 2).size, 20);
             EXPECT_EQ(at(p, 2).font, "Base");
         }},
        {"<a href=\"event:go\" target=\"_blank\">link</a>", "link",
         [](const html::Parsed& p) {
             EXPECT_EQ(at(p, 0).url, "event:go");
             EXPECT_EQ(at(p, 0).target, "_blank");
         }},
        {"&amp;&lt;&gt;&quot;&apos;&nbsp;&#65;&#x42;&#X43;&bogus;&amp", "&<>\"'\u00A0ABC&bogus;&amp", nullptr},
        {"<unknown attr=1>kept</unknown><img src=\"x.png\">", "kept", nullptr},
        {"<!-- a <b> comment -->z", "z", nullptr},
        {"  spaced\t text  ", "  spaced\t text  ", nullptr},
        // Malformed markup is read as far as it makes sense.
        {"<b>unclosed", "unclosed", [](const html::Parsed& p) { EXPECT_TRUE(at(p, 0).bold.value_or(false)); }},
        {"text <b", "text <b", nullptr},
        {"</i>stray close", "stray close", nullptr},
        {"<font size=abc color=nothex>x</font>", "x",
         [](const html::Parsed& p) {
             // Attribute values that cannot be read are ignored one by one, so size and colour
             // stay those of Base and the letter is kept.
             EXPECT_EQ(at(p, 0).size, 12);
             EXPECT_EQ(at(p, 0).color, 0u);
         }},
        {"&#xZZ;&#0;&#x110000;&#xD800;&#;&", "&#xZZ;&#0;&#x110000;&#xD800;&#;&", nullptr},
        {"<b><i>x</b>y</i>", "xy", [](const html::Parsed& p) { EXPECT_FALSE(at(p, 1).italic.has_value()); }},
        {"<<>>", ">", nullptr},
        {"<font color=\"#00ff00\" size=\"", "<font color=\"#00ff00\" size=\"", nullptr},
        {"<p>one<p>two", "one\ntwo", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        const html::Parsed p = html::parse(c.markup, Base);
        EXPECT_EQ(p.text, c.text) << c.markup;
        // Runs must tile the text without gap or overlap: each starts where the one before ended,
        // and the last ends at the text's length. For empty text, covered stays 0 and still
        // matches.
        size_t covered = 0;
        for (const TextRun& r : p.runs) {
            EXPECT_EQ(r.begin, covered) << c.markup;
            covered = r.end;
        }
        EXPECT_EQ(covered, p.text.size()) << c.markup;
        if (c.check)
            c.check(p);
    }
}

TEST(HtmlText, WritesMarkupThatReadsBackTheSame) {
    for (const char* markup :
         {"<b>bold</b> and <i>it</i>", "a<br>b", "<p align=\"center\">mid</p>end",
          "<font face=\"Other\" size=\"20\" color=\"#123456\"><a href=\"http://x\"><u>u &amp; &lt;</u></a></font>",
          // empty lines next to aligned paragraphs
          "a<br><br><p align=\"center\">b</p>", "<br><p align=\"right\">b</p>", "<p align=\"center\">a</p><p></p>",
          "<p align=\"center\">a</p><br><p align=\"center\">c</p>"}) {
        const html::Parsed first = html::parse(markup, Base);
        const std::string written = html::write(first.text, first.runs, Base);
        // Compares parsed results and not markup, since the writer may spell the same formatting
        // differently from the input.
        const html::Parsed second = html::parse(written, Base);
        EXPECT_EQ(second.text, first.text) << written;
        // Must stop the test on a mismatch, because the loop below indexes both lists by the first
        // one's size.
        ASSERT_EQ(second.runs.size(), first.runs.size()) << written;
        for (size_t i = 0; i < first.runs.size(); ++i)
            EXPECT_TRUE(second.runs[i].format == first.runs[i].format) << written << " run " << i;
    }
    EXPECT_EQ(html::write("plain", {{0, 5, Base}}, Base), "plain");
}
