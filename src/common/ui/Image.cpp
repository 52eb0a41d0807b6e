/*
 * Turns an asset name into a picture and keeps it as the single child of a container sprite, which
 * is the box's content. Creation and set_image both go through setImageInternal, which does the
 * scaling and the swap. Colour is read from and written to the current picture, not the box.
 */
#include "common/ui/Image.h"

#include "constants/AssetLibrary.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"

#include <algorithm>
#include <stdexcept>

namespace common::ui {

std::shared_ptr<Image> Image::create(const std::string& name, bool scaleImage, Size width, Size height,
                                     std::uint32_t backgroundColor, Word horizontalAlignment,
                                     Word verticalAlignment) {
    std::shared_ptr<Image> image(new Image());
    image->init(name, scaleImage, width, height, backgroundColor, std::move(horizontalAlignment),
                std::move(verticalAlignment));
    return image;
}

void Image::init(const std::string& name, bool scaleImage, Size width, Size height, std::uint32_t backgroundColor,
                 Word horizontalAlignment, Word verticalAlignment) {
    _imageContainer = platform::Sprite::create();
    _scaleImage = scaleImage;
    // The container must exist and hold its picture before Box::init receives it as content. The
    // sizes are passed along because boxWidth and boxHeight belong to the box, which is not
    // initialised yet.
    setImageInternal(makePicture(name, width, height), width, height);
    Box::init(_imageContainer, width, height, backgroundColor, 1, 0, 0, std::move(horizontalAlignment),
              std::move(verticalAlignment));
}

// A bitmap wins over a symbol with the same name, as the symbol lookup runs only when no bitmap
// data is found.
std::shared_ptr<platform::DisplayObject> Image::makePicture(const std::string& name, Size width, Size height) {
    if (name == "shape:circle") {
        const double d = width && height ? std::min(*width, *height) : width ? *width : height ? *height : 10;
        auto circle = platform::Shape::create();
        circle->graphics().beginFill(0x000000, 1);
        circle->graphics().drawCircle(d, d, d);
        circle->graphics().endFill();
        return circle;
    }
    if (auto data = platform::Assets::getBitmapData(name)) return platform::Bitmap::create(data, "auto", false);
    // Throws naming the id when it names no symbol either.
    return constants::AssetLibrary::getMovieClip(name);
}

std::shared_ptr<platform::DisplayObject> Image::get_image() const {
    if (_imageContainer->numChildren() == 0) throw std::runtime_error("Image not added");
    return _imageContainer->getChildAt(0);
}

// Fits the new picture to the current box size, then gives the box the same container again now
// that its contents have changed. The tint sits on the picture, so the colour of the previous one
// is not carried over.
std::shared_ptr<platform::DisplayObject> Image::set_image(const std::shared_ptr<platform::DisplayObject>& picture) {
    setImageInternal(picture, boxWidth, boxHeight);
    set_content(_imageContainer);
    return picture;
}

std::uint32_t Image::get_color() const {
    return get_image()->colorTransform().color();
}

// Replaces the picture's whole colour transform, so nothing of an earlier transform is kept. An
// equal colour returns early and leaves the transform untouched.
std::uint32_t Image::set_color(std::uint32_t color) {
    if (color == get_color()) return color;
    platform::ColorTransform tint;
    tint.setColor(color);
    get_image()->setColorTransform(tint);
    return color;
}

void Image::setImageInternal(const std::shared_ptr<platform::DisplayObject>& picture, Size width, Size height) {
    if (_scaleImage) {
        // The smaller factor keeps the proportions and fits both sides: a 200 x 100 picture in a
        // 100 x 100 box gets min(0.5, 1) = 0.5 and becomes 100 x 50. A missing side counts as 1,
        // so with just one side given a picture can shrink but not grow.
        const double fx = width ? *width / picture->width() : 1;
        const double fy = height ? *height / picture->height() : 1;
        const double scale = std::min(fx, fy);
        picture->setScaleX(scale);
        picture->setScaleY(scale);
        // Bounds in the picture's own coordinates ignore its scale, hence the multiplication.
        // Artwork starting at x = -20 with scale 0.5 is moved to x = 10, which puts its visible
        // left edge at 0.
        const auto bounds = picture->getBounds(picture.get());
        picture->setX(-bounds.x * scale);
        picture->setY(-bounds.y * scale);
    }
    // Emptying the container first keeps the new picture at index 0, where get_image looks for it.
    _imageContainer->removeChildren();
    _imageContainer->addChild(picture);
}

} // namespace common::ui
