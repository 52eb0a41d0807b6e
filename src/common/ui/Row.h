#pragma once

#include "common/ui/Ordered.h"

namespace common::ui {

// Places the children left to right by the main-axis word and aligns them vertically by the cross-axis word.
class Row : public Ordered {
    PLATFORM_CLASS(Row)

    static std::shared_ptr<Row> create(const Items* items = nullptr, Size width = {}, Size height = {},
                                       std::uint32_t backgroundColor = 0, double backgroundAlpha = 1,
                                       int backgroundRadius = 0, Word mainAxisAlign = {}, Word secondAxisAlign = {},
                                       double padding = 0);
    void reorder() override;

protected:
    Row() = default;

private:
    // False when the row cannot place along the main axis (the cross axis is then skipped too).
    bool placeMainAxis();
    void placeCrossAxis();
};

} // namespace common::ui
