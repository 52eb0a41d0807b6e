/*
 * Renders one blurred black square, cuts three images from its top-left corner and top edge, and
 * lays mirrored and turned copies of them around the popup's rectangle. The images are made by the
 * first shadow and reused by later ones, so the blur isn't rendered again.
 */
#include "popups/PopupShadow.h"

#include "platform/Filters.h"
#include "platform/Shape.h"

#include <algorithm>

namespace popups {
namespace {

std::unique_ptr<PopupShadowAssets>& sharedAssets() {
    static std::unique_ptr<PopupShadowAssets> assets;
    return assets;
}

// Keeps only the size by size area at the holder's origin, so the caller chooses the cut by moving
// the square. The transparent background preserves the halo's soft alpha.
std::shared_ptr<platform::BitmapData> snapshot(platform::Sprite& holder, int size) {
    auto image = std::make_shared<platform::BitmapData>(size, size, true, 0x00000000);
    image->draw(holder, {}, nullptr, "normal", nullptr, true);
    return image;
}

} // namespace

PopupShadowAssets::PopupShadowAssets(int shadowSize, int bitmapSize) {
    auto holder = platform::Sprite::create();
    auto square = platform::Shape::create();
    holder->addChild(square);
    square->setX(bitmapSize);
    square->setY(bitmapSize);
    // With 32 and 68 this is 236. The third cut shows the square's top edge from 68 to 136,
    // leaving 100 pixels to the far corner, so that corner's blur stays out of the stretchable
    // piece.
    const double side = shadowSize + 3.0 * bitmapSize;
    square->graphics().beginFill(0x000000, 1);
    square->graphics().drawRoundRect(0, 0, side, side, 5, 5);
    square->graphics().endFill();
    square->setFilters({std::make_shared<platform::BlurFilter>(2.0 * shadowSize, 2.0 * shadowSize, 2)});
    first = snapshot(*holder, bitmapSize);
    square->setX(0);
    second = snapshot(*holder, bitmapSize);
    square->setX(-bitmapSize);
    third = snapshot(*holder, bitmapSize);
}

// The position is where the image's top-left corner lands. Scale and rotation (in degrees) act
// about that point, so a mirrored piece extends left or up from it.
struct PopupShadow::Piece {
    double x, y;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
};

std::shared_ptr<PopupShadow> PopupShadow::create(unsigned width, unsigned height) {
    std::shared_ptr<PopupShadow> shadow(new PopupShadow());
    shadow->init(width, height);
    return shadow;
}

const PopupShadowAssets* PopupShadow::assets() {
    return sharedAssets().get();
}

void PopupShadow::init(unsigned width, unsigned height) {
    auto& shared = sharedAssets();
    if (!shared) shared = std::make_unique<PopupShadowAssets>(SHADOW_SIZE, BITMAP_SIZE);
    setAlpha(SHADOW_ALPHA);
    // For a width of 400 the middle run is 400 - 2 * 72 = 256, so the third image is stretched by
    // 256 / 68, about 3.76.
    const double w = width, h = height, K = HIDDEN_SIZE, B = BITMAP_SIZE;
    // Narrow or low popups get no middle pieces rather than negative ones.
    const double across = std::max(0.0, w - 2 * (K + B)) / B;
    const double down = std::max(0.0, h - 2 * (K + B)) / B;
    const auto& a = *shared;
    // Top row from left to right, then the left side, the bottom and the right side.
    addPiece(a.first, {K - B, K - B});
    addPiece(a.second, {K, K - B});
    addPiece(a.third, {K + B, K - B, across});
    addPiece(a.second, {w - K, K - B, -1});
    addPiece(a.first, {w + B - K, K - B, -1});
    addPiece(a.second, {K - B, K, -1, 1, -90});
    addPiece(a.third, {K - B, h - B - K, down, 1, -90});
    addPiece(a.second, {K - B, h - K, 1, 1, -90});
    addPiece(a.first, {K - B, h + B - K, 1, -1});
    addPiece(a.second, {K, h + B - K, 1, -1});
    addPiece(a.third, {K + B, h + B - K, across, -1});
    addPiece(a.second, {w - K, h + B - K, -1, -1});
    addPiece(a.first, {w + B - K, h + B - K, -1, -1});
    addPiece(a.second, {w + B - K, K, 1, 1, 90});
    addPiece(a.third, {w + B - K, K + B, down, 1, 90});
    addPiece(a.second, {w + B - K, h - K, -1, 1, 90});
}

void PopupShadow::addPiece(const std::shared_ptr<platform::BitmapData>& image, const Piece& piece) {
    auto bitmap = platform::Bitmap::create(image, "auto", true);
    bitmap->setScaleX(piece.scaleX);
    bitmap->setScaleY(piece.scaleY);
    bitmap->setRotation(piece.rotation);
    bitmap->setX(piece.x);
    bitmap->setY(piece.y);
    addChild(bitmap);
}

} // namespace popups
