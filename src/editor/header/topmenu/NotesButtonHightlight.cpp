/*
 * Draws the frame once and afterwards changes only its alpha. set_visible ties the frame handler
 * to visibility, and the handler sets the opacity for the current clock reading.
 */
#include "editor/header/topmenu/NotesButtonHightlight.h"

#include "platform/Clock.h"
#include "platform/Listener.h"

#include <cmath>
#include <numbers>

namespace editor::header::topmenu {

namespace {
constexpr double kX = 8, kY = 1.5, kWidth = 40, kHeight = 37, kThickness = 3;
}

std::shared_ptr<NotesButtonHightlight> NotesButtonHightlight::create() {
    auto highlight = std::shared_ptr<NotesButtonHightlight>(new NotesButtonHightlight());
    highlight->init();
    return highlight;
}

void NotesButtonHightlight::init() {
    graphics().lineStyle(kThickness, COLOR);
    graphics().drawRect(kX, kY, kWidth, kHeight);
    set_visible(false);
}

double NotesButtonHightlight::opacityAt(std::int64_t ms) {
    // The remainder is taken on integers first, which keeps the sine's argument small however long
    // the program runs. 0 ms gives 0.5, 500 gives 1, 1500 gives 0, and 2500 wraps round to 500.
    const double t = static_cast<double>(ms % static_cast<std::int64_t>(PERIOD_MS));
    return (std::sin(2 * std::numbers::pi * t / PERIOD_MS) + 1) * 0.5;
}

bool NotesButtonHightlight::set_visible(bool value) {
    setVisible(value);
    if (value)
        addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &NotesButtonHightlight::enterFrameHandler));
    else
        removeEventListener(platform::Event::ENTER_FRAME,
                            platform::listener(this, &NotesButtonHightlight::enterFrameHandler));
    return value;
}

void NotesButtonHightlight::enterFrameHandler() { setAlpha(opacityAt(platform::Clock::msSinceStart())); }

} // namespace editor::header::topmenu
