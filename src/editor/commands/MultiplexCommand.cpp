/*
 * Forwards commit and rollback to a list of commands, so that the history can hold them as one
 * entry. After dispose the list is empty and both calls do nothing.
 */
#include "editor/commands/MultiplexCommand.h"

namespace editor::commands {

MultiplexCommand::MultiplexCommand(std::vector<std::shared_ptr<Command>> commands,
                                   std::optional<std::string> optionalName)
    : commands(std::move(commands)), optionalName(std::move(optionalName)) {}

std::string MultiplexCommand::toString() const {
    // A given name wins even when it is empty; without one, no parts give an empty text.
    if (optionalName) return *optionalName;
    std::string text;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (i > 0) text += ", ";
        text += commands[i]->toString();
    }
    return text;
}

void MultiplexCommand::commit() {
    for (const auto& c : commands) c->commit();
}

void MultiplexCommand::rollback() {
    for (const auto& c : commands) c->rollback();
}

void MultiplexCommand::dispose() { commands.clear(); }

} // namespace editor::commands
