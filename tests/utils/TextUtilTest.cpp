/*
 * Checks text measuring, vertical centring and cutting to a number of lines, on real text fields
 * laid out with a fixed font. Expected heights are computed from the line metrics the field itself
 * reports, so they follow the font rather than fixed pixel values. The last test covers the helper
 * that finds a cut position without splitting a character.
 */
#include "utils/TextUtil.h"

#include "platform/TextField.h"
#include "utils/TextScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using platform::TextField;
using platform::TextFormat;
using utils::TextUtil;

namespace {

const std::string font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Without a leading argument the format's leading stays unset, which is how the tests get a field
// that adds no space between lines.
std::shared_ptr<TextField> field(double width, std::optional<double> leading = {}) {
    auto f = TextField::create();
    TextFormat format(font, 20);
    format.leading = leading;
    f->setDefaultTextFormat(format);
    f->setWidth(width);
    f->setHeight(200);
    return f;
}

} // namespace

TEST(TextUtil, HeightCountsEveryLeadingButTheLastAndTheFormats) {
    const auto one = field(300);
    one->setText("Wj");
    const auto m = one->getLineMetrics(0);
    // Adding 0.5 before the floor rounds the height to the nearest whole number.
    EXPECT_EQ(TextUtil::calculateHeight(*one), int(std::floor(m.ascent + m.descent + 4 + 0.5)));
    const auto two = field(300, 5);
    two->setText("Wj\nWj");
    // Two lines have one gap, so a leading of 5 counts once between them; the second 5 is the
    // format's own leading, added on top. The metrics of the single-line field serve here because
    // both use the same font and size.
    EXPECT_EQ(TextUtil::calculateHeight(*two), int(std::floor(2 * (m.ascent + m.descent) + 5 + 4 + 5 + 0.5)));
    EXPECT_DOUBLE_EQ(TextUtil::calculateWidth(*one), m.width);
}

TEST(TextUtil, CentresVertically) {
    const auto f = field(100);
    f->setHeight(20);
    TextUtil::verticalCenter(*f, 100);
    // (100 - 20) / 2 = 40; the offset of 3 in the next call is subtracted, giving 37.
    EXPECT_EQ(f->y(), 40);
    TextUtil::verticalCenter(*f, 100, 3);
    EXPECT_EQ(f->y(), 37);

    f->setText("anything");
    TextUtil::verticalCenterTextInput(*f, 100, 0, false, 2);
    // The call replaces the field's text with its measuring sample, so a caller must set the real
    // text afterwards.
    EXPECT_EQ(f->text(), "Wj");
    const double h = f->height();
    EXPECT_EQ(h, 2 * TextUtil::calculateHeight(*f));
    EXPECT_EQ(f->y(), (100 - h) * 0.5);
}

TEST(TextUtil, CutAndSet) {
    struct Case {
        std::string text;
        int lines;
        bool cut;
    } cases[] = {
        {"", 1, false},
        {"Plan", 1, false},
        {"Passing drill in the final third with overlaps", 1, true},
        {"Passing drill in the final third with overlaps and a finish on goal", 2, true},
        {"Passing drill in the", 3, false}, // wraps into fewer lines than allowed: set whole
        {"Rondo", 2, false},
    };
    for (const auto& c : cases) {
        for (const bool wrap : {false, true}) {
            const auto f = field(120);
            f->setWordWrap(wrap);
            // The return value tells whether the text was shortened. The field's own word wrap
            // setting must come back unchanged either way.
            EXPECT_EQ(TextUtil::cutAndSet(*f, c.text, c.lines), c.cut) << c.text;
            EXPECT_EQ(f->wordWrap(), wrap);
            if (!c.cut) {
                EXPECT_EQ(f->text(), c.text);
                continue;
            }
            const std::string shown = f->text();
            ASSERT_TRUE(shown.ends_with("...")) << shown;
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_LT(kept.size(), c.text.size());
            // What precedes the dots must be an unaltered beginning of the text.
            EXPECT_EQ(c.text.rfind(kept, 0), 0u) << shown;
            // Wrapping is switched on before counting, because with it off a long text would stay
            // on one line and the limit would hold trivially.
            f->setWordWrap(true);
            EXPECT_LE(f->numLines(), c.lines) << shown;
        }
    }
}

TEST(TextUtil, CutsNeverSplitACharacter) {
    const std::string text = "ab\xF0\x9F\x98\x80" "c"; // a, b, one astral character (2 units), c
    struct Case {
        // Units are UTF-16, the result is a byte offset. Three units would end inside the
        // surrogate pair, so the cut falls back to byte 2; four units take the whole character, 2
        // + 4 = 6 bytes. A count past the end gives the full 7.
        long units;
        size_t bytes;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 6}, {5, 7}, {99, 7}};
    for (const auto& c : cases) EXPECT_EQ(utils::text::prefixOfUtf16Units(text, c.units), c.bytes) << c.units;
}
