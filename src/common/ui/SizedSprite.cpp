/*
 * Allocates the fixed-size holder with new, since its constructor is protected.
 */
#include "common/ui/SizedSprite.h"

namespace common::ui {

std::shared_ptr<SizedSprite> SizedSprite::create(double width, double height) {
    return std::shared_ptr<SizedSprite>(new SizedSprite(width, height));
}

} // namespace common::ui
