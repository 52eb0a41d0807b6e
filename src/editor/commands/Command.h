#pragma once

#include "platform/Error.h"

#include <string>

namespace editor::commands {

// An undoable change: `commit` makes it, `rollback` reverts it. Making a command changes nothing.
class Command {
public:
    virtual ~Command() = default;
    virtual std::string toString() const { return "Command"; }
    // A command class that lacks an override fails at once when it is used.
    virtual void commit() { throw platform::Error("Not Implemented"); }
    virtual void rollback() { throw platform::Error("Not Implemented"); }
    // Drops the references the command holds.
    virtual void dispose() { throw platform::Error("Not Implemented"); }
};

} // namespace editor::commands
