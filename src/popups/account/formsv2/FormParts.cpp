/*
 * Supplies the pieces the account forms are assembled from and the step from one dialog to the
 * next. The text helpers work on a form's whole data object by field key, and replaceHost walks up
 * the display tree to find the popup to close.
 */
#include "popups/account/formsv2/FormParts.h"

#include "common/ui/Image.h"
#include "common/ui/Row.h"
#include "managers/PopupManager.h"

namespace popups::account::formsv2::parts {

std::shared_ptr<common::ui::Label> label(const std::string& text, const platform::TextFormat& format, double height,
                                         bool html) {
    return common::ui::Label::create(text, format, WIDTH, height, 0, 1, 0, html);
}

std::shared_ptr<common::ui::Spacer> gap(double height) { return common::ui::Spacer::create(WIDTH, height); }

std::shared_ptr<common::ui::FormGroup> input(const std::string& field, const std::string& placeholder, double width) {
    return common::ui::FormGroup::create(field, std::nullopt, placeholder, width);
}

std::shared_ptr<common::ui::components::form::RoundedTextInput> textInput(const common::ui::FormGroup& group) {
    return std::dynamic_pointer_cast<common::ui::components::form::RoundedTextInput>(group.control);
}

void makePassword(const common::ui::FormGroup& group) {
    // A group whose control is of another kind, such as a drop-down, gives null here and is left
    // alone.
    if (const auto field = textInput(group)) field->set_password(true);
}

std::string textValue(const common::ui::Form& form, const std::string& field) {
    const auto data = form.get_data();
    // A missing key and a value that is not a string both read as empty text.
    return data.contains(field) && data[field].is_string() ? data[field].get<std::string>() : std::string();
}

void setTextValue(common::ui::Form& form, const std::string& field, const std::string& text) {
    // Reads all values, changes one and writes the whole object back, so the other fields keep
    // theirs.
    auto data = form.get_data();
    data[field] = text;
    form.set_data(data);
}

std::shared_ptr<common::ui::Row> checkMark(double imageHeight, double rowHeight) {
    // Spacer, image and spacer fill the row exactly: 169 + 92 + 169 = 430, which is WIDTH. Change
    // one and the others must follow.
    constexpr double kSide = 169, kImageWidth = 92;
    const common::ui::Ordered::Items items{
        common::ui::Spacer::create(kSide, imageHeight),
        common::ui::Image::create("profile:check.svg", true, kImageWidth, imageHeight),
        common::ui::Spacer::create(kSide, imageHeight)};
    return common::ui::Row::create(&items, WIDTH, rowHeight);
}

void replaceHost(const platform::DisplayObject& form, const std::shared_ptr<Popup>& next) {
    auto* manager = managers::PopupManager::get_instance();
    // Stops at the nearest popup, so outer ones stay open. If there is none, the next popup is
    // still shown.
    for (auto* object = form.parent(); object; object = object->parent()) {
        if (auto* popup = dynamic_cast<Popup*>(object)) {
            manager->closePopup(std::static_pointer_cast<Popup>(popup->shared_from_this()));
            break;
        }
    }
    if (next) manager->showPopup(next);
}

} // namespace popups::account::formsv2::parts
