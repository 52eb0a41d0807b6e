/*
 * Checks the training and match pages of the PDF export: where their parts stand, how stored
 * values read, how long text is cut and how the page grows and shrinks with its content. A test
 * loads a drill, edits its nodes, makes a page from the source and reads the page's fields. Edits
 * made after that show up only once the matching update method is called. Pages put on the stage
 * through show() have their UPDATE events counted, and are taken off again at the end of the test,
 * which also stops their layout timer. The last test draws whole pages and compares one with a
 * stored image.
 */
#include "ExportPDFFixture.h"

#include "common/Translations.h"
#include "platform/TextEvent.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "support/ImageMatch.h"
#include "api/CustomImages.h"
#include "support/ScopedHook.h"

#include <cstdlib>

using namespace export_test;
using popups::export_::exportpdf::ExportPDFPageMatchPreview;
using popups::export_::exportpdf::ExportPDFPagePreview;
using popups::export_::exportpdf::ExportPDFPageTrainingPreview;

namespace {

struct ExportPDFPagesTest : ExportPDFFixture {
    // Counts UPDATE events from every page passed to show(). Tests set it back to 0 just before
    // the step they measure, because showing a page may already have raised some.
    int updates = 0;
    template <class Page> std::shared_ptr<Page> show(std::shared_ptr<Page> page) {
        // The listener is added before the page reaches the stage, so updates raised on being
        // added are counted too. It captures the fixture.
        page->addEventListener(ExportPDFPagePreview::UPDATE, [this](platform::Event&) { ++updates; });
        main->sceneLayer->addChild(page);
        app->runUntilIdle();
        return page;
    }
    std::shared_ptr<ExportPDFPageTrainingPreview> trainingPage(const std::shared_ptr<DrillDataSource>& source,
                                                               double w = 600, double h = 800) {
        return show(ExportPDFPageTrainingPreview::create(source, w, h, 2));
    }
    std::shared_ptr<ExportPDFPageMatchPreview> matchPage(const std::shared_ptr<DrillDataSource>& source,
                                                         double w = 475, double h = 630) {
        return show(ExportPDFPageMatchPreview::create(source, w, h, 2));
    }
    // Gives the object's box in the coordinates of `space`, so positions can be compared with page
    // positions however deeply the object is nested.
    static platform::Rectangle bounds(const platform::DisplayObject& o, const platform::DisplayObject& space) {
        return o.getBounds(&space);
    }
};

TEST_F(ExportPDFPagesTest, PagesRefuseASourceWithoutADrill) {
    // This source is never asked to load, so it has no drill to give.
    const auto empty = DrillDataSource::create("Nothing.drl");
    for (const bool training : {true, false}) {
        try {
            if (training)
                ExportPDFPageTrainingPreview::create(empty, 475, 630, 2);
            else
                ExportPDFPageMatchPreview::create(empty, 475, 630, 2);
            // Reached only if no exception came. An exception of another type isn't caught here
            // and fails the test as well.
            ADD_FAILURE() << training;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Drill data is not loaded");
        }
    }
}

// The frame both pages share, at W = 600: name box, centred name, picture, logo, coach block and footer.
TEST_F(ExportPDFPagesTest, TheFrameStandsWhereThePageSays) {
    const auto source = loadedSource();
    training(*source).title->text = "Rondo <b>4v2</b>";
    const auto page = trainingPage(source, 600, 800);
    EXPECT_EQ(page->drillNameText()->text(), "Rondo <b>4v2</b>") << "a name is text, not markup";
    const auto name = bounds(*page->drillNameText(), *page);
    // The name box keeps 20 free on both sides: 600 - 2 × 20 = 560.
    EXPECT_NEAR(name.x, 20, 0.01);
    EXPECT_NEAR(name.width, 560, 0.01);
    const auto picture = bounds(*page->drillBitmap(), *page);
    // The picture is centred and has a 4:3 shape: 483.33 - 116.67 = 366.67 wide and 350 - 75 = 275
    // high, with 116.67 left over on either side of the 600.
    EXPECT_NEAR(picture.x, 116.67, 0.01);
    EXPECT_NEAR(picture.right(), 483.33, 0.01);
    EXPECT_NEAR(picture.y, 75, 0.01);
    EXPECT_NEAR(picture.bottom(), 350, 0.01);
    // 366.67 × 12 is 4400, and half of that is 2200.
    EXPECT_EQ(page->drillBitmapData()->width(), 2200) << "the first halving of the picture drawn at 12 times";
    // The block below the picture starts 10 under its bottom edge at 350.
    EXPECT_EQ(page->drillFormY(), 360);
    EXPECT_EQ(page->getNotesTextFieldWidth(), 410);

    // The product's logo until the account's: 35 × 35 at (20, 10), then a custom one 32 high.
    page->onLogoLoaded(nullptr);
    EXPECT_EQ(bounds(*page->logo(), *page).x, 20);
    EXPECT_EQ(bounds(*page->logo(), *page).y, 10);
    struct Case {
        int w, h;
        double shownW, shownH;
    };
    // A custom logo is scaled to a height of 32 and keeps its proportions, upwards too: 64 × 128
    // is divided by 4 to 16 × 32, 100 × 32 stays as it is, and 10 × 5 grows by 6.4 to 64 × 32.
    for (const auto& c : std::vector<Case>{{64, 128, 16, 32}, {100, 32, 100, 32}, {10, 5, 64, 32}}) {
        page->onLogoLoaded(std::make_shared<platform::BitmapData>(c.w, c.h));
        const auto logo = bounds(*page->logo(), *page);
        EXPECT_NEAR(logo.width, c.shownW, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(logo.height, c.shownH, 0.01) << c.w << "x" << c.h;
        EXPECT_EQ(logo.x, 20);
    }

    // The coach block: its right edge 28 in; a null record takes it away.
    utils::CoachDetailsData data;
    data.profile = utils::ProfileData{std::nullopt, "Club", "Coach Name", "Role"};
    page->onProfileDataLoaded(data);
    ASSERT_NE(page->coachDetails(), nullptr);
    EXPECT_NEAR(page->coachDetails()->x() + page->coachDetails()->width(), 600 - 28, 0.01);
    page->onProfileDataLoaded(std::nullopt);
    EXPECT_EQ(page->coachDetails(), nullptr);
    main->sceneLayer->removeChild(page);
}

// The footer sits at the page bottom while the content fits and follows content that runs past it.
TEST_F(ExportPDFPagesTest, TheFooterAndThePageFollowTheContent) {
    const auto page = trainingPage(loadedSource(), 600, 800);
    // The footer's height depends on the font, so it is measured here and the expected positions
    // are worked out from it.
    const double h = page->createdUsingText()->height();
    updates = 0;
    // The argument is where the content ends. At 500 there is room, so the page keeps its 800 and
    // the footer stands 8 above the bottom.
    page->drawCreatedUsing(500);
    EXPECT_EQ(page->backgroundHeight(), 800);
    EXPECT_EQ(page->createdUsingText()->y(), 800 - h - 8);
    // At 900 the content is past the page, so the footer starts 8 below it at 908. The page then
    // ends exactly at the footer's lower edge, with no margin under it.
    page->drawCreatedUsing(900);
    EXPECT_EQ(page->backgroundHeight(), 900 + h + 8);
    EXPECT_EQ(page->createdUsingText()->y(), 908);
    // Each call raises one update, whether the page grew or not.
    EXPECT_EQ(updates, 2);

    // Every 128 ms a layout pass with its one "update", until the page leaves the stage.
    updates = 0;
    frames(4, 128);
    EXPECT_EQ(updates, 4);
    main->sceneLayer->removeChild(page);
    EXPECT_FALSE(page->timerRunning());
    frames(4, 128);
    EXPECT_EQ(updates, 4);
}

// Several values are stored one away from what is printed. Hour and minute are stored plus one
// with 0 for unset, so 10 and 6 read "09h : 05m". The number of players is stored minus one, so 0
// reads "1" and 29 reads "30". The area is an index into a table, and an index outside it on
// either side reads "Unknown".
TEST_F(ExportPDFPagesTest, TrainingValuesReadAsPrinted) {
    const auto source = loadedSource();
    // `set` edits the stored node before the page is made, and `read` picks the field whose text
    // is compared with `shown`.
    struct Case {
        const char* name;
        std::function<void(drill::nodes::TrainingNode&)> set;
        std::function<std::string(const ExportPDFPageTrainingPreview&)> read;
        std::string shown;
    };
    using P = ExportPDFPageTrainingPreview;
    const std::vector<Case> cases{
        {"no duration", [](auto& t) { t.duration = 0; }, [](const P& p) { return p.durationText()->text(); }, "N/A"},
        {"45 minutes", [](auto& t) { t.duration = 45; }, [](const P& p) { return p.durationText()->text(); }, "45"},
        {"no time", [](auto& t) { t.hour = 0, t.min = 0; }, [](const P& p) { return p.timeText()->text(); }, "N/A"},
        {"09:05", [](auto& t) { t.hour = 10, t.min = 6; }, [](const P& p) { return p.timeText()->text(); },
         "09h : 05m"},
        {"no minute", [](auto& t) { t.hour = 10, t.min = 0; }, [](const P& p) { return p.timeText()->text(); },
         "09h : N/A"},
        {"first area", [](auto& t) { t.measurement = 0; }, [](const P& p) { return p.measurementText()->text(); },
         "10 x 10"},
        {"area past the table", [](auto& t) { t.measurement = 17; },
         [](const P& p) { return p.measurementText()->text(); }, "Unknown"},
        {"negative area", [](auto& t) { t.measurement = -1; },
         [](const P& p) { return p.measurementText()->text(); }, "Unknown"},
        {"one player", [](auto& t) { t.playersNo = 0; }, [](const P& p) { return p.playersText()->text(); }, "1"},
        {"thirty players", [](auto& t) { t.playersNo = 29; }, [](const P& p) { return p.playersText()->text(); },
         "30"},
        {"a stored date with markup", [](auto& t) { t.date = "<i>5</i> & 6"; },
         [](const P& p) { return p.dateText()->text(); }, "<i>5</i> & 6"},
    };
    // All cases share one source, so earlier edits stay in place; each case therefore sets every
    // value its own field shows. A new page is made each time to read them.
    for (const auto& c : cases) {
        c.set(training(*source));
        const auto page = ExportPDFPageTrainingPreview::create(source, 475, 630, 2);
        EXPECT_EQ(c.read(*page), c.shown) << c.name;
    }
}

// In another language an unset part of the time stays "N/A" and is neither padded nor suffixed.
TEST_F(ExportPDFPagesTest, AnUnsetTimeReadsTheSameInAnotherLanguage) {
    // The table offers a translation for 9965, yet the expected text keeps the plain "N/A",
    // without the "m" that follows a set minute.
    uitest::Translations german("de", {{"9965", "k. A."}});
    const auto source = loadedSource();
    training(*source).hour = 10;
    training(*source).min = 0;
    const auto page = ExportPDFPageTrainingPreview::create(source, 475, 630, 2);
    EXPECT_EQ(page->timeText()->text(), "09h : N/A");
}

// A row label longer than its column in another language takes the gap before the text too and is cut with "..."
// beyond it: its text never runs under its box's edge nor into the row's text.
TEST_F(ExportPDFPagesTest, LongRowLabelsStayInsideTheirColumn) {
    // Two of these translations lack the closing colon, and their labels are still expected to
    // have one. "Beschreibung:" already brings its own.
    uitest::Translations german("de", {{"151", "Zielsetzung"}, {"150", "Beschreibung:"}, {"152", "Coaching-Punkte"},
                                       {"227", "Steigerungsformen:"}});
    const auto page = trainingPage(loadedSource(), 475, 630);
    // Pairs the start of each label with the text field of its row. The last entry is only the
    // beginning of its word, because that label may be cut short.
    const std::vector<std::pair<std::string, std::shared_ptr<popups::export_::exportpdf::MultiLineTextField>>> rows{
        {"Zielsetzung:", page->objectiveTextField}, {"Beschreibung:", page->descriptionTextField},
        {"Coaching-Punkte:", page->coachingTextField}, {"Steigerungs", page->progressionTextField}};
    for (const auto& [start, field] : rows) {
        SCOPED_TRACE(start);
        // Row labels have no accessor, so they are looked for by text among the page's direct
        // children.
        std::shared_ptr<platform::TextField> label;
        for (const auto& child : page->children())
            if (auto text = std::dynamic_pointer_cast<platform::TextField>(child); text && text->text().starts_with(start))
                label = text;
        ASSERT_TRUE(label);
        // The text has to leave 4 of the field's width spare, or it would be clipped at the edge.
        EXPECT_LE(label->textWidth() + 4, label->width()) << label->text();
        EXPECT_LE(label->x() + label->width(), field->x()) << label->text();
    }
    main->sceneLayer->removeChild(page);
}

// Rows at the notes popup's size, masks that re-read only their rows, and overflow reported by any row.
TEST_F(ExportPDFPagesTest, TrainingRowsFollowTheirMasks) {
    const auto source = loadedSource();
    auto& t = training(*source);
    // The rows are emptied before the page is made, so that the positions below are those of the
    // smallest layout.
    for (auto* node : {&t.objective, &t.description, &t.coachingPoints, &t.progression}) (*node)->text = "";
    const auto page = trainingPage(source, 475, 630);
    EXPECT_EQ(page->drillTrainingVOY(), 420);
    // The row text ends at 111.25 + 316.25 = 427.5 on a page 475 wide.
    EXPECT_NEAR(page->objectiveTextField->x(), 111.25, 0.01);
    EXPECT_NEAR(page->objectiveTextField->width(), 316.25, 0.01);
    // The result is where the rows end: 420 + 4 × 25 = 520. That fits, so the page keeps its
    // height of 630.
    EXPECT_EQ(page->drawDrillTrainingVO(0, 20, 420), 520) << "four empty rows 25 apart";
    EXPECT_EQ(page->backgroundHeight(), 630);

    t.description->text = "new description";
    t.objective->text = "new objective";
    // The return value tells whether the text overflows. The objective was changed too, but its
    // row isn't in the mask and stays empty.
    EXPECT_FALSE(page->updateDrillVO(ExportPDFPageTrainingPreview::DESCRIPTION));
    EXPECT_EQ(page->descriptionTextField->text(), "new description");
    EXPECT_EQ(page->objectiveTextField->text(), "") << "only the masked row is read again";
    // An empty mask reads no row again, so the changed objective still doesn't show.
    EXPECT_FALSE(page->updateDrillVO(0));
    EXPECT_EQ(page->objectiveTextField->text(), "");

    std::string longText;
    // 300 × 5 = 1500 characters, far more than the five lines a row may show.
    for (int i = 0; i < 300; ++i) longText += "word ";
    t.coachingPoints->text = longText;
    EXPECT_TRUE(page->updateDrillVO(ExportPDFPageTrainingPreview::ALL));
    // Only the coaching row is too long here; one such row is enough to set the flag for the page.
    EXPECT_TRUE(page->get_overflowFlag());
    EXPECT_LE(page->coachingTextField->numLines(), 5);
    main->sceneLayer->removeChild(page);
}

// Growing rows grow the page; the footer follows them and comes back.
TEST_F(ExportPDFPagesTest, LongTrainingRowsGrowThePage) {
    const auto source = loadedSource();
    auto& t = training(*source);
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "word ";
    for (auto* node : {&t.objective, &t.description, &t.coachingPoints, &t.progression}) (*node)->text = longText;
    // The page is made only 560 high, so that four full rows run past its end.
    const auto page = trainingPage(source, 475, 560);
    EXPECT_GT(page->backgroundHeight(), 560);
    EXPECT_NEAR(page->createdUsingText()->y() + page->createdUsingText()->height(), page->backgroundHeight(), 0.5);
    for (auto* node : {&t.objective, &t.description, &t.coachingPoints, &t.progression}) (*node)->text = "";
    page->updateDrillVO(ExportPDFPageTrainingPreview::ALL);
    // Once the rows are empty the page returns to the height it was made with, and doesn't shrink
    // below it.
    EXPECT_EQ(page->backgroundHeight(), 560);
    main->sceneLayer->removeChild(page);
}

TEST_F(ExportPDFPagesTest, MatchBlockBandsListsAndValues) {
    const auto source = loadedSource();
    auto& m = match(*source);
    // As on the training page, hour and minute are stored plus one: 15 and 6 read "14 : 5". Here
    // the minute isn't padded with a zero.
    m.hour = 15;
    m.min = 6;
    m.formation = 75;
    m.opposition->text = "A very long opposition name that will wrap onto more than one line of its column";
    m.coachName->text = "Coach";
    // Goalkeepers come first in the line-up, which stops at 11 names. From 3 and 10 it takes GK1
    // to GK3 and then P1 to P8, leaving out P9 and P10.
    people(*source, 3, 10, 20);
    const auto page = matchPage(source);
    const auto values = page->valueFields();
    EXPECT_EQ(values[2]->text(), "14 : 5");
    EXPECT_EQ(values[4]->text(), "") << "a formation past the lists";
    // The number of lines depends on the font, so the band's height is worked out from the count
    // found: two lines would give 13 × 2 + 6 + 1 = 33.
    const int oppositionLines = values[1]->numLines();
    ASSERT_GT(oppositionLines, 1);
    EXPECT_NEAR(page->firstRow()->height(), 13 * oppositionLines + 6 + 1, 1) << "the band follows the wrapped value";

    ASSERT_EQ(page->lineupText().size(), 11u);
    EXPECT_EQ(page->lineupText()[2]->text(), "GK3");
    EXPECT_EQ(page->lineupText()[3]->text(), "P1");
    EXPECT_EQ(page->lineupText()[10]->text(), "P8");
    ASSERT_EQ(page->subsText().size(), 20u);
    // Substitutes stand 11 apart, so the twentieth is 19 × 11 = 209 below the first.
    EXPECT_EQ(page->subsText()[19]->y() - page->subsText()[0]->y(), 19 * 11);
    // The position is kept as a number, because the people in the shared source are replaced
    // below.
    const double notesWith20 = page->drillMatchVOY();

    // Twelve goalkeepers alone already pass the limit, so the line-up ends at GK11 and the twelfth
    // is left out.
    people(*source, 12, 0, 0);
    const auto keepers = ExportPDFPageMatchPreview::create(source, 475, 630, 2);
    ASSERT_EQ(keepers->lineupText().size(), 11u);
    EXPECT_EQ(keepers->lineupText()[10]->text(), "GK11");
    people(*source, 0, 0, 0);
    const auto none = ExportPDFPageMatchPreview::create(source, 475, 630, 2);
    // The notes start below the substitutes. Without any they must move up by more than 18 × 11 =
    // 198.
    EXPECT_LT(none->drillMatchVOY(), notesWith20 - 18 * 11);
    main->sceneLayer->removeChild(page);
}

// Stored names hold no markup: a line-up name with a link shows the markup literally and follows nothing.
TEST_F(ExportPDFPagesTest, StoredValuesAreTextNotMarkup) {
    const auto source = loadedSource();
    people(*source, 1, 0, 1);
    const std::string link = "<a href=\"https://example.invalid/\">Click</a>";
    source->get_drillData()->goalkeepers->itemsAs<drill::nodes::PlayerNode>()[0]->name = link;
    match(*source).venue->text = "<font size='40'>Big</font>";
    std::vector<std::string> opened;
    // Records the addresses instead of opening them. The hook is declared after the list it writes
    // to, so it is destroyed first.
    const auto opener = testsupport::ScopedHook::viaSetter(&platform::TextField::setUrlOpener,
                                                           [&](const std::string& url) { opened.push_back(url); });
    const auto page = matchPage(source);
    int links = 0;
    page->lineupText()[0]->addEventListener(platform::TextEvent::LINK, [&](platform::Event&) { ++links; });
    // Text read as markup would come back as "Click" alone; getting the whole string back shows
    // that the tags were kept as characters.
    EXPECT_EQ(page->lineupText()[0]->text(), link);
    EXPECT_EQ(page->valueFields()[3]->text(), "<font size='40'>Big</font>");
    // The click lands near the start of the name, where a link would be. Both ways of following
    // one are watched, the LINK event and the opener, and two frames leave time for a late answer.
    click(*page->lineupText()[0], 5, 5);
    frames(2);
    EXPECT_EQ(links, 0);
    EXPECT_TRUE(opened.empty());
    main->sceneLayer->removeChild(page);
}

TEST_F(ExportPDFPagesTest, MatchNotesAreCutAndThePageGrowsAndShrinks) {
    const auto source = loadedSource();
    auto& m = match(*source);
    m.notes->text = "short notes";
    const auto page = matchPage(source, 475, 560);
    EXPECT_FALSE(page->get_overflowFlag());
    EXPECT_EQ(page->backgroundHeight(), 560);
    std::string longText;
    for (int i = 0; i < 150; ++i) longText += "note ";
    m.notes->text = longText;
    updates = 0;
    // Reads the notes again and returns true because they overflow. The change counts as one
    // update, however much is cut.
    EXPECT_TRUE(page->updateDrillVO(1));
    EXPECT_EQ(updates, 1);
    EXPECT_LE(page->notesTextField->numLines(), 6);
    // rfind with position 0 matches only at the start, so this checks that the text shown is an
    // unchanged beginning of the full notes, with nothing such as "..." added at the cut.
    EXPECT_EQ(longText.rfind(page->get_notesText(), 0), 0u);
    people(*source, 0, 0, 0);
    m.notes->text = "fits again";
    // Shorter notes clear the overflow, so the result always speaks of the current text.
    EXPECT_FALSE(page->updateDrillVO(1));
    EXPECT_EQ(page->get_notesText(), "fits again");

    // The block grown by a long venue pushes the notes; the footer follows the notes, then comes back.
    m.venue->text = longText;
    // The venue belongs to the block of match values, which this method reads again; updateDrillVO
    // above was used for the notes.
    page->updateDrillForm();
    const double grown = page->backgroundHeight();
    EXPECT_GT(grown, 560);
    // The footer's lower edge lies on the bottom of the grown page, within half a unit.
    EXPECT_NEAR(page->createdUsingText()->y(), grown - page->createdUsingText()->height(), 0.5);
    m.venue->text = "";
    updates = 0;
    page->updateDrillForm();
    // Shrinking back raises a single update too, and the page returns to the 560 it was made with.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(page->backgroundHeight(), 560);
    main->sceneLayer->removeChild(page);
}

// The pages as they look: training and match with empty and overflowing notes and 20 substitutes.
TEST_F(ExportPDFPagesTest, PagesLook) {
    const auto source = loadedSource();
    auto& t = training(*source);
    auto& m = match(*source);
    std::string longText;
    // 120 × 14 = 1680 characters, enough to overflow the rows and the notes.
    for (int i = 0; i < 120; ++i) longText += "Pass and move ";
    struct Look {
        const char* name;
        bool training;
        bool full;
    };
    for (const auto& look : std::vector<Look>{{"pdf_training_empty", true, false},
                                              {"pdf_training_full", true, true},
                                              {"pdf_match_empty", false, false},
                                              {"pdf_match_full", false, true}}) {
        // The four looks share one source, so each sets its texts, values and people anew,
        // including the empty ones.
        for (auto* node : {&t.objective, &t.description, &t.coachingPoints, &t.progression, &m.notes})
            (*node)->text = look.full ? longText : "";
        t.title->text = m.title->text = "Rondo 4 v 2";
        t.duration = look.full ? 45 : 0;
        t.hour = look.full ? 10 : 0;
        m.opposition->text = look.full ? "City Juniors" : "";
        people(*source, look.full ? 2 : 0, look.full ? 9 : 0, look.full ? 20 : 0);
        std::shared_ptr<ExportPDFPagePreview> page;
        if (look.training)
            page = trainingPage(source, 475, 630);
        else
            page = matchPage(source, 475, 630);
        // The whole page, however long it has grown, at twice its size.
        platform::BitmapData shot(2 * 475, static_cast<int>(2 * page->backgroundHeight()) + 4, false, 0xFF404040);
        // The bitmap is 950 wide for the 475 of the page and has 4 rows to spare, so rounding the
        // height down to a whole number can't cut the page off.
        platform::Matrix twice;
        twice.scale(2, 2);
        shot.draw(*page, twice);
        // The pictures are written out for viewing by eye only when this variable is set.
        if (std::getenv("VELLORA_KEEP_IMAGES"))
            platform::Image::fromSurface(shot.surface()).savePng(std::string("/tmp/") + look.name + ".png");
        // One golden pins the look of a full match page, at half its size.
        if (std::string(look.name) == "pdf_match_full") {
            // 475 / 2 = 237.5 is rounded up to 238, and the height gets 2 spare rows, so the
            // half-size page fits whole.
            platform::BitmapData half(238, static_cast<int>(page->backgroundHeight() / 2) + 2, false, 0xFF404040);
            // Inside this block `m` is the matrix and hides the match node of the same name.
            platform::Matrix m;
            m.scale(0.5, 0.5);
            half.draw(*page, m, nullptr, "normal", nullptr, true);
            // The tolerance of 6 per colour channel lets small differences in drawing pass. A
            // deliberate change to the match page's look needs a new stored image.
            testing_support::expectImageMatches(platform::Image::fromSurface(half.surface()),
                                                "tests/golden/export_pdf_match_page.png", {.channelTolerance = 6});
        }
        // Takes the page away before the next look is shown, so pages don't pile up on the stage
        // with their timers running.
        main->sceneLayer->removeChild(page);
    }
}

} // namespace
