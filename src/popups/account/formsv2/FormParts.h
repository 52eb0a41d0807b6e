#pragma once

#include "common/ui/Form.h"
#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "platform/TextFormat.h"
#include "popups/Popup.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// Pieces the account forms are built from, all as wide as the forms' items.
namespace parts {

constexpr double WIDTH = 430;

std::shared_ptr<common::ui::Label> label(const std::string& text, const platform::TextFormat& format,
                                         double height, bool html = false);
std::shared_ptr<common::ui::Spacer> gap(double height);
// A text input without a caption of its own.
std::shared_ptr<common::ui::FormGroup> input(const std::string& field, const std::string& placeholder,
                                             double width = WIDTH);
std::shared_ptr<common::ui::components::form::RoundedTextInput> textInput(const common::ui::FormGroup& group);
// Masks the group's text and shows the eye that reveals it.
void makePassword(const common::ui::FormGroup& group);
// The form's value under the key as text.
std::string textValue(const common::ui::Form& form, const std::string& field);
void setTextValue(common::ui::Form& form, const std::string& field, const std::string& text);
// Closes the dialog that shows the form (when it is open), then shows the next one.
void replaceHost(const platform::DisplayObject& form, const std::shared_ptr<Popup>& next);
// The check mark centred in a row.
std::shared_ptr<common::ui::Row> checkMark(double imageHeight, double rowHeight);

} // namespace parts
} // namespace popups::account::formsv2
