/*
 * Checks the form of generated identifiers and random strings, then runs tables of inputs through
 * placeholder replacement and HTML escaping.
 */
#include "utils/StringUtil.h"
#include "utils/UUID.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using utils::StringUtil;

TEST(UUID, FormIsVersionFourUpperCase) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = utils::UUID::uuid();
        ASSERT_EQ(id.size(), 36u);
        // The hyphens split the 36 characters into groups of 8, 4, 4, 4 and 12.
        for (size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[p], '-') << id;
        EXPECT_EQ(id[14], '4') << id;
        // The first digit of the fourth group carries the variant bits, binary 10xx, which leaves
        // 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 200 means no identifier came twice.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(StringUtil, RandomStrings) {
    const std::string plain = StringUtil::generateRandomString();
    EXPECT_EQ(plain.size(), 16u);
    EXPECT_EQ(plain.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    const std::string upper = StringUtil::generateRandomString(32, true);
    EXPECT_EQ(upper.size(), 32u);
    EXPECT_EQ(upper.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(StringUtil::generateRandomString(0), "");
    // A negative length yields an empty string, just as zero does.
    EXPECT_EQ(StringUtil::generateRandomString(-3), "");
}

TEST(StringUtil, Placeholders) {
    struct Case {
        std::string text, value, placeholder, out;
    } cases[] = {
        {"Saved {value} of {value}", "3", "{value}", "Saved 3 of 3"},
        {"no placeholder", "3", "{value}", "no placeholder"},
        {"{value}", "{value}{value}", "{value}", "{value}{value}"}, // the value is not searched again
        {"%n files", "12", "%n", "12 files"},
        {"ab\xC3\xA9", "-", "", "a-b-\xC3\xA9"},                   // between characters, not bytes
        {"", "-", "", ""},
    };
    // An empty placeholder puts the value between neighbouring characters but not at either end:
    // three characters get two dashes, and an empty text stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::findAndReplaceValue(c.text, c.value, c.placeholder), c.out) << c.text;
}

TEST(StringUtil, EscapeHtml) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"a & b", "a &amp; b"},
        {"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},
        {"it's", "it's"},
    };
    // Text that is already escaped is escaped again, so "&amp;" gains a second "amp;". Apostrophes
    // pass through unchanged.
    for (const auto& c : cases) EXPECT_EQ(StringUtil::escapeHtml(c.in), c.out);
}
