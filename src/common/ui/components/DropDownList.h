#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/components/Component.h"
#include "common/ui/components/DropDownHeaderItem.h"
#include "common/ui/components/DropDownListContainer.h"
#include "common/ui/components/DropDownListItem.h"
#include "platform/DisplayObjectContainer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class MouseEvent;
class Stage;
}

namespace common::ui::components {

// The combobox: a header showing the highlighted record's `text` and, on a header click, the rows in a pop-up
// laid over the window (in the host component). Arrow keys move the highlight, Enter commits, Escape reverts,
// a digit or capital letter jumps to the next row starting with it. "change" when the committed index changes,
// then "close" when the pop-up closes. Build through create() so a subclass's parts are used from the start.
class DropDownList : public Component {
    PLATFORM_CLASS(DropDownList)

    static std::shared_ptr<DropDownList> create(double width, double headerHeight = 40, double listHeight = 210,
                                                std::optional<platform::TextFormat> format = {});
    ~DropDownList() override;

    virtual std::shared_ptr<DropDownListItem> createDropDownListItem(double width);
    virtual std::shared_ptr<DropDownListContainer> createDropDownListContainer(double width, double height = 210);
    virtual std::shared_ptr<DropDownHeaderItem> createDropDownHeaderItem(double width, double height);

    const nlohmann::ordered_json& get_dataSource() const { return dataSource_; }
    const nlohmann::ordered_json& set_dataSource(nlohmann::ordered_json records);
    void commitData();
    int get_itemsCount() const { return static_cast<int>(_listItems.size()); }
    int get_selectedIndex() const { return _selectedIndex; }
    int set_selectedIndex(int index);
    const std::shared_ptr<DropDownListItem>& get_selectedItem() const { return selectedItem_; }
    void selectItemByText(const std::string& text);
    void selectItemByData(const nlohmann::ordered_json& value);
    const std::shared_ptr<platform::DisplayObjectContainer>& get_hostComponent() const { return hostComponent_; }
    std::shared_ptr<platform::DisplayObjectContainer> set_hostComponent(
        std::shared_ptr<platform::DisplayObjectContainer> host);
    void alignHostComponent();
    void cancel();
    void dispose();
    double width() const override { return _width; }
    double height() const override { return _downHeader->height(); }

    void set_hoverIndex(int index);
    void itemSelectedHandler(platform::Event& event);
    void headerClickHandler();
    void addDownListContainer();
    void removeDownListContainer();
    void onDownListContainerClick(platform::MouseEvent& event);
    void keyDownHandler(int keyCode, const keyboard::XFocusManager::Focus& focus);
    void selectItemByFirstChar(const std::string& character);

    std::unique_ptr<keyboard::XFocusManager> _focusManager;
    std::vector<std::shared_ptr<DropDownListItem>> _listItems;
    std::shared_ptr<DropDownHeaderItem> _downHeader;
    std::shared_ptr<DropDownListContainer> _downListContainer;
    platform::TextFormat _textFormat;
    int _hoverIndex = -1;
    int _selectedIndex = -1;

protected:
    DropDownList(double width, double headerHeight) : Component(width, headerHeight) {}
    void init(double listHeight, std::optional<platform::TextFormat> format);

private:
    bool open() const { return !stage_.expired(); }
    void releaseRows();

    nlohmann::ordered_json dataSource_ = nlohmann::ordered_json::array();
    std::shared_ptr<DropDownListItem> selectedItem_;
    std::shared_ptr<platform::DisplayObjectContainer> hostComponent_;
    std::weak_ptr<platform::DisplayObject> stage_;
    bool disposed_ = false;
};

// The drop-down in the dark panel scheme: only its three parts differ.
class DarkDropDownList : public DropDownList {
    PLATFORM_CLASS(DarkDropDownList)

    static std::shared_ptr<DarkDropDownList> create(double width, double headerHeight = 40, double listHeight = 210,
                                                    std::optional<platform::TextFormat> format = {});
    std::shared_ptr<DropDownListItem> createDropDownListItem(double width) override;
    std::shared_ptr<DropDownListContainer> createDropDownListContainer(double width, double height = 210) override;
    std::shared_ptr<DropDownHeaderItem> createDropDownHeaderItem(double width, double height) override;

protected:
    DarkDropDownList(double width, double headerHeight) : DropDownList(width, headerHeight) {}
};

} // namespace common::ui::components
