/*
 * Checks how labels and the components built on them settle their widths and heights, wrap their
 * text and arrange an icon beside it. A label measures its caption when created and keeps that
 * box, so the tests change captions or sizes afterwards to see what moves and what stays. The
 * remaining tests cover HTML captions, rejected alignments, click targets and the fixed look of
 * bullet points.
 */
#include "UiStage.h"

#include "common/ui/BulletPoint.h"
#include "common/ui/IconLabel.h"
#include "common/ui/IconToggleLabel.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/LabelButton.h"
#include "platform/MouseEvent.h"
#include "utils/TextUtil.h"

#include <stdexcept>

using common::ui::IconLabel;
using common::ui::IconToggleLabel;
using common::ui::Image;
using common::ui::Label;
using common::ui::LabelButton;

namespace {

using LabelsTest = uitest::UiStage;

const std::string kLong = "A caption long enough to need several lines in a narrow label";

} // namespace

TEST_F(LabelsTest, WidthIsFrozenAndOnlyAGivenWidthWraps) {
    // With no text the box is just the 4 units that are added to the text width.
    auto empty = Label::create();
    EXPECT_EQ(empty->boxWidth, 4);

    auto free = Label::create("Short");
    const double first = *free->boxWidth;
    EXPECT_NEAR(first, free->textField->textWidth() + 4, 1e-9);
    // The width was taken from "Short" and does not follow the new caption. As no width was given,
    // the longer text does not wrap either and stays on one line.
    free->set_caption(kLong);
    EXPECT_EQ(free->boxWidth, first);
    EXPECT_DOUBLE_EQ(free->textField->width(), first);
    EXPECT_FALSE(free->textField->wordWrap());
    EXPECT_EQ(free->textField->numLines(), 1);

    auto wrapped = Label::create(kLong, std::nullopt, 120);
    EXPECT_TRUE(wrapped->textField->wordWrap());
    const int lines = wrapped->textField->numLines();
    EXPECT_GT(lines, 1);
    const auto height = wrapped->boxHeight;
    // A wider box makes the text flow into fewer lines, but the box height stays as first measured
    // because no new height is passed.
    wrapped->resize(400, std::nullopt);
    EXPECT_LT(wrapped->textField->numLines(), lines);
    EXPECT_EQ(wrapped->boxHeight, height);
}

TEST_F(LabelsTest, HeightsComeFromTheTextMeasure) {
    auto label = Label::create("Wj");
    // The box keeps the text height measured before fitting; the fitted field is centred on it.
    EXPECT_EQ(label->textField->height(), utils::TextUtil::calculateHeight(*label->textField));
    // The space left over is split evenly above and below the field.
    EXPECT_NEAR(label->get_content()->y(), (*label->boxHeight - label->textField->height()) / 2, 1e-9);
    // A given height of 60 sets the box but does not stretch the field, which still fits its text.
    auto given = Label::create("Wj", std::nullopt, 100, 60);
    EXPECT_EQ(given->boxHeight, 60);
    EXPECT_EQ(given->textField->height(), utils::TextUtil::calculateHeight(*given->textField));
}

TEST_F(LabelsTest, HtmlAndPlainCaptions) {
    const platform::TextFormat regular("Arial", 12, 0x000000, false);
    auto html = Label::create("<b>Bold</b> text", regular, std::nullopt, std::nullopt, 0, 1, 0, true);
    EXPECT_EQ(html->get_caption(), "Bold text");
    // The ranges refer to the text without tags: 0 to 4 is "Bold" and 5 to 9 is "text".
    EXPECT_EQ(html->textField->getTextFormat(0, 4).bold, true);
    EXPECT_NE(html->textField->getTextFormat(5, 9).bold, true);
    auto plain = Label::create("<b>Bold</b>");
    EXPECT_EQ(plain->get_caption(), "<b>Bold</b>");
    EXPECT_THROW(
        {
            try {
                // An unknown alignment throws from create itself. The inner catch compares the
                // message and then rethrows, because EXPECT_THROW would otherwise see no
                // exception.
                Label::create("x", std::nullopt, std::nullopt, std::nullopt, 0, 1, 0, false, "centre");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Horizontal Alignment <centre> is not implemented");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(LabelsTest, IconLabelWidthsAndOrder) {
    // Without an icon the gap of 10 is not charged either, so the label gets the full 200.
    auto noIcon = IconLabel::create(nullptr, 10, "Text", std::nullopt, 200);
    EXPECT_EQ(noIcon->_label->boxWidth, 200);
    EXPECT_EQ(noIcon->get_children().size(), 1u);

    auto icon = Image::create("shape:circle", false, 20, 20);
    auto withIcon = IconLabel::create(icon, 10, "Text", std::nullopt, 200);
    // The icon and the gap come off the width: 200 - 20 - 10 = 170.
    EXPECT_EQ(withIcon->_label->boxWidth, 170);
    EXPECT_EQ(withIcon->get_children().front(), icon);
    withIcon->set_paddingLeft(2);
    // Widths are worked out on resize, so it follows the padding change. A left padding of 2 costs
    // the label 4, taking it from 170 to 166.
    withIcon->resize(200, std::nullopt);
    EXPECT_EQ(withIcon->_label->boxWidth, 166);
    EXPECT_EQ(withIcon->set_caption("Other"), "Other");
    EXPECT_EQ(withIcon->get_caption(), "Other");

    auto after = IconLabel::create(Image::create("shape:circle", false, 20, 20), 0, "Text", std::nullopt, 200,
                                   std::nullopt, 0, 1, 0, false, "right");
    // With "right" the icon follows the text, so the label becomes the first child.
    EXPECT_EQ(after->get_children().front(), after->_label);
    auto sized = IconLabel::create(nullptr, 0, "Text");
    // With no width to share out there is none to compute, and the result is empty instead of 0.
    EXPECT_FALSE(sized->computeWidth(std::nullopt));
}

TEST_F(LabelsTest, ToggleLabelKeepsItsFieldHeight) {
    auto toggle = IconToggleLabel::create("One", std::nullopt, 80);
    EXPECT_EQ(toggle->get_verticalAlignment(), "top");
    const double fieldHeight = toggle->textField->height();
    // The long caption needs several lines at width 80, yet the toggle label's field keeps its
    // height. The plain label below grows with the same text, which shows that the fixed height
    // belongs to the toggle label.
    toggle->set_caption(kLong);
    EXPECT_DOUBLE_EQ(toggle->textField->height(), fieldHeight);
    auto label = Label::create("One", std::nullopt, 80);
    label->set_caption(kLong);
    EXPECT_GT(label->textField->height(), fieldHeight);
}

TEST_F(LabelsTest, LabelButtonIsTheClickTarget) {
    auto button = show(LabelButton::create("Press me"), 10, 10);
    platform::EventDispatcher* target = nullptr;
    button->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event& e) { target = e.target(); });
    input.click(15, 15);
    // The target is the button and not the text field under the pointer, so listeners can rely on
    // it.
    EXPECT_EQ(target, button.get());
    EXPECT_TRUE(button->buttonMode());
}

TEST_F(LabelsTest, BulletPointFormatAndWidths) {
    const auto format = common::ui::BulletPoint::getTextFormat();
    EXPECT_EQ(format.letterSpacing, 0.5);
    EXPECT_EQ(format.bullet, true);
    EXPECT_EQ(format.size, 15);
    EXPECT_EQ(format.color, 0x545354u);
    auto bullet = common::ui::BulletPoint::create("Point", std::nullopt, 300, 20);
    // Of the 300 given, 14 go to the dot's side and 286 remain for the text.
    EXPECT_EQ(bullet->_label->boxWidth, 286);
    EXPECT_EQ(bullet->_image->get_color(), 0x03A9F4u);
    // The dot must be the first child, so that it stands before the text.
    EXPECT_EQ(bullet->get_children().front(), bullet->_image);
}
