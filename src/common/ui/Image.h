#pragma once

#include "common/ui/Box.h"

#include <string>

namespace common::ui {

// One bitmap asset, vector symbol or "shape:circle" in a box, optionally scaled to fit and tinted; reports the
// box size.
class Image : public Box {
    PLATFORM_CLASS(Image)

    // Throws when the id names no bitmap and no symbol.
    static std::shared_ptr<Image> create(const std::string& name, bool scaleImage = false, Size width = {},
                                         Size height = {}, std::uint32_t backgroundColor = 0,
                                         Word horizontalAlignment = "center", Word verticalAlignment = "middle");
    static std::shared_ptr<platform::DisplayObject> makePicture(const std::string& name, Size width, Size height);

    double width() const override { return boxWidth.value_or(0); }
    double height() const override { return boxHeight.value_or(0); }

    std::shared_ptr<platform::DisplayObject> get_image() const;
    std::shared_ptr<platform::DisplayObject> set_image(const std::shared_ptr<platform::DisplayObject>& picture);
    std::uint32_t get_color() const;
    std::uint32_t set_color(std::uint32_t color);
    void setImageInternal(const std::shared_ptr<platform::DisplayObject>& picture, Size width, Size height);

    std::shared_ptr<platform::Sprite> _imageContainer;
    bool _scaleImage = false;

protected:
    Image() = default;
    void init(const std::string& name, bool scaleImage, Size width, Size height, std::uint32_t backgroundColor,
              Word horizontalAlignment, Word verticalAlignment);
};

} // namespace common::ui
