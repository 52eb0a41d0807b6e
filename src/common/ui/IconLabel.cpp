/*
 * Builds a row of an optional icon, a gap and a label, and keeps the label as wide as the rest of
 * the row. init stores the icon and the gap first, sizes the label from them through computeWidth,
 * and then hands the ordered items to the row. resize repeats that calculation for the label
 * before the row places its children again.
 */
#include "common/ui/IconLabel.h"

#include "common/ui/Spacer.h"

namespace common::ui {

std::shared_ptr<IconLabel> IconLabel::create(std::shared_ptr<Image> icon, double spaceWidth,
                                             const std::string& caption, Label::Format format, Size width,
                                             Size height, std::uint32_t backgroundColor, double backgroundAlpha,
                                             int backgroundRadius, bool html, Word horizontalAlignment,
                                             Word verticalAlignment) {
    std::shared_ptr<IconLabel> label(new IconLabel());
    label->init(std::move(icon), spaceWidth, caption, format, width, height, backgroundColor, backgroundAlpha,
                backgroundRadius, html, std::move(horizontalAlignment), std::move(verticalAlignment));
    return label;
}

void IconLabel::init(std::shared_ptr<Image> icon, double spaceWidth, const std::string& caption,
                     const Label::Format& format, Size width, Size height, std::uint32_t backgroundColor,
                     double backgroundAlpha, int backgroundRadius, bool html, Word horizontalAlignment,
                     Word verticalAlignment) {
    _image = std::move(icon);
    _spaceWidth = spaceWidth;
    // Read here because horizontalAlignment is moved into the label in the next statement; a later
    // comparison would test a moved-from word.
    const bool iconFirst = horizontalAlignment == "left";
    // computeWidth reads _image and _spaceWidth, so both must be set by now. Without a width it
    // returns none, and the label then fits itself to its caption.
    _label = Label::create(caption, format, computeWidth(width), height, 0, 1, 0, html,
                           std::move(horizontalAlignment), std::move(verticalAlignment));
    Items items{_label};
    if (_image) {
        auto gap = Spacer::create(_spaceWidth, 1);
        items = iconFirst ? Items{_image, gap, _label} : Items{_label, gap, _image};
    }
    Row::init(&items, width, height, backgroundColor, backgroundAlpha, backgroundRadius, "start", "center", 0);
}

// Padding is taken off twice, once for each side, using the left value. A width of 200 with a 24
// wide icon, a gap of 6 and a left padding of 4 leaves 200 - 30 - 8 = 162. Without an icon the gap
// is not subtracted, matching init, which adds no spacer then.
Box::Size IconLabel::computeWidth(Size width) const {
    if (!width) return {};
    return *width - (_image ? _image->width() + _spaceWidth : 0) - 2 * get_paddingLeft();
}

void IconLabel::resize(Size width, Size height) {
    _label->resize(computeWidth(width), height);
    Row::resize(width, height);
    reorder();
}

// Returns the argument itself, not the text read back from the field as Label does. The row is not
// reordered here.
std::string IconLabel::set_caption(const std::string& caption) {
    _label->set_caption(caption);
    return caption;
}

} // namespace common::ui
