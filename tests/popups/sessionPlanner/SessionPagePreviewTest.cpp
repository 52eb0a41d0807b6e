/*
 * Checks the planner's pages from the inside out: one page and its blocks, the chooser for a
 * drill's notes, a column of pages, and the popup that holds four columns. The fixtures share one
 * SessionModel and one picture cache; a test adds drills, builds a page or column from the model
 * and then reads positions, texts and flags straight from the objects. Pictures come through timed
 * polls, so boxes and buttons can be checked only after app time has been advanced. Moving a drill
 * or closing the chooser writes to the model and raises a CHANGE event, and a column answers a
 * move by building new pages.
 */
#include "common/UiStage.h"
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVODrop.h"
#include "popups/sessionPlanner/RightPopup.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPDFPagePreview.h"
#include "popups/sessionPlanner/SessionPDFPreview.h"
#include "popups/sessionPlanner/PageTextFields.h"
#include "platform/MouseEvent.h"
#include "store/Store.h"
#include "utils/Base64.h"
#include "api/CustomImages.h"
#include "utils/TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace popups::sessionPlanner;
using Page = SessionPDFPagePreview;

// The page size that the expected positions below are worked out from, such as the buttons' x of W
// - 37.5 - 16 = 379.5.
constexpr double W = 433, H = 589;

// Adds an object before its children and children in display order. The stacking tests rely on
// this order to find each note right after its label. The pointers are borrowed and stay valid
// only as long as the tree they came from.
void collectTexts(const platform::DisplayObject& object, std::vector<const platform::TextField*>& out) {
    if (const auto* field = dynamic_cast<const platform::TextField*>(&object)) out.push_back(field);
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object))
        for (int i = 0; i < container->numChildren(); ++i) collectTexts(*container->getChildAt(i), out);
}
std::vector<const platform::TextField*> textsOf(const platform::DisplayObject& object) {
    std::vector<const platform::TextField*> out;
    collectTexts(object, out);
    return out;
}
// Compares the whole text of a field, not a part of it. A value with tags in it is therefore found
// only if the page shows those tags as characters.
bool showsText(const platform::DisplayObject& object, const std::string& text) {
    for (const auto* field : textsOf(object))
        if (field->text() == text) return true;
    return false;
}

// Base fixture with an empty model and a new cache; tests add drills first and build pages
// afterwards, because a page is told the number of drills when it is created.
class SessionPageTest : public uitest::UiStage {
protected:
    std::shared_ptr<DrillPitchImageCache> cache = DrillPitchImageCache::create();
    std::shared_ptr<SessionModel> model = SessionModel::create();

    SessionPageTest() { input.resize(480, 640); }
    ~SessionPageTest() override { DrillPitchImageCache::create(); }

    // n drills titled "Drill 1" …, each with its picture in the cache unless withPicture is false.
    void addDrills(int n, bool withPicture = true) {
        for (int i = 0; i < n; ++i) {
            // Numbering goes on from the drills already present, so a second call gives new titles
            // and new picture paths. After addDrills(1) twice the session holds d1 and d2, and a
            // picture cached for d1 does not answer for d2.
            const int number = static_cast<int>(model->drillVOModels.size()) + 1;
            auto entry = DrillVOModel::create("Drills/d" + std::to_string(number) + ".drl");
            entry->drillData = drill::DrillData::create("d" + std::to_string(number));
            auto& training = *entry->drillData->notes->training;
            training.title->text = "Drill " + std::to_string(number);
            training.objective->text = "Objective " + std::to_string(number);
            training.description->text = "Description " + std::to_string(number);
            training.coachingPoints->text = "Coaching " + std::to_string(number);
            training.progression->text = "Progression " + std::to_string(number);
            entry->imagePNGColorPath = "/pictures/d" + std::to_string(number) + "_Color.png";
            // Without a picture the path is still set, so the page asks for it and keeps polling;
            // this is how the late and the missing picture are produced.
            if (withPicture)
                cache->cacheDrillPitch(*entry->imagePNGColorPath, [](int w, int h) {
                    return std::make_shared<platform::BitmapData>(w, h, false, 0xFF2266AA);
                });
            model->drillVOModels.push_back(entry);
        }
    }
    std::shared_ptr<Page> page(int pageNum, int layout, int total = 1) {
        // The layout goes both into the model, as text, and to the page, as a number, so that the
        // two agree. pageNum counts from 0. The page's content is built by setup(), which is why
        // it runs before the page is handed out.
        model->layout = std::to_string(layout);
        auto p = Page::create(W, H, pageNum, total, layout, static_cast<int>(model->drillVOModels.size()), model);
        p->setup();
        return p;
    }
    // Lets the picture polls answer.
    void pictures() { app->advance(2 * DrillPitchImageCache::POLL_MS); }
};

TEST(SessionPageFormatTime, Table) {
    struct Case {
        const char *hour, *min, *expected;
    };
    // One digit is padded to two, an empty value becomes a bare 0, and "N/A" stands without its
    // unit. Two "N/A" values collapse into one: "9" and "N/A" give "09h : N/A", but "N/A" twice
    // gives just "N/A".
    const Case cases[] = {{"9", "5", "09h : 05m"},   {"10", "30", "10h : 30m"}, {"N/A", "15", "N/A : 15m"},
                          {"9", "N/A", "09h : N/A"}, {"N/A", "N/A", "N/A"},     {"", "", "0h : 0m"},
                          {"7", "", "07h : 0m"},     {"", "N/A", "0h : N/A"}};
    for (const auto& c : cases) EXPECT_EQ(Page::formatTime(c.hour, c.min), c.expected) << c.hour << "|" << c.min;
}

TEST_F(SessionPageTest, PageNumberNameFallbackAndValuesShownLiterally) {
    // Tags and a lone < are put into the values to show that the page prints them unchanged.
    model->objective = "fewer than <3 touches & <b>no</b> passes";
    model->date = "<i>1 May</i>";
    model->name = "";
    // Page index 1 of 3 in layout 2: the label counts from 1 and reads "Page 2 / 3". The empty
    // name set above brings up the fallback title.
    auto second = page(1, 2, 3);
    EXPECT_TRUE(showsText(*second, "Page 2 / 3"));
    EXPECT_TRUE(showsText(*second, "Session / Topic Name"));
    EXPECT_TRUE(showsText(*second, model->objective));
    EXPECT_TRUE(showsText(*second, "<i>1 May</i>"));
    model->name = "Pressing";
    // A session without drills still has a page to show, while its total is 0.
    auto empty = page(0, 1, 0);
    EXPECT_TRUE(showsText(*empty, "Page 1 / 0"));
    EXPECT_TRUE(showsText(*empty, "Pressing"));
    // A drill whose notes have no title is named by its file, as the session is by its fallback.
    addDrills(3);
    // A title of only a blank counts as missing, just like the null title of the second drill.
    // Layout 3 puts all three drills on one page, so the two fallbacks and an ordinary title are
    // checked together.
    model->drillVOModels[0]->drillData->notes->training->title->text = " ";
    model->drillVOModels[1]->drillData->notes->training->title = nullptr;
    auto named = page(0, 3);
    EXPECT_TRUE(showsText(*named, "d1"));
    EXPECT_TRUE(showsText(*named, "d2"));
    EXPECT_TRUE(showsText(*named, "Drill 3"));
}

TEST_F(SessionPageTest, LogoReplacedAndCustomLogoScaledTo28High) {
    auto p = page(0, 2);
    // The child count is the measure for replacing: however often a logo is set, the page may hold
    // just one child more than before.
    const int before = p->numChildren();
    auto shared = std::make_shared<platform::BitmapData>(40, 40, true, 0xFF000000);
    p->createLogo({LogoData::Default{shared, "assets:vllogo_text"}});
    p->createLogo({LogoData::Default{shared, "assets:vllogo_text"}});
    EXPECT_EQ(p->numChildren(), before + 1);
    // The default logo sits at y 8, a custom one at y 3.
    EXPECT_DOUBLE_EQ(p->logo->y(), 8);
    struct Case {
        int w, h;
        double shownW, shownH;
    };
    // The factor is 28 divided by the bitmap's height: 112 x 56 is halved to 56 x 28, and 50 x 28
    // is already right and keeps its size.
    for (const Case c : {Case{50, 28, 50, 28}, Case{112, 56, 56, 28}}) {
        p->createLogo({LogoData::Custom{std::make_shared<platform::BitmapData>(c.w, c.h, true, 0xFF000000)}});
        EXPECT_EQ(p->numChildren(), before + 1);
        EXPECT_DOUBLE_EQ(p->logo->width(), c.shownW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p->logo->height(), c.shownH);
        EXPECT_DOUBLE_EQ(p->logo->x(), 8);
        EXPECT_DOUBLE_EQ(p->logo->y(), 3);
    }
    // A picture without height (its data released) is shown as it is, without dividing by its height.
    auto released = std::make_shared<platform::BitmapData>(30, 30, true, 0xFF000000);
    // A disposed bitmap has height 0, so the factor 28 / 0 would make the width infinite; the
    // isfinite check below guards against that.
    released->dispose();
    p->createLogo({LogoData::Custom{released}});
    EXPECT_EQ(p->numChildren(), before + 1);
    EXPECT_DOUBLE_EQ(p->logo->height(), 0);
    EXPECT_TRUE(std::isfinite(p->logo->width()));
    // The default logo's bitmap is shared by every logo made from it, so replacing a logo must not
    // release it.
    EXPECT_NE(shared->surface(), nullptr);
}

TEST_F(SessionPageTest, CoachBlockReplacedAndPlacedFromItsWidth) {
    auto p = page(0, 2);
    const int before = p->numChildren();
    nlohmann::ordered_json profile = {{"name", "Alex"}, {"club", "<b>FC</b>"}};
    auto photo = std::make_shared<platform::BitmapData>(64, 64, true, 0xFF0000FF);
    // Setting the block twice, with and without a photo, must leave one block and not two.
    p->createCoachDetails(CoachDetailsRecord{photo, profile});
    p->createCoachDetails(CoachDetailsRecord{nullptr, profile});
    EXPECT_EQ(p->numChildren(), before + 1);
    // The block is right-aligned: its right edge lies at 433 - 18 = 415 and x follows from the
    // measured width. The tolerance absorbs the rounding of that subtraction and addition.
    EXPECT_NEAR(p->coachDetails->x() + p->coachDetails->width(), W - 18, 1e-9);
    EXPECT_DOUBLE_EQ(p->coachDetails->y(), 3);
    EXPECT_TRUE(showsText(*p, "<b>FC</b>"));
    // No record means no block, so the page returns to the number of children it started with.
    p->createCoachDetails(std::nullopt);
    EXPECT_EQ(p->numChildren(), before);
}

TEST_F(SessionPageTest, DrillBlocksOfTheFirstPagePerLayout) {
    addDrills(4);
    struct Case {
        int layout;
        std::vector<double> pictureY;
        double h, notesX;
        std::vector<double> notesY;
    };
    // In layouts 2 to 4 each picture starts 36 below the end of the one above: 127 + 181.25 + 36 =
    // 344.25. Their notes stand beside the picture and begin 7 above its top, 127 - 7 = 120.
    // Layout 1 puts the notes under the picture, at 127 + 262.5 = 389.5.
    const Case cases[] = {{1, {127}, 262.5, 8, {389.5}},
                          {2, {127, 344.25}, 181.25, 268, {120, 337.25}},
                          {3, {127, 285.5, 444}, 122.5, 193, {120, 278.5, 437}},
                          {4, {127, 244.25, 361.5, 478.75}, 81.25, 148, {120, 237.25, 354.5, 471.75}}};
    for (const auto& c : cases) {
        // Only the description is ticked, so each block has a single label and that label marks
        // where its notes begin. Layout 1 reads a different set of flags from the others.
        for (auto& entry : model->drillVOModels)
            entry->selectedNotes[c.layout == 1 ? LayoutType::Notes4 : LayoutType::Notes2] = {false, true, false, false};
        auto p = page(0, c.layout);
        ASSERT_EQ(p->drawnDrills().size(), c.pictureY.size()) << c.layout;
        std::vector<double> labels;
        for (const auto* field : textsOf(*p))
            if (field->text() == "Description:") {
                EXPECT_DOUBLE_EQ(field->x(), c.notesX) << c.layout;
                labels.push_back(field->y());
            }
        EXPECT_EQ(labels, c.notesY) << c.layout;
        for (std::size_t i = 0; i < c.pictureY.size(); ++i) {
            EXPECT_DOUBLE_EQ(p->drawnDrills()[i].y, c.pictureY[i]) << c.layout;
            EXPECT_DOUBLE_EQ(p->drawnDrills()[i].h, c.h);
            EXPECT_TRUE(showsText(*p, "Drill " + std::to_string(i + 1)));
        }
    }
}

TEST_F(SessionPageTest, LaterPagesAndADrillWithoutDocument) {
    addDrills(5);
    // Collects positions in the whole session, not on the page; the buttons and the chooser work
    // with the same numbering.
    const auto indices = [](const Page& p) {
        std::vector<int> out;
        for (const auto& d : p.drawnDrills()) out.push_back(d.index);
        return out;
    };
    // A page starts at its index times the layout: page 1 of layout 2 starts at drill 2, and page
    // 2 has only drill 4 left of the five.
    EXPECT_EQ(indices(*page(1, 2, 3)), (std::vector<int>{2, 3}));
    EXPECT_EQ(indices(*page(2, 2, 3)), (std::vector<int>{4}));
    // A drill without a document is skipped and takes no space: the next one moves up into the
    // first slot, at y 127, and keeps its own index 3.
    model->drillVOModels[2]->drillData = nullptr;
    auto p = page(1, 2, 3);
    ASSERT_EQ(indices(*p), (std::vector<int>{3}));
    EXPECT_DOUBLE_EQ(p->drawnDrills()[0].y, 127);
}

TEST_F(SessionPageTest, NotesPerFlagCombinationStackByMeasuredHeights) {
    addDrills(1);
    model->drillVOModels[0]->selectedNotes[LayoutType::Notes4] = {true, true, true, true};
    auto p = page(0, 1);
    std::vector<const platform::TextField*> labels;
    for (const auto* field : textsOf(*p))
        if (field->text() == "Objective:" || field->text() == "Description:" || field->text() == "Coaching Points:" ||
            field->text() == "Progression:")
            labels.push_back(field);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_DOUBLE_EQ(labels[0]->y(), 389.5);
    // The label takes 6 and a note at least another 6, so the next label has to lie more than 12
    // below the last one.
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_GT(labels[i]->y(), labels[i - 1]->y() + 6 + 6);
    // With no flag set the labels disappear, but the drill keeps its block and title.
    model->drillVOModels[0]->selectedNotes[LayoutType::Notes4] = {};
    auto bare = page(0, 1);
    EXPECT_FALSE(showsText(*bare, "Objective:"));
    EXPECT_TRUE(showsText(*bare, "Drill 1"));
}

TEST_F(SessionPageTest, PictureBoxButtonsAndHoverBand) {
    addDrills(2);
    auto p = show(page(0, 2));
    // The buttons are made only when the poll for the picture has been answered, so they are still
    // null right after setup.
    EXPECT_EQ(p->drawnDrills()[0].buttons, nullptr);
    pictures();
    const auto& first = p->drawnDrills()[0];
    ASSERT_NE(first.buttons, nullptr);
    ASSERT_NE(first.picture, nullptr);
    EXPECT_DOUBLE_EQ(first.picture->width(), 250);
    EXPECT_DOUBLE_EQ(first.picture->height(), 181.25);
    // Three buttons of 37.5 each, stacked, 16 away from the page's right edge.
    EXPECT_DOUBLE_EQ(first.buttons->height(), 3 * 37.5);
    EXPECT_DOUBLE_EQ(first.buttons->x(), W - 37.5 - 16);
    EXPECT_FALSE(first.buttons->visible());
    struct Case {
        double x, y;
        bool shown;
    };
    // The band that shows the buttons is as high as the picture, from 127 to 308.25, and runs from
    // the picture to the right across the notes. So (420, 200) still counts although the buttons
    // end at 417, while y 105 is above the band and x 5 is left of it.
    const Case cases[] = {{100, 200, true},  // picture
                          {300, 140, true},  // notes beside it
                          {100, 105, false}, // title bar
                          {420, 200, true},  // right of the buttons
                          {5, 200, false}};  // left of the picture
    for (const auto& c : cases) {
        input.mouseMove(c.x, c.y);
        // The pointer move is handled by the event loop, so it has to run before the visibility is
        // read.
        app->runUntilIdle();
        EXPECT_EQ(first.buttons->visible(), c.shown) << c.x << "," << c.y;
    }
}

TEST_F(SessionPageTest, MovesAtTheEndsDoNothingAndAMoveRaisesChange) {
    addDrills(3);
    auto p = page(0, 4);
    int changes = 0;
    p->addEventListener(platform::Event::CHANGE, [&](platform::Event&) { ++changes; });
    // A copy of the list, so the later comparison is against the order before any move.
    const auto order = model->drillVOModels;
    // The first drill cannot go up and the last cannot go down: neither call may touch the list or
    // raise an event, since an event would make a column rebuild for nothing.
    p->moveDrillIndex(0, -1);
    p->moveDrillIndex(2, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model->drillVOModels, order);
    // Moving index 2 by -1 swaps it with its neighbour, which turns 0, 1, 2 into 0, 2, 1.
    p->moveDrillIndex(2, -1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->drillVOModels, (std::vector{order[0], order[2], order[1]}));
}

TEST_F(SessionPageTest, LatePictureAfterRemovalAndPictureThatNeverComes) {
    addDrills(1, false);
    auto gone = show(page(0, 1));
    // The page leaves the stage while it is still waiting, and the picture is cached only
    // afterwards. The poll must not draw into a page that is no longer shown, so its box stays
    // null.
    stage.removeChild(gone);
    cache->cacheDrillPitch(*model->drillVOModels[0]->imagePNGColorPath,
                           [](int w, int h) { return std::make_shared<platform::BitmapData>(w, h, false, 0xFF00FF00); });
    pictures();
    EXPECT_EQ(gone->drawnDrills()[0].box, nullptr);
    // Time goes on once more after the test has let go of the page, to show that polling copes
    // with a page that is gone.
    gone.reset();
    pictures();

    // Adds d2, whose path has no cached picture; page index 1 in layout 1 shows exactly this
    // drill.
    addDrills(1, false);
    auto waiting = show(page(1, 1, 2));
    // Once the poll limit has passed the page stops waiting and draws the box and buttons without
    // a picture, so the drill can still be moved and its notes chosen.
    app->advance(DrillPitchImageCache::POLL_LIMIT_MS + 100);
    const auto& drawn = waiting->drawnDrills()[0];
    ASSERT_NE(drawn.box, nullptr);
    EXPECT_EQ(drawn.picture, nullptr);
    EXPECT_NE(drawn.buttons, nullptr);
}

TEST_F(SessionPageTest, ASecondChooserSavesTheFirstWithoutAChangeAndClosingRaisesOne) {
    addDrills(2);
    auto p = show(page(0, 2));
    pictures();
    int changes = 0;
    p->addEventListener(platform::Event::CHANGE, [&](platform::Event&) { ++changes; });
    p->drawnDrills()[0].buttons->settingsButton->onImageButtonClick();
    // Held by the test because the page drops its own pointer when the second chooser opens.
    auto first = p->drillVODrop;
    ASSERT_NE(first, nullptr);
    // Starting from description and coaching, this leaves objective and description: two ticks,
    // within the limit, so the choice may be saved.
    first->objective->set_value(true);
    first->coaching->set_value(false);
    // Opening another chooser saves and removes the first without a CHANGE event. An event here
    // could rebuild the pages, and the chooser now being opened would go with them.
    p->drawnDrills()[1].buttons->settingsButton->onImageButtonClick();
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_NE(p->drillVODrop, first);
    EXPECT_EQ(p->drillVODrop->parent(), p.get());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model->drillVOModels[0]->selectedNotes[LayoutType::Notes2], (SelectedNotes{true, true, false, false}));
    // Closing by the icon is the path that does raise the event, and it does so once.
    p->drillVODrop->closeBox->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    EXPECT_EQ(changes, 1);
}

// Opens the chooser directly on the stage, without a page around it, so its own rules can be
// tested apart from the page's.
class DrillVODropTest : public SessionPageTest {
protected:
    std::shared_ptr<DrillVODrop> drop(int index, int layout) {
        model->layout = std::to_string(layout);
        // The exit callback only counts, which lets a test tell a proper close from a mere
        // removal.
        auto d = DrillVODrop::create(model, index, layout, [this] { ++exits; });
        stage.addChild(d);
        d->parentContainer = std::static_pointer_cast<platform::DisplayObjectContainer>(stage.shared_from_this());
        return d;
    }
    // Lists the ticks in the same order as the fields of SelectedNotes: objective, description,
    // coaching, progression.
    static std::vector<bool> ticks(const DrillVODrop& d) {
        return {d.objective->get_value().get<bool>(), d.description->get_value().get<bool>(),
                d.coaching->get_value().get<bool>(), d.progression->get_value().get<bool>()};
    }
    int exits = 0;
};

TEST_F(DrillVODropTest, OpeningRulePerLayout) {
    addDrills(1);
    auto& notes = model->drillVOModels[0]->selectedNotes;
    notes[LayoutType::Notes4] = {true, true, true, true};
    notes[LayoutType::Notes2] = {true, true, true, true};
    // Layout 1 has room for all four notes and opens with every stored flag.
    EXPECT_EQ(ticks(*drop(0, 1)), (std::vector<bool>{true, true, true, true}));
    // The other layouts keep only the first two set flags: four stored ones open as objective and
    // description.
    for (int layout : {2, 3, 4}) EXPECT_EQ(ticks(*drop(0, layout)), (std::vector<bool>{true, true, false, false}));
    // A single flag is under the limit and opens unchanged, even in the last place.
    notes[LayoutType::Notes2] = {false, false, false, true};
    EXPECT_EQ(ticks(*drop(0, 2)), (std::vector<bool>{false, false, false, true}));
}

TEST_F(DrillVODropTest, TitleWarnsPastTheLimitAndClosingDropsSuchAChoice) {
    addDrills(1);
    // A reference into the drill's entry, so the checks after each dispose() read what was really
    // stored.
    auto& notes = model->drillVOModels[0]->selectedNotes;
    notes[LayoutType::Notes2] = {false, true, true, false};
    auto d = drop(0, 2);
    EXPECT_EQ(d->title->get_caption(), "Display up to 2");
    EXPECT_EQ(d->title->textField->textColor(), 0xFFFFFFu);
    // The third tick is accepted by the box itself; only the title's text and colour turn into a
    // warning, and the decision falls when the chooser closes.
    d->objective->set_value(true);
    EXPECT_EQ(d->checkSelected(), 3);
    EXPECT_EQ(d->title->get_caption(), "At most, 2 can be selected");
    EXPECT_EQ(d->title->textField->textColor(), 0xFF0000u);
    // With three ticks the choice is discarded as a whole, not cut to two, and the stored flags
    // stay as they were. The chooser closes all the same.
    d->dispose();
    EXPECT_EQ(notes[LayoutType::Notes2], (SelectedNotes{false, true, true, false}));
    EXPECT_EQ(d->parent(), nullptr);

    // Exactly two ticks pass: description is taken off and progression added, which leaves
    // coaching and progression to be saved.
    auto two = drop(0, 3);
    two->description->set_value(false);
    two->progression->set_value(true);
    two->dispose();
    EXPECT_EQ(notes[LayoutType::Notes2], (SelectedNotes{false, false, true, true}));

    notes[LayoutType::Notes4] = {};
    // Layout 1 knows no limit, so four ticks raise no warning and are all saved, to the Notes4
    // set.
    auto all = drop(0, 1);
    for (auto box : {all->objective, all->description, all->coaching, all->progression}) box->set_value(true);
    EXPECT_EQ(all->checkSelected(), 4);
    EXPECT_EQ(all->title->get_caption(), "Display up to 2");
    all->dispose();
    EXPECT_EQ(notes[LayoutType::Notes4], (SelectedNotes{true, true, true, true}));
}

TEST_F(DrillVODropTest, CloseIconInTheCornerAndRemovalSavesNothing) {
    addDrills(1);
    auto d = drop(0, 2);
    EXPECT_DOUBLE_EQ(d->closeBox->x(), d->width() - 29);
    EXPECT_DOUBLE_EQ(d->closeBox->y(), 0);
    d->objective->set_value(true);
    // Taking the chooser off the stage is not the same as closing it: the ticked objective is not
    // stored and the exit callback does not run.
    stage.removeChild(d);
    EXPECT_EQ(model->drillVOModels[0]->selectedNotes[LayoutType::Notes2], (SelectedNotes{false, true, true, false}));
    EXPECT_EQ(exits, 0);
}

TEST_F(DrillVODropTest, ADrillLeavingTheSessionIsNeitherSavedNorMoved) {
    addDrills(3);
    auto p = show(page(0, 4));
    pictures();
    // Keeps the removed drill alive, so its flags can still be checked after it has left the
    // session.
    auto removed = model->drillVOModels[1];
    auto chooser = drop(1, 4);
    // Leaves objective and coaching ticked. Two ticks would be saved under the limit rule, so if
    // nothing is stored it is because the drill has gone.
    chooser->objective->set_value(true);
    chooser->description->set_value(false);
    // The former third drill now stands at index 1, the index the chooser was opened with. Saving
    // by index alone would overwrite the wrong drill's flags.
    model->drillVOModels.erase(model->drillVOModels.begin() + 1);
    const auto before = model->drillVOModels[1]->selectedNotes;
    chooser->dispose();
    EXPECT_EQ(model->drillVOModels[1]->selectedNotes, before);
    EXPECT_EQ(removed->selectedNotes[LayoutType::Notes2], (SelectedNotes{false, true, true, false}));
    const auto order = model->drillVOModels;
    // The page was drawn before the removal, and its second block still belongs to the removed
    // drill. Its buttons must not move the drill that has taken over the index.
    p->drawnDrills()[1].buttons->downButton->onImageButtonClick();
    p->drawnDrills()[1].buttons->upButton->onImageButtonClick();
    EXPECT_EQ(model->drillVOModels, order);
    // The first drill moves where it now stands.
    p->drawnDrills()[0].buttons->downButton->onImageButtonClick();
    EXPECT_EQ(model->drillVOModels, (std::vector{order[1], order[0]}));
}

TEST_F(SessionPageTest, ColumnPageCountsAndSpacers) {
    struct Case {
        int drills, layout, pages, children;
    };
    // Pages are the drills divided by the layout, rounded up, and at least one: 5 drills in layout
    // 2 need 3 pages. From two pages on, each page is followed by a spacer, so 3 pages make 6
    // children; a single page stands alone.
    const Case cases[] = {{0, 1, 1, 1}, {0, 2, 1, 1}, {0, 3, 1, 1}, {0, 4, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1},
                          {1, 3, 1, 1}, {1, 4, 1, 1}, {4, 1, 4, 8}, {4, 2, 2, 4}, {4, 3, 2, 4}, {4, 4, 1, 1},
                          {5, 1, 5, 10}, {5, 2, 3, 6}, {5, 3, 2, 4}, {5, 4, 2, 4}};
    for (const auto& c : cases) {
        // Cleared first because addDrills() counts on from what is there; each case then starts
        // again at "Drill 1".
        model->drillVOModels.clear();
        addDrills(c.drills);
        auto column = SessionPDFPreview::create(c.layout, W, H);
        column->updateFromModel(model);
        EXPECT_EQ(column->pages.size(), static_cast<std::size_t>(c.pages)) << c.drills << "/" << c.layout;
        EXPECT_EQ(static_cast<int>(column->pageContainer->get_children().size()), c.children) << c.drills << "/" << c.layout;
        // An empty session has one page but a total of 0, which gives the label "Page 1 / 0".
        EXPECT_EQ(column->pages[0]->totalPages, c.drills == 0 ? 0 : c.pages);
        const auto& children = column->pageContainer->get_children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (c.pages < 2) break;
            // Pages stand at even places and spacers at odd ones. In layout 2, child 4 is page 2
            // and begins with drill 4.
            if (i % 2 == 0) {
                EXPECT_EQ(children[i], column->pages[i / 2]);
                EXPECT_EQ(column->pages[i / 2]->drillIndex, static_cast<int>(i / 2) * c.layout);
            } else {
                EXPECT_DOUBLE_EQ(children[i]->height(), SessionPDFPreview::SPACER_HEIGHT) << c.drills << "/" << c.layout;
            }
        }
    }
}

TEST_F(SessionPageTest, ColumnRebuildsOnAMoveAndKeepsItsLogo) {
    addDrills(3);
    auto column = show(SessionPDFPreview::create(1, W, H));
    auto bitmap = std::make_shared<platform::BitmapData>(56, 56, true, 0xFF000000);
    // Set before there are any pages: the column has to keep the logo and give it to every page it
    // builds later.
    column->onLogoLoaded({LogoData::Custom{bitmap}});
    column->updateFromModel(model);
    pictures();
    // Held so that the old page stays alive; a new page can then not be given the same address and
    // pass for the old one.
    const auto firstPage = column->pages[0];
    const auto order = model->drillVOModels;
    // The second page of layout 1 holds drill index 1, and moving it up swaps the first two
    // drills. The column rebuilds within this call, so its pages can be read straight away.
    column->pages[1]->drawnDrills()[0].buttons->upButton->onImageButtonClick();
    EXPECT_EQ(model->drillVOModels, (std::vector{order[1], order[0], order[2]}));
    ASSERT_EQ(column->pages.size(), 3u);
    EXPECT_NE(column->pages[0], firstPage);
    EXPECT_TRUE(showsText(*column->pages[0], "Drill 2"));
    EXPECT_NE(column->pages[0]->logo, nullptr);
    // Three pages, each with 20 below it: 3 x 609 = 1827, less 1 for rounding.
    EXPECT_GE(column->_scrollContainer->currentHeight(), 3 * (H + 20) - 1);
}

// The popup registers with the custom images when it is built, so they are reset before and after
// each test to keep callbacks and pictures from carrying over.
class RightPopupTest : public SessionPageTest {
protected:
    RightPopupTest() { utils::CustomImages::reset(); }
    ~RightPopupTest() override { utils::CustomImages::reset(); }
};

TEST_F(RightPopupTest, ActivatesTheModelsLayoutAndRebuildsOnlyThatColumn) {
    addDrills(5);
    auto popup = show(RightPopup::create(470, 600));
    int changes = 0;
    popup->addEventListener(platform::Event::CHANGE, [&](platform::Event&) { ++changes; });
    EXPECT_EQ(popup->get_activeTab(), "1");
    EXPECT_DOUBLE_EQ(popup->sessionPDFPreview1->containerWidth, 470 - popup->SIDE_HEADER_WIDTH);
    struct Case {
        std::string layout;
        std::vector<std::size_t> pages; // per column after the update
    };
    // The cases build on each other with one popup: a column keeps its pages when another one is
    // updated. Five drills give 2 pages in layout 3 and then 3 in layout 2, while the 2 from
    // before stay. An empty layout builds nothing.
    const Case cases[] = {{"3", {0, 0, 2, 0}}, {"3", {0, 0, 2, 0}}, {"2", {0, 3, 2, 0}}, {"", {0, 3, 2, 0}}};
    int expectedChanges = 0;
    for (const auto& c : cases) {
        model->layout = c.layout;
        popup->updateFromModel(model);
        // Every update raises one CHANGE, also when the layout is the same as before or empty.
        EXPECT_EQ(changes, ++expectedChanges) << c.layout;
        EXPECT_EQ(popup->get_activeTab(), c.layout);
        const std::vector<std::size_t> pages{popup->sessionPDFPreview1->pages.size(),
                                             popup->sessionPDFPreview2->pages.size(),
                                             popup->sessionPDFPreview3->pages.size(),
                                             popup->sessionPDFPreview4->pages.size()};
        EXPECT_EQ(pages, c.pages) << c.layout;
    }
}

TEST_F(RightPopupTest, LogoAndProfileBeforeTheModelReachEveryColumnAndStopAfterDispose) {
    addDrills(1);
    auto popup = RightPopup::create(470, 600);
    EXPECT_EQ(utils::CustomImages::logoCallbackCount(), 1u);
    // A null bitmap means that there is no custom logo, and the default one is chosen.
    popup->onLogoLoaded(nullptr);
    ASSERT_TRUE(popup->logo);
    EXPECT_TRUE(std::holds_alternative<LogoData::Default>(popup->logo->value));
    // A missing photo does not hold back the block: the details are kept with an empty picture.
    popup->onProfileDataLoaded(utils::CoachDetailsData{utils::ProfileData{{}, "Club", "Alex", "Coach"}, nullptr});
    ASSERT_TRUE(popup->coachDetails);
    EXPECT_EQ(popup->coachDetails->iconBitmapData, nullptr);
    model->layout = "2";
    popup->updateFromModel(model);
    const auto& page = *popup->sessionPDFPreview2->pages[0];
    EXPECT_NE(page.logo, nullptr);
    EXPECT_NE(page.coachDetails, nullptr);
    auto custom = std::make_shared<platform::BitmapData>(112, 56, true, 0xFF000000);
    popup->onLogoLoaded(custom);
    // The fourth column has not been given the model yet, but it must hold the logo for when its
    // pages are built.
    EXPECT_TRUE(std::holds_alternative<LogoData::Custom>(popup->sessionPDFPreview4->logo->value));
    EXPECT_DOUBLE_EQ(popup->sessionPDFPreview2->pages[0]->logo->height(), 28);
    // An empty profile also takes the block off a page that is already drawn.
    popup->onProfileDataLoaded(std::nullopt);
    EXPECT_EQ(popup->sessionPDFPreview2->pages[0]->coachDetails, nullptr);
    // After dispose() no callback may be left behind, since it would reach into a popup that has
    // been closed.
    popup->dispose();
    EXPECT_EQ(utils::CustomImages::logoCallbackCount(), 0u);
    EXPECT_EQ(utils::CustomImages::profileCallbackCount(), 0u);
}

TEST_F(SessionPageTest, TextFieldsPassTheMouseToThePage) {
    auto objective = TextFieldWithMaxLines::create(2);
    auto note = MutliLineTextField::create();
    // The casts bring both types to their common base, so one loop can check them.
    for (const platform::TextField* field : {static_cast<platform::TextField*>(objective.get()),
                                             static_cast<platform::TextField*>(note.get())}) {
        EXPECT_FALSE(field->mouseEnabled());
        EXPECT_FALSE(field->selectable());
    }
    EXPECT_FALSE(objective->wordWrap());
    EXPECT_TRUE(note->wordWrap());
    EXPECT_TRUE(note->multiline());
    auto p = show(page(0, 2));
    int clicks = 0;
    // Counts only clicks whose target is not a text field. If the header text took the mouse, the
    // click would arrive with the field as its target and the count would stay 0.
    p->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event& e) {
        if (!dynamic_cast<platform::TextField*>(e.target())) ++clicks;
    });
    // The point (316.5, 45) lies in the right header box, over its text. Press and release at the
    // same place make one click.
    input.mouseDown(W * 0.5 + 100, 45);
    input.mouseUp(W * 0.5 + 100, 45);
    app->runUntilIdle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RightPopupTest, OnlyTheShownColumnIsRebuiltAndAnUnknownLayoutShowsNoTab) {
    addDrills(4);
    auto popup = show(RightPopup::create(470, 600));
    // Returns the first page of each column, or null for a column that has not been built.
    const auto firstPages = [&] {
        std::vector<std::shared_ptr<Page>> out;
        for (const auto& column : {popup->sessionPDFPreview1, popup->sessionPDFPreview2, popup->sessionPDFPreview3,
                                   popup->sessionPDFPreview4})
            out.push_back(column->pages.empty() ? nullptr : column->pages[0]);
        return out;
    };
    struct Case {
        std::string layout;
        int rebuilt; // column index, -1 for none
    };
    // "7" and "" match no column: all pages stay as they are and no tab is shown. A repeated "4"
    // builds its column again each time.
    const Case cases[] = {{"1", 0}, {"4", 3}, {"4", 3}, {"2", 1}, {"7", -1}, {"", -1}, {"3", 2}, {"1", 0}};
    for (const auto& c : cases) {
        model->layout = c.layout;
        const auto before = firstPages(); // held, so a new page cannot reuse an old one's address
        popup->updateFromModel(model);
        const auto after = firstPages();
        for (int i = 0; i < 4; ++i) {
            if (i == c.rebuilt) {
                EXPECT_NE(after[i], nullptr) << c.layout;
                EXPECT_NE(after[i], before[i]) << c.layout;
            } else {
                EXPECT_EQ(after[i], before[i]) << c.layout << " column " << i + 1;
            }
            const std::string id = std::to_string(i + 1);
            EXPECT_EQ(popup->get_tabs().at(id).box->visible(), id == c.layout) << c.layout << " tab " << id;
        }
    }
}

// Makes a plain one-colour picture in the form in which the store keeps logo and photo: PNG data
// as Base64 text.
std::string pngText(int width, int height, std::uint32_t argb) {
    platform::BitmapData bitmap(width, height, true, argb);
    return utils::Base64::encodeByteArray(bitmap.encode(bitmap.rect(), platform::PngOptions{}));
}

// The profile cache serves from the settings store without asking the service; the test fills the store.
TEST_F(RightPopupTest, ProfileCacheCallsDuringConstructionReachPagesInPlaceAndStopAtDispose) {
    using utils::CustomImages;
    // The store is a single shared instance that outlives the test, so the keys set here are
    // removed again at the end.
    auto& store = *store::Store::get_instance();
    store.put(CustomImages::KEY_ACCOUNT, {{"Success", true},
                                          {"UserInfo",
                                           {{"id", 7},
                                            {"firstName", "Ann"},
                                            {"lastName", "Lee"},
                                            {"organisationName", "Town FC"},
                                            {"coachingRole", "U14 Coach"}}},
                                          {"CurrentDateTime", ""},
                                          {"Notifications", platform::Json::array()}});
    store.put(CustomImages::KEY_LOGO, pngText(112, 56, 0xFF102030));
    store.put(CustomImages::KEY_PHOTO, pngText(64, 64, 0xFF405060));
    addDrills(2);
    // The store has to be filled before this line, because the popup asks for logo and profile
    // while it is being built.
    auto popup = show(RightPopup::create(470, 600));
    // Both arrived while the panel was being built, after its four columns.
    ASSERT_TRUE(popup->logo);
    ASSERT_TRUE(std::holds_alternative<LogoData::Custom>(popup->logo->value));
    ASSERT_TRUE(popup->coachDetails);
    EXPECT_NE(popup->coachDetails->iconBitmapData, nullptr);
    ASSERT_TRUE(popup->coachDetails->profile);
    // The shown name is put together from the account's first and last name.
    EXPECT_EQ(popup->coachDetails->profile->value("name", ""), "Ann Lee");
    for (const auto& column : {popup->sessionPDFPreview1, popup->sessionPDFPreview2, popup->sessionPDFPreview3,
                               popup->sessionPDFPreview4}) {
        EXPECT_TRUE(column->logo);
        EXPECT_TRUE(column->coachDetails);
    }
    model->layout = "3";
    popup->updateFromModel(model);
    const auto page = popup->sessionPDFPreview3->pages[0];
    ASSERT_NE(page->logo, nullptr);
    // The logo of 112 x 56 is scaled to 28 high and so becomes 56 wide.
    EXPECT_DOUBLE_EQ(page->logo->width(), 56);
    EXPECT_NE(page->coachDetails, nullptr);

    // Writing to the store is enough to reach the open popup. The new logo is 60 x 20 and is
    // enlarged by 28 / 20 = 1.4 to a width of 84.
    store.put(CustomImages::KEY_LOGO, pngText(60, 20, 0xFF708090));
    EXPECT_EQ(popup->sessionPDFPreview3->pages[0], page); // replaced in place, not rebuilt
    EXPECT_DOUBLE_EQ(page->logo->width(), 84);

    // After this a further logo in the store must change neither the drawn page, still 84 wide,
    // nor the popup's own logo, still the bitmap of 60.
    popup->dispose();
    store.put(CustomImages::KEY_LOGO, pngText(80, 80, 0xFF000000));
    EXPECT_DOUBLE_EQ(page->logo->width(), 84);
    EXPECT_EQ(std::get<LogoData::Custom>(popup->logo->value).bitmap->width(), 60);
    EXPECT_EQ(CustomImages::logoCallbackCount() + CustomImages::profileCallbackCount(), 0u);
    for (const char* key : {CustomImages::KEY_ACCOUNT, CustomImages::KEY_LOGO, CustomImages::KEY_PHOTO})
        store.remove(key);
}

TEST_F(SessionPageTest, ScrollRangeFollowsTheRebuiltColumn) {
    addDrills(3);
    auto column = show(SessionPDFPreview::create(1, W, H));
    column->updateFromModel(model);
    pictures();
    const auto& scroll = *column->_scrollContainer;
    // One page and the spacer below it; with several pages the content is a whole number of these
    // steps.
    const double step = H + SessionPDFPreview::SPACER_HEIGHT;
    // The range is the content less the visible height H: the last page's spacer counts as content
    // too.
    EXPECT_NEAR(scroll.get_maxScrollY(), 3 * step - H, 1);
    // Scroll positions are zero or negative, so the end of the column is at minus the maximum.
    // Starting from there shows whether a rebuild leaves the view beyond the content.
    column->_scrollContainer->set_scrollY(-scroll.get_maxScrollY());
    const auto order = model->drillVOModels;
    // Moves the third drill to second place; the number of pages stays the same, and so must the
    // range.
    column->pages[2]->drawnDrills()[0].buttons->upButton->onImageButtonClick();
    EXPECT_EQ(model->drillVOModels, (std::vector{order[0], order[2], order[1]}));
    EXPECT_TRUE(showsText(*column->pages[1], "Drill 3"));
    EXPECT_NEAR(scroll.get_maxScrollY(), 3 * step - H, 1);
    // Fewer pages: the view stays within the new range, on content.
    struct Case {
        int drills;
        double maxScroll;
    };
    // Two drills leave two steps less H. One drill gives a single page without a spacer, so there
    // is nothing to scroll; max() turns a possible negative range into 0.
    for (const Case c : {Case{2, 2 * step - H}, Case{1, 0}}) {
        model->drillVOModels.resize(static_cast<std::size_t>(c.drills));
        column->updateFromModel(model);
        EXPECT_NEAR(std::max(0.0, scroll.get_maxScrollY()), c.maxScroll, 1) << c.drills;
        EXPECT_LE(-scroll.get_scrollY(), std::max(0.0, scroll.get_maxScrollY()) + 1e-9) << c.drills;
        EXPECT_LE(scroll.get_scrollY(), 0) << c.drills;
    }
}

TEST_F(SessionPageTest, NotesOfEveryFlagCombinationStackByTheirReturnedHeights) {
    addDrills(1);
    const char* labels[] = {"Objective:", "Description:", "Coaching Points:", "Progression:"};
    struct Layout {
        int layout;
        LayoutType type;
        double firstY;
    };
    // The first label's y is 389.5 under the picture in layout 1 and 120 beside it in layout 2.
    for (const Layout l : {Layout{1, LayoutType::Notes4, 389.5}, Layout{2, LayoutType::Notes2, 120}}) {
        // Each bit stands for one note, so 16 masks cover every combination; mask 5 ticks
        // objective and coaching points.
        for (int mask = 0; mask < 16; ++mask) {
            const SelectedNotes flags{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
            model->drillVOModels[0]->selectedNotes[l.type] = flags;
            auto p = page(0, l.layout);
            // Label fields in order, each followed by its note field.
            std::vector<std::string> shown;
            std::vector<double> ys, noteHeights;
            const auto fields = textsOf(*p);
            // Stops one short of the end because each label is checked together with the field
            // after it, its note.
            for (std::size_t i = 0; i + 1 < fields.size(); ++i)
                for (const char* label : labels)
                    if (fields[i]->text() == label) {
                        shown.push_back(label);
                        ys.push_back(fields[i]->y());
                        EXPECT_DOUBLE_EQ(fields[i + 1]->y(), fields[i]->y() + 6);
                        // An empty or very low note still takes 6, so the measured height is
                        // raised to that minimum before it is used to work out the next position.
                        noteHeights.push_back(std::max(6.0, static_cast<double>(utils::TextUtil::calculateHeight(*fields[i + 1]))));
                    }
            std::vector<std::string> expected;
            for (int k = 0; k < 4; ++k)
                if (mask & (1 << k)) expected.push_back(labels[k]);
            ASSERT_EQ(shown, expected) << l.layout << "/" << mask;
            if (!ys.empty()) EXPECT_DOUBLE_EQ(ys[0], l.firstY) << l.layout << "/" << mask;
            // From label to label it is the label's own 6, the height of the note above and the
            // margin. Flags that are off leave no gap, since only the shown notes are compared.
            for (std::size_t k = 1; k < ys.size(); ++k)
                EXPECT_NEAR(ys[k] - ys[k - 1], noteHeights[k - 1] + p->DRILLVO_MARGIN + 6, 1e-9)
                    << l.layout << "/" << mask;
        }
    }
}

TEST_F(DrillVODropTest, ClosingWithTwoThreeOrFourTicksPerLayout) {
    addDrills(1);
    auto& notes = model->drillVOModels[0]->selectedNotes;
    const SelectedNotes stored{false, true, true, false};
    for (int layout = 1; layout <= 4; ++layout) {
        const auto type = layout == 1 ? LayoutType::Notes4 : LayoutType::Notes2;
        for (int ticks = 2; ticks <= 4; ++ticks) {
            // Restored for each case, because a saved choice from the last round would otherwise
            // be the starting point of the next.
            notes[type] = stored;
            auto d = drop(0, layout);
            const std::shared_ptr<common::ui::components::CheckBox> boxes[] = {d->objective, d->description,
                                                                              d->coaching, d->progression};
            // Ticks the last boxes of the four: with 2 it is coaching and progression, with 3
            // description joins them, with 4 all are set.
            for (int k = 0; k < 4; ++k) boxes[k]->set_value(k >= 4 - ticks);
            d->closeBox->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
            // Layout 1 saves any number, the others only up to the limit. A choice above it leaves
            // the stored flags alone, but the chooser still closes.
            const bool saved = layout == 1 || ticks <= DrillVODrop::MAX_SELECTED;
            const SelectedNotes picked{ticks >= 4, ticks >= 3, true, true};
            EXPECT_EQ(notes[type], saved ? picked : stored) << layout << "/" << ticks;
            EXPECT_EQ(d->parent(), nullptr);
        }
    }
    // Four layouts with three tick counts each: the exit callback runs once per close, whether or
    // not the choice was saved.
    EXPECT_EQ(exits, 12);
}

TEST_F(SessionPageTest, OutlinesAndBlockColoursByPixelProbes) {
    addDrills(1, false);
    auto p = show(page(0, 1));
    // Waiting past the poll limit makes the page draw its drill box without a picture, so the
    // box's own colour can be probed.
    app->advance(DrillPitchImageCache::POLL_LIMIT_MS + 100); // no picture: the bare box
    const auto image = frame("session_page_probes");
    // A 1-px outline on whole coordinates covers two half pixels: each shows the line blended with what lies
    // beside it.
    const auto blendOf = [](std::uint32_t actual, std::uint32_t line, std::uint32_t beside) {
        // Checks red, green and blue one by one. With a line of 0xCC on 0xFF a channel may be
        // anything from 0xCC to 0xFF, so the exact share of the blend does not matter.
        for (int shift : {0, 8, 16}) {
            const auto a = (actual >> shift) & 0xFF, l = (line >> shift) & 0xFF, b = (beside >> shift) & 0xFF;
            if (a < std::min(l, b) || a > std::max(l, b)) return false;
        }
        // A pixel equal to its surroundings lies within the range too, so without this a missing
        // outline would pass.
        return actual != beside;
    };
    struct Probe {
        int x, y;
        std::uint32_t line, beside;
        const char* what;
    };
    // The page is shown without an offset, so these are page coordinates. Fractions are cut off:
    // 433 x 0.5 + 100 = 316.5 probes column 316.
    const Probe probes[] = {{100, 36, 0xCCCCCC, 0xFFFFFF, "left header box, top edge"},
                            {static_cast<int>(W * 0.5) + 100, 36 + 25, 0xCCCCCC, 0xFFFFFF, "right header box, bottom"},
                            {8, 80, 0xB8D8EE, 0xFFFFFF, "name bar, left edge"},
                            {static_cast<int>(W) - 18, 80, 0xB8D8EE, 0xFFFFFF, "name bar, right edge"}};
    for (const auto& probe : probes) {
        EXPECT_TRUE(blendOf(rgb(image, probe.x, probe.y), probe.line, probe.beside))
            << probe.what << std::hex << " 0x" << rgb(image, probe.x, probe.y);
    }
    // These three points lie inside flat areas, away from any outline, so their colours must match
    // exactly.
    EXPECT_EQ(rgb(image, static_cast<int>(W) - 40, 81), 0xD8F8FFu) << "name bar fill";
    EXPECT_EQ(rgb(image, 200, 200), 0x80FF80u) << "drill box without picture";
    EXPECT_EQ(rgb(image, 200, 20), 0xFFFFFFu) << "page";
}

} // namespace
