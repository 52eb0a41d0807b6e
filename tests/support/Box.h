#pragma once

#include "platform/DisplayObjectContainer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testing_support {

// A container whose own content is one filled rectangle: a display node for tests that need no vector drawing.
class Box : public platform::DisplayObjectContainer {
    PLATFORM_CLASS(Box)

    static std::shared_ptr<Box> create(std::string name, platform::Rectangle rect = {}, uint32_t argb = 0xFF000000);

    void setRect(platform::Rectangle r);
    platform::Rectangle rect() const { return rect_; }
    void setArgb(uint32_t argb);

protected:
    Box() = default;
    void renderContent(platform::RenderContext& ctx) override;
    platform::Rectangle contentBounds(bool withStrokes) const override;
    bool hitTestContent(double x, double y) const override;

private:
    platform::Rectangle rect_;
    uint32_t argb_ = 0xFF000000;
};

} // namespace testing_support
