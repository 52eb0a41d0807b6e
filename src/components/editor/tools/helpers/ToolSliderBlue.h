#pragma once

#include "components/editor/tools/helpers/ToolSlider.h"

namespace components::editor::tools::helpers {

// The slider with a black ruler and a larger blue knob.
class ToolSliderBlue : public ToolSlider {
    PLATFORM_CLASS(ToolSliderBlue)

    static std::shared_ptr<ToolSliderBlue> create();

protected:
    ToolSliderBlue() = default;
};

} // namespace components::editor::tools::helpers
