#pragma once

#include "common/ui/components/Component.h"
#include "platform/Bitmap.h"

#include <memory>
#include <string>

namespace rightmenu::components {

// A picture that shows one of two bitmaps by its state. A click flips the state and raises "change"; assigning
// `selected` raises nothing. It has no group behaviour of its own.
class ImageToggleSwitch : public ::common::ui::components::Component {
    PLATFORM_CLASS(ImageToggleSwitch)

    static std::shared_ptr<ImageToggleSwitch> create(const std::string& selectedPicture,
                                                     const std::string& deselectedPicture, double width, double height);

    bool get_selected() const { return _selected; }
    bool set_selected(bool value);
    // Stretches both pictures to the size; their proportions are not kept.
    void resize(Size width, Size height) override;

protected:
    ImageToggleSwitch(double width, double height) : Component(width, height) {}
    void init(const std::string& selectedPicture, const std::string& deselectedPicture);

private:
    void onMouseClick();

    std::shared_ptr<platform::Bitmap> _selectedBitmap;
    std::shared_ptr<platform::Bitmap> _deselectedBitmap;
    bool _selected = false;
};

} // namespace rightmenu::components
