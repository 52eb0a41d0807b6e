#pragma once

#include "common/ui/Ordered.h"

namespace common::ui {

// Stacks the children top to bottom ("start" only) and sums their height into actualHeight.
class Col : public Ordered {
    PLATFORM_CLASS(Col)

    static std::shared_ptr<Col> create(const Items* items = nullptr, Size width = {}, Size height = {},
                                       std::uint32_t backgroundColor = 0, double backgroundAlpha = 1,
                                       int backgroundRadius = 0, Word mainAxisAlign = {}, Word secondAxisAlign = {},
                                       double padding = 0);
    void sizeBox(Size width, Size height) override;
    void reorder() override;

protected:
    Col() = default;
};

} // namespace common::ui
