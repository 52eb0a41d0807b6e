#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"

#include <memory>

namespace utils {

// Round profile icons: the largest centred square of a photo with everything outside the inscribed circle
// transparent (an anti-aliased rim). Main thread.
class ProfileIcon {
public:
    ProfileIcon() = delete;

    // A new bitmap of side min(width, height); the photo is left as it was. The photo's own alpha is not kept.
    static std::shared_ptr<platform::BitmapData> cropProfileIcon(const platform::BitmapData& image);
    // Shows the crop (sharing its pixels) smoothed; a size above 0 scales it to that many pixels across.
    static std::shared_ptr<platform::Bitmap> getProfileIconFromCropped(std::shared_ptr<platform::BitmapData> cropped,
                                                                       double size = 0);
    static std::shared_ptr<platform::Bitmap> getProfileIcon(const platform::BitmapData& image, double size = 0);
};

} // namespace utils
