#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace drill::nodes {

// The local date new notes carry, "5/Jan/2025". Main thread.
std::string todayText();
// Replaces the clock new notes read (tests); an empty function restores the system clock.
void setNotesClock(std::function<std::time_t()> clock);

} // namespace drill::nodes
