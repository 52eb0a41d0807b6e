/*
 * Tests Box, a container that places its content by alignment words and paddings and draws a
 * background, border and rounded corners around it. A table of cases covers placement and the
 * errors for unknown words, and further tests cover stretching, missing sizes and the setters that
 * trigger a new layout. Drawing is checked by reading pixels from a rendered frame, and mouse hits
 * by asking the stage for the target at a point. White pixels are the bare stage.
 */
#include "UiStage.h"

#include "common/ui/Box.h"

#include <optional>
#include <stdexcept>

using common::ui::Box;
using uitest::block;

namespace {

using BoxTest = uitest::UiStage;

// Content 100 × 20 in a 200 × 40 box; the table gives the words and paddings, and where the content lands.
struct PlaceCase {
    // The words are optional, and a missing one is an error of its own, reported as <null>.
    Box::Word horizontal;
    Box::Word vertical;
    double left, right, top, bottom;
    double x, y;           // expected position (when no error)
    const char* error;     // expected error text, or null
};

} // namespace

TEST_F(BoxTest, WordsAndPaddingsPlaceTheContent) {
    // With "right" the content lands at 200 - 100 - 10 = 90. With "center" and a left padding of
    // 20 it lands at 50 + 20 = 70, and with "middle" and a bottom padding of 6 at 10 - 6 = 4. The
    // word "none" leaves it at its starting 3, 7. In the error cases an axis keeps its start if
    // its word fails: "left" with "Middle" has already moved x to 4 when the vertical word throws,
    // and y stays 7.
    const std::vector<PlaceCase> cases = {
        {"center", "middle", 0, 0, 0, 0, 50, 10, nullptr},
        {"left", "top", 10, 10, 10, 10, 10, 10, nullptr},
        {"right", "bottom", 10, 10, 10, 10, 90, 10, nullptr},
        // The whole right padding comes off "center", and the bottom one off "middle".
        {"center", "middle", 20, 0, 0, 6, 70, 4, nullptr},
        {"none", "none", 5, 5, 5, 5, 3, 7, nullptr},
        {"centre", "middle", 0, 0, 0, 0, 3, 7, "Horizontal Alignment <centre> is not implemented"},
        {std::nullopt, "middle", 0, 0, 0, 0, 3, 7, "Horizontal Alignment <null> is not implemented"},
        {"left", "Middle", 4, 0, 0, 0, 4, 7, "Vertical Alignment <Middle> is not implemented"},
        {"left", std::nullopt, 4, 0, 0, 0, 4, 7, "Vertical Alignment <null> is not implemented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal.value_or("null") + "/" + c.vertical.value_or("null"));
        auto content = block(100, 20);
        content->setX(3);
        content->setY(7);
        // Starts with "none" on both axes, so that setting the paddings does not move the content
        // before the words under test are applied.
        auto box = Box::create(content, 200, 40, 0, 1, 0, 0, "none", "none");
        box->setAllPaddings(0);
        box->set_paddingLeft(c.left);
        box->set_paddingRight(c.right);
        box->set_paddingTop(c.top);
        box->set_paddingBottom(c.bottom);
        // Puts the content back at its start, so that a final 3 or 7 shows an axis was left alone.
        content->setX(3);
        content->setY(7);
        try {
            // The horizontal word goes first, so its error comes before the vertical word is set.
            box->set_horizontalAlignment(c.horizontal);
            box->set_verticalAlignment(c.vertical);
            box->sizeBox({}, {});
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_EQ(c.error, nullptr);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
        // Checked after an error too, since the position reached by then is part of what the table
        // expects.
        EXPECT_DOUBLE_EQ(content->x(), c.x);
        EXPECT_DOUBLE_EQ(content->y(), c.y);
    }
}

TEST_F(BoxTest, StretchReachesANestedBoxsOwnLayout) {
    auto inner = Box::create(block(20, 10), 50, 30);
    auto outer = Box::create(inner, 200, 40, 0, 1, 0, 10, "stretch", "stretch");
    // Stretching ignores the outer box's padding of 10: the inner box starts at 0, 0 and takes the
    // full 200 × 40.
    EXPECT_DOUBLE_EQ(inner->x(), 0);
    EXPECT_DOUBLE_EQ(inner->y(), 0);
    // The inner box laid itself out at the new size before being scaled to it.
    EXPECT_EQ(inner->boxWidth, 200);
    EXPECT_EQ(inner->boxHeight, 40);
    EXPECT_NEAR(inner->width(), 200, 1e-9);
}

TEST_F(BoxTest, UnsizedBoxTakesTheFirstChildsSize) {
    auto icon = block(24, 24);
    // Without a width or height the box takes 24 × 24 from the icon. The padding of 4 neither
    // enlarges it nor moves the icon.
    auto box = Box::create(icon, std::nullopt, std::nullopt, 0, 1, 0, 4);
    EXPECT_EQ(box->boxWidth, 24);
    EXPECT_EQ(box->boxHeight, 24);
    EXPECT_DOUBLE_EQ(icon->x(), 0);
    EXPECT_DOUBLE_EQ(icon->y(), 0);

    auto half = Box::create(nullptr, 150, std::nullopt, 0xFF0000);
    // With no content and no height the box has no full size, so no background is drawn yet. The
    // later resize supplies the height, and its missing width keeps the 150.
    EXPECT_TRUE(half->graphics().isEmpty());
    half->resize(std::nullopt, 30);
    EXPECT_FALSE(half->graphics().isEmpty());
    EXPECT_EQ(half->boxWidth, 150);
}

TEST_F(BoxTest, BackgroundBorderAndCorners) {
    auto plain = show(Box::create(nullptr, 100, 30, 0xFF0000), 10, 10);
    auto bordered = show(Box::create(nullptr, 100, 30, 0x00FF00), 150, 10);
    bordered->lineStyle(4, 0x0000FF);
    auto topRound = show(Box::create(nullptr, 100, 40, 0x0000FF, 1, 12), 10, 100);
    topRound->set_roundBottom(false);
    auto black = show(Box::create(nullptr, 100, 30, 0x000000), 150, 100);
    const auto image = frame("box-background");
    EXPECT_EQ(rgb(image, 12, 12), 0xFF0000u);
    EXPECT_EQ(rgb(image, 108, 38), 0xFF0000u);
    // The border lies inside the box: outermost pixels are border, the stage shows just outside.
    EXPECT_EQ(rgb(image, 150, 25), 0x0000FFu);
    // The box spans x from 150 up to 250, so 249 is its last column and 250 is already stage.
    EXPECT_EQ(rgb(image, 249, 25), 0x0000FFu);
    EXPECT_EQ(rgb(image, 250, 25), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 200, 25), 0x00FF00u);
    // Rounded top corners, square bottom ones.
    EXPECT_EQ(rgb(image, 11, 101), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 108, 101), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 11, 138), 0x0000FFu);
    EXPECT_EQ(rgb(image, 108, 138), 0x0000FFu);
    // Colour 0 paints nothing, yet the box takes hits.
    EXPECT_EQ(rgb(image, 200, 115), 0xFFFFFFu);
    // The black box looks like bare stage, but the mouse still finds it, so hits cannot be judged
    // by what is drawn.
    EXPECT_EQ(stage.mouseTargetAt(200, 115), black.get());
}

TEST_F(BoxTest, MaskClipsDrawingAndHits) {
    auto wide = block(300, 20, 0xFF0000);
    auto box = show(Box::create(wide, 100, 40, 0, 1, 0, 0, "left", "top"), 20, 20);
    box->set_masked(true);
    auto image = frame("box-mask");
    EXPECT_EQ(rgb(image, 110, 25), 0xFF0000u);
    // The box ends at x = 20 + 100 = 120. At 130 the wide block is neither drawn nor hit, and the
    // mouse falls through to the stage.
    EXPECT_EQ(rgb(image, 130, 25), 0xFFFFFFu);
    EXPECT_EQ(stage.mouseTargetAt(110, 25), wide.get());
    EXPECT_EQ(stage.mouseTargetAt(130, 25), &stage);
    box->set_masked(false);
    image = frame();
    EXPECT_EQ(rgb(image, 130, 25), 0xFF0000u);
}

TEST_F(BoxTest, OnlyRealChangesLayOutAgain) {
    auto content = block(10, 10);
    auto box = Box::create(content, 100, 40, 0, 1, 0, 0, "left", "top");
    // A moved content shows whether the setter laid the box out again.
    const auto laysOut = [&](const std::function<void()>& set) {
        // A layout with "left" puts x back at the left padding, never at 55, so a value still at
        // 55 means that no layout ran.
        content->setX(55);
        set();
        return content->x() != 55;
    };
    EXPECT_FALSE(laysOut([&] { box->set_paddingTop(0); }));
    EXPECT_FALSE(laysOut([&] { box->set_horizontalAlignment("left"); }));
    EXPECT_FALSE(laysOut([&] { box->set_padding(0); }));
    EXPECT_FALSE(laysOut([&] { box->set_roundTop(true); }));
    // A plain field, not a setter, so assigning it lays nothing out.
    EXPECT_FALSE(laysOut([&] { box->backgroundRadius = 5; }));
    // This setter lays out even though the colour was 0 already, and set_content does the same for
    // the content already held.
    EXPECT_TRUE(laysOut([&] { box->set_backgroundColor(0); }));
    EXPECT_TRUE(laysOut([&] { box->set_paddingLeft(2); }));
    EXPECT_TRUE(laysOut([&] { box->set_padding(3); }));
    EXPECT_TRUE(laysOut([&] { box->set_content(content); }));
}
