/*
 * Checks the text formats that Typography builds, above all how the font follows the language. The
 * static LANG selects the regular, bold and italic font names, while some getters use fixed fonts
 * or take a language argument instead. Formats are compared as values, and the tests distinguish a
 * field that is unset from one set to false or zero. Since LANG is shared by the whole process,
 * the fixture resets it around every test.
 */
#include "constants/Typography.h"

#include "StyleSetup.h"

#include <gtest/gtest.h>

using constants::Typography;
using platform::TextFormat;
using platform::TextFormatAlign;

namespace {

// Registers the fonts before each test and sets LANG to "_" both before and after it. The reset in
// TearDown matters to tests outside this fixture, which would otherwise see the last language used
// here.
class TypographyTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBuildFonts();
        Typography::LANG = "_";
    }
    void TearDown() override { Typography::LANG = "_"; }
};

} // namespace

TEST_F(TypographyTest, FontsFollowTheLanguageWithExactKeys) {
    struct Case {
        const char* lang;
        const char* regular;
        const char* bold;
        const char* italic;
    };
    // Keys are case-sensitive: "JA" selects the Noto fonts, while "ja" matches no entry and gets
    // the same fonts as "_".
    const Case cases[] = {
        {"_", "Myriad Pro", "Myriad Pro Bold", "Arial Unicode MS"},
        {"EN", "Myriad Pro", "Myriad Pro Bold", "Arial Unicode MS"},
        {"JA", "Noto Sans SC", "Noto Sans SC Bold", "Noto Sans SC Thin"},
        {"ZH", "Noto Sans SC", "Noto Sans SC Bold", "Noto Sans SC Thin"},
        {"ja", "Myriad Pro", "Myriad Pro Bold", "Arial Unicode MS"},
    };
    for (const Case& c : cases) {
        Typography::LANG = c.lang;
        EXPECT_EQ(Typography::get_fontName(), c.regular) << c.lang;
        EXPECT_EQ(Typography::get_fontNameBold(), c.bold) << c.lang;
        EXPECT_EQ(Typography::get_fontNameItalic(), c.italic) << c.lang;
    }
}

TEST_F(TypographyTest, MapLookupFallsBackToDefaultOrFails) {
    EXPECT_EQ(Typography::getFontForLangFromMap(Typography::FONT_NAME_TEXT_TOOLS, "bi").path(),
              "fonts/Arial-Unicode-Bold-Italic.ttf");
    try {
        // This map has no entry for "EN" and no default to fall back on, so the lookup throws
        // rather than returning an empty path. The "bi" key above shows that the keys of a map
        // need not be languages.
        Typography::getFontForLangFromMap(Typography::FONT_NAME_TEXT_TOOLS, "EN");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Default font not set in map");
    }
    // A path that matches no known font has no name to give, so getName throws.
    EXPECT_THROW(constants::FontPath("fonts/none.ttf").getName(), std::exception);
}

TEST_F(TypographyTest, FormatsAreNewPerCallAndKeepTheLanguageTheyWereMadeIn) {
    TextFormat before = Typography::getFormatPopupTitle();
    Typography::LANG = "JA";
    const TextFormat after = Typography::getFormatPopupTitle();
    // The font is fixed when the format is built: changing LANG afterwards affects later calls but
    // not formats already handed out.
    EXPECT_EQ(before.font, "Myriad Pro");
    EXPECT_EQ(after.font, "Noto Sans SC");
    // Fixed Unicode rows ignore the language.
    EXPECT_EQ(Typography::getDocumentName().font, "Arial Unicode MS");
    EXPECT_EQ(Typography::getPlayerName().font, "Arial Unicode MS Bold");
    EXPECT_EQ(Typography::getFormatExportPDFPreview().font, "Arial Unicode MS Bold");
    EXPECT_EQ(Typography::getTermsAndConditionsLink().font, "Noto Sans SC Bold");
    // Changing the returned format must not reach the next caller, so the size is 12 again rather
    // than 99.
    before.size = 99;
    Typography::LANG = "_";
    EXPECT_EQ(Typography::getFormatPopupTitle().size, 12);
}

TEST_F(TypographyTest, RowsSetOnlyTheirFields) {
    // Regular rows keep the regular font even where they set bold or italic.
    const TextFormat hint = Typography::getFormV2HintCenteredItalic();
    // Empty braces stand for fields left unset, which is different from the explicit false given
    // for underline.
    EXPECT_EQ(hint, TextFormat("Myriad Pro", 11, 0x4A4A4A, true, true, false, {}, {}, "center"));
    // An italic row takes the language's italic font with its flag unset.
    EXPECT_EQ(Typography::getFormV2LabelDarkGray(), TextFormat("Arial Unicode MS", 8, 0x292929));
    // No colour at all: a folder label keeps the colour its field has.
    EXPECT_FALSE(Typography::getFileDialogFolderLabel().color.has_value());
    const TextFormat date = Typography::getFileDialogDateTime();
    EXPECT_EQ(date.align, "right");
    // An unset optional does not equal false, so this passes only if the row sets bold to false.
    // The selected variant below leaves bold unset, along with align and leading.
    EXPECT_EQ(date.bold, false);
    const TextFormat selected = Typography::getFileDialogDateTimeSelected();
    EXPECT_FALSE(selected.align.has_value());
    EXPECT_FALSE(selected.bold.has_value());
    EXPECT_FALSE(selected.leading.has_value());
    const TextFormat plain = Typography::getFileDialogGridFileName();
    TextFormat bold = Typography::getFileDialogGridFileNameBold();
    EXPECT_EQ(bold.bold, true);
    // Once the flag is cleared the two rows must be equal, so bold is their only difference and
    // the plain row sets it to false explicitly.
    bold.bold = false;
    EXPECT_EQ(bold, plain);
}

TEST_F(TypographyTest, OptionalArgumentsTakeDefaultsAndZeroIsAColour) {
    EXPECT_EQ(Typography::getHeading().color, 0x000000u);
    EXPECT_EQ(Typography::getHeading(0xFF0000).color, 0xFF0000u);
    EXPECT_EQ(Typography::getPopupLoginButtonText().color, 0xFFFFFFu);
    EXPECT_EQ(Typography::getPopupLoginButtonText(std::nullopt).color, 0xFFFFFFu);
    // Whether a value was passed decides, not whether it is non-zero: nullopt gives the default
    // white, while 0 gives black.
    EXPECT_EQ(Typography::getPopupLoginButtonText(0).color, 0u);
    EXPECT_EQ(Typography::getFormV2ProfileButton(0).color, 0u);

    const TextFormat builder = Typography::getFormatSessionBuilder();
    EXPECT_EQ(builder.size, 8);
    EXPECT_EQ(builder.align, "left");
    EXPECT_EQ(builder.letterSpacing, 0.5);
    EXPECT_EQ(builder.leading, 5);
    // Passing nullopt for the alignment keeps its default and still lets the caller set the size
    // that follows.
    EXPECT_EQ(Typography::getFormatSessionBuilder(std::nullopt, 9).size, 9);
    EXPECT_EQ(Typography::getFormatSessionBuilder(TextFormatAlign::CENTER).align, "center");
    EXPECT_EQ(Typography::getFormatSessionBuilderName().align, "center");

    const TextFormat vo = Typography::getFormatSessionBuilderDrillVOFont();
    EXPECT_EQ(vo.bold, false);
    EXPECT_EQ(vo.leading, -3);
    EXPECT_EQ(vo.letterSpacing, 0.25);
    const TextFormat voBold = Typography::getFormatSessionBuilderDrillVOFont(std::nullopt, true);
    EXPECT_EQ(voBold.bold, true);
    // Here bold comes from the flag; the font name stays the plain "Arial Unicode MS" instead of
    // changing to its bold face.
    EXPECT_EQ(voBold.font, "Arial Unicode MS");
    EXPECT_EQ(Typography::getFormatSessionBuilderDrillVOFontBold(std::nullopt, 10).size, 10);
}

TEST_F(TypographyTest, RadioButtonIsTheOnlyFormatWithSpecialLeading) {
    const TextFormat plain = Typography::getFormatRadioButton();
    EXPECT_EQ(plain, TextFormat("Myriad Pro", 11, 0xFFFFFF, true, {}, {}, {}, {}, "left"));
    Typography::LANG = "EN";
    // The argument takes precedence over LANG, which is "EN" here, and selects both the font and
    // the extra leading of 4 that goes with it.
    const TextFormat chinese = Typography::getFormatRadioButton("ZH");
    EXPECT_EQ(chinese.font, "Noto Sans SC");
    EXPECT_EQ(chinese.leading, 4);
    // An unknown language gets no leading at all, which is not the same as a leading of 0.
    EXPECT_FALSE(Typography::getFormatRadioButton("XX").leading.has_value());
    const TextFormat listItem = Typography::getFormatRadioButton("EN", 16, false);
    EXPECT_EQ(listItem.size, 16);
    EXPECT_EQ(listItem.bold, false);
    EXPECT_TRUE(Typography::inited);
    EXPECT_EQ(Typography::SPECIAL_LEADING_FONTS,
              (std::vector<std::string>{"Noto Sans SC", "Noto Sans SC Bold", "Noto Sans SC Thin"}));

    // Even when LANG selects a font from the special leading list, these other formats leave
    // leading unset, so a caller who needs it has to set it.
    Typography::LANG = "ZH";
    EXPECT_FALSE(Typography::getFormatPopupTitle().leading.has_value());
    EXPECT_FALSE(Typography::getFormatDropDownListItemText().leading.has_value());
    // A format without a font must pass through setSpecialLeading without failing and without
    // gaining a leading.
    TextFormat unset;
    EXPECT_FALSE(Typography::setSpecialLeading(unset).leading.has_value());
}

TEST_F(TypographyTest, ProfileButtonAndOnboardingChooseTheirOwnFonts) {
    struct Case {
        const char* lang;
        const char* profile;
    };
    // This button uses Arial Bold where the general bold font would be Myriad Pro Bold, and
    // switches to Noto only for the exact keys "JA" and "ZH".
    for (const Case& c : {Case{"_", "Arial Bold"}, Case{"EN", "Arial Bold"}, Case{"ja", "Arial Bold"},
                          Case{"JA", "Noto Sans SC Bold"}, Case{"ZH", "Noto Sans SC Bold"}}) {
        Typography::LANG = c.lang;
        EXPECT_EQ(Typography::getProfileButton(), TextFormat(c.profile, 12, 0xFFFFFF)) << c.lang;
    }
    Typography::LANG = "JA";
    // LANG is "JA", yet the call without an argument still gives Myriad Pro. The next check
    // reverses this, with LANG at "_" and "JA" passed in, so the argument decides and LANG does
    // not.
    EXPECT_EQ(Typography::getOnboardingLanguage().font, "Myriad Pro");
    Typography::LANG = "_";
    EXPECT_EQ(Typography::getOnboardingLanguage("JA").font, "Noto Sans SC");
    EXPECT_EQ(Typography::getOnboardingLanguage("XX").font, "Myriad Pro");
}
