#pragma once

#include "common/Resizable.h"

#include <memory>

// The dialog layer with its one dimming mask, which lies just beneath the topmost dialog. The caller's following
// addSortableChild / removeSortableChild re-sorts the layer after the mask calls.
class OverlayResizable : public common::Resizable {
    PLATFORM_CLASS(OverlayResizable)

    static constexpr double MASK_START_DEPTH = 999;
    static constexpr double FADE_SECONDS = 1.0;

    static std::shared_ptr<OverlayResizable> create();

    // Shows the mask beneath a dialog placed at depth: input is taken at once, the dimming fades in from 0.
    void showAsyncMask(double depth);
    // depth: the dialog then on top. Exactly 1000 (none left) fades the mask out, releasing input below alpha 0.5.
    void hideAsyncMask(double depth);
    // Also stretches the mask (a missing value counts as 0).
    void resize(std::optional<double> width, std::optional<double> height) override;

    const std::shared_ptr<platform::Sprite>& asyncMask() const { return asyncMask_; }

protected:
    OverlayResizable() = default;
    void init();

private:
    std::shared_ptr<platform::Sprite> asyncMask_;
};
