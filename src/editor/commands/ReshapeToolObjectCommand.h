#pragma once

#include "components/editor/base/ToolObject.h"
#include "editor/commands/Command.h"

#include <memory>

namespace editor::commands {

// A handle drag of a drawing (an arrow bent or stretched, a shape or text box resized): the shape it had when the
// handle was pressed is the undo value, the one it had at the release the new one.
class ReshapeToolObjectCommand : public Command {
public:
    using Shape = components::editor::base::ToolObject::Shape;
    ReshapeToolObjectCommand(std::shared_ptr<components::editor::base::ToolObject> tool, Shape from, Shape to);

    std::string toString() const override { return "Reshape Tool Object"; }
    void commit() override;
    void rollback() override;
    void dispose() override { tool.reset(); }

    std::shared_ptr<components::editor::base::ToolObject> tool;
    Shape from, to;
};

} // namespace editor::commands
