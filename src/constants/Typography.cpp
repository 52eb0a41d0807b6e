/*
 * Builds the text formats used by the editor, dialogs, menus and exports. A getter describes its
 * style as a Row and passes it to build, which resolves the font name and lets format fill a
 * TextFormat; a few getters choose a font path themselves and call format directly. Names are
 * looked up on each call from LANG and the language maps, so the fonts must be known to the asset
 * system first, and a format already made keeps its font when LANG changes. spaced and
 * setSpecialLeading adjust spacing on a finished format.
 */
#include "constants/Typography.h"

#include <stdexcept>

namespace constants {

using platform::TextFormat;
using platform::TextFormatAlign;

// These constants hold only paths. The registered name is looked up when getName is called, so
// building them during static initialization does not need the asset system to be ready.
const FontPath Typography::FONT_ARIAL_UNICODE_BOLD{"fonts/Arial-Unicode-Bold.ttf"};
const FontPath Typography::FONT_ARIAL_UNICODE_BOLD_ITALIC{"fonts/Arial-Unicode-Bold-Italic.ttf"};
const FontPath Typography::FONT_ARIAL_UNICODE_ITALIC{"fonts/Arial-Unicode-Italic.ttf"};
const FontPath Typography::FONT_ARIAL_UNICODE_REGULAR{"fonts/arialuni.ttf"};
// Keys are language codes matched exactly, and "_" serves every code without an entry of its own.
// JA and ZH share the same Noto file here, so both get the same registered name.
const Typography::FontMap Typography::FONT_NAME{{"_", FontPath("fonts/MyriadPro-Regular.otf")},
                                                {"JA", FontPath("fonts/NotoSansSC-Regular.otf")},
                                                {"ZH", FontPath("fonts/NotoSansSC-Regular.otf")}};
// Keep the "JA" and "ZH" keys: getProfileButton reads them with at(), which throws when a key is
// missing.
const Typography::FontMap Typography::FONT_NAME_BOLD{{"_", FontPath("fonts/Myriad Pro Bold.ttf")},
                                                     {"JA", FontPath("fonts/NotoSansSC-Bold.otf")},
                                                     {"ZH", FontPath("fonts/NotoSansSC-Bold.otf")}};
// The default italic entry is the upright Unicode face: the family has no italic that covers every script.
const Typography::FontMap Typography::FONT_NAME_ITALIC{{"_", FontPath("fonts/arialuni.ttf")},
                                                       {"JA", FontPath("fonts/NotoSansSC-Thin.otf")},
                                                       {"ZH", FontPath("fonts/NotoSansSC-Thin.otf")}};
// Keyed by style, not language: regular, bold, italic and bold italic. There is no "_" entry, so
// getFontForLangFromMap would throw on this map for any other key.
const Typography::FontMap Typography::FONT_NAME_TEXT_TOOLS{{"r", FontPath("fonts/arialuni.ttf")},
                                                           {"b", FontPath("fonts/Arial-Unicode-Bold.ttf")},
                                                           {"i", FontPath("fonts/Arial-Unicode-Italic.ttf")},
                                                           {"bi", FontPath("fonts/Arial-Unicode-Bold-Italic.ttf")}};

namespace {

// Regular, Bold and Italic depend on the current language through the font maps; the two Unicode
// values name fixed files and stay the same in every language.
enum class Font { Regular, Bold, Italic, UnicodeRegular, UnicodeBold };
using Flag = std::optional<bool>;
using Color = std::optional<std::uint32_t>;
using Align = std::optional<TextFormatAlign>;

// Three states, not two: N passes an explicit false to the format, while U passes no value at all.
// Swapping one for the other changes what the format says about the attribute.
constexpr Flag Y = true, N = false, U = std::nullopt;
// Different from 0x000000, which is a real colour, black.
constexpr Color NoColor = std::nullopt;
// These are optionals so that they fit a Row directly. Where a getter needs a plain default for
// value_or, it unwraps them, as in align.value_or(*LEFT).
constexpr Align CENTER = TextFormatAlign::CENTER, LEFT = TextFormatAlign::LEFT, RIGHT = TextFormatAlign::RIGHT,
                NoAlign = std::nullopt;

// One row of a style table: the fields a getter sets; the rest stay unset.
struct Row {
    // Read by build only. A getter that calls format with its own font name still has to fill this
    // field, but the value has no effect there.
    Font font;
    int size;
    Color color;
    Flag bold, italic, underline;
    Align align;
};

// Resolves the name at the time of the call. A font the asset system does not know makes getName
// throw, and the error passes through build to the caller of the getter.
std::string fontNameOf(Font font) {
    switch (font) {
    case Font::Regular: return Typography::get_fontName();
    case Font::Bold: return Typography::get_fontNameBold();
    case Font::Italic: return Typography::get_fontNameItalic();
    case Font::UnicodeRegular: return Typography::FONT_ARIAL_UNICODE_REGULAR.getName();
    case Font::UnicodeBold: return Typography::FONT_ARIAL_UNICODE_BOLD.getName();
    }
    // Every enumerator returns above, so this line serves only a value outside the enum.
    return {};
}

// Takes the font name separately from the row, so that getters with their own choice of font can
// share it. The row's other fields go to the constructor, except the alignment, which is stored as
// a name and only when the row sets one.
TextFormat format(std::string font, const Row& r) {
    TextFormat f(std::move(font), r.size, r.color, r.bold, r.italic, r.underline);
    if (r.align)
        f.align = platform::alignName(*r.align);
    return f;
}

TextFormat build(const Row& r) { return format(fontNameOf(r.font), r); }

// Works on its own copy and returns it, so it can wrap a build call. Without a leading argument
// the format's leading stays as it was, which differs from passing 0.
TextFormat spaced(TextFormat f, double letterSpacing, std::optional<double> leading = {}) {
    f.letterSpacing = letterSpacing;
    if (leading)
        f.leading = leading;
    return f;
}

} // namespace

// Tries the language, then "_", and throws when the map has neither. With FONT_NAME, "ZH" gives
// "fonts/NotoSansSC-Regular.otf" and "DE" falls back to "fonts/MyriadPro-Regular.otf". The result
// is a copy, independent of the map.
FontPath Typography::getFontForLangFromMap(const FontMap& map, const std::string& lang) {
    if (const auto it = map.find(lang); it != map.end())
        return it->second;
    if (const auto it = map.find("_"); it != map.end())
        return it->second;
    throw std::runtime_error("Default font not set in map");
}

// These three differ only in the map they read. With LANG "ZH" the files are the Regular, Bold and
// Thin faces of Noto Sans SC, so the italic name there refers to a thin face; any slant has to
// come from the format's italic flag.
std::string Typography::get_fontName() { return getFontForLangFromMap(FONT_NAME, LANG).getName(); }
std::string Typography::get_fontNameBold() { return getFontForLangFromMap(FONT_NAME_BOLD, LANG).getName(); }
std::string Typography::get_fontNameItalic() { return getFontForLangFromMap(FONT_NAME_ITALIC, LANG).getName(); }

void Typography::init() {
    // Marked first: a failed lookup leaves the list as it was and is not retried.
    inited = true;
    std::vector<std::string> names;
    // The same three files that the JA and ZH entries of the language maps use. If an entry there
    // moves to another file, that file must be added here too, or its text loses the special
    // leading.
    for (const char* path : {"fonts/NotoSansSC-Regular.otf", "fonts/NotoSansSC-Bold.otf", "fonts/NotoSansSC-Thin.otf"})
        names.push_back(FontPath(path).getName());
    SPECIAL_LEADING_FONTS = std::move(names);
}

// Changes the caller's format in place and returns the same object. The name list is filled on
// first use, so the first call can throw when one of its fonts is unknown. A format without a
// font, or with one outside the list, comes back unchanged.
TextFormat& Typography::setSpecialLeading(TextFormat& format) {
    if (!inited)
        init();
    if (format.font)
        for (const std::string& name : SPECIAL_LEADING_FONTS)
            if (*format.font == name) {
                // Replaces any leading set before, so a caller that wants its own value must set
                // it after this call.
                format.leading = 4;
                break;
            }
    return format;
}

// Editor, dialogs and forms.
TextFormat Typography::getDocumentName() { return build({Font::UnicodeRegular, 12, 0xFFFFFF, U, U, U, NoAlign}); }
// Bold is an explicit false here, while the zoom text below sets it to true; the two styles
// otherwise differ only in colour.
TextFormat Typography::getFormatTransparencyText() { return build({Font::Regular, 9, 0xCCCCCC, N, U, U, LEFT}); }
TextFormat Typography::getFormatZoomText() { return build({Font::Regular, 9, 0x49C1FE, Y, U, U, LEFT}); }
// The rounded inputs use the fixed Unicode face, so what a user types is drawn in the same font
// whatever the interface language is.
TextFormat Typography::getFormatPopupRoundedTextInput() {
    return build({Font::UnicodeRegular, 14, 0x000000, U, U, U, CENTER});
}
TextFormat Typography::getFormatPopupRoundedTextInputSmall() {
    return build({Font::UnicodeRegular, 12, 0x000000, U, U, U, CENTER});
}
TextFormat Typography::getFormatPopupRoundedTextInputLeft() {
    return build({Font::UnicodeRegular, 14, 0x000000, U, U, U, LEFT});
}
TextFormat Typography::getFormatPopupTitle() { return build({Font::Regular, 12, 0xFFFFFF, U, U, U, CENTER}); }
TextFormat Typography::getFormatTabButton() { return build({Font::Regular, 12, 0xFFFFFF, N, U, U, CENTER}); }
TextFormat Typography::getFormatToolTip() { return build({Font::Regular, 12, 0x545354, U, U, U, LEFT}); }
TextFormat Typography::getFormatTabSelectedButton() { return build({Font::Regular, 12, 0x000000, N, U, U, CENTER}); }
TextFormat Typography::getCheckBox() { return build({Font::Regular, 11, 0x000000, U, U, U, LEFT}); }
TextFormat Typography::getTextLink() { return build({Font::Regular, 11, 0x000000, U, U, U, LEFT}); }
TextFormat Typography::getCopyrightNotice() { return build({Font::Regular, 11, 0x000000, U, U, U, CENTER}); }
// An unset colour means white here and in getLightRoundedButtonText, but black in the heading and
// label getters below. Passing 0x000000 is not the same as passing nothing: it gives black text.
TextFormat Typography::getPopupLoginButtonText(Color color) {
    return build({Font::Regular, 12, color.value_or(0xFFFFFF), N, U, U, CENTER});
}
TextFormat Typography::getLightRoundedButtonText(Color color) {
    return build({Font::Regular, 10, color.value_or(0xFFFFFF), N, U, U, CENTER});
}
TextFormat Typography::getHeading(Color color) {
    return build({Font::Regular, 24, color.value_or(0x000000), Y, U, U, NoAlign});
}
TextFormat Typography::getInfoHeading(Color color) {
    return build({Font::Regular, 18, color.value_or(0x000000), Y, N, N, LEFT});
}
// getFormV2Heading and getFormV2Notice build the same style as this one from rows of their own, so
// a change here does not reach them.
TextFormat Typography::getFormHeading(Color color) {
    return build({Font::Regular, 18, color.value_or(0x000000), Y, N, N, CENTER});
}
TextFormat Typography::getFormLabel(Color color) {
    return build({Font::Regular, 12, color.value_or(0x000000), Y, U, U, NoAlign});
}
TextFormat Typography::getFormLabelNotBold() { return build({Font::Regular, 12, 0x000000, N, U, U, NoAlign}); }
TextFormat Typography::getFormLabelCentered() { return build({Font::Regular, 12, 0x000000, Y, N, N, CENTER}); }
TextFormat Typography::getFormV2Button() { return build({Font::Regular, 15, 0x000000, U, U, U, NoAlign}); }
TextFormat Typography::getFormV2Label() { return build({Font::Regular, 14, 0x4A4A4A, Y, U, U, NoAlign}); }
TextFormat Typography::getFormV2LabelCenteredBig() { return build({Font::Regular, 15, 0x000000, U, U, U, CENTER}); }
TextFormat Typography::getFormV2LabelCenteredBigBold() {
    return build({Font::Regular, 15, 0x000000, Y, U, U, CENTER});
}
TextFormat Typography::getFormV2Heading(Color color) {
    return build({Font::Regular, 18, color.value_or(0x000000), Y, N, N, CENTER});
}
TextFormat Typography::getFormV2HeadingBig(Color color) {
    return build({Font::Regular, 20, color.value_or(0x000000), Y, N, N, CENTER});
}
TextFormat Typography::getFormV2HeadingBigger(Color color) {
    return build({Font::Regular, 35, color.value_or(0x000000), Y, N, N, CENTER});
}
TextFormat Typography::getNotification() { return build({Font::Regular, 15, 0xFFFFFF, Y, N, N, CENTER}); }
TextFormat Typography::getStackedNotification() { return build({Font::Regular, 8, 0xFFFFFF, Y, N, N, LEFT}); }
TextFormat Typography::getFormV2Notice(Color color) {
    return build({Font::Regular, 18, color.value_or(0x000000), Y, N, N, CENTER});
}
TextFormat Typography::getFormV2NoticeLeft(Color color) {
    return build({Font::Regular, 18, color.value_or(0x000000), N, N, N, LEFT});
}
TextFormat Typography::getFormV2LabelCenteredUnderline() {
    return build({Font::Regular, 12, 0x000000, Y, N, Y, CENTER});
}
TextFormat Typography::getFormV2HintCentered() { return build({Font::Regular, 15, 0x4A4A4A, Y, N, N, CENTER}); }
TextFormat Typography::getFormV2HintLeft() { return build({Font::Regular, 15, 0x4A4A4A, N, N, N, LEFT}); }
// The slant is asked for by the flag alone; the font stays the regular one, unlike the italic
// labels further down, which also switch to Font::Italic.
TextFormat Typography::getFormV2HintCenteredItalic() {
    return build({Font::Regular, 11, 0x4A4A4A, Y, Y, N, CENTER});
}
TextFormat Typography::getFormV2TextLink() { return build({Font::Regular, 12, 0x4A4A4A, Y, N, Y, CENTER}); }

// Form labels, controls, right-hand menus and pitch labels.
TextFormat Typography::getFormV2TextLinkNoCenter() { return build({Font::Regular, 13, 0x000000, Y, U, U, NoAlign}); }
TextFormat Typography::getFormV2LabelCenteredUnderlineBig() {
    return build({Font::Regular, 14, 0x000000, N, N, Y, CENTER});
}
TextFormat Typography::getFormV2LabelCentered() { return build({Font::Regular, 12, 0x000000, Y, N, N, CENTER}); }
// Font::Italic and the italic flag are separate choices. In the default language the face is the
// upright "fonts/arialuni.ttf", so without the flag nothing would mark this text as italic.
// getFormV2LabelCenteredNotBoldItalic repeats the same row, so the two have to be edited together
// to stay equal.
TextFormat Typography::getFormV2LabelCenteredItalicNotBold() {
    return build({Font::Italic, 12, 0x000000, N, Y, N, CENTER});
}
TextFormat Typography::getFormV2LabelCenteredItalic() { return build({Font::Italic, 12, 0x000000, Y, Y, N, CENTER}); }
TextFormat Typography::getFormV2LabelCenteredNotBold() {
    return build({Font::Regular, 12, 0x000000, N, N, N, CENTER});
}
TextFormat Typography::getFormV2LabelCenteredNotBoldItalic() {
    return build({Font::Italic, 12, 0x000000, N, Y, N, CENTER});
}
// The dark gray labels are not one colour: this one and the next two with Font::Italic use
// 0x292929, the Left, Small and GreyItalic ones 0x414141, and the centered one 0x4A4A4A. This
// label also leaves the italic flag unset, so it only takes the face.
TextFormat Typography::getFormV2LabelDarkGray() { return build({Font::Italic, 8, 0x292929, U, U, U, NoAlign}); }
TextFormat Typography::getFormV2LabelDarkGrayCentered() {
    return build({Font::Italic, 11, 0x292929, N, Y, N, CENTER});
}
TextFormat Typography::getFormV2LabelDarkGray2() { return build({Font::Italic, 12, 0x292929, U, U, U, NoAlign}); }
TextFormat Typography::getFormV2LabelDarkGrayLeft() { return build({Font::Regular, 12, 0x414141, N, U, U, NoAlign}); }
TextFormat Typography::getFormV2LabelDarkGraySmall() {
    return build({Font::Regular, 10, 0x414141, N, U, U, NoAlign});
}
TextFormat Typography::getFormV2LabelPrimaryItalic() { return build({Font::Italic, 11, 0x02A9F4, N, Y, U, NoAlign}); }
TextFormat Typography::getFormV2LabelDarkGreyItalic() {
    return build({Font::Italic, 11, 0x414141, N, Y, U, NoAlign});
}
TextFormat Typography::getFormV2LabelCenteredDarkGray() {
    return build({Font::Regular, 12, 0x4A4A4A, U, U, U, CENTER});
}
// White unless the caller gives a colour; size and centering are fixed.
TextFormat Typography::getFormV2ProfileButton(Color color) {
    return build({Font::Regular, 12, color.value_or(0xFFFFFF), U, U, U, CENTER});
}
TextFormat Typography::getProfileButton() {
    // Only these two codes have entries of their own in FONT_NAME_BOLD, which makes the at() call
    // below valid. For any other language the button takes Arial Bold, not the map's default,
    // Myriad Pro Bold.
    const bool cjk = LANG == "JA" || LANG == "ZH";
    const FontPath path = cjk ? FONT_NAME_BOLD.at(LANG) : FontPath("fonts/arialbd.ttf");
    // The name comes from the path chosen above, so Font::Regular in the row is ignored and the
    // bold look comes from the font file, with the flag left unset.
    return format(path.getName(), {Font::Regular, 12, 0xFFFFFF, U, U, U, NoAlign});
}
TextFormat Typography::getTabLabel() { return build({Font::Regular, 12, 0x49C1FE, Y, U, U, NoAlign}); }
TextFormat Typography::whiteLabel() { return build({Font::Regular, 12, 0xFFFFFF, Y, U, U, NoAlign}); }
TextFormat Typography::iconButtonLabel() { return build({Font::Regular, 12, 0xFFFFFF, N, U, U, NoAlign}); }
// Unset arguments mean the current language, size 11 and bold. The language can be given apart
// from LANG, so a button can show a name in another language's font.
TextFormat Typography::getFormatRadioButton(std::optional<std::string> lang, std::optional<int> size,
                                            std::optional<bool> bold) {
    const FontPath path = getFontForLangFromMap(FONT_NAME, lang.value_or(LANG));
    TextFormat f = format(path.getName(), {Font::Regular, size.value_or(11), 0xFFFFFF, bold.value_or(true), U, U, LEFT});
    // Must come last, as it compares the finished font name. For "JA" the font is one of the
    // special ones and the leading becomes 4; for "DE" the default face is used and the leading
    // stays unset. The reference points to the local f, but returning by value copies it before f
    // is gone.
    return setSpecialLeading(f);
}
TextFormat Typography::getFormatDropDownListItemText() { return build({Font::Regular, 11, 0x000000, U, U, U, LEFT}); }
TextFormat Typography::getFormatSlideInHeader() { return build({Font::Regular, 12, 0xFFFFFF, Y, U, U, LEFT}); }
TextFormat Typography::getFormatRightMenuSessionsHeader() {
    return build({Font::Regular, 9, 0xFFFFFF, Y, U, U, LEFT});
}
TextFormat Typography::getFormatRighMenutFormationSubs() {
    return build({Font::Regular, 14, 0xFFFFFF, Y, U, U, LEFT});
}
TextFormat Typography::getFormatRightMenuFormationButton() {
    return build({Font::Regular, 20, 0xFFFFFF, Y, U, U, CENTER});
}
// Regular Unicode face plus the bold flag, whereas getPlayerName names the bold Unicode face and
// sets the flag as well.
TextFormat Typography::getFormatRighMenutPlayersName() {
    return build({Font::UnicodeRegular, 16, 0xFFFFFF, Y, U, U, CENTER});
}
TextFormat Typography::getPlayerControls() { return build({Font::Regular, 10, 0xFFFFFF, U, U, U, LEFT}); }
TextFormat Typography::getFormatForTextLabels() { return build({Font::Regular, 10, 0xFFFFFF, Y, U, U, RIGHT}); }
TextFormat Typography::getPlayerName() { return build({Font::UnicodeBold, 11, 0xFFFFFF, Y, U, U, CENTER}); }

// File dialogs.
TextFormat Typography::getFileDialogTopBarActions() { return build({Font::Regular, 12, 0x000000, U, U, U, NoAlign}); }
TextFormat Typography::getBreadCrumbsPathComponent() {
    return build({Font::UnicodeRegular, 12, 0x000000, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogSaveHint() { return build({Font::Regular, 22, 0xFFFFFF, Y, U, U, CENTER}); }
TextFormat Typography::getFileDialogNotificationNumber() {
    return build({Font::UnicodeRegular, 11, 0xFFFFFF, U, U, U, CENTER});
}
TextFormat Typography::getFileDialogNewTag() { return build({Font::UnicodeRegular, 8, 0xFFFFFF, U, U, U, CENTER}); }
TextFormat Typography::getFileDialogFileName() {
    return build({Font::UnicodeRegular, 12, 0x545354, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogFileNameBold() {
    return build({Font::UnicodeRegular, 12, 0x545354, Y, U, U, NoAlign});
}
// The one row without a colour: the format carries none, so the colour has to come from elsewhere.
TextFormat Typography::getFileDialogFolderLabel() {
    return build({Font::UnicodeRegular, 12, NoColor, N, U, U, CENTER});
}
TextFormat Typography::getFileDialogDateTime() { return build({Font::Regular, 12, 0x717171, N, U, U, RIGHT}); }
TextFormat Typography::getFileDialogFileNameSelected() {
    return build({Font::UnicodeRegular, 12, 0xF8F8F8, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogDateTimeSelected() {
    return build({Font::Regular, 12, 0xF8F8F8, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogMovingFileName() {
    return build({Font::UnicodeRegular, 12, 0x000000, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogMovingDateTime() { return build({Font::Regular, 12, 0x000000, U, U, U, NoAlign}); }
// Selected and unselected entries look the same while moving. Forwarding keeps the pair equal when
// the base style changes.
TextFormat Typography::getFileDialogMovingFileNameSelected() { return getFileDialogMovingFileName(); }
TextFormat Typography::getFileDialogMovingDateTimeSelected() { return getFileDialogMovingDateTime(); }
TextFormat Typography::getFileDialogUnsupportedChars() {
    return build({Font::Regular, 9, 0x000000, U, U, U, NoAlign});
}
TextFormat Typography::getFileDialogGridFileName() {
    return build({Font::UnicodeRegular, 12, 0x000000, N, N, N, CENTER});
}
// Starts from the regular grid style and changes the weight only, so size, colour and alignment
// follow that getter.
TextFormat Typography::getFileDialogGridFileNameBold() {
    TextFormat f = getFileDialogGridFileName();
    f.bold = true;
    return f;
}

// Session planning, exports, alerts and onboarding.
TextFormat Typography::getFormatSessionBuilder(Align align, std::optional<int> size) {
    // An unset alignment means left. With no alignment and size 10 the result is size 10, left,
    // letter spacing 0.5 and leading 5; without a size it is 8.
    return spaced(build({Font::Bold, size.value_or(8), 0x000000, Y, U, U, align.value_or(*LEFT)}), 0.5, 5);
}
TextFormat Typography::getFormatExportPDFPreview(Align align, std::optional<int> size, Color color) {
    return build({Font::UnicodeBold, size.value_or(9), color.value_or(0xFFFFFF), Y, U, U, align.value_or(*LEFT)});
}
TextFormat Typography::getFormatSessionBuilderText(Align align, std::optional<int> size) {
    return build({Font::Regular, size.value_or(8), 0x000000, N, U, U, align.value_or(*LEFT)});
}
// The name styles from here to getFormatExportPDFDrillName default to centered, unlike the text
// styles around them, which default to left.
TextFormat Typography::getFormatSessionBuilderName(Align align) {
    return build({Font::UnicodeRegular, 11, 0x000000, Y, U, U, align.value_or(*CENTER)});
}
TextFormat Typography::getFormatSessionBuilderDrillName(Align align) {
    return build({Font::UnicodeRegular, 10, 0x000000, N, U, U, align.value_or(*CENTER)});
}
TextFormat Typography::getFormatExportPDFDrillName(Align align) {
    return build({Font::UnicodeRegular, 10, 0x000000, Y, U, U, align.value_or(*CENTER)});
}
TextFormat Typography::getFormatSessionBuilderDropDown(Align align, std::optional<int> size) {
    return build({Font::Regular, size.value_or(12), 0xFFFFFF, Y, U, U, align.value_or(*LEFT)});
}
TextFormat Typography::getSessionPlannerDropDownFont() { return build({Font::Regular, 15, 0xFFFFFF, Y, U, U, NoAlign}); }
TextFormat Typography::getExportDropDownFont() { return build({Font::Regular, 14, 0xFFFFFF, Y, U, U, NoAlign}); }
// The negative leading relies on the tall line box that originalLineMetrics restores for this
// font. At size 6 the box is about 8.0, and 3 less leaves a step of about 5.0; with the box of
// Liberation Sans, about 6.7, only 3.7 would remain and lines would overlap.
TextFormat Typography::getFormatSessionBuilderDrillVOFont(Align align, std::optional<bool> bold) {
    return spaced(build({Font::UnicodeRegular, 6, 0x000000, bold.value_or(false), U, U, align.value_or(*LEFT)}), 0.25,
                  -3);
}
// Takes a size instead of a weight, and its font follows the language, so it is not simply the
// bold form of the style above.
TextFormat Typography::getFormatSessionBuilderDrillVOFontBold(Align align, std::optional<int> size) {
    return spaced(build({Font::Bold, size.value_or(6), 0x000000, Y, U, U, align.value_or(*LEFT)}), 0.25, -3);
}
// Sets letter spacing only; the leading stays unset, unlike in the session builder's two styles
// above.
TextFormat Typography::getFormatExportPDFDrillVOFont(Align align) {
    return spaced(build({Font::Bold, 7, 0x49C1FE, Y, U, U, align.value_or(*LEFT)}), 0.5);
}
TextFormat Typography::getFormatSessionBuilderDrillVOFontX(Align align) {
    return spaced(build({Font::UnicodeRegular, 8, 0x000000, N, U, U, align.value_or(*LEFT)}), 0.5);
}
// Two sizes larger than getFormatExportPDFDrillVOFont and with twice its letter spacing, 1 against
// 0.5; colour, weight and default alignment are the same.
TextFormat Typography::getFormatExportPDFDrillVOFontX(Align align) {
    return spaced(build({Font::Bold, 9, 0x49C1FE, Y, U, U, align.value_or(*LEFT)}), 1);
}
TextFormat Typography::getAlertMessage() { return build({Font::Regular, 12, 0x000000, Y, N, N, CENTER}); }
TextFormat Typography::getLargeAlertMessage() { return build({Font::Regular, 18, 0x000000, Y, N, N, CENTER}); }
TextFormat Typography::getLightAlertMessage() { return build({Font::Regular, 14, 0x000000, N, N, N, CENTER}); }
TextFormat Typography::getToolPitchSelector() { return build({Font::Regular, 11, 0xFFFFFF, U, U, U, LEFT}); }
TextFormat Typography::getToolTNC() { return build({Font::Regular, 12, 0x000000, U, U, U, LEFT}); }
TextFormat Typography::getOnboardingHeading() { return build({Font::Regular, 28, 0x000000, Y, N, N, CENTER}); }
TextFormat Typography::getOnboardingHeading2() { return build({Font::Regular, 18, 0x000000, N, N, N, CENTER}); }
// An unset language goes to the "_" entry, not to LANG as in getFormatRadioButton, so the result
// does not depend on the current interface language.
TextFormat Typography::getOnboardingLanguage(std::optional<std::string> lang) {
    // Each language's name is drawn in its own font; a code without an entry takes the default entry.
    const auto it = FONT_NAME.find(lang.value_or("_"));
    // Both branches refer to elements of a static map, so the reference stays valid and nothing is
    // copied. The "_" entry has to exist, since at() throws without it.
    const FontPath& path = it != FONT_NAME.end() ? it->second : FONT_NAME.at("_");
    return format(path.getName(), {Font::Regular, 15, 0x000000, U, U, U, NoAlign});
}
TextFormat Typography::getOnboardingTermsAndConditions() {
    return build({Font::Regular, 15, 0x000000, U, U, U, NoAlign});
}
// Asks for the language's bold face and sets the bold flag too.
TextFormat Typography::getTermsAndConditionsLink() { return build({Font::Bold, 12, 0x49C1FE, Y, U, U, NoAlign}); }

} // namespace constants
