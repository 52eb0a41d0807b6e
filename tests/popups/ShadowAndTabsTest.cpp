/*
 * Checks the popup shadow and the tab buttons from two sides: the bounds, sizes and alpha of the
 * display objects, and the pixels of a rendered frame. The shadow tests build a shadow for several
 * popup sizes and then look at the one around a shown popup. The tab tests create both kinds of
 * tab against one popup, which need not be shown. Only tabs put on a layer of the stage can be
 * sampled for colour, so the look test adds its tabs first.
 */
#include "popups/PopupShadow.h"
#include "popups/PopupHorizontalTabButton.h"
#include "popups/PopupVerticalTabButton.h"

#include "PopupStage.h"
#include "platform/Bitmap.h"

using popups::Popup;
using popups::PopupShadow;

namespace {

using ShadowTest = popuptest::PopupStage;

TEST_F(ShadowTest, ImagesAreRenderedOnceAndPiecesFrameEverySize) {
    // This first call makes sure the shared images exist before their address is noted. Each later
    // size must report the same address, so a second rendering would show up as a changed pointer.
    PopupShadow::create(600, 200);
    const auto* assets = PopupShadow::assets();
    ASSERT_NE(assets, nullptr);
    struct Case {
        unsigned w, h;
        double across, down;
    };
    // Both stretched lengths are the popup's size less 144, and never below zero: 600 gives 456,
    // 200 gives 56, 144 gives exactly 0, and 100 by 60 would be negative and also gives 0.
    for (const Case& c : std::vector<Case>{{600, 200, 456, 56}, {144, 300, 0, 156}, {100, 60, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto shadow = PopupShadow::create(c.w, c.h);
        EXPECT_EQ(PopupShadow::assets(), assets);
        ASSERT_EQ(shadow->numChildren(), 16);
        for (int i = 0; i < 16; ++i) {
            const auto piece = std::dynamic_pointer_cast<platform::Bitmap>(shadow->getChildAt(i));
            ASSERT_NE(piece, nullptr);
            EXPECT_TRUE(piece->bitmapData() == assets->first || piece->bitmapData() == assets->second ||
                        piece->bitmapData() == assets->third);
        }
        // The stretched middles of the top and the left side.
        EXPECT_NEAR(shadow->getChildAt(2)->getBounds(shadow.get()).width, c.across, 1e-9);
        EXPECT_NEAR(shadow->getChildAt(6)->getBounds(shadow.get()).height, c.down, 1e-9);
        const auto bounds = shadow->getBounds(shadow.get());
        // The shadow reaches 64 beyond the popup on each side, so 600 by 200 becomes 728 by 328.
        // This holds for the smallest case too, where nothing is left to stretch.
        EXPECT_NEAR(bounds.x, -64, 1e-9);
        EXPECT_NEAR(bounds.y, -64, 1e-9);
        EXPECT_NEAR(bounds.width, c.w + 128.0, 1e-9);
        EXPECT_NEAR(bounds.height, c.h + 128.0, 1e-9);
        EXPECT_DOUBLE_EQ(shadow->alpha(), 0.4);
    }
}

TEST_F(ShadowTest, HaloDarkensOutwardsFromThePopupEdge) {
    auto popup = Popup::create(600, 200, {.closable = false, .showFooter = false, .showHeader = false});
    popups().showPopup(popup);
    frames(1);
    // With the mask hidden, the samples compare the shadow alone.
    main->get_overlay()->asyncMask()->setVisible(false);
    const auto image = frame("shadow");
    const int x = int(popup->x()), y = int(popup->y());
    // One colour byte is enough to compare greys; a lower number is darker.
    const auto grey = [&](int px, int py) { return int(image.at(px, py) & 0xFF); };
    EXPECT_LT(grey(x - 4, y + 100), grey(x - 30, y + 100));
    // The added 1 makes this "not lighter than", so equal greys pass. The second sample lies 70
    // out, past the shadow's reach of 64.
    EXPECT_LT(grey(x - 30, y + 100), grey(x - 70, y + 100) + 1);
    EXPECT_LT(grey(x + 300, y + 204), grey(x + 300, y + 240));
}

using TabTest = popuptest::PopupStage;

TEST_F(TabTest, TopTabsGrowWithTheirCaptionUpTo150AndSideTabsNever) {
    const auto popup = Popup::create(600, 400);
    const auto shortTab = popups::PopupHorizontalTabButton::create("s", "A", std::nullopt, popup);
    const auto midTab = popups::PopupHorizontalTabButton::create("m", "Sessions", std::nullopt, popup);
    const auto longTab = popups::PopupHorizontalTabButton::create(
        "l", "A caption far too long for any tab of a dialog", std::nullopt, popup);
    EXPECT_DOUBLE_EQ(shortTab->boxHeight.value_or(0), 26);
    EXPECT_LT(shortTab->boxWidth.value_or(0), midTab->boxWidth.value_or(0));
    EXPECT_GT(shortTab->boxWidth.value_or(0), 25 + 8);
    EXPECT_LT(midTab->boxWidth.value_or(0), 158);
    // The box is 8 wider than the tab itself, hence 158 for the widest tab of 150.
    EXPECT_DOUBLE_EQ(longTab->boxWidth.value_or(0), 158);
    EXPECT_DOUBLE_EQ(longTab->getTabWidth(), 150);
    for (const auto* caption : {"1", "A caption far too long for any tab of a dialog"}) {
        const auto side = popups::PopupVerticalTabButton::create("v", caption, std::nullopt, popup);
        EXPECT_DOUBLE_EQ(side->boxWidth.value_or(0), 35);
        EXPECT_DOUBLE_EQ(side->boxHeight.value_or(0), 25);
    }
}

TEST_F(TabTest, ActiveDisabledAndTitleChangeTheLook) {
    const auto popup = Popup::create(600, 400);
    auto top = popups::PopupHorizontalTabButton::create("t", "Drills", std::string("assets:icon_close"), popup);
    auto side = popups::PopupVerticalTabButton::create("v", "2", std::nullopt, popup);
    main->topMostLayer->addChild(top);
    main->topMostLayer->addChild(side);
    // The tabs are set apart so that neither covers the pixel sampled on the other.
    top->setX(100);
    side->setX(300);
    const auto colourAt = [&](const std::shared_ptr<popups::PopupTabButton>& tab) {
        // A new frame is taken for each sample, so a state set just before is what gets read. The
        // mask drops the top byte and leaves the colour.
        return frame().at(int(tab->x() + 12), int(tab->y() + 3)) & 0xFFFFFF;
    };
    struct Look {
        bool active;
        std::uint32_t top, side;
    };
    // Active comes first, so the second row also proves that a tab can leave that look again.
    for (const Look& look : std::vector<Look>{{true, 0xFFFFFF, 0xFFFFFF}, {false, 0x353535, 0xAAAAAA}}) {
        top->set_active(look.active);
        side->set_active(look.active);
        EXPECT_EQ(colourAt(top), look.top);
        EXPECT_EQ(colourAt(side), look.side);
    }
    const double width = top->boxWidth.value_or(0);
    top->set_title("Sessions and more");
    EXPECT_EQ(top->get_title(), "Sessions and more");
    EXPECT_GT(top->boxWidth.value_or(0), width) << "a longer title widens its tab";
    top->set_title("Drills");
    EXPECT_DOUBLE_EQ(top->boxWidth.value_or(0), width) << "and the first title gives the first size back";
    top->set_disabled(true);
    EXPECT_TRUE(top->get_disabled());
    EXPECT_DOUBLE_EQ(top->alpha(), 0.5);
    top->set_disabled(false);
    EXPECT_DOUBLE_EQ(top->alpha(), 1);
}

} // namespace
