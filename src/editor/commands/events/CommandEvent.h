#pragma once

#include "editor/commands/Command.h"
#include "platform/Event.h"

#include <memory>

namespace editor::commands::events {

// Carries a command up the display tree to whoever commits it; bubbling and cancelable.
class CommandEvent : public platform::Event {
public:
    static constexpr const char* COMMAND = "command";

    explicit CommandEvent(std::shared_ptr<Command> command)
        : Event(COMMAND, true, true), command(std::move(command)) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<CommandEvent>(*this); }

    std::shared_ptr<Command> command;
};

} // namespace editor::commands::events
