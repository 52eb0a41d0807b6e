/*
 * Keeps executed commands in a list with an index on the newest one in effect, so undo and redo
 * only step the index and run rollback or commit.
 */
#include "editor/commands/CommandHistory.h"

#include "platform/Event.h"
#include "utils/Trace.h"

namespace editor::commands {

void CommandHistory::commit(const std::shared_ptr<Command>& command) {
    command->commit();
    ++currentIndex_;
    // Drops the redo tail. With three commands and the index at 0 after two undos, the index
    // becomes 1, the list shrinks to one entry and the new command lands at 1.
    history_.resize(static_cast<size_t>(currentIndex_));
    history_.push_back(command);
    hasChanges_ = true;
    changed();
}

void CommandHistory::undo() {
    if (currentIndex_ < 0) return;
    const auto command = history_[static_cast<size_t>(currentIndex_)];
    utils::trace(utils::here("CommandHistory", "undo"), "UNDO: " + command->toString());
    command->rollback();
    --currentIndex_;
    changed();
}

void CommandHistory::redo() {
    if (!get_hasRedos()) return;
    const auto command = history_[static_cast<size_t>(currentIndex_ + 1)];
    utils::trace(utils::here("CommandHistory", "redo"), "REDO: " + command->toString());
    ++currentIndex_;
    command->commit();
    changed();
}

void CommandHistory::clear() {
    // Emptied before the dispose calls, so they run against a history that is already reset.
    const auto commands = std::move(history_);
    history_.clear();
    currentIndex_ = -1;
    for (const auto& command : commands) command->dispose();
}

void CommandHistory::resetChanges() {
    hasChanges_ = false;
    changed();
}

void CommandHistory::changed() {
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
}

} // namespace editor::commands
