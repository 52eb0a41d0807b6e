/*
 * Turns a photo into a round icon: the photo is drawn centred into a square, and a circle drawn
 * separately supplies the transparency. The crop can be kept and wrapped in display bitmaps of
 * different sizes later, or made and wrapped in one call.
 */
#include "utils/ProfileIcon.h"

#include "platform/Shape.h"

#include <algorithm>

namespace utils {

std::shared_ptr<platform::BitmapData> ProfileIcon::cropProfileIcon(const platform::BitmapData& image) {
    const int w = image.width();
    const int h = image.height();
    const int s = std::min(w, h);
    auto circle = platform::Shape::create();
    circle->graphics().beginFill(0xFFFFFF, 1);
    circle->graphics().drawCircle(s / 2.0, s / 2.0, s / 2.0);
    circle->graphics().endFill();
    platform::BitmapData mask(s, s, true, 0);
    mask.draw(*circle, {}, nullptr, "normal", nullptr, true, "best");

    auto result = std::make_shared<platform::BitmapData>(s, s, true, 0);
    platform::Matrix shift;
    // Centres the longer side: a 400 x 300 photo gives s = 300 and a shift of (-50, 0), which cuts
    // 50 pixels off the left and right.
    shift.translate((s - w) / 2.0, (s - h) / 2.0);
    result->draw(image, shift, nullptr, "normal", nullptr, true, "best");
    for (int x = 0; x < s; ++x) {
        for (int y = 0; y < s; ++y) {
            // Alpha comes from the mask and colour from the photo, pixel by pixel.
            result->setPixel32(x, y, (mask.getPixel32(x, y) & 0xFF000000u) | (result->getPixel32(x, y) & 0x00FFFFFFu));
        }
    }
    mask.dispose();
    return result;
}

std::shared_ptr<platform::Bitmap> ProfileIcon::getProfileIconFromCropped(std::shared_ptr<platform::BitmapData> cropped,
                                                                         double size) {
    // Read before cropped is moved away below. A null crop gives 0, which also skips the division.
    const double side = cropped ? cropped->width() : 0;
    auto icon = platform::Bitmap::create(std::move(cropped), "never", true);
    if (size > 0 && side > 0) {
        icon->setScaleX(size / side);
        icon->setScaleY(size / side);
    }
    return icon;
}

std::shared_ptr<platform::Bitmap> ProfileIcon::getProfileIcon(const platform::BitmapData& image, double size) {
    return getProfileIconFromCropped(cropProfileIcon(image), size);
}

} // namespace utils
