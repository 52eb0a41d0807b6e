/*
 * Builds the holder at its given size and adds the content only when there is some, so null gives
 * an empty holder.
 */
#include "common/ui/components/FixedSizeContainer.h"

namespace common::ui::components {

std::shared_ptr<FixedSizeContainer> FixedSizeContainer::create(
    const std::shared_ptr<platform::DisplayObject>& content, double width, double height) {
    std::shared_ptr<FixedSizeContainer> holder(new FixedSizeContainer(width, height));
    if (content) holder->addChild(content);
    return holder;
}

} // namespace common::ui::components
