#pragma once

#include "platform/BitmapData.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"

#include <memory>

namespace popups {

// The three halo images every shadow is cut from: a corner, a side's first stretch from the corner, and a piece of
// a side's straight run that can be stretched. Rendered once through the blur.
struct PopupShadowAssets {
    PopupShadowAssets(int shadowSize, int bitmapSize);

    std::shared_ptr<platform::BitmapData> first;
    std::shared_ptr<platform::BitmapData> second;
    std::shared_ptr<platform::BitmapData> third;
};

// A soft drop shadow around a popup of the given size, built of sixteen bitmap pieces sharing the three images;
// the halo reaches 64 pixels beyond the popup and starts 4 pixels under its edge. It keeps the size it was built for.
class PopupShadow : public platform::Sprite {
    PLATFORM_CLASS(PopupShadow)

    static constexpr double SHADOW_ALPHA = 0.4;
    static constexpr int SHADOW_SIZE = 32;
    static constexpr int HIDDEN_SIZE = 4;
    static constexpr int BITMAP_SIZE = SHADOW_SIZE * 2 + HIDDEN_SIZE;

    static std::shared_ptr<PopupShadow> create(unsigned width, unsigned height);
    // The shared images, made by the first shadow of the run (null before).
    static const PopupShadowAssets* assets();

protected:
    PopupShadow() = default;
    void init(unsigned width, unsigned height);

private:
    struct Piece;
    void addPiece(const std::shared_ptr<platform::BitmapData>& image, const Piece& piece);
};

} // namespace popups
