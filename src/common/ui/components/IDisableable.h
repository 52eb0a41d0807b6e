#pragma once

namespace common::ui::components {

// A control that can be switched off; the shared tooltip is withheld from such a control while it is off.
class IDisableable {
public:
    virtual ~IDisableable() = default;
    virtual bool get_disabled() const = 0;
};

} // namespace common::ui::components
