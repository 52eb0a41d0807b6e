/*
 * Tests the help window, its pages, the support form and the reset of local data. The fixture aims
 * the API at an address that does not answer, so the window's own request ends without a list;
 * tests then pass lists to createContent() or build the pages directly. Pages report through
 * events: the start page asks for the FAQ page, the window swaps its content, and "back" returns.
 * The reset tests press the start page's restart button and follow it through the alerts to
 * deletion and exit. API settings, store and registered editor are shared by the process, so
 * fixtures restore them.
 */
#include "popups/PopupStage.h"

#include "common/Translations.h"
#include "popups/help/HelpMessageInformation.h"
#include "popups/help/HelpMessagePopup.h"

#include "api/API.h"
#include "platform/FileDialog.h"
#include "platform/net/TransportConfig.h"
#include "platform/MouseEvent.h"
#include "platform/TextEvent.h"
#include "platform/Tween.h"
#include "popups/EditorAccess.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/help/AttachFile.h"
#include "popups/help/Help.h"
#include "popups/help/HelpFAQ.h"
#include "popups/help/HelpFAQItem.h"
#include "popups/help/HelpMain.h"
#include "popups/help/HelpMessageForm.h"
#include "popups/help/HelpStyle.h"
#include "popups/help/LocalDataReset.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "journal/FileSystemCloudAction.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace popups::help;
using platform::Json;

// Numbers the questions from 1 and sets no DisplayOrder. The sort reads a missing order as 0, so
// such records tie and keep the order they were built in.
FaqList questions(int count, const std::string& answer = "<p>Answer</p>") {
    FaqList list;
    for (int i = 0; i < count; ++i) list.push_back({{"Question", "Question " + std::to_string(i + 1)}, {"Answer", answer}});
    return list;
}

// Searches depth first and returns the first match, or null. The pointer belongs to the tree and
// is valid only as long as the page is.
const common::ui::Label* findLabel(const platform::DisplayObject& root, const std::string& caption) {
    if (const auto* label = dynamic_cast<const common::ui::Label*>(&root); label && label->get_caption() == caption) return label;
    // Asked of labels too: one with a different caption still has its children searched if it is a
    // container.
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
        for (const auto& child : container->children())
            if (const auto* found = findLabel(*child, caption)) return found;
    return nullptr;
}

// Sends a bubbling click straight to the target, with no pointer position or hit test, so it works
// wherever the target stands.
void tap(platform::EventDispatcher& target) { target.dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true)); }

// A web service address where nothing listens: the help window's request fails at once, without leaving the machine.
struct HelpPages : popuptest::PopupStage {
    // Each hook undoes its setting when it is destroyed, so keeping them as a member ties the
    // settings to the life of the fixture.
    std::vector<testsupport::ScopedHook> hooks;
    HelpPages() {
        // Starts from the current configuration and shortens only the pause between retries, so
        // that a failing request is over quickly.
        auto quick = platform::net::transportConfig();
        quick.timings.retryPauseMs = 10;
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::net::transportConfig,
                                                              &platform::net::setTransportConfig, quick));
        api::API::set_API_URL("https://127.0.0.1:9/api/");
        // Tests switch the client offline and may end that way, as the one for error results does;
        // this puts the flag and the address back for whatever runs next.
        hooks.push_back(testsupport::ScopedHook::restoring([] {
            api::API::set_offline(false);
            api::API::set_API_URL(api::API::DEFAULT_API_URL);
        }));
    }
    // The window once its request has ended (offline: the start page without a list).
    std::shared_ptr<Help> openHelp() {
        auto help = Help::create();
        popups().showPopup(help);
        // The limit is in real time because the request runs in real time, while the app's clock
        // is moved 20 ms per turn. Without it a request that never ended would hang the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!help->get_mainContent() && std::chrono::steady_clock::now() < until) {
            app->advance(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the window is returned all the same.
        EXPECT_TRUE(help->get_mainContent());
        return help;
    }
    // Moves in steps of 50 ms and rounds up: 1100 makes 22 steps, which is two more than an
    // animation of one second needs.
    void runFor(int ms) {
        for (int t = 0; t < ms; t += 50) app->advance(50);
    }
    std::vector<std::string> shown(const HelpFAQ& page) {
        std::vector<std::string> out;
        for (const auto& item : page._shownItems) out.push_back(item->question);
        return out;
    }
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(popups().currentPopup()); }
};

TEST(HelpStyleTest, FormatsFollowTheTable) {
    // This test has no stage fixture, so it sets up the fonts itself before asking for any format.
    testsupport::useBuildFonts();
    struct Case {
        const char* name;
        platform::TextFormat format;
        double size;
        std::uint32_t color;
        std::optional<bool> bold;
        std::optional<std::string> align;
    };
    // Empty braces mean that the field must be unset, which is not the same as false: mainFormat
    // leaves bold open, while the button formats set it to false.
    const Case cases[] = {{"helpHeader", HelpStyle::helpHeader(), 24, 0x000000, true, {}},
                          {"subHeader", HelpStyle::subHeader(), 15, 0x000000, true, {}},
                          {"mainFormat", HelpStyle::mainFormat(), 15, 0x717171, {}, {}},
                          {"noteFormat", HelpStyle::noteFormat(), 15, 0x000000, {}, {}},
                          {"messageHeader", HelpStyle::messageHeader(), 21, 0x000000, true, {}},
                          {"messageLabel", HelpStyle::messageLabel(), 10, 0x717171, {}, {}},
                          {"messageInformation", HelpStyle::messageInformation(), 15, 0x717171, false, "center"},
                          {"helpWhiteButton", HelpStyle::helpWhiteButton(), 13, 0x000000, false, "center"},
                          {"helpButton", HelpStyle::helpButton(), 13, 0xFFFFFF, false, "center"},
                          {"helpButton grey", HelpStyle::helpButton(0x979797), 13, 0x979797, false, "center"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format.size, c.size);
        EXPECT_EQ(c.format.color, c.color);
        EXPECT_EQ(c.format.bold, c.bold);
        EXPECT_EQ(c.format.align, c.align);
        EXPECT_TRUE(c.format.font.has_value());
        EXPECT_FALSE(c.format.leading || c.format.indent || c.format.url || c.format.leftMargin);
        // Italic has no column of its own: it must be set in exactly those formats that also set
        // an alignment.
        EXPECT_EQ(c.format.italic.has_value(), c.align.has_value());
    }
}

TEST(HelpSortTest, DisplayOrderIsReadAsAWholeNumberAndTheSortIsStable) {
    const FaqList reply = {{{"Question", "text"}, {"DisplayOrder", "7"}},   // 0
                           {{"Question", "three"}, {"DisplayOrder", 3}},
                           {{"Question", "fraction"}, {"DisplayOrder", 2.9}},  // 2
                           {{"Question", "true"}, {"DisplayOrder", true}},     // 1
                           {{"Question", "minus"}, {"DisplayOrder", -1}},
                           {{"Question", "missing"}},                         // 0
                           {{"Question", "null"}, {"DisplayOrder", nullptr}},  // 0
                           {{"Question", "false"}, {"DisplayOrder", false}},   // 0
                           {{"Question", "two"}, {"DisplayOrder", 2}}};
    std::vector<std::string> order;
    for (const auto& record : Help::sorted(reply)) order.push_back(record["Question"]);
    // The keys read are -1 for "minus", 0 for "text", "missing", "null" and "false", 1 for "true",
    // 2 for "fraction" and "two", and 3 for "three". The string "7" counts as 0, not 7, and equal
    // keys keep the order of the reply.
    EXPECT_EQ(order, (std::vector<std::string>{"minus", "text", "missing", "null", "false", "true", "fraction", "two",
                                               "three"}));
    // 2.9 is cut to 2 and so equals the 2 of the last record. The two lines below check the sign
    // for -1 against 0 and for 3 against 1.
    EXPECT_EQ(Help::sortFaqs(reply[2], reply[8]), 0);
    EXPECT_LT(Help::sortFaqs(reply[4], reply[5]), 0);
    EXPECT_GT(Help::sortFaqs(reply[1], reply[3]), 0);
}

TEST_F(HelpPages, CheckTextMatchesEveryWordInQuestionOrAnswer) {
    const auto item = HelpFAQItem::create("How do I Export a drill?", "<p>Use the <b>PDF</b> button.</p>");
    // The search is split at blanks, and each word must occur somewhere, in any case and also as
    // part of a word. "export pdf" finds one word in the question and the other in the answer, and
    // a blank search has no words and so matches. Tags are searched as well, which is why "p>" is
    // found.
    const struct {
        const char* search;
        bool match;
    } cases[] = {{"", true}, {"   ", true}, {"EXPORT", true}, {"expo", true}, {"export pdf", true},
                 {"export  pdf", true}, {" drill ", true}, {"export video", false}, {"href", false}, {"p>", true}};
    for (const auto& c : cases) EXPECT_EQ(item->checkText(c.search), c.match) << '"' << c.search << '"';
    item->destroy();
}

TEST_F(HelpPages, AnEntryOpensAndClosesWithItsEventsOverOneSecond) {
    const auto item = HelpFAQItem::create("Question", "<p>Answer</p>");
    stage.addChild(item);
    std::vector<std::string> events;
    for (const char* type : {HelpFAQItem::EXPAND, HelpFAQItem::FOLD, HelpFAQItem::UPDATE, HelpFAQItem::EXPAND_UPDATE})
        item->addEventListener(type, [&events, type] { events.push_back(type); });
    item->open();
    // Opening an entry that is already open must do nothing: one "expand" is expected for the two
    // calls.
    item->open();
    EXPECT_EQ(events, std::vector<std::string>{"expand"});
    runFor(1100);
    EXPECT_DOUBLE_EQ(item->_answer->alpha(), 1);
    // The bitmap is drawn at twice the size, so an open answer is shown at half scale.
    EXPECT_DOUBLE_EQ(item->_answer->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(item->_caretDownButton->get_image()->rotation(), 180);
    // The answer's bitmap: the text drawn at twice the size on opaque white.
    const auto& answer = *item->_answer->bitmapData();
    EXPECT_EQ(answer.getPixel32(0, 0), 0xFFFFFFFFu);
    // With the last argument false this gives the box around the pixels that are not white, that
    // is, around the text.
    const auto inked = answer.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
    EXPECT_GT(inked.width, 60);
    // Ink that stops above the lower edge shows that the last line was not cut off.
    EXPECT_LT(inked.bottom(), answer.height());
    const auto updates = std::count(events.begin(), events.end(), "update");
    EXPECT_GT(updates, 5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "expandUpdate"), updates);
    // After the leading "expand" the two events alternate, so "update" stands at the odd places 1,
    // 3, 5 and "expandUpdate" at the even ones.
    for (std::size_t i = 1; i < events.size(); i += 2) EXPECT_EQ(events[i], "update");
    events.clear();
    // With true the entry closes without "fold". It still sends "update" while it shrinks, so that
    // its surroundings can follow, but no "expandUpdate".
    item->close(true);
    runFor(1100);
    EXPECT_EQ(std::count(events.begin(), events.end(), "fold"), 0);
    EXPECT_GT(std::count(events.begin(), events.end(), "update"), 5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "expandUpdate"), 0);
    EXPECT_DOUBLE_EQ(item->_answer->scaleY(), 0);
    // Closing a closed entry sends no "fold" either, even without the argument.
    item->close();
    EXPECT_EQ(std::count(events.begin(), events.end(), "fold"), 0);
    item->destroy();
}

TEST_F(HelpPages, AVeryLongAnswerIsDrawnSmallerButWhole) {
    std::string answer;
    // Enough paragraphs that a bitmap at twice the size would break the limits checked below, so
    // the entry has to choose a smaller scale.
    for (int i = 0; i < 1500; ++i) answer += "<p>Line " + std::to_string(i) + " of a very long answer.</p>";
    const auto item = HelpFAQItem::create("Long", answer);
    EXPECT_LT(item->get_answerScale(), 2);
    const auto& pixels = *item->_answer->bitmapData();
    EXPECT_LE(pixels.height(), platform::BitmapData::MaxSide);
    // Multiplied in 64 bits, because the product of two sides could overflow an int.
    EXPECT_LE(std::int64_t(pixels.width()) * pixels.height(), platform::BitmapData::MaxPixels);
    // The display scale is the inverse of the drawing scale, so the text keeps its normal width
    // whatever scale was chosen.
    EXPECT_DOUBLE_EQ(item->_answer->scaleX(), 1 / item->get_answerScale());
    item->destroy();
}

TEST_F(HelpPages, TheFaqPageFiltersAndOpensOneEntryAtATime) {
    FaqList faqs = {{{"Question", "How do I sync?"}, {"Answer", "Sign in to the cloud."}},
                    {{"Question", "How do I draw?"}, {"Answer", "Pick a tool."}},
                    {{"Question", "Where are my drills?"}, {"Answer", "In the cloud folder."}}};
    const auto page = HelpFAQ::create(900, 500, faqs);
    stage.addChild(page);
    // The page lists nothing until setInput() or showItem() is called.
    EXPECT_TRUE(page->_shownItems.empty());
    // A search with words opens its first match; a blank one lists everything and opens nothing.
    // The cases run on the same page, so each also has to close or replace the entry that the one
    // before left open.
    const struct {
        const char* search;
        std::vector<std::string> shown;
        const char* open;  // null: none
    } cases[] = {{"cloud", {"How do I sync?", "Where are my drills?"}, "How do I sync?"},
                 {"CLOUD folder", {"Where are my drills?"}, "Where are my drills?"},
                 {"   ", {"How do I sync?", "How do I draw?", "Where are my drills?"}, nullptr},
                 {"video", {}, nullptr},
                 {"how", {"How do I sync?", "How do I draw?"}, "How do I sync?"}};
    for (const auto& c : cases) {
        page->setInput(c.search);
        EXPECT_EQ(shown(*page), c.shown) << c.search;
        EXPECT_EQ(page->_expantedItem ? page->_expantedItem->question : "", c.open ? c.open : "") << c.search;
        // Lines stand between the entries: three entries have two lines and make five children.
        // Zero is handled apart because 2 * 0 - 1 would wrap round in an unsigned type.
        EXPECT_EQ(page->_itemsCol->get_children().size(), c.shown.empty() ? 0 : 2 * c.shown.size() - 1);
    }

    page->showItem("How do I draw?");
    // The search before had left two entries; asking for a question by name brings the whole list
    // back first.
    EXPECT_EQ(shown(*page).size(), 3u);
    ASSERT_TRUE(page->_expantedItem);
    EXPECT_EQ(page->_expantedItem->question, "How do I draw?");
    runFor(1100);
    const auto& children = page->_itemsCol->get_children();
    // The children are entry, line, entry, line, entry, so index 2 is the open one and its
    // neighbours at 0 and 1 must be dimmed.
    EXPECT_DOUBLE_EQ(children[0]->alpha(), HelpFAQItem::DIMMED);
    EXPECT_DOUBLE_EQ(children[1]->alpha(), HelpFAQ::DIMMED_LINE);
    EXPECT_DOUBLE_EQ(children[2]->alpha(), 1);

    // Another entry: the first closes without "fold" and is dimmed.
    page->_items[2]->open();
    runFor(1100);
    EXPECT_EQ(page->_expantedItem, page->_items[2]);
    EXPECT_DOUBLE_EQ(page->_items[1]->alpha(), HelpFAQItem::DIMMED);
    EXPECT_FALSE(page->_items[1]->get_expanded());
    EXPECT_DOUBLE_EQ(children[1]->alpha(), HelpFAQ::DIMMED_LINE);

    int backs = 0;
    page->addEventListener(HelpFAQ::BACK, [&backs] { ++backs; });
    // Going back sends the event and also closes the open entry, after which the dimming of
    // entries and lines is undone.
    tap(*page->_backButton);
    runFor(1100);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(page->_expantedItem);
    for (const auto& child : children) EXPECT_DOUBLE_EQ(child->alpha(), 1);
    // A question that is not in the list opens nothing and must not fail.
    page->showItem("nobody asked this");
    EXPECT_FALSE(page->_expantedItem);
    page->destroy();
}

TEST_F(HelpPages, AnOpeningEntryIsKeptInView) {
    // Twelve entries are used so that the last one, once open, ends below the visible part of the
    // page.
    const auto page = HelpFAQ::create(900, 500, questions(12, "<p>A long answer.</p><p>Two.</p><p>Three.</p><p>Four.</p>"));
    stage.addChild(page);
    page->showItem("");
    EXPECT_DOUBLE_EQ(page->_scrollContainer->get_scrollY(), 0);
    page->showItem("Question 12");
    runFor(1200);
    const auto bounds = page->_items[11]->getBounds(page->_scrollContent.get());
    // scrollY is zero or negative. The entry's lower edge must meet the lower edge of the view:
    // for a view 400 high and an entry ending at 1000 it would be 400 - 1000 = -600.
    EXPECT_NEAR(page->_scrollContainer->get_scrollY(), page->_scrollContainer->height() - (bounds.y + bounds.height), 1);
    // An entry already in view scrolls nothing back up.
    const double scrolled = page->_scrollContainer->get_scrollY();
    page->_items[11]->close();
    page->_items[10]->open();
    runFor(1200);
    // Scrolling back up would make the negative value larger, so the new value may exceed the old
    // one by no more than the rounding.
    EXPECT_LE(page->_scrollContainer->get_scrollY(), scrolled + 1);
    page->destroy();
}

TEST_F(HelpPages, TheStartPageShowsTheFirstFiveQuestionsAndHandsTheSearchOver) {
    // nullopt means that no list could be had, which differs from an empty list. A line follows
    // each label except the fifth: three questions have three lines, while seven are cut to five
    // labels with four lines.
    const struct {
        const char* name;
        std::optional<FaqList> faqs;
        std::size_t labels;
        std::size_t lines;
    } cases[] = {{"offline", std::nullopt, 0, 0}, {"none", FaqList{}, 0, 0}, {"three", questions(3), 3, 3},
                 {"seven", questions(7), 5, 4}};
    for (const auto& c : cases) {
        const auto page = HelpMain::create(900, 500, c.faqs);
        EXPECT_EQ(page->_faqList.size(), c.labels) << c.name;
        // The search field is there as soon as a list exists, even an empty one, and is missing
        // when there is none.
        EXPECT_EQ(page->_faqInput->parent() != nullptr, c.faqs.has_value()) << c.name;
        if (c.labels) {
            // Labels and lines share one parent, so it has 3 + 3 = 6 or 5 + 4 = 9 children.
            EXPECT_EQ(std::size_t(page->_faqList[0]->parent()->numChildren()), c.labels + c.lines) << c.name;
        }
        page->destroy();
    }

    const auto page = HelpMain::create(900, 500, questions(3));
    stage.addChild(page);
    // The right box's title: 22 bold, centred across the box.
    const auto title = findLabel(*page, "Need more help?");
    ASSERT_TRUE(title);
    const auto format = title->textField->defaultTextFormat();
    EXPECT_EQ(format.size, 22);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.align, "center");
    std::vector<std::string> events;
    for (const char* type : {HelpMain::OPEN_FAQ, HelpMain::SEARCH_FAQ, HelpMain::OPEN_MESSAGE})
        page->addEventListener(type, [&events, type](platform::Event& e) {
            // An event without text is recorded with nothing after the colon, so the same list
            // shows which event came and what it carried.
            const auto* text = dynamic_cast<platform::TextEvent*>(&e);
            events.push_back(std::string(type) + ":" + (text ? text->text : ""));
        });
    const auto& field = page->_faqInput->textField();
    // Blanks alone are no search: nothing is sent and the text stays as typed.
    field->setText("   ");
    field->dispatchEvent(platform::Event(platform::Event::CHANGE, true));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(field->text(), "   ");
    // One character that is not blank starts the search. The text is handed over untrimmed, which
    // gives "searchFAQ: a" with its blank, and the field is then emptied so that its hint shows
    // again.
    field->setText(" a");
    field->dispatchEvent(platform::Event(platform::Event::CHANGE, true));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(page->_faqInput->hintTextInput()->visible());
    tap(*page->_faqButton);
    tap(*page->_faqList[1]);
    tap(*page->_messageButton);
    // The button and a question's label send the same event; only the label adds the question, and
    // index 1 is "Question 2".
    EXPECT_EQ(events, (std::vector<std::string>{"searchFAQ: a", "openFAQ:", "openFAQ:Question 2", "openMessage:"}));
    page->destroy();
}

TEST_F(HelpPages, TheHelpWindowSwitchesPagesOnTheirEvents) {
    const auto help = openHelp();
    EXPECT_FALSE(help->get_faqContent());
    // Replaces the pages made after the failed request, so the start page is fetched again from
    // the window from here on.
    help->createContent(questions(3));
    EXPECT_EQ(help->get_contentBox()->get_content(), help->get_mainContent());
    // Does not bubble, so it is sent to the start page itself. The same object is sent again
    // below.
    platform::TextEvent open(HelpMain::OPEN_FAQ, false, false, "Question 3");
    help->get_mainContent()->dispatchEvent(open);
    EXPECT_EQ(help->get_contentBox()->get_content(), help->get_faqContent());
    EXPECT_EQ(help->get_faqContent()->_expantedItem->question, "Question 3");
    tap(*help->get_faqContent()->_backButton);
    EXPECT_EQ(help->get_contentBox()->get_content(), help->get_mainContent());
    help->createContent(std::nullopt);
    // Without a list there is no FAQ page to change to, so the window must stay on the start page.
    help->get_mainContent()->dispatchEvent(open);
    EXPECT_EQ(help->get_contentBox()->get_content(), help->get_mainContent());
    popups().closePopup(help);
}

// Errors the fake cannot give on its own: a refused token, an error without a result, and the client offline.
TEST_F(HelpPages, ErrorResultsGiveThePagesAndTheTrace) {
    const auto help = openHelp();
    // An error while online still gives both pages and the search field; offline leaves the start
    // page alone. Only the missing result is worth a line in the trace.
    const struct {
        const char* name;
        bool offline;
        Json result;
        bool faqPage;
        const char* trace; // null: no line of the window's
    } cases[] = {{"refused token", false, {{"Message", "Authorization has been denied"}, {"Unauthoirsed", true}}, true, nullptr},
                 {"no result", false, nullptr, true, "Help: An unknown error occurred."},
                 {"offline", true, {{"Message", "Offline"}, {"Unauthoirsed", false}}, false, nullptr}};
    for (const auto& c : cases) {
        api::API::set_offline(c.offline);
        // Cleared in each round so that the counts below concern this error alone.
        traces.clear();
        help->getFaqsErrorHandler(c.result);
        ASSERT_TRUE(help->get_mainContent()) << c.name;
        EXPECT_EQ(help->get_faqContent() != nullptr, c.faqPage) << c.name;
        EXPECT_EQ(help->get_mainContent()->_faqInput->parent() != nullptr, c.faqPage) << c.name;
        // Counts all of the window's lines before looking at the wording, so an extra or
        // differently worded one fails too.
        EXPECT_EQ(traced(": Help: "), c.trace ? 1u : 0u) << c.name;
        if (c.trace) {
            EXPECT_EQ(traced(c.trace), 1u) << c.name;
        }
    }
    popups().closePopup(help);
}

// Sizes are bytes divided by 1048576, cut rather than rounded to two places, with trailing zeros
// dropped. 1048575 is just under 1 and gives "0.99", 10000 is about 0.0095 and gives "0", and one
// byte over ten megabytes still reads "10".
TEST(AttachFileText, SizesAndNames) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } sizes[] = {{1500000, "1.43"}, {1572864, "1.5"}, {1048576, "1"}, {1048575, "0.99"}, {10000, "0"},
                 {12345678, "11.77"}, {10485761, "10"}};
    for (const auto& c : sizes) EXPECT_EQ(AttachFile::sizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(AttachFile::limitTextLength(std::string(32, 'n')), std::string(32, 'n'));
    // 32 characters is the longest name left whole. One more is cut to 29 and gets three dots,
    // which makes 32 again.
    EXPECT_EQ(AttachFile::limitTextLength(std::string(33, 'n')), std::string(29, 'n') + "...");
    EXPECT_EQ(AttachFile::setActionLink("a <action>b</action> c", "browse"),
              "a <a href=\"event:browse\"><font color=\"#02A9F4\"><b>b</b></font></a> c");
    EXPECT_EQ(AttachFile::marked("x", 0xF40202), "<font color=\"#F40202\"><b>x</b></font>");
}

TEST_F(HelpPages, TheAttachmentTakesOnlyRegularFilesUpToTheLimit) {
    const std::string dir = home.library() + "/attach";
    fs::create_directories(dir);
    // Writes a file of the given size and returns its path. It is called inside the table of
    // cases, so those files exist before the loop starts.
    const auto sized = [&](const std::string& name, std::uint64_t size) {
        std::ofstream(dir + "/" + name, std::ios::binary) << std::string(size, 'x');
        return dir + "/" + name;
    };
    // Opening a pipe without a writer can block, and the device behind the link below never ends,
    // so neither may be read to find its size. Both are refused with the message for directories.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/zero");
    fs::create_directory(dir + "/folder");
    // The limit itself is still allowed and one byte more is not. The last name contains markup
    // and must appear escaped in the caption, or it would become a link there.
    const struct {
        std::string path;
        bool wrong;
        const char* message;
    } cases[] = {{sized("exact.bin", AttachFile::SIZE_LIMIT), false, nullptr},
                 {sized("over.bin", AttachFile::SIZE_LIMIT + 1), true, "too large"},
                 {dir + "/missing.bin", true, "has been deleted"},
                 {dir + "/folder", true, "Directories are not supported"},
                 {dir + "/pipe", true, "Directories are not supported"},
                 {dir + "/zero", true, "Directories are not supported"},
                 {sized("<a href=\"event:x\">&.txt", 10), false, "&lt;a href"}};
    for (const auto& c : cases) {
        const auto picker = AttachFile::create(458, 90);
        int changes = 0;
        picker->addEventListener(platform::Event::CHANGE, [&changes] { ++changes; });
        input.dropFile(c.path);
        app->runUntilIdle();
        EXPECT_EQ(changes, 1) << c.path;
        // A refused file is still kept as the selection, marked as wrong, so that the zone can
        // show its name and the reason.
        ASSERT_TRUE(picker->selectedFile) << c.path;
        EXPECT_EQ(picker->wrong, c.wrong) << c.path;
        EXPECT_EQ(picker->lineColor, c.wrong ? AttachFile::WRONG_COLOR : 0x000000u) << c.path;
        if (c.message) {
            EXPECT_NE(picker->_label->get_htmlCaption().find(c.message), std::string::npos) << picker->_label->get_htmlCaption();
        }
        // A second drop while chosen changes nothing; the close icon empties the zone.
        input.dropFile(sized("other.bin", 1));
        app->runUntilIdle();
        EXPECT_EQ(picker->selectedFile->path(), c.path);
        tap(*picker->_unselect);
        EXPECT_FALSE(picker->selectedFile);
        EXPECT_FALSE(picker->wrong);
        EXPECT_EQ(picker->lineColor, AttachFile::ACCENT_COLOR);
        // The first drop and the close icon count as changes; the drop that was ignored in between
        // does not.
        EXPECT_EQ(changes, 2);
        picker->dispose();
        // A second dispose() must have no effect.
        picker->dispose();
    }
    // The injected link is text: a click on an unknown action only traces.
    const auto picker = AttachFile::create(458, 90);
    platform::TextEvent link(platform::TextEvent::LINK, true, true, "x");
    picker->_label->textField->dispatchEvent(link);
    EXPECT_EQ(traced("unsupported link action: x"), 1u);
    picker->dispose();
}

TEST_F(HelpPages, TheDialogStartsInDocumentsThenAtTheLastFile) {
    // The scripted answers and recorded requests are static, so they are emptied before and after
    // the test.
    platform::ScriptedDialogs::reset();
    const auto picker = AttachFile::create(458, 90);
    const std::string chosen = home.library() + "/chosen.txt";
    std::ofstream(chosen) << "text";
    // Answers the first browse only; the second is made to learn in which folder the dialog would
    // start.
    platform::ScriptedDialogs::push(platform::dialog::Accept{chosen});
    platform::TextEvent browse(platform::TextEvent::LINK, true, true, "browse");
    picker->_label->textField->dispatchEvent(browse);
    // The answer arrives through the app's loop, so a few turns are needed before the selection
    // can be read.
    for (int i = 0; i < 5; ++i) app->advance(50);
    ASSERT_TRUE(picker->selectedFile);
    EXPECT_EQ(picker->selectedFile->path(), chosen);
    // Empties the zone, so that the next browse starts from a picker without a file but with a
    // remembered folder.
    tap(*picker->_unselect);
    picker->_label->textField->dispatchEvent(browse);
    for (int i = 0; i < 5; ++i) app->advance(50);
    const auto& requests = platform::ScriptedDialogs::requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].startFolder, home.path() + "/Documents");
    EXPECT_EQ(requests[1].startFolder, home.library());
    // Several files dropped together: the first counts.
    input.dropFile(chosen);
    input.dropFile(home.library() + "/second.txt");
    app->runUntilIdle();
    EXPECT_EQ(picker->selectedFile->path(), chosen);
    picker->dispose();
    platform::ScriptedDialogs::reset();
}

TEST_F(HelpPages, TheFormValidatesOnSend) {
    // Blanks around the address are ignored, but the rest must be one whole address with a dot in
    // its domain. The message needs four characters after trimming: " abc " leaves three and
    // fails, "abcd" passes.
    const struct {
        const char* email;
        const char* message;
        bool emailWrong;
        bool messageWrong;
    } cases[] = {{"  coach@example.com ", "Help me", false, false},
                 {"", "Help me", true, false},
                 {"write to coach@example.com please", "Help me", true, false},
                 {"coach@example", "Help me", true, false},
                 {"coach@example.com", " abc ", false, true},
                 {"coach@example.com", "abcd", false, false},
                 {"coach@example.com", "   \n ", false, true},
                 {"coach@example.com", "äöüß", false, false}};
    for (const auto& c : cases) {
        const auto form = HelpMessageForm::create(nullptr);
        int submits = 0;
        form->addEventListener(HelpMessageForm::SUBMIT, [&submits] { ++submits; });
        form->_emailInput->set_value(c.email);
        form->_messageInput->set_value(c.message);
        tap(*form->_sendButton);
        EXPECT_EQ(form->_emailInput->get_wrong(), c.emailWrong) << c.email;
        EXPECT_EQ(form->_messageInput->get_wrong(), c.messageWrong) << c.message;
        EXPECT_EQ(form->_sendButton->get_disabled(), c.emailWrong || c.messageWrong);
        // The condition covers both flags: one wrong field is enough to stop the submit event.
        EXPECT_EQ(submits, c.emailWrong || c.messageWrong ? 0 : 1);
        EXPECT_EQ(form->get_fullName(), "");
        if (c.emailWrong) {
            // Typing takes the mark off the field at once, without a new check, and the button is
            // usable again unless the message is still marked.
            form->_emailInput->textField()->dispatchEvent(platform::Event(platform::Event::CHANGE, true));
            EXPECT_FALSE(form->_emailInput->get_wrong());
            EXPECT_EQ(form->_sendButton->get_disabled(), c.messageWrong);
        }
        form->dispose();
        form->dispose();
    }
}

TEST_F(HelpPages, ThePrefillComesFromTheAccountsUserInfo) {
    // Covers a full account, one without first name and email, one without UserInfo, and none at
    // all. A lone last name gets no leading blank, and whatever is missing becomes empty text.
    const struct {
        Json account;
        const char* name;
        const char* email;
    } cases[] = {{{{"UserInfo", {{"firstName", "Sam"}, {"lastName", "Striker"}, {"email", "s@e.com"}}}}, "Sam Striker", "s@e.com"},
                 {{{"UserInfo", {{"lastName", "Striker"}}}}, "Striker", ""},
                 {{{"Success", true}}, "", ""},
                 {nullptr, "", ""}};
    for (const auto& c : cases) {
        const auto form = HelpMessageForm::create(c.account);
        EXPECT_EQ(form->get_fullName(), c.name);
        EXPECT_EQ(form->get_email(), c.email);
        // The hint may show only while the field is empty; a prefilled name has to hide it.
        EXPECT_EQ(form->_fullNameInput->hintTextInput()->visible(), std::string(c.name).empty());
        form->dispose();
    }
}

// ---- the reset of local data

class FakeEditor : public popups::EditorAccess {
public:
    std::shared_ptr<editor::pitch::PitchArea> openPitchArea() override { return nullptr; }
    void populateDrillData(drill::DrillData&) override {}
    bool saveOnlyIfFileExists(std::shared_ptr<utils::FileSystemInterface>, std::optional<std::string>) override {
        return false;
    }
    // The one answer the tests steer: true makes the reset ask before it goes on.
    bool hasUnsavedChanges() const override { return changed; }
    void markChanged() override { changed = true; }
    bool changed = false;
};

// Fills a temporary library with files that the reset must delete and others that it must keep,
// then puts a start page with the restart button on the stage. press() answers the alert in front,
// and resetLines() gives the steps that the reset reported.
struct ResetTest : HelpPages {
    const std::vector<std::string> resetFiles{"FileSystem-Sessions.db", "FileSystem-Drills.db",
                                              "FileSystem-Sessions-Local.ser", "FileSystem-Drills-Local.ser", "uid",
                                              "store.json"};
    // Several names differ from deleted ones only by an ending such as -v1 or -Remote, so the
    // reset has to go by exact names and not by a pattern.
    const std::vector<std::string> keptFiles{"Drills/Warm-up.drl",           "Sessions/Tuesday.ses",
                                             "Cache/pic.png",                "api.log",
                                             "FileSystem-Drills-v1.db",      "FileSystem-Drills-Remote.ser",
                                             "FileSystem-Sessions-Remote.ser", "FileSystem-Drills-ReadyMade.ser",
                                             "FileSystem-Sessions-ReadyMade.ser"};
    std::shared_ptr<HelpMain> page;

    ResetTest() {
        for (const auto& name : resetFiles) write(home.library() + "/" + name);
        for (const auto& name : keptFiles) write(home.library() + "/" + name);
        // The same name as a deleted file, but outside the library; it must survive.
        write(home.path() + "/uid");
        // The store is a single shared object, so it is made to read this test's file in place of
        // what an earlier test left in it.
        store::Store::get_instance()->loadFromFile();
        page = HelpMain::create(900, 500, questions(1));
        stage.addChild(page);
    }
    ~ResetTest() override {
        page->destroy();
        // The reset stops the store from writing. Without this call the stop would last into later
        // tests.
        store::Store::get_instance()->resumeWritingForTests();
        popups::EditorAccess::registerEditor({});
    }
    static void write(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        // The settings file is parsed and so gets an empty object. The other files hold filler,
        // which also means that the .db files are not databases.
        std::ofstream(path) << (path.ends_with("store.json") ? "{}" : "bytes");
    }
    // Does not follow links, so a link whose target is gone still counts as existing.
    bool exists(const std::string& name) const { return fs::exists(fs::symlink_status(home.library() + "/" + name)); }
    std::vector<std::string> resetLines() const {
        std::vector<std::string> out;
        for (const auto& line : traces)
            if (line.find("deleteCache(): ") != std::string::npos && line.find("deleteCache(): counting") == std::string::npos)
                out.push_back(line.substr(line.find("deleteCache(): ")));
        return out;
    }
    void press(const std::string& action) {
        const auto popup = popups().currentPopup();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(popup);
        const auto button = popup->getFooterButtonFromAction(action);
        ASSERT_TRUE(button) << action;
        tap(*button);
        app->runUntilIdle();
    }
};

TEST_F(ResetTest, RestartAppDeletesTheSixFilesKeepsTheRestAndExits) {
    tap(*page->_deleteCacheButton);
    // The order matters: signing out comes first, because a failure there has to stop the reset
    // while all the files are still in place.
    EXPECT_EQ(resetLines(), (std::vector<std::string>{"deleteCache(): Logging out", "deleteCache(): Clearing local databases",
                                                      "deleteCache(): Removing remaining cache files",
                                                      "deleteCache(): Done - Closing app"}));
    for (const auto& name : resetFiles) EXPECT_FALSE(exists(name)) << name;
    for (const auto& name : keptFiles) EXPECT_TRUE(exists(name)) << name;
    EXPECT_TRUE(fs::exists(home.path() + "/uid"));
    EXPECT_TRUE(app->exitRequested());
    // Nothing brings the settings file back.
    store::Store::get_instance()->put("language", "DE");
    EXPECT_FALSE(exists("store.json"));
}

TEST_F(ResetTest, UnsavedChangesAskFirst) {
    auto editor = std::make_shared<FakeEditor>();
    editor->changed = true;
    popups::EditorAccess::registerEditor(editor);
    tap(*page->_deleteCacheButton);
    ASSERT_TRUE(top<popups::alerts::SaveFileAlert>());
    // Cancel must leave files and app as they were, and the button must work again afterwards.
    press(popups::alerts::SaveFileAlert::CANCEL_ACTION);
    EXPECT_TRUE(resetLines().empty());
    EXPECT_TRUE(exists("uid"));
    tap(*page->_deleteCacheButton);
    press(popups::alerts::SaveFileAlert::CONTINUE_ACTION);
    EXPECT_FALSE(exists("uid"));
    EXPECT_TRUE(app->exitRequested());
}

TEST_F(ResetTest, ChangesWaitingForTheCloudAskBeforeAnythingGoes) {
    // A library's journal is looked at only when the store holds a root for it: the plain reset
    // above has unreadable databases too, yet no alert comes up there.
    store::Store::get_instance()->put("cloud.Drills.root", 42);
    // The fixture's filler is not a database, so it is removed to let the journal start with a new
    // file.
    fs::remove(home.library() + "/FileSystem-Drills.db");
    {
        // The block lets go of the journal before the reset has to delete its file.
        const auto journal = utils::CloudDatabase::getInstance("Drills");
        ASSERT_TRUE(journal->addCloudAction2("Warm-up.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 5));
        ASSERT_TRUE(journal->addCloudAction2("Gone.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 6));
        ASSERT_TRUE(journal->addCloudAction2("Synced.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                                             std::nullopt, 7));
    }
    // The local update and the local delete still wait for the cloud; the third row is already
    // synced and is not counted.
    EXPECT_EQ(LocalDataReset::pendingCloudChanges(), 2);
    tap(*page->_deleteCacheButton);
    ASSERT_TRUE(top<PendingChangesAlert>());
    press(PendingChangesAlert::CANCEL_ACTION);
    // Return and Escape press Cancel too.
    for (const int code : {13, 27}) {
        tap(*page->_deleteCacheButton);
        ASSERT_TRUE(top<PendingChangesAlert>()) << code;
        key(code);
        EXPECT_FALSE(top<PendingChangesAlert>()) << code;
    }
    // By now the reset was cancelled three times, once with the button and twice by key, and none
    // of them may have begun it.
    EXPECT_TRUE(resetLines().empty());
    EXPECT_TRUE(exists("FileSystem-Drills.db"));
    EXPECT_FALSE(app->exitRequested());
    tap(*page->_deleteCacheButton);
    press(PendingChangesAlert::RESET_ACTION);
    EXPECT_FALSE(exists("FileSystem-Drills.db"));
    EXPECT_TRUE(app->exitRequested());
}

// A journal that cannot be read while its rows are counted is taken as holding changes.
TEST_F(ResetTest, AJournalThatFailsWhileCountedCountsAsPending) {
    store::Store::get_instance()->put("cloud.Sessions.root", 7); // FileSystem-Sessions.db holds no database
    // The number of waiting rows cannot be known here, so any count that brings up the alert will
    // do.
    EXPECT_GE(LocalDataReset::pendingCloudChanges(), 1);
    tap(*page->_deleteCacheButton);
    EXPECT_TRUE(top<PendingChangesAlert>());
    // With the question still open, nothing may have been deleted.
    EXPECT_TRUE(exists("FileSystem-Sessions.db"));
}

TEST_F(ResetTest, AFolderNamedUidIsReportedAndTheRestStillGoes) {
    fs::remove(home.library() + "/uid");
    // A folder with something in it cannot be removed like a file, so this one step of the reset
    // fails.
    fs::create_directories(home.library() + "/uid/inside");
    tap(*page->_deleteCacheButton);
    EXPECT_TRUE(fs::exists(home.library() + "/uid/inside"));
    // The failure must not stop the remaining deletions.
    EXPECT_FALSE(exists("store.json"));
    const auto alert = top<popups::alerts::Alert>();
    ASSERT_TRUE(alert);
    // The exit waits until the alert is closed, so that the message can be read.
    EXPECT_FALSE(app->exitRequested());
    popups().closePopup(alert);
    app->runUntilIdle();
    EXPECT_TRUE(app->exitRequested());
}

TEST_F(ResetTest, AFailingSignOutDeletesNothing) {
    api::ClientServices services;
    // Makes the sign-out throw before the reset reaches its first deletion.
    services.closeFileSystems = [] { throw std::runtime_error("the stores did not stop"); };
    {
        // The replaced services last for this block only, so the fixture is torn down with the
        // former ones.
        const auto installed = testsupport::ScopedHook::viaSetter(&api::API::setServices, services);
        tap(*page->_deleteCacheButton);
    }
    for (const auto& name : resetFiles) EXPECT_TRUE(exists(name)) << name;
    // The failure is shown to the user and the app keeps running, as no reset took place.
    EXPECT_TRUE(top<popups::alerts::Alert>());
    EXPECT_FALSE(app->exitRequested());
}

// Renders every help screen to /tmp (with VELLORA_KEEP_IMAGES) in English and German, large and small, and checks
// that each drew something besides the stage's background.
TEST_F(HelpPages, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    const std::string file = home.library() + "/Training plan with a very long name for the club.pdf";
    // Large enough to show a size with decimals in the form, 1.43 MB.
    std::ofstream(file) << std::string(1500000, 'x');
    // Takes seven pictures per call, so two languages at two sizes give 28. The popups are closed
    // at the end, so each call starts from an empty stage.
    const auto shoot = [&](const std::string& prefix) {
        auto help = openHelp();
        // Seven questions, so that the start page has to cut its list to five.
        FaqList faqs = questions(7, "<p>Open the <b>drill</b> library and drag a drill onto the pitch.</p><p>Second paragraph.</p>");
        help->createContent(faqs);
        frames(20);
        frame(prefix + "_help_start");
        platform::TextEvent open(HelpMain::OPEN_FAQ, false, false, "Question 2");
        help->get_mainContent()->dispatchEvent(open);
        runFor(1200);
        frame(prefix + "_help_faq_open");
        // Shows the start page as it looks without a list, in the same window.
        help->createContent(std::nullopt);
        frames(5);
        frame(prefix + "_help_offline");
        auto message = HelpMessagePopup::create();
        popups().showPopup(message);
        message->get_form()->_fullNameInput->set_value("Sam Striker");
        input.dropFile(file);
        frames(20);
        frame(prefix + "_support_form");
        message->submitComplete(false);
        frames(5);
        frame(prefix + "_support_failed");
        // Called directly in place of a press on the button, so that one popup can show the
        // failure first and the success after it.
        message->infoOkHandler();
        message->submitComplete(true);
        frames(5);
        frame(prefix + "_support_sent");
        popups().closePopup(message);
        // The callback is empty, so this alert can be drawn without any reset behind it.
        popups().showPopup(PendingChangesAlert::create(3, [] {}));
        frames(20);
        const auto image = frame(prefix + "_reset_warning");
        // The point lies inside both window sizes, and the mask drops the alpha so that only the
        // colours are compared.
        EXPECT_NE(image.at(540, 335) & 0xFFFFFF, image.at(5, 5) & 0xFFFFFF) << prefix;
        while (popups().currentPopup()) popups().closePopup();
        frames(5);
    };
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}}) {
        input.resize(w, h);
        app->runUntilIdle();
        shoot("help_en_" + size);
        // Lives until the end of the loop's body, so the English pictures of the next size are
        // taken without it.
        uitest::Translations german(
            "DE", {{"211", "Hilfe"}, {"578", "Suchen"}, {"10183", "Zurück"}, {"10184", "Häufig gestellte Fragen"},
                   {"10185", "Senden Sie uns eine Nachricht"}, {"10187", "Alle häufigen Fragen ansehen"},
                   {"10188", "Ist ein unbekannter Fehler aufgetreten?"}, {"10189", "Nach häufigen Problemen suchen"},
                   {"10190", "Benötigen Sie weitere Hilfe?"}, {"10192", "Häufige Fragen (Internetverbindung erforderlich)"},
                   {"10193", "Senden"}, {"10194", "Vollständiger Name"}, {"10195", "E-Mail-Adresse"},
                   {"10197", "Nachricht"}, {"10198", "Datei anhängen"}, {"73", "Abbrechen"},
                   {"10199", "Nachricht gesendet! Wir melden uns in Kürze bei Ihnen."},
                   {"10200", "Beim Senden der Nachricht ist ein Fehler aufgetreten.\nBitte versuchen Sie es später erneut oder schreiben Sie uns eine E-Mail."},
                   {"10201", "Ziehen Sie eine Datei hierher oder klicken Sie zum <action>Durchsuchen</action> und Hochladen"},
                   {"10203", "Ausgewählte Datei: {file} ({size} MB)"},
                   {"10208", "Helfen Sie uns, schneller zu helfen! App-Protokolle mit der Nachricht senden."},
                   {"20036", "App neu starten"}});
        shoot("help_de_" + size);
    }
}

} // namespace
