/*
 * Checks how pictures are loaded, scaled into a box, centred, tinted and replaced, and how the two
 * button types built on them respond to the mouse. Pictures come from PNG files written by the
 * fixture or from built-in shape ids. Sizes are compared as numbers, while tint and hover are read
 * from pixels of a rendered frame, so a frame has to be taken after each mouse move that should
 * show.
 */
#include "UiStage.h"

#include "common/ui/ImageButton.h"
#include "common/ui/Image.h"
#include "common/ui/ImageLabelButton.h"
#include "platform/Image.h"
#include "platform/MouseEvent.h"

#include <filesystem>
#include <stdexcept>

using common::ui::Image;
using common::ui::ImageButton;
using common::ui::ImageLabelButton;

namespace {

// Supplies picture files made on the fly, so the sizes under test are known exactly.
struct ImagesTest : uitest::UiStage {
    // A w × h PNG file in one colour; picture ids may be file paths.
    std::string png(int w, int h, std::uint32_t argb = 0xFF00AA00) {
        // Both sides are widened before multiplying, so the product is computed in size_t and not
        // in int.
        platform::Image picture{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), argb)};
        // The name holds the size but not the colour, so a second call with the same size
        // overwrites the earlier file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("vellora-image-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        picture.savePng(path.string());
        return path.string();
    }
};

} // namespace

TEST_F(ImagesTest, ScaleToFit) {
    struct Case {
        int w, h;
        Image::Size boxW, boxH;
        double scale;
    };
    // The scale is the smaller of the two ratios: 200 x 100 in 50 x 50 gives min(0.25, 0.5) =
    // 0.25, and 20 x 10 gives min(2.5, 5) = 2.5.
    const std::vector<Case> cases = {
        {200, 100, 50, 50, 0.25},
        {20, 10, 50, 50, 2.5},
        {20, 10, 50, std::nullopt, 1}, // one size: may shrink, never grows
        {200, 100, 50, std::nullopt, 0.25},
    };
    for (const auto& c : cases) {
        auto image = Image::create(png(c.w, c.h), true, c.boxW, c.boxH);
        EXPECT_DOUBLE_EQ(image->get_image()->scaleX(), c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(image->get_image()->scaleY(), c.scale);
        // The width is that of the box and not of the picture: in the third case a picture 20 wide
        // sits in a box that reports 50.
        EXPECT_DOUBLE_EQ(image->width(), c.boxW.value_or(0));
    }
    auto centred = Image::create(png(200, 100), true, 50, 50);
    // At scale 0.25 the picture is 25 high, which leaves (50 - 25) / 2 = 12.5 above it.
    EXPECT_DOUBLE_EQ(centred->_imageContainer->y(), 12.5);

    // A drawing that starts at (-8, -8) is moved so that it starts at the origin.
    auto symbol = platform::Sprite::create();
    symbol->graphics().beginFill(0);
    symbol->graphics().drawRect(-8, -8, 10, 10);
    auto holder = Image::create("shape:circle", true, 20, 20);
    holder->set_image(symbol);
    // A drawing of 10 in a box of 20 is doubled, so its start at -8 becomes -16 and a shift of 16
    // brings it back to 0.
    EXPECT_DOUBLE_EQ(symbol->scaleX(), 2);
    EXPECT_DOUBLE_EQ(symbol->x(), 16);
    EXPECT_DOUBLE_EQ(symbol->y(), 16);
    EXPECT_EQ(holder->_imageContainer->numChildren(), 1);
}

TEST_F(ImagesTest, CircleTintAndReplacement) {
    auto dot = show(Image::create("shape:circle", false, 14, 4.5), 100, 100);
    EXPECT_DOUBLE_EQ(dot->get_image()->width(), 9);
    EXPECT_EQ(dot->get_color(), 0u);
    dot->set_color(0x03A9F4);
    EXPECT_EQ(dot->get_color(), 0x03A9F4u);
    const auto image = frame("image-tint");
    // The dot's box starts at (100, 100) and is 14 x 4.5, so this pixel is close to its centre.
    EXPECT_EQ(rgb(image, 107, 102), 0x03A9F4u);
    auto unsized = Image::create("shape:circle");
    EXPECT_DOUBLE_EQ(unsized->get_image()->width(), 20);
    // An unsized box takes its first child's size, so the box reports the disc's.
    EXPECT_DOUBLE_EQ(unsized->width(), 20);
    unsized->_imageContainer->removeChildren();
    try {
        unsized->get_image();
        // Reached if nothing was thrown, so a silent return counts as a failure.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Image not added");
    }
}

TEST_F(ImagesTest, UnknownIdFailsNamingIt) {
    try {
        Image::create("nolibrary:no_such_picture");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message has to contain the id, so that a missing picture can be traced.
        EXPECT_NE(std::string(e.what()).find("nolibrary:no_such_picture"), std::string::npos);
    }
}

TEST_F(ImagesTest, ImageButtonIsTheClickTarget) {
    auto button = show(ImageButton::create(png(20, 20), false, 40, 40), 10, 10);
    platform::EventDispatcher* target = nullptr;
    button->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event& e) { target = e.target(); });
    input.click(30, 30);
    EXPECT_EQ(target, button.get());
}

TEST_F(ImagesTest, ImageLabelButtonHover) {
    auto plain = show(ImageLabelButton::create(png(16, 16), "Plain", false, std::nullopt, 90, 40), 0, 0);
    // Without a hover colour the button registers neither the mouse listener nor the one for
    // leaving the stage.
    EXPECT_FALSE(plain->hasEventListener(platform::MouseEvent::MOUSE_OVER));
    EXPECT_FALSE(plain->hasEventListener(platform::Event::REMOVED_FROM_STAGE));

    auto hover = show(ImageLabelButton::create(png(16, 16), "Hover", false, std::nullopt, 90, 40, 0xDDDDDD), 0, 100);
    EXPECT_EQ(hover->_image->boxWidth, 32);
    // The button covers y 100 to 140, and this point is near its right edge, where the background
    // shows.
    input.mouseMove(85, 120);
    auto image = frame("image-label-hover");
    EXPECT_EQ(rgb(image, 85, 120), 0xDDDDDDu);
    EXPECT_EQ(rgb(image, 89, 100), 0xFFFFFFu); // rounded corner
    input.mouseMove(300, 250);
    image = frame();
    EXPECT_EQ(rgb(image, 85, 120), 0xFFFFFFu);

    // Taken off the stage: the hover is gone for good until asked back.
    stage.removeChild(hover);
    // Adding the button back does not restore its listeners; they have to be requested with
    // addEventListeners().
    stage.addChild(hover);
    input.mouseMove(85, 120);
    EXPECT_EQ(rgb(frame(), 85, 120), 0xFFFFFFu);
    hover->addEventListeners();
    // The pointer already rests on the button, so it must leave first for the next move to count
    // as entering.
    input.mouseMove(300, 250);
    input.mouseMove(85, 120);
    EXPECT_EQ(rgb(frame(), 85, 120), 0xDDDDDDu);
}
