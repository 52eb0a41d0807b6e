/*
 * Checks the file name, email and single-line rules, mostly through tables of input and expected
 * result.
 */
#include "documents/Validation.h"

#include <gtest/gtest.h>

#include <string>

using utils::Validation;

TEST(Validation, RestrictTextsFollowTheDenyList) {
    // The literal ends in two backslashes, an escaped one as a restrict pattern needs it, while
    // the readable list below shows just one.
    EXPECT_EQ(Validation::get_fileNameRestrict(), "^!\"*/:<>?|\xC2\xB1\xC2\xBA\\\\");
    EXPECT_EQ(Validation::get_fileNameRestrictList(), "^ ! \" * / : < > ? | \xC2\xB1 \xC2\xBA \\");
}

// Forbidden characters each become a dash, blanks at the ends go, and the length is limited to 116
// UTF-16 units. Trimming also applies after the cut: 109 letters and 7 blanks fill the limit, and
// the blanks are then dropped. With 115 letters an emoji would end at unit 117, so it is left out;
// after 114 it just fits.
TEST(Validation, ValidFileNames) {
    const std::string a116(116, 'a');
    const std::string emoji = "\xF0\x9F\x98\x80"; // one character, two UTF-16 units
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Plan: A/B?", "Plan- A-B-"},
        {"  spaced\t\n", "spaced"},
        {"   ", ""},
        {"^x\xC2\xB1y\xC2\xBAz\\", "-x-y-z-"},
        {std::string(120, 'b'), std::string(116, 'b')},
        {a116, a116},
        {std::string(109, 'c') + std::string(7, ' ') + "tail", std::string(109, 'c')},
        // An astral character straddling the limit goes whole.
        {std::string(115, 'd') + emoji + "e", std::string(115, 'd')},
        {std::string(114, 'd') + emoji + "e", std::string(114, 'd') + emoji},
        // 58 astral characters are exactly 116 units.
        {[&] { std::string s; for (int i = 0; i < 60; ++i) s += emoji; return s; }(),
         [&] { std::string s; for (int i = 0; i < 58; ++i) s += emoji; return s; }()},
    };
    for (const auto& c : cases) EXPECT_EQ(Validation::getValidFileName(c.in), c.out) << c.in;
}

// Blanks around the address are accepted, but other words before or after it are not. Numbers in a
// bracketed address are range checked, so 300 fails.
TEST(Validation, EmailMustBeTheWholeText) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"coach@club.org", true},
        {"COACH@CLUB.ORG", true},
        {"  first.last+tag@mail.example.co.uk \n", true},
        {"\"quoted!name\"@club.org", true},
        {"\"quoted name\"@club.org", false}, // the quoted form takes no blank
        {"a@[192.168.0.1]", true},
        {"coach@localhost", false},
        {"no-at-sign.org", false},
        {"call me at a@b.co today", false},
        {"a@b.co today", false},
        {"", false},
        {"a@[300.1.1.1]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Validation::validateEmail(c.text), c.valid) << c.text;
}

TEST(Validation, OneLine) {
    // A CR LF pair becomes one space, not two; a CR on its own is kept.
    EXPECT_EQ(Validation::oneLine("two\r\nlines"), "two lines");
    EXPECT_EQ(Validation::oneLine("a\nb\n"), "a b ");
    EXPECT_EQ(Validation::oneLine("lone\rreturn"), "lone\rreturn");
}
