#pragma once

namespace common::ui::components {

// An object that releases its listeners and references on request.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

} // namespace common::ui::components
