/*
 * Keeps one selected position over a list of buttons. A choice arrives either through
 * set_selectedIndex, which writes the selected state of every member, or through a member's SELECT
 * event, which onItemSelect turns into deselected neighbours, a new index and one CHANGE. Both
 * paths meet when a member raises SELECT while set_selectedIndex is selecting it.
 */
#include "rightmenu/common/SelectionGroup.h"

#include "platform/Listener.h"

#include <stdexcept>

namespace rightmenu::common {

std::shared_ptr<SelectionGroup> SelectionGroup::create(double width, double height, double padding,
                                                       const std::string& layoutType) {
    std::shared_ptr<SelectionGroup> group(new SelectionGroup(width, height));
    group->init(padding, layoutType);
    return group;
}

void SelectionGroup::init(double padding, const std::string& layoutType) {
    set_padding(padding);
    set_layoutType(layoutType);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &SelectionGroup::dispose));
}

// The cast is made when a selection walks the members, so an item of another type may get through
// add and throw only later.
SelectableBaseButton& SelectionGroup::member(const ::common::ui::layout::LayoutItem& item) const {
    auto* button = dynamic_cast<SelectableBaseButton*>(item.displayObject.get());
    if (!button) throw std::logic_error("a selection group holds selectable buttons only");
    return *button;
}

void SelectionGroup::add(const std::shared_ptr<::common::ui::layout::LayoutItem>& item) {
    LayoutGroup::add(item);
    // The new member is already in items, so size minus one is its position: with the initial
    // index 0 the first member matches. An index of -1 never matches. The SELECT listener is
    // attached only afterwards, which keeps this initial selection from raising CHANGE.
    if (_selectedIndex == static_cast<std::int32_t>(items.size()) - 1) set_selectedIndex(_selectedIndex);
    item->displayObject->addEventListener(platform::Event::SELECT,
                                          platform::listener(this, &SelectionGroup::onItemSelect));
}

std::int32_t SelectionGroup::set_selectedIndex(std::int32_t value) {
    // A copy: a "change" listener may add members while a member's "select" runs.
    const auto members = items;
    for (std::size_t i = 0; i < members.size(); ++i)
        member(*members[i]).set_selected(static_cast<std::int32_t>(i) == value);
    // Needed for values that name no member: -1 deselects all of them, no SELECT handler records
    // an index, and this line stores it.
    _selectedIndex = value;
    return _selectedIndex;
}

void SelectionGroup::onItemSelect(platform::Event& e) {
    const auto members = items;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The member that raised the event is left alone, since selecting it again would run its
        // hooks a second time.
        if (members[i]->displayObject.get() != e.target())
            member(*members[i]).set_selected(false);
        else
            _selectedIndex = static_cast<std::int32_t>(i);
    }
    // Ancestors get the group's CHANGE instead of the member's SELECT. The index is written by
    // now, so a CHANGE listener reads the new position.
    e.stopPropagation();
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void SelectionGroup::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &SelectionGroup::dispose));
    for (const auto& item : items)
        item->displayObject->removeEventListener(platform::Event::SELECT,
                                                 platform::listener(this, &SelectionGroup::onItemSelect));
}

} // namespace rightmenu::common
