#pragma once

#include "common/ui/components/BaseListItem.h"
#include "common/ui/components/RoundedRectangle.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace common::ui::components {

// A drop-down row: the record's `text` on a rounded background, with normal, selected and hovered looks whose
// colours come from the getters (subclasses change only those). Build through create() so they apply at once.
class DropDownListItem : public BaseListItem {
    PLATFORM_CLASS(DropDownListItem)

    static std::shared_ptr<DropDownListItem> create(double width, double height, const platform::TextFormat& format);

    const nlohmann::ordered_json& get_data() const { return _data; }
    const nlohmann::ordered_json& set_data(nlohmann::ordered_json data);
    bool set_selected(bool value) override;
    bool set_hovered(bool value) override;
    void resize(Size width, Size height) override;
    // The record's `text` as shown: a string unchanged, anything else in its JSON form.
    static std::string textOf(const nlohmann::ordered_json& record);

    virtual std::uint32_t getBGColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getLineColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getTextSelectedColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getBGSelectedColor() const { return 0x000000; }
    virtual std::uint32_t getHoverTextColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getHoverBGColor() const { return 0x3B3B3A; }
    virtual std::uint32_t getWhiteTextColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getBlackTextColor() const { return 0x000000; }

    std::shared_ptr<RoundedRectangle> _bg, _bgSelected, _bgHover;
    std::shared_ptr<platform::TextField> _text;
    nlohmann::ordered_json _data;
    platform::TextFormat _textFormat, _whiteTextFormat, _blackTextFormat, _selectedTextFormat, _hoverTextFormat;

protected:
    DropDownListItem(double width, double height) : BaseListItem(width, height) {}
    void init(const platform::TextFormat& format);

private:
    void createTextField(const platform::TextFormat& format);
    void showFormat(const platform::TextFormat& format);
};

} // namespace common::ui::components
