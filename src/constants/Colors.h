#pragma once

#include <array>
#include <cstdint>

namespace constants {

// Colour tables shared by the whole program (read-only, any thread).
class Colors {
public:
    // The six skin tones, 0xRRGGBB; drill files store a player's skin as its index here.
    static constexpr std::array<std::uint32_t, 6> PALETTE_SKIN{0xFF9966, 0xFADEBE, 0xE2C29C,
                                                               0xBC8A65, 0x9C663E, 0x5C463C};
};

} // namespace constants
