/*
 * Declares the list that owns its rows, scroll container and focus manager. Derived lists override
 * commitData to build rows with addItem, then call updateScrollContainer to show them. Selection
 * and key handling are shared, and the virtual handlers let a derived list add to them.
 */
#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/components/BaseListItem.h"
#include "common/ui/components/Component.h"
#include "common/ui/components/ScrollContainer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace common::ui::components {

// A scrolling column of rows with one selected row, chosen by the mouse or the up and down arrows and scrolled
// into view. Derived lists turn `dataSource` into rows in `commitData`.
class BaseList : public Component {
    PLATFORM_CLASS(BaseList)

    using DataSource = std::optional<nlohmann::ordered_json>;

    static std::shared_ptr<BaseList> create(double width, double height);

    void addItem(const std::shared_ptr<BaseListItem>& item);
    virtual void onItemSelected(platform::Event& event);
    virtual void highlightSelectedItem();
    virtual void commitData() {}
    void scrollToSelectedItem(const std::shared_ptr<BaseListItem>& item);
    int get_selectedIndex() const { return _selectedIndex; }
    int set_selectedIndex(int index);
    const std::shared_ptr<BaseListItem>& get_selectedItem() const { return _selectedItem; }
    const DataSource& get_dataSource() const { return _dataSource; }
    const DataSource& set_dataSource(DataSource value);
    // Width left for a row, 16 less than the list: a list 300 wide gives rows of 284.
    double get_actualWidth() const { return _width - 10 - 6; }
    // Adding rows does not do this by itself, so call it once the rows are in place.
    void updateScrollContainer() { _scrollContainer->set_content(_content); }
    const std::shared_ptr<ScrollContainer>& getScrollContainer() const { return _scrollContainer; }
    double height() const override { return _height; }
    void resize(Size width, Size height) override;
    void dispose();

    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<platform::Sprite> _content;
    std::shared_ptr<BaseListItem> _selectedItem;
    std::vector<std::shared_ptr<BaseListItem>> _listItems;
    // -1 means no row is selected.
    int _selectedIndex = -1;
    DataSource _dataSource;
    std::unique_ptr<keyboard::XFocusManager> focusManager;

protected:
    BaseList(double width, double height) : Component(width, height) {}
    // Creates the container, content and focus manager, which the other methods use without a null
    // check, so a derived list's factory must call it.
    void init();

private:
    void keyDown(int keyCode);
    void onRemovedFromStage() { dispose(); }
};

} // namespace common::ui::components
