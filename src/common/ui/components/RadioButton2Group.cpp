/*
 * Listens to each added button and, on a change, clears them all and selects the sender again.
 * set_selected raises no event, so this does not call the handler again.
 */
#include "common/ui/components/RadioButton2Group.h"

#include <algorithm>
#include <stdexcept>

namespace common::ui::components {

void RadioButton2Group::add(const std::shared_ptr<RadioButton2>& button) {
    _group.push_back(button);
    // The size is already one larger here, so default index 0 matches the first button; a negative
    // index matches none.
    if (static_cast<int>(_group.size()) == _selectedDefaultIndex + 1) button->set_selected(true);
    button->addEventListener(platform::Event::CHANGE, platform::listener(this, &RadioButton2Group::onButtonChange));
}

void RadioButton2Group::onButtonChange(platform::Event& event) {
    deselectAll();
    auto* target = event.targetAs<RadioButton2>();
    const auto found = std::find_if(_group.begin(), _group.end(),
                                    [target](const auto& button) { return button.get() == target; });
    if (found == _group.end()) throw std::logic_error("RadioButton2Group: \"change\" from a button not in the group");
    selected = *found;
    // Also needed when the chosen button is clicked again: its own click has just switched it off,
    // and this switches it back on.
    selected->set_selected(true);
    dispatchEvent(event);
}

void RadioButton2Group::deselectAll() {
    for (const auto& button : _group) button->set_selected(false);
}

void RadioButton2Group::dispose() {
    for (const auto& button : _group)
        button->removeEventListener(platform::Event::CHANGE,
                                    platform::listener(this, &RadioButton2Group::onButtonChange));
    _group.clear();
}

} // namespace common::ui::components
