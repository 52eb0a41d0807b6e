#include "popups/PopupTabLabel.h"

namespace popups {
namespace {

constexpr double kIconWidth = 8;
constexpr double kIconGap = 2;

} // namespace

std::shared_ptr<PopupTabLabel> PopupTabLabel::create(const std::string& title, const std::optional<std::string>& icon,
                                                     const platform::TextFormat& format, Size width, Size height,
                                                     std::uint32_t backgroundColor, bool html) {
    std::shared_ptr<PopupTabLabel> label(new PopupTabLabel());
    std::shared_ptr<common::ui::Image> image;
    if (icon) {
        image = common::ui::Image::create(*icon, true, kIconWidth, height);
        image->set_paddingTop(-0.5);
    }
    label->init(image, kIconGap, title, format, width, height, backgroundColor, 1, 0, html, "right", "middle");
    return label;
}

} // namespace popups
