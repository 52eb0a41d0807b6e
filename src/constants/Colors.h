/*
 * Defines colours as compile-time constants, plus skin tones and a colour-picker palette computed
 * from a rule instead of typed out. The single colours are independent of one another even where
 * values coincide, so changing one leaves its twins alone. The arrays carry meaning in their
 * positions: PALETTE_FULL is addressed as column * 12 + row, and PALETTE_SKIN follows SKIN_TONES.
 */
#pragma once

#include <array>
#include <cstdint>

namespace constants {

// The interface's named colours, 0xRRGGBB without alpha (read-only, any thread).
class Colors {
public:
    static constexpr std::uint32_t BLACK = 0x000000;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    // The grey names do not sort by brightness: LIGHTER_GREY is 0xF8F8F8 while LIGHTEST_GREY is
    // 0xDDDDDD, so pick by value.
    static constexpr std::uint32_t LIGHTEST_GREY = 0xDDDDDD;
    static constexpr std::uint32_t VERY_VERY_LIGHT_GREY = 0xDDDDDD;
    static constexpr std::uint32_t VERY_LIGHT_GREY = 0xCCCCCC;
    static constexpr std::uint32_t LIGHTER_GREY = 0xF8F8F8;
    static constexpr std::uint32_t MEDIUM_LIGHT_GREY = 0xD8D8D8;
    static constexpr std::uint32_t LIGHT_GREY = 0x999999;
    static constexpr std::uint32_t WARM_GREY = 0x8C7D70;
    static constexpr std::uint32_t MEDIUM_GREY = 0x717171;
    static constexpr std::uint32_t DARK_GREY = 0x545354;
    static constexpr std::uint32_t DARKEST_GREY = 0x404040;
    static constexpr std::uint32_t RED = 0xFF0000;
    static constexpr std::uint32_t BOTTOM_PANEL_GERY = 0x303030;
    static constexpr std::uint32_t TOP_PANEL_GREY = 0x3A3A3A;
    static constexpr std::uint32_t POPUP_TAB_INACTIVE_BACKGROUND = 0x353535;
    static constexpr std::uint32_t VERY_DARK_GREY = 0x242424;
    // ToolSliderBlue draws its knob with the same value as a literal, so a change here does not
    // reach it.
    static constexpr std::uint32_t LIGHT_BLUE = 0x49C1FE;
    static constexpr std::uint32_t DARK_BLUE = 0x2196F3;
    static constexpr std::uint32_t YELLOW = 0xFFFF00;
    static constexpr std::uint32_t SLIDE_IN_HEADER_BG_COLOR = 0x666666;
    static constexpr std::uint32_t SLIDE_IN_HEADER_LINE1_COLOR = 0x343434;
    static constexpr std::uint32_t SLIDE_IN_HEADER_LINE2_COLOR = 0x9F9F9F;
    static constexpr std::uint32_t SLIDE_IN_BG_COLOR = 0x424345;
    static constexpr std::uint32_t POPUP_BACKGROUND_COLOR = 0x000000;
    // Opacity from 0 to 1, kept apart because the colour constants hold no alpha; 0.3 lets 70% of
    // what lies behind show through.
    static constexpr double POPUP_BACKGROUND_ALPHA = 0.3;
    // One step of red away from the 0x03A9F4 used for file-list selection and export title text,
    // so a search for one value misses the other.
    static constexpr std::uint32_t BUTTON_BACKGROUND_PRIMARY = 0x02A9F4;
    static constexpr std::uint32_t BUTTON_BACKGROUND_SUCCESS = 0x669900;
    static constexpr std::uint32_t BUTTON_BACKGROUND_LIGHTGRAY = 0xC0C0C0;
    static constexpr std::uint32_t BUTTON_BACKGROUND_GOLDEN = 0xFFB92B;
    static constexpr std::uint32_t TAB_BUTTON_BACKGROUND_NORMAL = 0x000000;
    static constexpr std::uint32_t TAB_BUTTON_BACKGROUND_SELECTED = 0xFFFFFF;
    static constexpr std::uint32_t PITCH_BLUE = 0x2693FF;
    static constexpr std::uint32_t PITCH_DARK = 0x319E01;
    static constexpr std::uint32_t PITCH_LIGHT = 0x31B600;
    static constexpr std::uint32_t LIST_ITEM_BORDER_COLOR = 0xE1E0E2;
    static constexpr std::uint32_t LIST_ITEM_EDIT_COLOR = 0xABC6ED;
    static constexpr std::uint32_t PITCH_EDITOR_GRADIENT_1 = 0xB9D5FD;
    static constexpr std::uint32_t PITCH_EDITOR_GRADIENT_2 = 0x076AFE;
    static constexpr std::uint32_t COMPONENTS_LINE_COLOR = 0x979797;
    static constexpr std::uint32_t DATE_PICKER_MAIN_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t DATE_PICKER_TITLE_COLOR = 0xE5E5E6;
    static constexpr std::uint32_t DATE_PICKER_BORDER_COLOR = 0x6E6C6C;
    static constexpr std::uint32_t DATE_PICKER_ITEM_OVER_FILL_COLOR = 0xCEDBEE;
    static constexpr std::uint32_t DATE_PICKER_ITEM_OVER_BORDER_COLOR = 0xA3B0C4;
    // Equal to LIST_ITEM_EDIT_COLOR and to the selected language item in the settings window; to
    // keep them matching, change them together.
    static constexpr std::uint32_t DATE_PICKER_ITEM_SELECTED_FILL_COLOR = 0xABC6ED;
    static constexpr std::uint32_t DATE_PICKER_ITEM_SELECTED_BORDER_COLOR = 0x7D9CC2;
    static constexpr std::uint32_t DATE_PICKER_ITEM_TOODAY_FILL_COLOR = 0xC7D0DD;
    static constexpr std::uint32_t DATE_PICKER_ITEM_TOODAY_BORDER_COLOR = 0x9BA4B1;
    static constexpr std::uint32_t DROP_DOWN_LIST_ITEM_HOVER_COLOR = 0x3B3B3A;
    static constexpr std::uint32_t DROP_DOWN_LIST_ITEM_SELECTED_COLOR = 0xEFF0EF;
    static constexpr std::uint32_t SCROLL_BAR_THUMB_COLOR = 0xC4C3C5;
    static constexpr std::uint32_t HORIZONTAL_SEPARATOR_COLOR = 0xC2C1C3;
    static constexpr std::uint32_t RADIO_BUTTON_LINE_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t RADIO_BUTTON_FILL_COLOR = 0xFFFFFF;
    // WHITE and BLACK name the checker's colour, not the box: a white checker goes on a dark fill,
    // a black one on a white fill.
    static constexpr std::uint32_t CHECK_BOX_WHITE_LINE_COLOR = 0x393836;
    static constexpr std::uint32_t CHECK_BOX_WHITE_FILL_COLOR = 0x403F3F;
    static constexpr std::uint32_t CHECK_BOX_WHITE_CHECKER_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t CHECK_BOX_BLACK_LINE_COLOR = 0x979797;
    static constexpr std::uint32_t CHECK_BOX_BLACK_FILL_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t CHECK_BOX_BLACK_CHECKER_COLOR = 0x000000;
    static constexpr std::uint32_t FILE_LIST_BORDER = 0xA0A0A0;
    static constexpr std::uint32_t FILE_LIST_ITEM_SELECTION_BACKGROUND = 0x03A9F4;
    static constexpr std::uint32_t BREAD_CRUMBS_COLOR_BORDER = 0xA0A0A0;
    static constexpr std::uint32_t EXPORT_CANCEL_BUTTON_COLOR = 0x504D4E;
    static constexpr std::uint32_t EXPORT_TITLE_BACKGROUND_GREY = 0xF3F3F3;
    static constexpr std::uint32_t EXPORT_TITLE_BACKGROUND_BLUE = 0xDBF3FA;
    static constexpr std::uint32_t EXPORT_TITLE_BACKGROUND_GREY_BORDER = 0xD6D6D6;
    static constexpr std::uint32_t EXPORT_TITLE_BACKGROUND_BLUE_BORDER = 0xD0E4F0;
    static constexpr std::uint32_t EXPORT_TITLE_TEXT_BLUE = 0x03A9F4;
    static constexpr std::uint32_t SETTINGS_WINDOW_LANGUAGE_LIST_ITEM_HOVERED = 0xCEDBEE;
    static constexpr std::uint32_t SETTINGS_WINDOW_LANGUAGE_LIST_ITEM_SELECTED = 0xABC6ED;
    static constexpr std::uint32_t MULTILINE_TEXT_INPUT_SELECTION_BORDER_COLOR = 0x8DC2F0;
    static constexpr std::uint32_t MULTILINE_TEXT_INPUT_WRONG_BORDER_COLOR = 0xF40202;

    // The six skin tones; drill files store a player's skin as its index here, so the order is data.
    static constexpr std::array<std::uint32_t, 6> SKIN_TONES{0xFF9966, 0xFADEBE, 0xE2C29C,
                                                             0xBC8A65, 0x9C663E, 0x5C463C};
    // The colour picker's palette, laid out column by column, 12 rows in each of 20 columns.
    static constexpr std::array<std::uint32_t, 240> PALETTE_FULL = [] {
        // Column 0 holds six greys from black to white, then the primary and secondary colours.
        // Some values recur later: white sits at index 5 and again at 239, so a colour does not
        // identify one cell.
        constexpr std::uint32_t firstColumn[12] = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
                                                   0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
        // The braces zero all 240 entries; indexes 12 to 23 are not written afterwards.
        std::array<std::uint32_t, 240> palette{}; // column 1 stays black: a separator
        for (int row = 0; row < 12; ++row)
            palette[row] = firstColumn[row];
        // Columns 2..19: the 216 web-safe colours, red stepping per block of six columns and per half column.
        for (int column = 2; column < 20; ++column)
            for (int row = 0; row < 12; ++row) {
                // Integer division picks the block: columns 2-7, 8-13 and 14-19 give red steps 0,
                // 1 and 2 in rows 0-5, and 3, 4 and 5 in rows 6-11. The largest step gives 5 *
                // 0x33 = 0xFF, which just fits a channel.
                const std::uint32_t red = 0x33 * ((column - 2) / 6 + 3 * (row / 6));
                const std::uint32_t green = 0x33 * ((column - 2) % 6);
                const std::uint32_t blue = 0x33 * (row % 6);
                // Column 9, row 7: red is 0x33 * (1 + 3) = 0xCC, green and blue are 0x33 * 1, so
                // palette[115] = 0xCC3333. The last cell is 19 * 12 + 11 = 239.
                palette[column * 12 + row] = red << 16 | green << 8 | blue;
            }
        return palette;
    }();
    // A copy of the tones in the same order, so an index into this palette is also the stored skin
    // index.
    static constexpr std::array<std::uint32_t, 6> PALETTE_SKIN = SKIN_TONES;
};

} // namespace constants
