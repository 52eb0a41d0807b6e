#pragma once

#include <string>

namespace editor::commands {

// An undoable change: `commit` makes it, `rollback` reverts it. Making a command changes nothing.
class Command {
public:
    virtual ~Command() = default;
    virtual std::string toString() const { return "Command"; }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Drops the references the command holds.
    virtual void dispose() = 0;
};

} // namespace editor::commands
