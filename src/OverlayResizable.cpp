/*
 * Keeps one half-transparent sheet among the depth-sorted children of the layer and slides it
 * beneath whichever dialog is on top. Showing and hiding tween the sheet's alpha and rewrite its
 * entry in spriteDepths; the new depth takes effect at the caller's next sort. Resizing stretches
 * the sheet along with the layer.
 */
#include "OverlayResizable.h"

#include "platform/Tween.h"

namespace {

void setTakesInput(platform::Sprite& sprite, bool on) {
    sprite.setMouseEnabled(on);
    sprite.setMouseChildren(on);
}

} // namespace

std::shared_ptr<OverlayResizable> OverlayResizable::create() {
    std::shared_ptr<OverlayResizable> layer(new OverlayResizable());
    layer->init();
    return layer;
}

void OverlayResizable::init() {
    asyncMask_ = platform::Sprite::create();
    auto& g = asyncMask_->graphics();
    g.beginFill(0x000000, 0.5);
    // A unit square is enough, because resize sets the sprite's width and height afterwards.
    g.drawRect(0, 0, 1, 1);
    g.endFill();
    asyncMask_->setVisible(false);
    addSortableChild(asyncMask_, MASK_START_DEPTH);
}

void OverlayResizable::showAsyncMask(double depth) {
    asyncMask_->setVisible(true);
    setTakesInput(*asyncMask_, true);
    asyncMask_->setAlpha(0);
    // The sprite's alpha multiplies the 0.5 of the fill, so a finished fade dims by half.
    platform::Tween::to(asyncMask_, FADE_SECONDS, {{"alpha", 1}}, true).autoVisible(false);
    spriteDepths.set(asyncMask_, depth - 1);
}

void OverlayResizable::hideAsyncMask(double depth) {
    if (depth == 1000) {
        // No dialog is left to guard: the fading sheet is only seen, so a click right after the close reaches the
        // control under the pointer instead of vanishing in the mask.
        setTakesInput(*asyncMask_, false);
        std::weak_ptr<platform::Sprite> weak = asyncMask_;
        platform::Tween::to(asyncMask_, FADE_SECONDS, {{"alpha", 0}}, true)
            .autoVisible(false)
            .onComplete([weak] {
                if (auto mask = weak.lock()) mask->setVisible(false);
            });
    }
    // With a dialog at 1002 left on top the mask goes to 1001; with 1000 it returns to 999, its
    // starting depth.
    spriteDepths.set(asyncMask_, depth - 1);
}

void OverlayResizable::resize(std::optional<double> width, std::optional<double> height) {
    Resizable::resize(width, height);
    asyncMask_->setWidth(width.value_or(0));
    asyncMask_->setHeight(height.value_or(0));
}
