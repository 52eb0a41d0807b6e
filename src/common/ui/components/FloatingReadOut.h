#pragma once

#include "common/ui/Box.h"
#include "platform/TextField.h"

namespace common::ui::components {

// The dark label that floats above a slider's knob while it is dragged; its owner writes the number.
class FloatingReadOut : public Box {
    PLATFORM_CLASS(FloatingReadOut)

    // The content argument is ignored: the read-out always builds its own.
    static std::shared_ptr<FloatingReadOut> create(const std::shared_ptr<platform::DisplayObject>& content,
                                                   Size width, Size height, std::uint32_t backgroundColor = 0,
                                                   Word horizontalAlignment = "center",
                                                   Word verticalAlignment = "middle");

    const std::shared_ptr<platform::TextField>& getTextField() const { return _labelTextField; }

    std::shared_ptr<platform::TextField> _labelTextField;

protected:
    FloatingReadOut() = default;
};

} // namespace common::ui::components
