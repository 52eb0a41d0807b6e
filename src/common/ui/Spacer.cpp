/*
 * Builds the gap through the shared box init, with null content, full background alpha and centred
 * placement.
 */
#include "common/ui/Spacer.h"

namespace common::ui {

std::shared_ptr<Spacer> Spacer::create(Size width, Size height, std::uint32_t backgroundColor) {
    std::shared_ptr<Spacer> spacer(new Spacer());
    spacer->init(nullptr, width, height, backgroundColor, 1, 0, 0, "center", "middle");
    return spacer;
}

} // namespace common::ui
