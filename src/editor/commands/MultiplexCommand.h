#pragma once

#include "editor/commands/Command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::commands {

// Several commands as one undo step; its parts are committed and rolled back first to last.
class MultiplexCommand : public Command {
public:
    explicit MultiplexCommand(std::vector<std::shared_ptr<Command>> commands,
                              std::optional<std::string> optionalName = std::nullopt);

    // The name, or the parts' texts joined with ", ".
    std::string toString() const override;
    void commit() override;
    void rollback() override;
    // Releases the parts without disposing them.
    void dispose() override;

    std::vector<std::shared_ptr<Command>> commands;
    std::optional<std::string> optionalName;
};

} // namespace editor::commands
