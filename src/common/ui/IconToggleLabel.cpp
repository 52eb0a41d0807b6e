/*
 * Creates a label that falls back to left and top when an alignment word is empty, and replaces
 * its text without measuring it again.
 */
#include "common/ui/IconToggleLabel.h"

namespace common::ui {

std::shared_ptr<IconToggleLabel> IconToggleLabel::create(const std::string& caption, Format format, Size width,
                                                         Size height, std::uint32_t backgroundColor, bool html,
                                                         Word horizontalAlignment, Word verticalAlignment) {
    std::shared_ptr<IconToggleLabel> label(new IconToggleLabel());
    label->init(caption, format, width, height, backgroundColor, 1, 0, html,
                horizontalAlignment ? std::move(horizontalAlignment) : Word("left"),
                verticalAlignment ? std::move(verticalAlignment) : Word("top"));
    return label;
}

std::string IconToggleLabel::set_caption(const std::string& caption) {
    textField->setText(caption);
    // Label::set_caption fits the field's height before this call; that step is left out here, so
    // the field keeps the height it got in init.
    sizeBox({}, {});
    return textField->text();
}

} // namespace common::ui
