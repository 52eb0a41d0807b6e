/*
 * Holds the fixed sizes of windows, controls and pitch images as compile-time constants. None is
 * computed from another, so values that belong together, such as a radius that is half a width,
 * must be changed together by hand. Integer constants divide as integers: half of
 * POPUP_WINDOW_HEADER_HEIGHT is 14, while half of a double 29 would be 14.5.
 */
#pragma once

namespace constants {

// Layout metrics in logical scene pixels (1080 x 670). Whether a metric is int or double is part of its meaning.
class Dimensions {
public:
    // Scene
    static constexpr int SCENE_WIDTH = 1080;
    static constexpr int SCENE_HEIGHT = 670;
    // Main window frame
    static constexpr int HEADER_HEIGHT = 35;
    static constexpr int FOOTER_HEIGHT = 40;
    // Header and footer leave 670 - 35 - 40 = 595 of the scene's height, and this panel leaves
    // 1080 - 300 = 780 of its width.
    static constexpr int RIGHT_PANEL_WIDTH = 300;
    // Popup frame
    static constexpr int POPUP_WINDOW_CORNER_RADIUS = 5;
    static constexpr int POPUP_WINDOW_HEADER_HEIGHT = 29;
    // A framed popup 300 high keeps 300 - 29 - 46 = 225 between header and footer.
    static constexpr int POPUP_WINDOW_FOOTER_HEIGHT = 46;
    static constexpr int POPUP_WINDOW_VERTICAL_TAB_WIDTH = 35;
    // Slide-in sections
    static constexpr double SLIDE_IN_HEADER_LINE_THICKNESS = 1.0;
    static constexpr double SLIDE_IN_PADDING = 8.0;
    static constexpr double SLIDE_IN_HEADER_HEIGHT = 34.;
    // Buttons
    static constexpr double BUTTON_WIDTH = 100.0;
    static constexpr double BUTTON_HEIGHT = 30.;
    // Tab buttons
    static constexpr double TAB_BUTTON_WIDTH = 140.0;
    // An int among doubles, so TAB_BUTTON_HEIGHT / 4 gives 6, not 6.5. The 24 image leaves 2 of
    // the height.
    static constexpr int TAB_BUTTON_HEIGHT = 26;
    static constexpr double TAB_BUTTON_GAP = 5.0;
    static constexpr double TAB_BUTTON_IMAGE_SIZE = 24.;
    // Check box
    static constexpr double CHECK_BOX_WIDTH = 16.0;
    static constexpr double CHECK_BOX_HEIGHT = 16.0;
    // An 11 mark centred in a 16 box has 2.5 on each side, so its edges fall on half pixels; the
    // radio button's 10 leaves a whole 3.
    static constexpr double CHECK_BOX_CHECK_SIZE = 11.0;
    static constexpr double CHECK_BOX_CORNER_RADIUS = 4.;
    // Radio button
    static constexpr double RADIO_BUTTON_WIDTH = 16.0;
    static constexpr double RADIO_BUTTON_HEIGHT = 16.0;
    static constexpr double RADIO_BUTTON_CHECK_SIZE = 10.;
    // File dialog
    static constexpr int FILE_DIALOG_PADDING = 20;
    // File list, list view
    static constexpr double FILE_LIST_LIST_INDENT_FOLDER = 27.0;
    static constexpr double FILE_LIST_LIST_INDENT_FOLDER_ICON = 20.0;
    static constexpr double FILE_LIST_LIST_INDENT_ITEM_ICON = 45.0;
    // The fixed-file-search variants move icon and name left by the same 25 (45 to 20, 77.5 to
    // 52.5), which keeps the gap between them.
    static constexpr double FILE_LIST_LIST_INDENT_ITEM_ICON_FIXED_FILE_SEARCH = 20.0;
    static constexpr double FILE_LIST_LIST_INDENT_ITEM_NAME = 77.5;
    static constexpr double FILE_LIST_LIST_INDENT_ITEM_NAME_FIXED_FILE_SEARCH = 52.5;
    static constexpr double FILE_LIST_LIST_INDENT_ITEM_DATE = 10.0;
    static constexpr double FILE_LIST_LIST_ITEM_DATE_WIDTH = 75.0;
    static constexpr double FILE_LIST_LIST_ITEM_HEIGHT = 40.0;
    static constexpr double FILE_LIST_LIST_ITEM_TYPE_ICON_WIDTH = 22.;
    // File list, grid view
    static constexpr double FILE_LIST_GRID_IMAGE_TOP_PADDING = 15.0;
    static constexpr double FILE_LIST_GRID_ITEM_WIDTH = 130.0;
    // Stacked, the top padding 15, picture 75, text 35 and bottom padding 13 add up to 138 of the
    // 150, so 12 remain before they collide.
    static constexpr double FILE_LIST_GRID_ITEM_HEIGHT = 150.0;
    static constexpr double FILE_LIST_GRID_ITEM_FILE_WIDTH = 100.0;
    static constexpr double FILE_LIST_GRID_ITEM_FILE_HEIGHT = 75.0;
    static constexpr double FILE_LIST_GRID_ITEM_TEXT_HEIGHT = 35.0;
    static constexpr double FILE_LIST_GRID_ITEM_TEXT_HORIZONTAL_PADDING = 10.0;
    static constexpr double FILE_LIST_GRID_ITEM_TEXT_BOTTOM_PADDING = 13.0;
    static constexpr double FILE_LIST_GRID_FOLDER_CHECKBOX_LEFT = 20.0;
    static constexpr double FILE_LIST_GRID_FOLDER_CHECKBOX_TOP = 10.0;
    static constexpr double FILE_LIST_GRID_FILE_CHECKBOX_LEFT = 12.5;
    static constexpr double FILE_LIST_GRID_FILE_CHECKBOX_TOP = 12.5;
    static constexpr double FILE_LIST_GRID_CLOUDICON_BOTTOM_PADDING = 65.0;
    static constexpr double FILE_LIST_GRID_CLOUDICON_FOLDER_BOTTOM_PADDING = 70.0;
    static constexpr double FILE_LIST_GRID_CLOUDICON_FILE_LEFT = 20.0;
    static constexpr double FILE_LIST_GRID_CLOUDICON_FOLDER_LEFT = 30.;
    // Path bar
    static constexpr double BREAD_CRUMBS_PADDING = 10.0;
    static constexpr double BREAD_CRUMBS_SEPARATOR_WIDTH = 20.;
    // Date picker
    static constexpr double DATE_PICKER_WIDTH = 200.0;
    static constexpr double DATE_PICKER_CAPTION_WIDTH = 100.0;
    static constexpr double DATE_PICKER_HEADER_HEIGHT = 30.0;
    static constexpr double DATE_PICKER_CELL_HEIGHT = 25.0;
    static constexpr double DATE_PICKER_TEXT_PADDING = 10.;
    // Colour picker
    static constexpr double COLOR_PICKER_CELL_COLOR_RADIUS = 9.0;
    static constexpr double COLOR_PICKER_CELL_WIDTH = 18.0;
    static constexpr double COLOR_PICKER_CELL_HEIGHT = 18.0;
    static constexpr double COLOR_PICKER_HEADER_HEIGHT = 30.0;
    static constexpr double COLOR_PICKER_COLORS_PADDING = 5.0;
    static constexpr double COLOR_PICKER_EDIT_WIDTH = 50.0;
    static constexpr double COLOR_PICKER_EDIT_HEIGHT = 20.0;
    static constexpr double COLOR_PICKER_COLOR_TEXT_EDIT_WIDTH = 100.0;
    static constexpr double COLOR_PICKER_COLOR_TEXT_EDIT_HEIGHT = 20.;
    // Terms and conditions
    static constexpr int TERMS_AND_CONDITIONS_WIDTH = 480;
    static constexpr int TERMS_AND_CONDITIONS_HEIGHT = 530;
    // Pitch editor
    static constexpr double PITCH_EDITOR_WIDTH = 799.0;
    // Equal to PITCH_HEIGHT_LOW but defined apart; the width, 799, is 11 more than
    // PITCH_WIDTH_LOW.
    static constexpr double PITCH_EDITOR_HEIGHT = 592.0;
    static constexpr double PITCH_OFFSET_X = 6.0;
    static constexpr double PITCH_OFFSET_Y = 65.0;
    static constexpr double WINDOW_PADDING = 10.0;
    static constexpr double SMALL_PADDING = 3.;
    // Multi-line text field
    static constexpr double MULTILINE_TEXT_FIELD_CORNER = 4.;
    // Drop-down list
    static constexpr double DROP_DOWN_LIST_CONTEINER_HEIGHT = 210.0;
    static constexpr double DROP_DOWN_LIST_CORNER = 4.0;
    static constexpr double DROP_DOWN_LIST_TITLE_HEIGHT = 40.0;
    static constexpr double DROP_DOWN_LIST_ITEM_PADDING = 5.0;
    static constexpr double DROP_DOWN_LIST_TITLE_HEIGHT_COMPACT = 32.;
    // Lists
    static constexpr double LIST_ITEM_PADDING = 3.;
    // Text input
    static constexpr double TEXT_INPUT_HEIGHT = 35.0;
    static constexpr double TEXT_INPUT_HEIGHT_COMPACT = 30.0;
    static constexpr double ROUNDED_TEXT_INPUT_CORNER = 6.;
    // Pitch-view picker window
    static constexpr double PITCH_ANGLES_WINDOW_WIDTH = 730.0;
    static constexpr double PITCH_ANGLES_WINDOW_HEIGHT = 630.;
    // Save confirmation window
    static constexpr double SAVE_CONFIRMATION_WINDOW_WIDTH = 480.0;
    static constexpr double SAVE_CONFIRMATION_WINDOW_HEIGHT = 280.;
    // Open window
    static constexpr double OPEN_WINDOW_WIDTH = 900.0;
    static constexpr double OPEN_WINDOW_HEIGHT = 600.0;
    static constexpr double OPEN_WINDOW_TOP_PANEL_HEIGHT = 50.0;
    // Below the 50 top panel, 550 of the window's 600 remain, room for 12 whole rows of 45 before
    // any padding.
    static constexpr double OPEN_WINDOW_LIST_ITEM_HEIGHT = 45.0;
    static constexpr double OPEN_WINDOW_LIST_ITEM_ICON_SIZE = 4.;
    // Notes window
    static constexpr double NOTES_WINDOW_WIDTH = 375.0;
    static constexpr double NOTES_WINDOW_HEIGHT = 615.0;
    // Narrower than the general DATE_PICKER_WIDTH of 200, so a change to that one does not carry
    // over to this window.
    static constexpr double NOTES_WINDOW_DATE_PICKER_WIDTH = 175.0;
    static constexpr double NOTES_WINDOW_DATE_PICKER_HEIGHT = 200.0;
    static constexpr double NOTES_WINDOW_DATE_PICKER_TITLE_HEIGHT = 30.0;
    static constexpr double NOTES_WINDOW_DATE_PICKER_PADDING = 5.;
    // Scroll bar
    static constexpr double SCROLL_BAR_WIDTH = 10.0;
    // Half the bar's width, which makes the ends full semicircles; a wider bar needs a larger
    // corner to keep them.
    static constexpr double SCROLL_BAR_CORNER = 5.0;
    static constexpr double SCROLL_BAR_PADDING = 3.;
    // Session planner window
    static constexpr double SESSION_PLANNER_WINDOW_WIDTH = 820.0;
    static constexpr double SESSION_PLANNER_WINDOW_HEIGHT = 650.;
    // Settings window
    static constexpr double SETTINGS_WINDOW_WIDTH = 900.0;
    static constexpr double SETTINGS_WINDOW_HEIGHT = 570.0;
    static constexpr double SETTINGS_WINDOW_LANGUAGE_BOX_LEFT_WIDTH = 380.0;
    static constexpr double SETTINGS_WINDOW_LANGUAGE_BOX_LEFT_HEIGHT = 340.0;
    // The two boxes take 380 + 500 = 880 of the 900 window, leaving 20 for padding.
    static constexpr double SETTINGS_WINDOW_LANGUAGE_BOX_RIGHT_WIDTH = 500.0;
    static constexpr double SETTINGS_WINDOW_LANGUAGE_BOX_RIGHT_HEIGHT = 340.0;
    static constexpr double SETTINGS_WINDOW_LANGUAGE_LIST_ITEM_WIDTH = 490.0;
    // A 340 box shows six whole rows of 50 and part of a seventh. The row's 490 leaves 10 of the
    // right box's 500, as much as SCROLL_BAR_WIDTH.
    static constexpr double SETTINGS_WINDOW_LANGUAGE_LIST_ITEM_HEIGHT = 50.;
    // Sign-in window
    static constexpr double LOGIN_WINDOW_WIDTH = 440.0;
    static constexpr double LOGIN_WINDOW_HEIGHT = 565.0;
    static constexpr double LOGIN_WINDOW_WARNING_BOX_CORNER_RADIUS = 10.;
    // Image export window
    static constexpr double EXPORT_IMAGE_WINDOW_WIDTH = 810.0;
    // The tallest window here: centred in the 670 scene it leaves 5 above and below.
    static constexpr double EXPORT_IMAGE_WINDOW_HEIGHT = 660.;
    // Update window
    static constexpr double UPDATE_WINDOW_WIDTH = 600.0;
    static constexpr double UPDATE_WINDOW_HEIGHT = 300.;
    // PDF processing window
    static constexpr double PDF_PROCESSING_WINDOW_WIDTH = 480.0;
    static constexpr double PDF_PROCESSING_WINDOW_HEIGHT = 140.;
    // Pitch image sizes (the pitch rendered at three resolutions and for previews)
    static constexpr double PITCH_WIDTH_HIGH = 2364.0;
    static constexpr double PITCH_HEIGHT_HIGH = 1773.0;
    static constexpr double PITCH_WIDTH_MEDIUM = 1576.0;
    static constexpr double PITCH_HEIGHT_MEDIUM = 1182.0;
    static constexpr double PITCH_WIDTH_LOW = 788.0;
    // Half of 1182 would be 591, so doubling this height gives 1184, not the medium height; use
    // each size's own constants.
    static constexpr double PITCH_HEIGHT_LOW = 592.0;
    // Same as the medium size but separate, so previews can be changed without touching it.
    static constexpr double PITCH_WIDTH_PREVIEW = 1576.0;
    static constexpr double PITCH_HEIGHT_PREVIEW = 1182.;
};

} // namespace constants
