/*
 * Checks the choice of language twice over: as a page of the settings popup, and as a bare list on
 * the stage. The page tests click a row, press Save and read back the two store keys, the current
 * language, the heading and the info line. The list tests look at row positions, painted colours,
 * fonts, and the way keys and clicks move the selection. Both fixtures build on the same settings
 * stage, and the page fixture has nothing to click until openPage() has run.
 */
#include "popups/settings/SettingsStage.h"

#include "common/UiStage.h"

#include "common/ui/Label.h"
#include "common/ui/components/RadioButton.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "constants/FontPath.h"
#include "popups/PopupTabButton.h"
#include "popups/settings/LanguageSelection.h"
#include "popups/settings/LanguageSelectionList.h"
#include "popups/settings/LanguageSelectionListItem.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

using popups::settings::LanguageEntry;
using popups::settings::LanguageSelection;
using popups::settings::LanguageSelectionList;
using popups::settings::LanguageSelectionListItem;
using popups::settings::Settings;
using settingstest::SettingsStage;

// An index past the end throws, and an item of another type gives null, which callers here
// dereference unchecked.
std::shared_ptr<LanguageSelectionListItem> rowAt(const LanguageSelectionList& list, std::size_t i) {
    return std::dynamic_pointer_cast<LanguageSelectionListItem>(list._listItems.at(i));
}

struct LanguagePage : SettingsStage {
    std::shared_ptr<Settings> settings;
    std::shared_ptr<LanguageSelection> page;

    void openPage() {
        settings = open();
        settings->set_activeTab(Settings::LANGUAGE_TAB);
        page = settings->get_languagePage();
    }
    // Clicks the first row whose code matches exactly, so "ja" and "JA" are different rows. FAIL
    // leaves only this helper; the calling test runs on.
    void choose(const std::string& code) {
        const auto& list = *page->get_list();
        for (std::size_t i = 0; i < list._listItems.size(); ++i)
            if (rowAt(list, i)->get_data().code == code) {
                clickOn(*list._listItems[i]);
                return;
            }
        FAIL() << "no row " << code;
    }
    void save() { clickOn(*page->get_saveButton()); }
    static platform::Json stored(const char* key) { return store::Store::get_instance()->get(key); }
    std::string current() const {
        return language::LanguageManager::getInstance()->get_currentLanguageCode().value_or("");
    }
};

TEST_F(LanguagePage, OpensWithTheCurrentLanguageSelectedAndTheLineHidden) {
    openPage();
    const auto& list = *page->get_list();
    // Asserted, because reading row 0 below would throw on an empty list.
    ASSERT_EQ(list._listItems.size(), 5u);
    EXPECT_EQ(list.get_selectedIndex(), 0);
    EXPECT_EQ(rowAt(list, 0)->get_data().code, "EN");
    EXPECT_FALSE(page->get_infoLine()->visible());
    EXPECT_EQ(page->get_heading()->get_caption(), "Select Language");
    EXPECT_EQ(page->get_panelWidth(), 872);
    EXPECT_EQ(list.height(), 360);
    frame("settings-language");
}

// A language that applies at once lands under the first key, one that waits for the next start
// under the second, and the other key ends up null. With JA then DE, the first save fills the
// second key, and the DE save must clear it again, fill the first and hide the info line.
TEST_F(LanguagePage, SaveTable) {
    const char* const defaultInfo = LanguageSelection::INFO_TEXT;
    const struct {
        const char* name;
        std::vector<const char*> saves; // each: click its row, then Save
        // A nullptr here is JSON null, which is what stored() gives for a key that has been
        // removed.
        platform::Json language, languageNext;
        const char* current;
        const char* heading;
        const char* info; // null: hidden
    } cases[] = {
        {"the current language", {"EN"}, "EN", nullptr, "EN", "Select Language", nullptr},
        {"another language, at once", {"DE"}, "DE", nullptr, "DE", "Sprache auswählen", nullptr},
        {"Japanese, next start", {"JA"}, nullptr, "JA", "EN", "Select Language", settingstest::JAPANESE_INFO},
        {"Chinese without its own line", {"ZH"}, nullptr, "ZH", "EN", "Select Language", defaultInfo},
        {"lower-case ja, next start", {"ja"}, nullptr, "ja", "EN", "Select Language", defaultInfo},
        {"Japanese then German", {"JA", "DE"}, "DE", nullptr, "DE", "Sprache auswählen", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases must not see each other's results: an earlier one may have left German current and
        // a key filled. The reset comes before openPage(), so the page opens in English with
        // nothing stored.
        store::Store::get_instance()->remove(LanguageSelection::LANGUAGE_KEY);
        store::Store::get_instance()->remove(LanguageSelection::LANGUAGE_NEXT_KEY);
        switchTo("EN");
        openPage();
        for (const char* code : c.saves) {
            choose(code);
            save();
        }
        EXPECT_EQ(stored(LanguageSelection::LANGUAGE_KEY), c.language);
        EXPECT_EQ(stored(LanguageSelection::LANGUAGE_NEXT_KEY), c.languageNext);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(page->get_heading()->get_caption(), c.heading);
        EXPECT_EQ(settings->getTabButton(Settings::LANGUAGE_TAB)->get_title(),
                  std::string(c.current) == "DE" ? "Sprache" : "Language");
        ASSERT_EQ(page->get_infoLine()->visible(), c.info != nullptr);
        if (c.info) {
            EXPECT_EQ(page->get_infoLine()->get_caption(), c.info);
            // Fades in over 0.3 s from nothing.
            EXPECT_EQ(page->get_infoLine()->alpha(), 0);
            // Counted from the save, 5 frames end inside the fade and 5 + 6 = 11 past its end.
            frames(5);
            EXPECT_GT(page->get_infoLine()->alpha(), 0);
            EXPECT_LT(page->get_infoLine()->alpha(), 1);
            frames(6);
            EXPECT_EQ(page->get_infoLine()->alpha(), 1);
            if (std::string(c.name).starts_with("Japanese")) frame("settings-language-ja-info");
        }
        popups().closePopup(settings);
    }
}

// The key moves the selection from JA to ZH and leaves the line visible, still with the text for
// JA. Saving then replaces both the stored code and the caption.
TEST_F(LanguagePage, ARowClickHidesTheLineAKeyChoiceDoesNot) {
    openPage();
    choose("JA");
    save();
    // Lets the fade finish before the key is pressed.
    frames(11);
    input.keyDown(SDLK_DOWN); // to "ZH", chosen by key
    frames(1);
    EXPECT_EQ(rowAt(*page->get_list(), page->get_list()->get_selectedIndex())->get_data().code, "ZH");
    EXPECT_TRUE(page->get_infoLine()->visible());
    save();
    EXPECT_EQ(stored(LanguageSelection::LANGUAGE_NEXT_KEY), "ZH");
    EXPECT_EQ(page->get_infoLine()->get_caption(), LanguageSelection::INFO_TEXT);
    // This row is already selected, so it is the click itself that hides the line, not a change of
    // selection.
    choose("ZH");
    EXPECT_FALSE(page->get_infoLine()->visible());
}

TEST_F(LanguagePage, SaveWithNoRowSelectedDoesNothing) {
    // With both keys gone first, a value found later could only have come from the Save click.
    store::Store::get_instance()->remove(LanguageSelection::LANGUAGE_KEY);
    store::Store::get_instance()->remove(LanguageSelection::LANGUAGE_NEXT_KEY);
    auto solo = LanguageSelection::create(nullptr, 1000, 600);
    stage.addChild(solo);
    // English is current but not among these two entries, so no row starts out selected.
    solo->setup({{"DE", "Deutsch"}, {"JA", "日本語"}});
    EXPECT_EQ(solo->get_list()->get_selectedIndex(), -1) << "the current language is not on offer";
    clickOn(*solo->get_saveButton());
    EXPECT_TRUE(stored(LanguageSelection::LANGUAGE_KEY).is_null());
    EXPECT_TRUE(stored(LanguageSelection::LANGUAGE_NEXT_KEY).is_null());
    EXPECT_EQ(current(), "EN");
    // The page went straight onto the stage and not into a popup, so closing popups would not
    // remove it.
    stage.removeChild(solo);
}

// The list on its own: 872 × 360 at (40, 40) with ten rows.
struct LanguageList : SettingsStage {
    std::shared_ptr<LanguageSelectionList> list;
    // Counted by a listener on the stage, so an event has to bubble all the way up from the list
    // to be seen.
    int completes = 0;

    LanguageList() {
        // The list paints no background of its own: white behind it, as in the settings window.
        backdrop = uitest::block(960, 460, 0xFFFFFF);
        stage.addChild(backdrop);
        list = LanguageSelectionList::create(872, 360);
        list->setX(40);
        list->setY(40);
        stage.addChild(list);
        std::vector<LanguageEntry> entries{{"EN", "English"}, {"DE", "Deutsch"}, {"JA", "日本語"}, {"ZH", "中文"}};
        // Fills the list up to ten rows: 10 × 50 = 500 px of rows in a height of 360, which leaves
        // 140 px to scroll.
        for (int i = 4; i < 10; ++i) entries.push_back({"L" + std::to_string(i), "Language " + std::to_string(i)});
        list->setEntries(entries);
        stage.addEventListener(platform::Event::COMPLETE, [this] { ++completes; });
        app->runUntilIdle();
    }
    ~LanguageList() override {
        stage.removeChild(list);
        stage.removeChild(backdrop);
    }
    std::shared_ptr<platform::Sprite> backdrop;
    // Gives the middle of row i on the stage; row 3 is at y = 50 × 3 + 25 = 175 in the list.
    // Scrolling is not taken into account, so it only fits a list that stands at its top.
    platform::Point rowPoint(int i, double x = 800) const { return list->localToGlobal({x, 50.0 * i + 25}); }
};

TEST_F(LanguageList, RowsStackFiftyApartAndPaintTheirState) {
    ASSERT_EQ(list->_listItems.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(list->_listItems[i]->y(), 50.0 * double(i));
        // Rows are 16 px narrower than the list's 872.
        EXPECT_EQ(list->_listItems[i]->width(), 856);
    }
    list->set_selectedIndex(0);
    const auto hover = rowPoint(1), selected = rowPoint(0), plain = rowPoint(2);
    input.mouseMove(hover.x, hover.y);
    // One picture holds all three states: row 1 under the pointer, row 0 selected, and row 2
    // plain, where the white backdrop shows through.
    auto image = frame("settings-language-list");
    EXPECT_EQ(rgb(image, hover.x, hover.y), LanguageSelectionListItem::HOVER_COLOR);
    EXPECT_EQ(rgb(image, selected.x, selected.y), LanguageSelectionListItem::SELECT_COLOR);
    EXPECT_EQ(rgb(image, plain.x, plain.y), 0xFFFFFFu);
    // The border is drawn over the rows.
    const auto top = list->localToGlobal({400, 0});
    EXPECT_EQ(rgb(image, top.x, top.y), LanguageSelectionList::BORDER_COLOR);
    input.mouseMove(selected.x, selected.y);
    EXPECT_EQ(rgb(frame(), selected.x, selected.y), LanguageSelectionListItem::SELECT_COLOR)
        << "a selected row shows no hover";
    // A new frame is needed, since the earlier picture still has row 1 in its hover colour.
    EXPECT_EQ(rgb(frame(), hover.x, hover.y), 0xFFFFFFu) << "the pointer left";
}

TEST_F(LanguageList, EachNameIsWrittenInItsOwnLanguagesFont) {
    const auto fontOf = [this](std::size_t i) {
        return rowAt(*list, i)->radioButton()->_text->defaultTextFormat().font.value_or("");
    };
    const std::string cjk = constants::Typography::FONT_NAME.at("JA").getName();
    // The "_" entry serves languages without a font of their own, here English and German.
    const std::string latin = constants::Typography::FONT_NAME.at("_").getName();
    EXPECT_EQ(fontOf(0), latin);
    EXPECT_EQ(fontOf(1), latin);
    EXPECT_EQ(fontOf(2), cjk);
    EXPECT_EQ(fontOf(3), constants::Typography::FONT_NAME.at("ZH").getName());
}

TEST_F(LanguageList, KeysMoveTheSelectionWithoutCompleteAndAClickBubblesOne) {
    // A press that ends outside the list gives it the keys without choosing a row.
    const auto press = rowPoint(3);
    input.mouseDown(press.x, press.y);
    input.mouseUp(5, 5);
    ASSERT_EQ(list->get_selectedIndex(), -1);
    // Each step starts from the index the last one left. Up with nothing selected stays at -1,
    // Down then picks row 0, and nine more reach row 9. At both ends a further key changes
    // nothing, so the selection does not wrap.
    const struct {
        SDL_Keycode key;
        int repeat;
        int index;
    } steps[] = {{SDLK_UP, 1, -1}, {SDLK_DOWN, 1, 0}, {SDLK_UP, 1, 0}, {SDLK_DOWN, 9, 9}, {SDLK_DOWN, 1, 9}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.repeat; ++i) input.keyDown(step.key);
        EXPECT_EQ(list->get_selectedIndex(), step.index);
    }
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(list->_listItems[9]->get_selected());
    // The point (0, 50) is the row's lower edge. Unscrolled it would lie at 500, 140 px below the
    // list's own edge at 360; half a pixel is left for rounding.
    const auto last = list->_listItems[9]->localToGlobal({0, 50});
    EXPECT_LE(last.y, list->localToGlobal({0, 360}).y + 0.5) << "the chosen row is scrolled into view";

    // The list has scrolled by now, so the place comes from the item itself and not from
    // rowPoint().
    const auto row = list->_listItems[8]->localToGlobal({400, 25});
    input.click(row.x, row.y);
    EXPECT_EQ(list->get_selectedIndex(), 8);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(list->_listItems[9]->get_selected());
}

} // namespace
