/*
 * Pins the colour tables by size, order and sampled entries, so that a shifted, dropped or
 * mistyped value shows up. The full palette is read as consecutive runs of twelve, with the first
 * two runs checked completely and the rest by samples.
 */
#include "constants/Colors.h"

#include <gtest/gtest.h>

#include <algorithm>

using constants::Colors;

TEST(Colors, FullPaletteFollowsItsColumnRule) {
    const auto& p = Colors::PALETTE_FULL;
    ASSERT_EQ(p.size(), 240u);
    const std::uint32_t firstColumn[] = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
                                         0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    EXPECT_TRUE(std::equal(std::begin(firstColumn), std::end(firstColumn), p.begin()));
    // Indexes 12 to 23 are a run of black that separates the first twelve colours from the entries
    // starting at 24.
    EXPECT_TRUE(std::all_of(p.begin() + 12, p.begin() + 24, [](auto c) { return c == 0; }));
    // Entries read off the designed table: (index, colour).
    const std::pair<int, std::uint32_t> checks[] = {{24, 0x000000},  {30, 0x990000},  {35, 0x9900FF},
                                                    {109, 0x333333}, {120, 0x336600}, {174, 0xFF0000},
                                                    {227, 0xFFCCFF}, {239, 0xFFFFFF}, {150, 0xCCCC00}};
    for (const auto& [index, colour] : checks)
        EXPECT_EQ(p[index], colour) << index;
    // The 14 blacks are index 0, the twelve at 12 to 23, and index 24, so no other entry may be
    // black.
    EXPECT_EQ(std::count(p.begin(), p.end(), 0x000000u), 14);
}

TEST(Colors, SkinTonesKeepTheirStoredOrder) {
    EXPECT_EQ(Colors::PALETTE_SKIN,
              (std::array<std::uint32_t, 6>{0xFF9966, 0xFADEBE, 0xE2C29C, 0xBC8A65, 0x9C663E, 0x5C463C}));
    EXPECT_EQ(Colors::SKIN_TONES, Colors::PALETTE_SKIN);
}
