#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace components {

// The product logo: the 78 × 78 mark and, 20 px to its right, the 178 × 85 word mark.
class FullLogo : public platform::Sprite {
    PLATFORM_CLASS(FullLogo)

    static constexpr double MARK_SIZE = 78;
    static constexpr double TEXT_GAP = 20;
    static constexpr double TEXT_WIDTH = 178;
    static constexpr double TEXT_HEIGHT = 85;

    static std::shared_ptr<FullLogo> create();

protected:
    FullLogo() = default;
    void init();
};

} // namespace components
