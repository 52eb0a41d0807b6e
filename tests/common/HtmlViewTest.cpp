/*
 * Checks how HtmlView turns a small HTML page into nested display objects, and how CoachDetails
 * lays out a photo beside columns of labels and values. The page tests flatten the display tree
 * into a short string and compare it with a table, along with the trace messages collected during
 * the build. The geometry tests then walk the same tree by child index and compare positions and
 * sizes. Child order is thus part of what is checked: adding or reordering children breaks the
 * indices as well as the strings.
 */
#include "UiStage.h"

#include "Translations.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/pdf/CoachDetails.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/Xml.h"
#include "utils/ProfileIcon.h"

using common::ui::components::HtmlView;
using common::ui::components::pdf::CoachDetails;
using Json = nlohmann::ordered_json;

namespace {

// The text fields among a container's children, in order.
std::vector<std::shared_ptr<platform::TextField>> fields(const platform::DisplayObjectContainer& c) {
    // Positions in the result count text fields alone, so they can differ from child indices when
    // other objects lie in between.
    std::vector<std::shared_ptr<platform::TextField>> out;
    for (int i = 0; i < c.numChildren(); ++i)
        if (auto f = std::dynamic_pointer_cast<platform::TextField>(c.getChildAt(i))) out.push_back(f);
    return out;
}

// Adds a text dump of the display tree to the stage fixture, so that a whole page can be compared
// in one line.
struct HtmlViewTest : uitest::UiStage {
    // "kind:text@y" for each block of a container, a nested container's blocks in brackets.
    static std::string blocks(const platform::DisplayObjectContainer& c) {
        // Recurses into sprites, so depth shows as brackets. An item with a dash label and empty
        // content reads "[T:- []]", and a list holding that single item reads "[[T:- []]]".
        std::string out;
        for (int i = 0; i < c.numChildren(); ++i) {
            const auto child = c.getChildAt(i);
            if (!out.empty()) out += " ";
            if (auto field = std::dynamic_pointer_cast<platform::TextField>(child)) {
                out += "T:" + field->text();
            } else if (auto sprite = std::dynamic_pointer_cast<platform::Sprite>(child)) {
                out += "[" + blocks(*sprite) + "]";
            } else {
                // Whatever is neither a text field nor a sprite counts as a rule, which is how an
                // hr element appears in the table.
                out += "rule";
            }
        }
        return out;
    }
};

// Line feeds vanish without leaving a space, alone or after a carriage return, so "two" and
// "three" run together. A carriage return on its own stays. A tab becomes one space, and a run of
// five spaces shrinks to one.
TEST_F(HtmlViewTest, CleaningRules) {
    EXPECT_EQ(HtmlView::cleanText("a\tb"), "a b");
    EXPECT_EQ(HtmlView::cleanText("one\r\ntwo\nthree"), "onetwothree");
    EXPECT_EQ(HtmlView::cleanText("a     b"), "a b");
    EXPECT_EQ(HtmlView::cleanText("a\rb"), "a\rb");
}

TEST_F(HtmlViewTest, BlockTable) {
    struct Case {
        const char* page;
        const char* blocks;
        const char* trace; // "" for none
    };
    // For lists, the outer bracket is the list, the next one an item, and inside it come the label
    // and the content sprite. Several rows pin down limits: bare text in an item gives empty
    // content, a paragraph with an image drops the text beside it, type 'a' yields capital letters
    // just as 'A' does, and type 'i' falls back to numbers.
    const std::vector<Case> cases = {
        {"<h1>Title</h1><h6>Small</h6><p>Text</p>", "T:Title T:Small T:Text", ""},
        {"<p><img src='x.png'/></p><p>after</p>", "[] T:after", "img: not yet"},
        {"<p>beside <img src='x.png'/></p>", "[]", "img: not yet"},
        {"<ul><li>one</li><li><p>two</p></li></ul>", "[[T:- []] [T:- [T:two]]]", ""},
        {"<ol><li><p>a</p></li><li><p>b</p></li></ol>", "[[T:1. [T:a]] [T:2. [T:b]]]", ""},
        {"<ol type='A'><li/><li/></ol><ol type='i'><li/></ol>", "[[T:A. []] [T:B. []]] [[T:1. []]]", ""},
        {"<ol><li><ol type='a'><li/><li/></ol></li><li/></ol>", "[[T:1. [[[T:A. []] [T:B. []]]]] [T:2. []]]", ""},
        {"<ul><li><hr/></li></ul>", "[[T:- [rule]]]", ""},
        {"<div><p>x</p><p>y</p></div>", "[T:x T:y]", ""},
        {"<H1>Shout</H1><table/>text at root", "", "H1: not yet"},
        {"<li>loose</li>", "[T:- []]", ""},
        {"<p>a &amp; b &lt;c&gt; <b>bold</b> <a href='u'>link</a></p>", "T:a & b <c> bold link", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Messages pile up across pages, so without this a trace from an earlier row would fail
        // the rows that expect none.
        traces.clear();
        auto view = HtmlView::create(c.page, 300);
        EXPECT_EQ(blocks(*view), c.blocks) << c.page;
        if (*c.trace) {
            // Must be an ASSERT, because the next line reads the first element, which does not
            // exist in an empty list.
            ASSERT_FALSE(traces.empty()) << c.page;
            EXPECT_NE(traces[0].find(c.trace), std::string::npos) << traces[0];
        } else {
            EXPECT_TRUE(traces.empty()) << c.page;
        }
    }
    EXPECT_DOUBLE_EQ(HtmlView::create("", 300)->width(), 0);
    // Markup has to be well formed: an unclosed tag throws instead of giving a partial view.
    EXPECT_THROW(HtmlView::create("<p>open", 300), platform::XmlError);
}

TEST_F(HtmlViewTest, PaddingsWidthsAndTheHitArea) {
    auto view = HtmlView::create("<p>first</p><p>second</p><ul><li><p>item</p><hr/></li></ul>", 300);
    auto first = std::dynamic_pointer_cast<platform::TextField>(view->getChildAt(0));
    auto second = std::dynamic_pointer_cast<platform::TextField>(view->getChildAt(1));
    ASSERT_TRUE(first && second);
    // A paragraph field is 10 taller than its text, and another 10 separates it from the next
    // block. If a line measured 14, the first field would be 24 high, the second would start at 34
    // and end at 58, and the list would start at 73, as lists add 5 more.
    EXPECT_DOUBLE_EQ(first->height(), first->textHeight() + 10);
    EXPECT_DOUBLE_EQ(second->y(), first->height() + 10);
    const auto list = std::dynamic_pointer_cast<platform::Sprite>(view->getChildAt(2));
    EXPECT_DOUBLE_EQ(list->y(), second->y() + second->height() + 10 + 5);
    const auto item = std::dynamic_pointer_cast<platform::Sprite>(list->getChildAt(0));
    const auto content = std::dynamic_pointer_cast<platform::Sprite>(item->getChildAt(1));
    EXPECT_DOUBLE_EQ(content->x(), 20);
    EXPECT_DOUBLE_EQ(content->getChildAt(0)->width(), 300); // text keeps the view's width
    // One list level indents by 20, which leaves 300 - 20 = 280 for the rule.
    EXPECT_NEAR(content->getChildAt(1)->width(), 280, 2.5); // rules narrow per level (plus the stroke)
    input.mouseMove(5, 5);
    // The point lies one unit inside the bottom right corner, so the whole box has to respond and
    // not just the drawn text.
    EXPECT_TRUE(view->hitTestPoint(view->width() - 1, view->height() - 1, true));

    // Every label, the repeated ones too, is its own text's size plus the field's gutters.
    auto lists = HtmlView::create("<ol><li/><li/></ol><ul><li/><li/><li/></ul><ol type='a'><li/><li/></ol>", 300);
    int labels = 0;
    for (int l = 0; l < lists->numChildren(); ++l) {
        const auto items = std::dynamic_pointer_cast<platform::Sprite>(lists->getChildAt(l));
        for (int i = 0; i < items->numChildren(); ++i) {
            const auto label = fields(*std::dynamic_pointer_cast<platform::Sprite>(items->getChildAt(i))).at(0);
            EXPECT_DOUBLE_EQ(label->width(), label->textWidth() + 4) << label->text();
            EXPECT_DOUBLE_EQ(label->height(), label->textHeight() + 4) << label->text();
            EXPECT_GT(label->textWidth(), 0) << label->text();
            ++labels;
        }
    }
    // The lists hold 2, 3 and 2 items. The count proves that the loops really visited each label,
    // since empty loops would pass unnoticed.
    EXPECT_EQ(labels, 7);
}

TEST_F(HtmlViewTest, CoachDetailsGeometryAndPlainValues) {
    const Json data = {{"name", "Ann <b>Lee</b>"}, {"club", "FC & Co"}, {"role", "Head"}, {"qualification", ""}};
    auto photo = utils::ProfileIcon::cropProfileIcon(platform::BitmapData(60, 60, true, 0xFF336699));
    struct Case {
        double size;
        bool withPhoto;
        int fontSize;
    };
    // The expected font size is a quarter of the block size, rounded down: 28 gives 7, 32 gives 8,
    // and 30 gives 7 from 7.5. Rows are one font size apart, so at size 28 they start at 0, 7, 14
    // and 21.
    for (const Case& c : {Case{28, true, 7}, Case{32, false, 8}, Case{30, true, 7}}) {
        auto block = CoachDetails::create(c.withPhoto ? photo : nullptr, data, c.size);
        // With a photo the labels start 4 after it, at 32 for size 28. Without one they start at
        // 4, and the child indices below move down by one.
        const double labelsX = c.withPhoto ? c.size + 4 : 4;
        ASSERT_EQ(block->numChildren(), c.withPhoto ? 3 : 2);
        const auto labels = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(block->getChildAt(c.withPhoto ? 1 : 0));
        const auto values = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(block->getChildAt(c.withPhoto ? 2 : 1));
        EXPECT_DOUBLE_EQ(labels->x(), labelsX);
        double widest = 0;
        std::string texts;
        for (int i = 0; i < 4; ++i) {
            auto label = fields(*labels)[i];
            auto value = fields(*values)[i];
            EXPECT_DOUBLE_EQ(label->y(), i * c.fontSize);
            EXPECT_EQ(label->defaultTextFormat().size, c.fontSize);
            widest = std::max(widest, label->getLineMetrics(0).width);
            texts += label->text() + value->text() + "|";
        }
        EXPECT_DOUBLE_EQ(values->x(), labelsX + widest + 4);
        // Values appear as plain text, so tags and ampersands stay visible. An empty qualification
        // still keeps its row and label.
        EXPECT_EQ(texts, "Coach: Ann <b>Lee</b>|Club: FC & Co|Role: Head|Qualf: |");
    }
    // A photo without data, and the photo blank after dispose.
    auto alone = CoachDetails::create(photo, std::nullopt, 28);
    EXPECT_EQ(alone->numChildren(), 1);
    EXPECT_NEAR(alone->width(), 28, 1e-9);
    alone->dispose();
    // Disposing the block also empties the photo that was passed in, as the test's own pointer
    // shows. The photo can't be reused afterwards, so this step comes last.
    EXPECT_EQ(photo->surface(), nullptr);
}

TEST_F(HtmlViewTest, CoachDetailsValuesStartAfterTheWidestTranslatedLabel) {
    uitest::Translations german("DE", {{"233", "Trainer:"}, {"20037", "Verein:"}, {"20038", "Rolle:"},
                                        {"20039", "Qualifikation:"}});
    // The data has just a name, yet all four label rows are built, so index 3 below is valid.
    auto block = CoachDetails::create(nullptr, Json{{"name", "A"}}, 28);
    const auto labels = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(block->getChildAt(0));
    const auto values = block->getChildAt(1);
    const auto widest = fields(*labels)[3];
    EXPECT_EQ(widest->text(), "Qualifikation: ");
    // The value column follows the longest label, here the last one, and not a fixed offset. There
    // is no photo, so the labels begin at 4 and another 4 separates the columns.
    EXPECT_DOUBLE_EQ(values->x(), 4 + widest->getLineMetrics(0).width + 4);
}

} // namespace
