/*
 * Formats a mouse event's coordinates and wheel delta as text, using a fixed buffer that snprintf
 * cannot overrun.
 */
#include "platform/MouseEvent.h"

#include <cstdio>

namespace platform {

std::string MouseEvent::toString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "localX=%g localY=%g stageX=%g stageY=%g delta=%d", localX, localY, stageX,
                  stageY, delta);
    return formatToString("MouseEvent", buf);
}

} // namespace platform
