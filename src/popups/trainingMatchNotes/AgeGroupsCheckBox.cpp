/*
 * Builds the age-group variant of the check box by construction followed by init, and supplies its
 * label format through an override.
 */
#include "popups/trainingMatchNotes/AgeGroupsCheckBox.h"

#include "constants/Typography.h"

namespace popups::trainingMatchNotes {

std::shared_ptr<AgeGroupsCheckBox> AgeGroupsCheckBox::create(std::optional<std::string> label, double width,
                                                             double height, bool checked, int type,
                                                             std::optional<platform::TextFormat> textFormat,
                                                             bool autoDispose) {
    std::shared_ptr<AgeGroupsCheckBox> box(new AgeGroupsCheckBox());
    box->init(std::move(label), width, height, checked, type, std::move(textFormat), autoDispose);
    return box;
}

// The font name is asked for on each call and not kept here, so a format fetched earlier does not
// follow a later change of language.
platform::TextFormat AgeGroupsCheckBox::getTextFormat() const {
    platform::TextFormat format(constants::Typography::get_fontName(), LABEL_SIZE, 0x000000);
    format.align = platform::alignName(platform::TextFormatAlign::LEFT);
    return format;
}

} // namespace popups::trainingMatchNotes
