/*
 * Builds the texts that commands use to describe themselves; a null object gives "null", so
 * describing still works after dispose.
 */
#include "editor/commands/PitchCommand.h"

#include "platform/Numbers.h"

namespace editor::commands {

std::string PitchCommand::objectText(const pitch::PitchArea::Item& object) {
    return object ? object->displayObject()->toString() : "null";
}

std::string PitchCommand::positionText(const platform::Point& p) {
    return "{ x => " + platform::formatNumber(p.x) + ", y => " + platform::formatNumber(p.y) + " }";
}

} // namespace editor::commands
