/*
 * Checks the settings popup as a whole: its tabs and pages, the licence viewers opened from the
 * account page, and what a language switch changes while windows are open or after they have
 * closed. Tests get the popup from open(), drive it with clicks, set_activeTab() or switchTo(),
 * and read back captions, positions and the popup stack. Some texts are fixed when a page is built
 * and others follow the language, so whether a switch comes before or after open() matters. The
 * signed-in user and the asset folder are replaced through hooks that last for a scope.
 */
#include "common/Translations.h"
#include <functional>
#include "popups/settings/SettingsStage.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "popups/PopupTabButton.h"
#include "popups/alerts/Alert.h"
#include "popups/license/GenericLicensePopup.h"
#include "popups/settings/LanguageSelection.h"
#include "popups/settings/account/Account.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

using popups::license::GenericLicensePopup;
using popups::settings::About;
using popups::settings::Settings;
using settingstest::SettingsStage;

struct SettingsPopup : SettingsStage {
    // Ends each title with a bar, so that one comparison checks wording and order together, as in
    // "Account|Language|About|".
    static std::string tabTitles(const Settings& settings) {
        std::string titles;
        for (const char* id : {Settings::ACCOUNT_TAB, Settings::LANGUAGE_TAB, Settings::ABOUT_TAB})
            titles += settings.getTabButton(id)->get_title() + "|";
        return titles;
    }
    // Looks at the topmost popup only. The result is null when nothing is open or when another
    // kind of popup, such as an alert, lies on top.
    std::shared_ptr<GenericLicensePopup> viewer() const {
        return std::dynamic_pointer_cast<GenericLicensePopup>(managers::PopupManager::get_instance()->currentPopup());
    }
};

TEST_F(SettingsPopup, TabsInOrderWithAccountActiveAndEachPageSetUpInItsTab) {
    auto settings = open();
    EXPECT_EQ(settings->get_activeTab(), Settings::ACCOUNT_TAB);
    EXPECT_EQ(tabTitles(*settings), "Account|Language|About|");
    // Starts left of the stage, so a first tab standing at x = 0 passes as well.
    double lastX = -1;
    for (const char* id : {Settings::ACCOUNT_TAB, Settings::LANGUAGE_TAB, Settings::ABOUT_TAB}) {
        SCOPED_TRACE(id);
        const auto button = settings->getTabButton(id);
        const double x = button->localToGlobal({0, 0}).x;
        EXPECT_GT(x, lastX) << "tabs stand in the order given";
        lastX = x;
        EXPECT_EQ(settings->get_tabs().at(id).box->visible(), std::string(id) == Settings::ACCOUNT_TAB);
    }
    // This array and the three after it are read with the same index, so their entries must stay
    // in the same order.
    const std::shared_ptr<popups::settings::SettingsBox> pages[] = {
        settings->get_accountPage(), settings->get_languagePage(), settings->get_aboutPage()};
    const char* tabs[] = {Settings::ACCOUNT_TAB, Settings::LANGUAGE_TAB, Settings::ABOUT_TAB};
    const double contentLeft[] = {popups::settings::account::Account::PADDING_LEFT,
                                  popups::settings::LanguageSelection::PADDING, About::PADDING};
    // The account page has its content at the very top and inset only from the left; the other two
    // are inset by the same padding both ways.
    const double contentTop[] = {0, popups::settings::LanguageSelection::PADDING, About::PADDING};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tabs[i]);
        const auto& box = settings->get_tabs().at(tabs[i]).box;
        EXPECT_EQ(box->get_content(), pages[i]);
        EXPECT_EQ(pages[i]->boxWidth, Settings::WIDTH);
        EXPECT_EQ(pages[i]->boxHeight, Settings::HEIGHT);
        // The content stands where the page's own alignment and paddings put it.
        ASSERT_TRUE(pages[i]->get_content());
        EXPECT_EQ(pages[i]->get_content()->x(), contentLeft[i]);
        EXPECT_EQ(pages[i]->get_content()->y(), contentTop[i]);
    }
    // Goes through the tab button itself, where other tests set the active tab directly.
    clickOn(*settings->getTabButton(Settings::ABOUT_TAB));
    EXPECT_EQ(settings->get_activeTab(), Settings::ABOUT_TAB);
    EXPECT_TRUE(settings->get_tabs().at(Settings::ABOUT_TAB).box->visible());
    EXPECT_FALSE(settings->get_tabs().at(Settings::ACCOUNT_TAB).box->visible());
    frame("settings-about");
}

TEST_F(SettingsPopup, ParsedLanguageDataKeepsTheCatalogueOrderAndDuplicates) {
    auto settings = open();
    ASSERT_EQ(settings->get_parsedLanguageData().size(), 5u);
    EXPECT_EQ(settings->get_parsedLanguageData()[1], (popups::settings::LanguageEntry{"DE", "Deutsch"}));
    // The new list replaces the five entries from opening and is not added to them. A record
    // without a code or a name is kept, with nullopt in the gap, and the repeated FR record stays
    // twice.
    settings->setupLanguages({settingstest::record("FR", "Français", {}), settingstest::record("FR", "Français", {}),
                              {{"Code", "IT"}}, {{"Name", "Nameless"}}});
    EXPECT_EQ(settings->get_parsedLanguageData(),
              (std::vector<popups::settings::LanguageEntry>{
                  {"FR", "Français"}, {"FR", "Français"}, {"IT", std::nullopt}, {std::nullopt, "Nameless"}}));
}

// The tab titles follow a switch while open; the about page stays as built. After closing, a switch reaches none
// of the closed windows (the sanitizer catches a write into a freed label).
TEST_F(SettingsPopup, ASwitchRetitlesTheOpenTabsAndReachesNothingClosed) {
    auto settings = open();
    // Read before the switch, to be compared with the same page afterwards.
    const std::string about = textsIn(*settings->get_aboutPage());
    switchTo("DE");
    EXPECT_EQ(tabTitles(*settings), "Konto|Sprache|Über|");
    EXPECT_EQ(textsIn(*settings->get_aboutPage()), about);
    EXPECT_TRUE(contains(about, "Licensed to: Guest|"));

    // A viewer on top puts two kinds of window on the stack, so both are covered by the closing
    // below.
    clickOn(*settings->get_accountPage()->get_termsLink());
    ASSERT_TRUE(viewer());
    // Weak pointers watch the objects without keeping them alive. The test's own strong pointer is
    // given up before closing, otherwise the popup could not expire.
    std::weak_ptr<GenericLicensePopup> weakViewer = viewer();
    std::weak_ptr<Settings> weakSettings = settings;
    std::weak_ptr<popups::settings::LanguageSelection> weakPage = settings->get_languagePage();
    settings.reset();
    while (popups().currentPopup()) popups().closePopup();
    // Lets pending work finish first, as it may still hold references to the closed windows.
    app->runUntilIdle();
    EXPECT_TRUE(weakViewer.expired());
    EXPECT_TRUE(weakSettings.expired());
    EXPECT_TRUE(weakPage.expired());
    EXPECT_FALSE(Settings::getInstance());
    // German is current at this point, so going to English and back makes two real changes, and
    // each would call a listener left behind by a closed window.
    switchTo("EN");
    switchTo("DE");
}

// Longer titles after a switch widen their tabs: each caption shows whole on its own tab, the tabs side by side.
TEST_F(SettingsPopup, ASwitchToLongerTitlesWidensTheTabs) {
    auto english = language::FallbackLanguage2::getEN().front();
    // Offered before the popup opens. The tabs are first laid out for the short English titles and
    // then have to grow, for example from "Account" to "Benutzerkonto".
    offer({english, settingstest::record("DE", "Deutsch",
                                         {{"9987", "Benutzerkonto"}, {"9989", "Sprache"}, {"212", "Über Vellora"}})});
    auto settings = open();
    switchTo("DE");
    frames(1);
    double lastRight = -1;
    for (const char* id : {Settings::ACCOUNT_TAB, Settings::LANGUAGE_TAB, Settings::ABOUT_TAB}) {
        const auto& tab = *settings->getTabButton(id);
        const auto box = tab.getBounds(&stage);
        // Neighbouring tabs may overlap by up to TAB_GAP; a left edge further back than that lies
        // on the tab before.
        EXPECT_GE(box.x + popups::PopupTabButton::TAB_GAP, lastRight) << id << ": over the tab before";
        lastRight = box.x + box.width;
        std::vector<const platform::TextField*> fields;
        // Gathers the text fields at every depth below the tab. It is a std::function because the
        // lambda calls itself and needs a name to do so.
        const std::function<void(const platform::DisplayObject&)> collect = [&](const platform::DisplayObject& o) {
            if (const auto* f = dynamic_cast<const platform::TextField*>(&o)) fields.push_back(f);
            if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
                for (int i = 0; i < c->numChildren(); ++i) collect(*c->getChildAt(i));
        };
        collect(tab);
        // Without this count the loop below would pass on a tab in which no field was found.
        ASSERT_EQ(fields.size(), 2u) << id;
        for (const auto* field : fields) {
            // A field needs 4 px more than its text, less half a pixel for rounding: text 100 px
            // wide calls for a field of at least 103.5.
            EXPECT_LE(field->textWidth() + 4, field->width() + 0.5) << id << ": the caption is cut";
            const auto b = field->getBounds(&stage);
            EXPECT_GE(b.x, box.x + popups::PopupTabButton::TAB_GAP - 0.5) << id;
            EXPECT_LE(b.x + b.width, box.x + box.width + 0.5) << id << ": the caption runs past its tab";
        }
    }
    EXPECT_EQ(tabTitles(*settings), "Benutzerkonto|Sprache|Über Vellora|");
}

// The format made before the switch keeps its Latin font, so a format has to be fetched again
// after a change of language.
TEST_F(SettingsPopup, HeadingFormatTakesTheFontOfTheLanguageCurrentWhenMade) {
    const auto english = popups::settings::SettingsBox::getHeadingTextFormat();
    switchTo("JA");
    const auto japanese = popups::settings::SettingsBox::getHeadingTextFormat();
    EXPECT_EQ(english.font, constants::Typography::FONT_NAME.at("_").getName());
    EXPECT_EQ(japanese.font, constants::Typography::FONT_NAME.at("JA").getName());
    // Comparing whole formats also catches an extra property, which checks of font, size, colour
    // and weight alone would miss.
    platform::TextFormat expected(japanese.font, 27, 0x000000, true);
    EXPECT_EQ(japanese, expected) << "nothing else is set";
}

// With two popups open, closing the older leaves the newer as the answer, and closing the newer
// falls back to the older. Remembering just the last one opened would fail the second round, and
// forgetting it on the first close would fail the first.
TEST_F(SettingsPopup, GetInstanceAnswersTheNewestOpenPopup) {
    EXPECT_FALSE(Settings::getInstance()) << "never makes one";
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older closed first" : "newer closed first");
        auto older = open();
        EXPECT_EQ(Settings::getInstance(), older);
        auto newer = open();
        EXPECT_EQ(Settings::getInstance(), newer);
        popups().closePopup(olderFirst ? older : newer);
        EXPECT_EQ(Settings::getInstance(), olderFirst ? newer : older);
        popups().closePopup(olderFirst ? newer : older);
        EXPECT_FALSE(Settings::getInstance());
    }
}

TEST_F(SettingsPopup, AboutShowsVersionMakerAndWhomItIsLicensedTo) {
    const struct {
        const char* name;
        std::optional<std::string> user;
        const char* line;
    } cases[] = {{"signed out", std::nullopt, "Licensed to: Guest"},
                 // An address is text: markup in it is shown, not applied.
                 {"signed in", "<b>coach</b>@example.org", "Licensed to: <b>coach</b>@example.org"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook comes before open(), because the page takes the user's name when it is built.
        // It refers to the loop's case and ends with the same pass, so the reference stays valid.
        const testsupport::ScopedHook user(About::Services::signedInUser, [&c] { return c.user; });
        auto settings = open();
        settings->set_activeTab(Settings::ABOUT_TAB);
        const auto& page = *settings->get_aboutPage();
        const std::string texts = textsIn(page);
        // The closing bar marks the end of a text, so a line with something more after the name
        // would not match.
        EXPECT_TRUE(contains(texts, std::string(c.line) + "|")) << texts;
        const std::string version = platform::Application::meta("name").value_or("") + " " +
                                    platform::Application::meta("version").value_or("");
        EXPECT_TRUE(contains(texts, version + "|")) << texts;
        EXPECT_TRUE(contains(texts, "Vellora Coaching Software Ltd")) << "the address, key 121";

        // Content 64 px in; the logo row spans the panel with the logo flush right; the maker block is half of it.
        const auto column = std::dynamic_pointer_cast<common::ui::Ordered>(page.get_content());
        // The casts are asserted because everything measured below hangs on this structure: a
        // column whose first child is the row with the maker block and the logo.
        ASSERT_TRUE(column);
        const auto logoRow = std::dynamic_pointer_cast<common::ui::Row>(column->get_children().front());
        ASSERT_TRUE(logoRow);
        ASSERT_EQ(logoRow->get_children().size(), 2u);
        const auto& block = logoRow->get_children().front();
        const auto& logo = logoRow->get_children().back();
        EXPECT_EQ(page.get_panelWidth(), 872);
        // Compared as stage positions, since the row sits deeper in the tree and its own x is
        // relative to its parent.
        EXPECT_EQ(page.localToGlobal({0, 0}).x + About::PADDING, logoRow->localToGlobal({0, 0}).x);
        EXPECT_NEAR(logo->x() + logo->width(), page.get_panelWidth(), 0.5);
        // Half of 872, so 436 px.
        EXPECT_EQ(block->width(), page.get_panelWidth() / 2);
        popups().closePopup(settings);
    }
}

TEST_F(SettingsPopup, EachLinkOpensItsTextAndAcceptClosesThatViewer) {
    auto settings = open();
    const auto& account = *settings->get_accountPage();
    const auto& row = *account.get_legalContainer();
    EXPECT_EQ(account.get_panelWidth(), 936);
    // Both positions are taken from the page's left edge, and the target is half the popup's full
    // width, not half of the 936 px panel.
    EXPECT_NEAR(row.localToGlobal({row.width() / 2, 0}).x - account.localToGlobal({0, 0}).x,
                Settings::WIDTH / 2.0, 0.5)
        << "the links are centred on the page";

    const struct {
        const char* name;
        std::shared_ptr<common::ui::Label> link;
        const char* title;
        const char* text;
    } cases[] = {{"terms", account.get_termsLink(), "Terms & Conditions!", "Terms of use"},
                 {"privacy", account.get_privacyLink(), "Privacy Policy", "Privacy policy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(*c.link);
        auto shown = viewer();
        // Asserted, since the checks that follow dereference the viewer.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->get_title(), c.title);
        EXPECT_EQ(shown->get_heading()->get_caption(), c.title);
        EXPECT_TRUE(contains(textsIn(*shown->get_scrollContainer()), c.text));
        EXPECT_FALSE(shown->get_closeButtonBox()) << "Accept is the only way out";
        frame(std::string("settings-viewer-") + c.name);

        // An alert over the viewer: Accept closes the viewer, not the alert.
        auto alert = popups::alerts::Alert::create("Note", "On top");
        popups().showPopup(alert);
        platform::MouseEvent click(platform::MouseEvent::CLICK);
        // Sent straight to the button, because the alert lies on top and would be in the way of a
        // pointer click. Accept therefore has to close its own viewer and not whatever popup is
        // topmost.
        shown->get_acceptButton()->dispatchEvent(click);
        app->runUntilIdle();
        EXPECT_EQ(popups().currentPopup(), alert);
        // Three popups were open, and only the viewer has gone.
        EXPECT_EQ(popups().get_popupStack().size(), 2u) << "the settings and the alert";
        // Leaves the settings on top again, so the next link can be clicked.
        popups().closePopup(alert);
    }
}

// Three texts, three moments: the hint and the button follow the switch, the heading keeps the
// title given when the viewer opened, and the link captions stay as they were when the page was
// built.
TEST_F(SettingsPopup, TheViewerFollowsASwitchButKeepsItsTitle) {
    auto settings = open();
    clickOn(*settings->get_accountPage()->get_termsLink());
    auto shown = viewer();
    ASSERT_TRUE(shown);
    switchTo("DE");
    EXPECT_EQ(shown->get_hint()->get_caption(), "Bitte bis zum Knopf blättern");
    EXPECT_EQ(shown->get_acceptButton()->get_label(), "AKZEPTIEREN");
    EXPECT_EQ(shown->get_heading()->get_caption(), "Terms & Conditions!");
    EXPECT_EQ(settings->get_accountPage()->get_termsLink()->get_caption(), "Terms & Conditions")
        << "the links stay as built";
    popups().closePopup(shown);
    // The link still has its English caption, but the title is looked up at the click and so comes
    // out in German.
    clickOn(*settings->get_accountPage()->get_privacyLink());
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->get_title(), "Datenschutzerklärung") << "a later viewer takes the new language";
}

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/settings_<language>_<size>_<page>.png.
TEST_F(SettingsPopup, LargeSmallEnglishGerman) {
    // The skip returns at once, so an ordinary run neither sets the hook nor offers the longer
    // catalogue.
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    const testsupport::ScopedHook user(About::Services::signedInUser,
                                       [] { return std::optional<std::string>("alexandra.schneider-whitfield@example.org"); });
    // A copy, so naming it here leaves the fallback record itself unchanged.
    auto english = language::FallbackLanguage2::getEN().front();
    english["Name"] = "English";
    offer({english, settingstest::record("DE", "Deutsch", uitest::germanCatalogue())});
    // Each size gives five pictures per language, three tabs and two of the viewer, and one more
    // after the switch: 2 × (2 × 5 + 1) = 22.
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1080}, {"small", 1280, 800}}) {
        input.resize(w, h);
        app->runUntilIdle();
        for (const char* code : {"EN", "DE"}) {
            // Switched before opening, as the account and about pages keep the language they were
            // built in.
            switchTo(code);
            const std::string prefix = std::string("settings_") + code + "_" + size + "_";
            auto settings = open();
            for (const char* tab : {Settings::ACCOUNT_TAB, Settings::LANGUAGE_TAB, Settings::ABOUT_TAB}) {
                settings->set_activeTab(tab);
                frames(2);
                frame(prefix + tab);
            }
            settings->set_activeTab(Settings::ACCOUNT_TAB);
            clickOn(*settings->get_accountPage()->get_privacyLink());
            frames(2);
            frame(prefix + "viewer");
            if (auto shown = viewer()) {
                // Far more than the text is long, which asks for its end without measuring it
                // first.
                shown->get_scrollContainer()->set_scrollY(-1e6);
                frames(2);
                frame(prefix + "viewer_end");
            }
            while (popups().currentPopup()) popups().closePopup();
        }
        // German chosen while the window is open: the tabs take the new titles where they stand.
        switchTo("EN");
        auto settings = open();
        settings->set_activeTab(Settings::ABOUT_TAB);
        switchTo("DE");
        frames(2);
        frame("settings_switched_" + size);
        while (popups().currentPopup()) popups().closePopup();
    }
}

// CI runs as root: the unreadable texts are a folder and a dangling link where the files should be.
TEST_F(SettingsPopup, AnUnreadableTextShowsANotice) {
    namespace fs = std::filesystem;
    // Kept as a copy, because the links below are made from the real folder.
    const std::string savedRoot = platform::Assets::root();
    // The program's files, linked one by one, with the two legal texts replaced.
    const auto root = fs::path(home.library()) / "unreadable";
    // Makes a folder with the name of the privacy text, so reading it as a file fails. The same
    // call creates the assets and license folders that the later links go into.
    fs::create_directories(root / "assets/license/privacy.html");
    // The assets folder is left out here, because a link to it would bring the real legal texts
    // back; its entries are linked separately below.
    for (const auto& entry : fs::directory_iterator(savedRoot))
        if (entry.path().filename() != "assets") fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(savedRoot) / "assets"))
        if (entry.path().filename() != "license" && entry.path().filename() != "termsandconditions.html")
            fs::create_symlink(entry.path(), root / "assets" / entry.path().filename());
    // The target is never created, so the link exists but cannot be opened.
    fs::create_symlink(root / "missing.html", root / "assets/termsandconditions.html");
    {
        // The replaced root lasts until the closing brace, after which the real one is back for
        // the tests that follow.
        const auto unreadable =
            testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot, root.string());
        auto settings = open();
        for (const auto& link : {settings->get_accountPage()->get_termsLink(), settings->get_accountPage()->get_privacyLink()}) {
            clickOn(*link);
            auto shown = viewer();
            ASSERT_TRUE(shown);
            // The viewer opens even though reading failed, with the notice in place of the text.
            EXPECT_TRUE(contains(textsIn(*shown->get_scrollContainer()), "could not be shown"));
            popups().closePopup(shown);
        }
    }
    // Each text was opened once and must leave exactly one trace line, naming the path relative to
    // the asset root.
    EXPECT_EQ(traced("cannot read assets/license/privacy.html"), 1u);
    EXPECT_EQ(traced("cannot read assets/termsandconditions.html"), 1u);
}

} // namespace
