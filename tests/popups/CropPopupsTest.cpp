#include "PopupStage.h"

#include "platform/Cursor.h"
#include "popups/account/Cropping11Popup.h"
#include "popups/account/CroppingPopup.h"
#include "popups/alerts/Alert.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace popups::account;
using platform::BitmapData;
using Handle = FreeCrop::Handle;

namespace {

std::shared_ptr<BitmapData> picture(int w, int h, std::uint32_t argb = 0xFFCC2200) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

// Every pixel of the result has this colour.
::testing::AssertionResult allPixels(const BitmapData& bitmap, std::uint32_t argb) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.getPixel32(x, y) != argb)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << bitmap.getPixel32(x, y);
    return ::testing::AssertionSuccess();
}

struct CropPopups : popuptest::PopupStage {
    std::vector<std::string> events;
    template <class P> std::shared_ptr<P> open(std::shared_ptr<P> popup) {
        for (const char* type : {platform::Event::COMPLETE, platform::Event::CANCEL})
            popup->addEventListener(type, [this, weak = std::weak_ptr<P>(popup)](platform::Event& e) {
                const auto p = weak.lock();
                const bool stillShown = p && p->stage();
                events.push_back(e.type() + (stillShown ? std::string(" while shown") : std::string()));
            });
        popups().showPopup(popup);
        frames(2);
        return popup;
    }
    void press(popups::Popup& popup, const std::string& action) {
        popup.getFooterButtonFromAction(action)->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
        frames(1);
    }
    // Pointer steps in the preview's own coordinates.
    void drag(const platform::DisplayObject& preview, platform::Point from, const std::vector<platform::Point>& to) {
        auto p = at(preview, from.x, from.y);
        input.mouseMove(p.x, p.y);
        input.mouseDown(p.x, p.y);
        for (const auto& step : to) {
            p = at(preview, step.x, step.y);
            input.mouseMove(p.x, p.y);
        }
        input.mouseUp(p.x, p.y);
        frames(1);
    }
};

TEST(CropGeometry, SquareScalesSquareAndSourceFollowThePictureSize) {
    struct Case {
        int w, h;
        double minScale, maxScale;
        bool fixed;
        double side, cropAtFullZoom;
    };
    const Case cases[] = {
        {200, 100, 2.3, 2.3, true, 230, 100},
        {2000, 500, 0.23, 1, false, 115, 115},
        {100, 100, 3.5, 3.5, true, 350, 100},
        {6000, 4000, 460.0 / 6000, 1, false, 460.0 / 6000 * 4000, 460.0 / 6000 * 4000},
    };
    for (const auto& c : cases) {
        SquareCrop crop(c.w, c.h);
        const auto what = std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_NEAR(crop.minScale(), c.minScale, 1e-9) << what;
        EXPECT_NEAR(crop.maxScale(), c.maxScale, 1e-9) << what;
        EXPECT_EQ(crop.zoomFixed(), c.fixed) << what;
        EXPECT_NEAR(crop.side(), c.side, 1e-9) << what;
        EXPECT_NEAR(crop.square().x, (460 - c.side) / 2, 1e-9) << what;
        // At the start the square covers the picture's shorter side around its centre.
        const auto start = crop.sourceRect();
        EXPECT_NEAR(start.width, std::min(c.w, c.h), 1e-6) << what;
        EXPECT_NEAR(start.x, (c.w - start.width) / 2, 1e-6) << what;
        crop.zoom(1);
        EXPECT_NEAR(crop.sourceRect().width, c.cropAtFullZoom, 1e-6) << what;
        EXPECT_GE(crop.outputSide(), 1023) << what;
        EXPECT_LE(crop.outputSide(), 1024) << what;
    }
    SquareCrop crop(1000, 400);
    crop.zoom(0.5);
    EXPECT_EQ(crop.readOut(), std::trunc(crop.scale() * 100) / 100);
}

TEST(CropGeometry, SquareClampKeepsTheSquareOnThePicture) {
    SquareCrop crop(2000, 500);
    crop.zoom(1);
    for (const auto& [dx, dy] : {std::pair{1e6, 1e6}, std::pair{-1e6, -1e6}, std::pair{1e6, -1e6}}) {
        crop.moveBy(dx, dy);
        const auto s = crop.sourceRect();
        EXPECT_GE(s.x, -1e-9);
        EXPECT_GE(s.y, -1e-9);
        EXPECT_LE(s.right(), 2000 + 1e-9);
        EXPECT_LE(s.bottom(), 500 + 1e-9);
    }
}

TEST(CropGeometry, FreeHandlesMoveTheirEdgesAndInvertedSelectionsAreNormalised) {
    struct Case {
        const char* what;
        Handle handle;
        platform::Point to;
        platform::Rectangle selection;
    };
    // A 1000 × 500 picture is shown 400 × 200.
    const Case cases[] = {
        {"left-top corner", Handle::LeftTop, {100, 50}, {100, 50, 300, 150}},
        {"top midpoint ignores x", Handle::MiddleTop, {300, 20}, {0, 20, 400, 180}},
        {"right-top corner", Handle::RightTop, {300, 40}, {0, 40, 300, 160}},
        {"left-bottom corner", Handle::LeftBottom, {10, 150}, {10, 0, 390, 150}},
        {"bottom midpoint", Handle::MiddleBottom, {0, 100}, {0, 0, 400, 100}},
        {"right-bottom corner", Handle::RightBottom, {200, 100}, {0, 0, 200, 100}},
        {"left side", Handle::LeftMiddle, {50, 0}, {50, 0, 350, 200}},
        {"right side", Handle::RightMiddle, {350, 0}, {0, 0, 350, 200}},
        {"outside the picture stops at its edge", Handle::RightBottom, {900, -50}, {0, 0, 400, 0}},
        {"past the opposite edge inverts", Handle::LeftMiddle, {500, 0}, {400, 0, 0, 200}},
    };
    for (const auto& c : cases) {
        FreeCrop crop(1000, 500);
        crop.dragHandle(c.handle, c.to);
        const auto& s = crop.selection();
        EXPECT_EQ((std::array{s.x, s.y, s.width, s.height}),
                  (std::array{c.selection.x, c.selection.y, c.selection.width, c.selection.height}))
            << c.what;
    }
    FreeCrop crop(1000, 500);
    crop.dragHandle(Handle::RightMiddle, {100, 0});
    crop.dragHandle(Handle::LeftMiddle, {300, 0});  // left now stands right of right
    EXPECT_LT(crop.selection().width, 0);
    const auto source = crop.sourceRect();
    ASSERT_TRUE(source);
    EXPECT_DOUBLE_EQ(source->x, 250);
    EXPECT_DOUBLE_EQ(source->width, 500);
    crop.dragHandle(Handle::LeftMiddle, {100, 0});
    EXPECT_FALSE(crop.sourceRect()) << "a handle dropped onto the opposite edge leaves nothing to crop";
}

TEST(CropGeometry, FreeMovesStayOnThePictureAndOutputsKeepTheLongSide1024) {
    FreeCrop crop(1000, 500);
    crop.moveFrom(crop.selection(), 50, 50);
    EXPECT_EQ(crop.selection().x, 0) << "a selection as large as the picture cannot move";
    crop.dragHandle(Handle::RightBottom, {100, 100});
    crop.moveFrom(crop.selection(), 1000, -1000);
    EXPECT_EQ(crop.selection().x, 300);
    EXPECT_EQ(crop.selection().y, 0);
    struct Case {
        platform::Rectangle source;
        int w, h;
    };
    for (const auto& c : {Case{{0, 0, 1000, 500}, 1024, 512}, Case{{0, 0, 100, 50}, 1024, 512},
                          Case{{0, 0, 1200, 400}, 1024, 341}, Case{{3, 7, 400, 1200}, 341, 1024}}) {
        EXPECT_EQ(FreeCrop::outputSize(c.source), std::make_pair(c.w, c.h));
    }
    EXPECT_STREQ(FreeCrop::cursorFor(Handle::LeftTop), "crosshair");
    EXPECT_STREQ(FreeCrop::cursorFor(Handle::MiddleBottom), "resize_ns");
    EXPECT_STREQ(FreeCrop::cursorFor(Handle::RightMiddle), "resize_we");
}

TEST(CropGeometry, RenderCoversEveryPixelForFractionalSourcesAndKeepsTheBackgroundRule) {
    const auto opaque = picture(301, 150, 0xFF2266AA);
    const auto clear = picture(40, 40, 0x00000000);
    // Fractional edges all round: the whole output still shows the picture.
    EXPECT_TRUE(allPixels(*renderCrop(*opaque, {0.25, 10.5, 230.5, 139.5}, 1024, 619, 0x00000000), 0xFF2266AA));
    EXPECT_TRUE(allPixels(*renderCrop(*opaque, {70.5, 0, 150, 150}, 1023, 1023, 0xFFFFFFFF), 0xFF2266AA));
    EXPECT_TRUE(allPixels(*renderCrop(*clear, {0, 0, 40, 40}, 64, 64, 0xFFFFFFFF), 0xFFFFFFFF)) << "photo: white";
    EXPECT_TRUE(allPixels(*renderCrop(*clear, {0, 0, 40, 40}, 64, 64, 0x00000000), 0x00000000)) << "logo: clear";
}

TEST_F(CropPopups, SquareCropDragsWithinBoundsZoomsAndAnswersAfterClosing) {
    const auto source = picture(2000, 500);
    const auto popup = open(Cropping11Popup::create(source));
    EXPECT_FALSE(popup->slider()->disabled);
    const auto& preview = *popup->preview();
    const double startX = popup->geometry().pivot().x;
    // Dragging left past the bound stops the picture; coming back part way does not move it yet.
    drag(preview, {230, 175}, {{200, 175}, {-300, 175}});
    const double bound = popup->geometry().pivot().x;
    EXPECT_LT(bound, startX);
    EXPECT_FALSE(popup->dragging()) << "released outside the dialog";
    drag(preview, {230, 175}, {{-300, 175}, {-200, 175}});
    EXPECT_DOUBLE_EQ(popup->geometry().pivot().x, bound);
    popup->slider()->dispatchEvent(common::ui::events::SliderEvent(common::ui::events::SliderEvent::CHANGE, 1));
    EXPECT_DOUBLE_EQ(popup->geometry().scale(), 1);
    EXPECT_EQ(popup->bitmap()->scaleX(), 1);
    press(*popup, CropPopupBase::CROP_ACTION);
    EXPECT_EQ(events, std::vector<std::string>{"complete"}) << "sent once closed";
    const auto result = popup->get_croppedScaledBitmapData();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->width(), 1024);
    EXPECT_EQ(result->height(), 1024);
    EXPECT_TRUE(allPixels(*result, 0xFFCC2200));
    const auto png = popup->get_croppedScaledBitmapDataByteArray();
    const auto decoded = platform::decodeImage(png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 1024);
    EXPECT_EQ(source->getPixel32(0, 0), 0xFFCC2200u) << "the picture passed in is unchanged";
}

TEST_F(CropPopups, TheCloseBoxAndCancelEndWithoutAResult) {
    const auto closed = open(Cropping11Popup::create(picture(200, 100)));
    EXPECT_TRUE(closed->slider()->disabled) << "fit and 1:1 meet";
    popups().closePopup(closed);
    frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(closed->answered());
    EXPECT_EQ(closed->get_croppedScaledBitmapData(), nullptr);
    const auto cancelled = open(CroppingPopup::create(picture(100, 50)));
    press(*cancelled, CropPopupBase::CANCEL_ACTION);
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(cancelled->answered());
    EXPECT_EQ(cancelled->get_croppedScaledBitmapData(), nullptr);
}

TEST_F(CropPopups, FreeCropHandlesSetCursorsAndTooSmallSelectionsStayOpen) {
    const auto popup = open(CroppingPopup::create(picture(1000, 500, 0x80336699)));
    EXPECT_NE(captionsIn(*popup).find("Upload Brand Logo|"), std::string::npos) << "the logo's own title";
    const auto& preview = *popup->preview();
    const std::pair<Handle, platform::CursorKind> cursors[] = {
        {Handle::LeftTop, platform::CursorKind::Crosshair},     {Handle::MiddleTop, platform::CursorKind::ResizeNS},
        {Handle::RightTop, platform::CursorKind::Crosshair},    {Handle::LeftBottom, platform::CursorKind::Crosshair},
        {Handle::MiddleBottom, platform::CursorKind::ResizeNS}, {Handle::RightBottom, platform::CursorKind::Crosshair},
        {Handle::LeftMiddle, platform::CursorKind::ResizeWE},   {Handle::RightMiddle, platform::CursorKind::ResizeWE},
    };
    for (const auto& [handle, kind] : cursors) {
        const auto spot = popup->geometry().handlePosition(handle);
        input.mouseMove(at(preview, 200, 100).x, at(preview, 200, 100).y);
        input.mouseMove(at(preview, spot.x, spot.y).x, at(preview, spot.x, spot.y).y);
        frames(1);
        EXPECT_EQ(app->window().cursor(), kind) << int(handle);
    }
    // The move area of a smaller selection drags it; the right side dropped onto the left leaves nothing.
    drag(preview, {400, 200}, {{300, 100}});
    EXPECT_EQ(popup->geometry().selection().width, 300);
    drag(preview, {150, 50}, {{200, 100}});
    EXPECT_EQ(popup->geometry().selection().x, 50);
    EXPECT_EQ(popup->geometry().selection().y, 50);
    drag(preview, {350, 100}, {{50, 100}});
    EXPECT_EQ(popup->geometry().selection().width, 0);
    press(*popup, CropPopupBase::CROP_ACTION);
    EXPECT_NE(captionsIn(*popups().currentPopup()).find("Cropped region too small."), std::string::npos);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(popup->stage()) << "the crop stays open";
    popups().closePopup();
    // A proper selection gives a transparent-backed result of the semi-transparent picture.
    drag(preview, {50, 100}, {{250, 100}});
    press(*popup, CropPopupBase::CROP_ACTION);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    const auto result = popup->get_croppedScaledBitmapData();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->width(), 1024);
    EXPECT_EQ(result->height(), 512);
    EXPECT_EQ(result->getPixel32(result->width() - 1, result->height() - 1) >> 24, 0x80u);
    platform::Cursor::set("auto");
}

} // namespace
