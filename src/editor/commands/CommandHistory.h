#pragma once

#include "editor/commands/Command.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <vector>

namespace editor::commands {

// The editor's undo history: commands in commit order, the newest in effect at currentIndex, and the document's
// changed flag. "change" follows every commit, undo, redo and resetChanges.
class CommandHistory : public platform::EventDispatcher {
public:
    // Runs the command first: one that throws is not recorded. Commands cut off after the index are released
    // without dispose.
    void commit(const std::shared_ptr<Command>& command);
    void undo();
    void redo();
    // Disposes every command, also the rolled-back ones; no "change".
    void clear();
    void resetChanges();

    bool get_hasUndos() const { return currentIndex_ >= 0; }
    bool get_hasRedos() const { return currentIndex_ < static_cast<int>(history_.size()) - 1; }
    bool get_hasChanges() const { return hasChanges_; }
    int get_currentIndex() const { return currentIndex_; }
    const std::vector<std::shared_ptr<Command>>& get_history() const { return history_; }

private:
    void changed();

    std::vector<std::shared_ptr<Command>> history_;
    int currentIndex_ = -1;
    bool hasChanges_ = false;
};

} // namespace editor::commands
