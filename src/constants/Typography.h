/*
 * Gives static access to the text formats of the interface and to the per-language font tables
 * behind them, so no instance is needed. A getter returns its TextFormat by value, and the caller
 * may adjust it without touching anyone else's. Fonts are looked up by language code, with LANG as
 * the current one, so a language switch has to change LANG first and then ask the getters again
 * for text already on screen. LANG, SPECIAL_LEADING_FONTS and inited are mutable state shared by
 * all callers, with no lock around them.
 */
#pragma once

#include "constants/FontPath.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace constants {

// Fonts per language and the text format of every role in the interface. Every getter builds a new format and
// resolves its font at the call, so a format keeps the language it was made in. Main thread.
class Typography {
public:
    using FontMap = std::map<std::string, FontPath>;
    using Color = std::optional<std::uint32_t>;
    using Align = std::optional<platform::TextFormatAlign>;

    // Code of the current language; "_" until a language is loaded. Written by the language switch.
    static inline std::string LANG = "_";
    // The const members without inline are only declared here and need one definition in a source
    // file. The language doesn't fix the order of initialisation between source files, so a static
    // object elsewhere that calls a getter from its own constructor can meet a font map that
    // hasn't been built yet.
    static const FontPath FONT_ARIAL_UNICODE_BOLD;
    static const FontPath FONT_ARIAL_UNICODE_BOLD_ITALIC;
    static const FontPath FONT_ARIAL_UNICODE_ITALIC;
    static const FontPath FONT_ARIAL_UNICODE_REGULAR;
    // Keyed by language code. With rows "_" and "ja", the lookup gives "ja" its own font and gives
    // "fr" the one under "_". Without the "_" row an unlisted language throws, and so does a
    // lookup made while LANG still has its starting value.
    static const FontMap FONT_NAME;
    // A table of its own: a language added to FONT_NAME alone isn't found here, and the lookup
    // then takes this table's "_" row or throws. The same holds for FONT_NAME_ITALIC, so a new
    // language has to be considered in each of the three.
    static const FontMap FONT_NAME_BOLD;
    static const FontMap FONT_NAME_ITALIC;
    // Keyed by style ("r", "b", "i", "bi"), no "_" entry.
    static const FontMap FONT_NAME_TEXT_TOOLS;
    // Starts empty. A static inline member is one object for the whole program however many files
    // include this header, so a change made in one place reaches the next reader anywhere.
    static inline std::vector<std::string> SPECIAL_LEADING_FONTS;
    // Constant-initialised, so unlike the maps it can already be read while other static objects
    // are being built.
    static inline bool inited = false;

    // The entry for lang, else the "_" entry; throws "Default font not set in map" when neither exists.
    static FontPath getFontForLangFromMap(const FontMap& map, const std::string& lang);
    // These three hand out a plain std::string, while getFontForLangFromMap gives a FontPath. They
    // take no language argument, so a caller that needs the font of a particular language goes
    // through the map lookup.
    static std::string get_fontName();
    static std::string get_fontNameBold();
    static std::string get_fontNameItalic();
    static void init();
    // The parameter is a non-const reference, so the result of a getter can't be passed straight
    // in: keep it in a variable first, then pass that variable, which may be changed in place.
    static platform::TextFormat& setSpecialLeading(platform::TextFormat& format);

    // Editor, dialogs and forms. An absent colour takes the row's default; 0 is black.
    static platform::TextFormat getDocumentName();
    static platform::TextFormat getFormatTransparencyText();
    static platform::TextFormat getFormatZoomText();
    static platform::TextFormat getFormatPopupRoundedTextInput();
    static platform::TextFormat getFormatPopupRoundedTextInputSmall();
    static platform::TextFormat getFormatPopupRoundedTextInputLeft();
    static platform::TextFormat getFormatPopupTitle();
    static platform::TextFormat getFormatTabButton();
    static platform::TextFormat getFormatToolTip();
    static platform::TextFormat getFormatTabSelectedButton();
    static platform::TextFormat getCheckBox();
    static platform::TextFormat getTextLink();
    static platform::TextFormat getCopyrightNotice();
    // A plain number converts to Color, so a call such as getPopupLoginButtonText(0xFF0000) works
    // as written. A stored Color can be passed on unchanged, and an empty one acts as if the
    // argument had been left out.
    static platform::TextFormat getPopupLoginButtonText(Color color = {});
    static platform::TextFormat getLightRoundedButtonText(Color color = {});
    static platform::TextFormat getHeading(Color color = {});
    static platform::TextFormat getInfoHeading(Color color = {});
    static platform::TextFormat getFormHeading(Color color = {});
    static platform::TextFormat getFormLabel(Color color = {});
    // Takes no colour, unlike getFormLabel; a caller that needs another one sets it on the
    // returned format, which is its own copy.
    static platform::TextFormat getFormLabelNotBold();
    static platform::TextFormat getFormLabelCentered();
    static platform::TextFormat getFormV2Button();
    static platform::TextFormat getFormV2Label();
    static platform::TextFormat getFormV2LabelCenteredBig();
    static platform::TextFormat getFormV2LabelCenteredBigBold();
    static platform::TextFormat getFormV2Heading(Color color = {});
    static platform::TextFormat getFormV2HeadingBig(Color color = {});
    static platform::TextFormat getFormV2HeadingBigger(Color color = {});
    static platform::TextFormat getNotification();
    static platform::TextFormat getStackedNotification();
    static platform::TextFormat getFormV2Notice(Color color = {});
    static platform::TextFormat getFormV2NoticeLeft(Color color = {});
    static platform::TextFormat getFormV2LabelCenteredUnderline();
    static platform::TextFormat getFormV2HintCentered();
    static platform::TextFormat getFormV2HintLeft();
    static platform::TextFormat getFormV2HintCenteredItalic();
    static platform::TextFormat getFormV2TextLink();

    // Form labels, controls, right-hand menus and pitch labels.
    static platform::TextFormat getFormV2TextLinkNoCenter();
    static platform::TextFormat getFormV2LabelCenteredUnderlineBig();
    static platform::TextFormat getFormV2LabelCentered();
    static platform::TextFormat getFormV2LabelCenteredItalicNotBold();
    static platform::TextFormat getFormV2LabelCenteredItalic();
    static platform::TextFormat getFormV2LabelCenteredNotBold();
    static platform::TextFormat getFormV2LabelCenteredNotBoldItalic();
    static platform::TextFormat getFormV2LabelDarkGray();
    static platform::TextFormat getFormV2LabelDarkGrayCentered();
    static platform::TextFormat getFormV2LabelDarkGray2();
    static platform::TextFormat getFormV2LabelDarkGrayLeft();
    static platform::TextFormat getFormV2LabelDarkGraySmall();
    static platform::TextFormat getFormV2LabelPrimaryItalic();
    static platform::TextFormat getFormV2LabelDarkGreyItalic();
    static platform::TextFormat getFormV2LabelCenteredDarkGray();
    static platform::TextFormat getFormV2ProfileButton(Color color = {});
    // "Arial Bold", or the language's bold font in Japanese and Chinese.
    static platform::TextFormat getProfileButton();
    static platform::TextFormat getTabLabel();
    static platform::TextFormat whiteLabel();
    static platform::TextFormat iconButtonLabel();
    // The regular font of `lang` (the current language when absent), with special leading.
    static platform::TextFormat getFormatRadioButton(std::optional<std::string> lang = {},
                                                     std::optional<int> size = {}, std::optional<bool> bold = {});
    static platform::TextFormat getFormatDropDownListItemText();
    static platform::TextFormat getFormatSlideInHeader();
    static platform::TextFormat getFormatRightMenuSessionsHeader();
    static platform::TextFormat getFormatRighMenutFormationSubs();
    static platform::TextFormat getFormatRightMenuFormationButton();
    static platform::TextFormat getFormatRighMenutPlayersName();
    static platform::TextFormat getPlayerControls();
    static platform::TextFormat getFormatForTextLabels();
    static platform::TextFormat getPlayerName();

    // File dialogs.
    static platform::TextFormat getFileDialogTopBarActions();
    // The file dialog getters have no parameters. A state such as selected or moving is chosen by
    // calling a different getter, so a row whose state changes needs a new format applied.
    static platform::TextFormat getBreadCrumbsPathComponent();
    static platform::TextFormat getFileDialogSaveHint();
    static platform::TextFormat getFileDialogNotificationNumber();
    static platform::TextFormat getFileDialogNewTag();
    static platform::TextFormat getFileDialogFileName();
    static platform::TextFormat getFileDialogFileNameBold();
    static platform::TextFormat getFileDialogFolderLabel();
    static platform::TextFormat getFileDialogDateTime();
    static platform::TextFormat getFileDialogFileNameSelected();
    static platform::TextFormat getFileDialogDateTimeSelected();
    static platform::TextFormat getFileDialogMovingFileName();
    static platform::TextFormat getFileDialogMovingDateTime();
    static platform::TextFormat getFileDialogMovingFileNameSelected();
    static platform::TextFormat getFileDialogMovingDateTimeSelected();
    static platform::TextFormat getFileDialogUnsupportedChars();
    static platform::TextFormat getFileDialogGridFileName();
    static platform::TextFormat getFileDialogGridFileNameBold();

    // Session planning, exports, alerts and onboarding. An absent alignment takes the row's default.
    static platform::TextFormat getFormatSessionBuilder(Align align = {}, std::optional<int> size = {});
    // The arguments are positional, so an earlier one is skipped with {}:
    // getFormatExportPDFPreview({}, 14) keeps the default alignment and sets the size, and
    // getFormatExportPDFPreview({}, {}, 0) sets the colour alone.
    static platform::TextFormat getFormatExportPDFPreview(Align align = {}, std::optional<int> size = {},
                                                          Color color = {});
    static platform::TextFormat getFormatSessionBuilderText(Align align = {}, std::optional<int> size = {});
    static platform::TextFormat getFormatSessionBuilderName(Align align = {});
    static platform::TextFormat getFormatSessionBuilderDrillName(Align align = {});
    static platform::TextFormat getFormatExportPDFDrillName(Align align = {});
    static platform::TextFormat getFormatSessionBuilderDropDown(Align align = {}, std::optional<int> size = {});
    static platform::TextFormat getSessionPlannerDropDownFont();
    static platform::TextFormat getExportDropDownFont();
    // The second argument is a flag here and not a size as in getFormatSessionBuilderText. An
    // integer converts silently: getFormatSessionBuilderDrillVOFont({}, 12) compiles and means
    // bold = true.
    static platform::TextFormat getFormatSessionBuilderDrillVOFont(Align align = {}, std::optional<bool> bold = {});
    // Here the second argument is the size again, and a bool converts to it just as silently: true
    // would ask for size 1.
    static platform::TextFormat getFormatSessionBuilderDrillVOFontBold(Align align = {},
                                                                       std::optional<int> size = {});
    static platform::TextFormat getFormatExportPDFDrillVOFont(Align align = {});
    static platform::TextFormat getFormatSessionBuilderDrillVOFontX(Align align = {});
    static platform::TextFormat getFormatExportPDFDrillVOFontX(Align align = {});
    static platform::TextFormat getAlertMessage();
    static platform::TextFormat getLargeAlertMessage();
    static platform::TextFormat getLightAlertMessage();
    static platform::TextFormat getToolPitchSelector();
    static platform::TextFormat getToolTNC();
    static platform::TextFormat getOnboardingHeading();
    static platform::TextFormat getOnboardingHeading2();
    // The regular font registered for `lang` itself ("_" when absent), whatever the current language.
    static platform::TextFormat getOnboardingLanguage(std::optional<std::string> lang = {});
    static platform::TextFormat getOnboardingTermsAndConditions();
    static platform::TextFormat getTermsAndConditionsLink();
};

} // namespace constants
