/*
 * Restores one of two stored shapes on a drawing. Each is set whole, so repeating a call gives the
 * same result; after dispose both do nothing.
 */
#include "editor/commands/ReshapeToolObjectCommand.h"

namespace editor::commands {

ReshapeToolObjectCommand::ReshapeToolObjectCommand(std::shared_ptr<components::editor::base::ToolObject> tool,
                                                   Shape from, Shape to)
    : tool(std::move(tool)), from(std::move(from)), to(std::move(to)) {}

void ReshapeToolObjectCommand::commit() {
    if (tool) tool->restoreShape(to);
}

void ReshapeToolObjectCommand::rollback() {
    if (tool) tool->restoreShape(from);
}

} // namespace editor::commands
