#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace editor::header::topmenu {

// A yellow frame over the notes button that pulses (opacity 0 to 1, 2 s period, from the program clock) while it
// shows. Hidden, it has no frame listener at all.
class NotesButtonHightlight : public platform::Sprite {
    PLATFORM_CLASS(NotesButtonHightlight)
public:
    static constexpr double PERIOD_MS = 2000;
    static constexpr std::uint32_t COLOR = 0xFFFF00;

    static std::shared_ptr<NotesButtonHightlight> create();
    bool set_visible(bool value);
    // The opacity at a clock reading.
    static double opacityAt(std::int64_t ms);

protected:
    NotesButtonHightlight() = default;
    void init();

private:
    void enterFrameHandler();
};

} // namespace editor::header::topmenu
