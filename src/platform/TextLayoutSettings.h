#pragma once

namespace platform::text_layout {

// Whether a short wrapped paragraph is first laid out unwrapped and kept when it stays on one line (tests compare
// with the wrapped layout by turning it off); gives the setting it replaces.
bool setOneLineFirst(bool on);

} // namespace platform::text_layout
