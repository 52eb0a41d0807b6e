#include "constants/Dimensions.h"

#include <gtest/gtest.h>

#include <type_traits>

using constants::Dimensions;

// Integer metrics stay integers and the rest doubles, also where their value is whole: callers divide them.
TEST(Dimensions, KindsAndTheLowPitchHeight) {
    static_assert(std::is_same_v<decltype(Dimensions::TAB_BUTTON_HEIGHT), const int>);
    static_assert(std::is_same_v<decltype(Dimensions::FILE_DIALOG_PADDING), const int>);
    static_assert(std::is_same_v<decltype(Dimensions::TERMS_AND_CONDITIONS_HEIGHT), const int>);
    static_assert(std::is_same_v<decltype(Dimensions::TAB_BUTTON_WIDTH), const double>);
    static_assert(std::is_same_v<decltype(Dimensions::PITCH_HEIGHT_LOW), const double>);
    EXPECT_EQ(Dimensions::PITCH_WIDTH_LOW * 2, Dimensions::PITCH_WIDTH_MEDIUM);
    EXPECT_EQ(Dimensions::PITCH_HEIGHT_LOW, 592); // not half of the medium height
    EXPECT_EQ(Dimensions::FILE_LIST_LIST_INDENT_ITEM_NAME, 77.5);
}
