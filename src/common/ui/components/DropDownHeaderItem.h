#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/RoundedRectangle.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace common::ui::components {

// The closed drop-down: a rounded frame, a small down arrow and the chosen entry's text. Colours come from the
// getters, in force from construction.
class DropDownHeaderItem : public Component {
    PLATFORM_CLASS(DropDownHeaderItem)

    static std::shared_ptr<DropDownHeaderItem> create(double width, double height,
                                                      const platform::TextFormat& format);

    std::string get_text() const { return _text->text(); }
    std::string set_text(const std::string& text);

    virtual std::uint32_t getBGColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getShadowColor() const { return 0x000000; }
    virtual std::uint32_t getLineColor() const { return 0x979797; }
    virtual std::uint32_t getIconColor() const { return 0x999999; }
    // A new copy on every call.
    virtual platform::TextFormat getTextFormat() const;

    std::shared_ptr<RoundedRectangle> _border;
    std::shared_ptr<platform::Shape> _downIcon;
    platform::TextFormat _textFormat;
    std::shared_ptr<platform::TextField> _text;

protected:
    DropDownHeaderItem(double width, double height) : Component(width, height) {}
    void init(const platform::TextFormat& format);
};

} // namespace common::ui::components
