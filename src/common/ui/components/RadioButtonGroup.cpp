/*
 * Connects each added button's change event to one handler, which clears the whole group, selects
 * the sender and passes the event on. The setter raises no event, so the handler does not set
 * itself off.
 */
#include "common/ui/components/RadioButtonGroup.h"

#include <stdexcept>

namespace common::ui::components {

void RadioButtonGroup::add(const std::shared_ptr<RadioButton>& button) {
    _group.push_back(button);
    // With default index 2 the third button added is selected; with -1 none is.
    if (static_cast<int>(_group.size()) - 1 == _selectedDefaultIndex) button->set_selected(true);
    button->addEventListener(platform::Event::CHANGE, platform::listener(this, &RadioButtonGroup::onButtonChange));
}

void RadioButtonGroup::addButtons(const std::vector<std::shared_ptr<RadioButton>>& buttons) {
    for (const auto& button : buttons) add(button);
}

void RadioButtonGroup::onButtonChange(platform::Event& event) {
    deselectAll();
    auto* button = event.targetAs<RadioButton>();
    if (!button) throw std::logic_error("RadioButtonGroup: \"change\" from something that is not a radio button");
    button->set_selected(true);
    dispatchEvent(event);
}

void RadioButtonGroup::deselectAll() {
    for (const auto& button : _group) button->set_selected(false);
}

void RadioButtonGroup::dispose() {
    // The listeners point at this group, so they must go before it does; the destructor relies on
    // this too.
    for (const auto& button : _group)
        button->removeEventListener(platform::Event::CHANGE,
                                    platform::listener(this, &RadioButtonGroup::onButtonChange));
    _group.clear();
}

} // namespace common::ui::components
