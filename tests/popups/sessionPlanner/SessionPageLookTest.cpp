/*
 * Draws whole session pages inside a RightPopup and checks them by golden image, by single pixels
 * and by measured text positions. The fixture fills one SessionModel and the picture cache, and
 * each pass then builds a new popup, feeds it the model, reads the result and takes the popup off
 * the stage again. Pictures arrive by polling, so app time has to be advanced before a frame that
 * should contain them. The two helper functions find a text field by how its text starts and work
 * out where its lines end, which lets the header tests compare positions without knowing the
 * page's structure.
 */
#include "common/Translations.h"
#include "common/UiStage.h"
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/RightPopup.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "support/ImageMatch.h"
#include "platform/TextField.h"
#include "api/CustomImages.h"
#include "utils/TextUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace popups::sessionPlanner;

// The panel at the planner's size with a four-drill session, the default logo and a coach block, one layout per
// frame; two layouts are kept as goldens.
class SessionPageLookTest : public uitest::UiStage {
protected:
    // Created before any popup. Neither the popup nor the model is handed this object, so it has
    // to exist, with its pictures in place, before pages start asking for them by path.
    std::shared_ptr<DrillPitchImageCache> cache = DrillPitchImageCache::create();
    std::shared_ptr<SessionModel> model = SessionModel::create();

    SessionPageLookTest() {
        utils::CustomImages::reset();
        // Leaves 5 pixels around the 470 x 600 popup that is shown at (5, 5): 5 + 470 + 5 = 480
        // and 5 + 600 + 5 = 610.
        input.resize(480, 610);
        model->name = "Pressing in pairs";
        // The & and < are deliberate input: the page has to show them as plain characters and not
        // read them as markup.
        model->objective = "Win the ball back within 5 seconds & keep <3 touches";
        model->date = "05/03/2024";
        model->hour = "9";
        model->min = "5";
        model->duration = "60 mins";
        model->level = "0,1";
        // One colour per drill, so a picture drawn in the wrong block can be told from the right
        // one in a frame.
        const std::uint32_t colours[] = {0xFF2E7D32, 0xFF1565C0, 0xFFEF6C00, 0xFF6A1B9A};
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            auto entry = DrillVOModel::create("Drills/d" + n + ".drl");
            entry->drillData = drill::DrillData::create("d" + n);
            auto& training = *entry->drillData->notes->training;
            training.title->text = "Drill " + n + ": rondo 4 v 2";
            training.objective->text = "Keep possession under pressure.";
            training.description->text = "Four attackers keep the ball from two defenders in a 10 x 10 m square.";
            training.coachingPoints->text = "Open body shape, first touch away from pressure.";
            training.progression->text = "Two touches only.";
            entry->imagePNGColorPath = "/pictures/look" + n + ".png";
            const std::uint32_t colour = colours[i];
            // The path is the key under which the page later finds the picture. The maker receives
            // the size from its caller and holds its colour by value, so it does not depend on
            // this loop iteration still running.
            cache->cacheDrillPitch(*entry->imagePNGColorPath, [colour](int w, int h) {
                auto bitmap = std::make_shared<platform::BitmapData>(w, h, false, 0xFF4CAF50);
                // A centred block from 30 to 70 percent of each side; in a picture 200 wide it
                // runs from 60 to 140. The green around it makes a cropped or shifted picture
                // visible.
                bitmap->fillRect({w * 0.3, h * 0.3, w * 0.4, h * 0.4}, colour);
                return bitmap;
            });
            // The flags stand for objective, description, coaching points and progression, in that
            // order. Layout 1 reads the Notes4 set, the other layouts read Notes2, so both are
            // filled to give every layout notes to draw.
            entry->selectedNotes[LayoutType::Notes2] = {false, true, true, false};
            entry->selectedNotes[LayoutType::Notes4] = {true, true, true, true};
            model->drillVOModels.push_back(entry);
        }
    }
    // The custom images and the cache are reached without going through the fixture, so both are
    // renewed here to keep this test's state out of the next one.
    ~SessionPageLookTest() override {
        utils::CustomImages::reset();
        DrillPitchImageCache::create();
    }

    // Builds a new popup, gives it logo, coach block and model, waits for the pictures, captures
    // the frame under the given name and removes the popup. A null logo selects the default one.
    // Logo and coach data come before the model, and the popup keeps them for the pages it builds
    // afterwards.
    platform::Image render(const std::string& layout, const std::string& name, bool withChooser = false) {
        auto popup = show(RightPopup::create(470, 600), 5, 5);
        popup->onLogoLoaded(nullptr);
        popup->onProfileDataLoaded(
            utils::CoachDetailsData{utils::ProfileData{"UEFA B", "FC Riverside", "Alex Morgan", "Head Coach"},
                                    std::make_shared<platform::BitmapData>(64, 64, false, 0xFF8D6E63)});
        model->layout = layout;
        popup->updateFromModel(model);
        // Three poll periods give the pages time to pick up their cached pictures. The buttons
        // used below also appear only once a picture has been answered.
        app->advance(3 * DrillPitchImageCache::POLL_MS);
        // Works only with layout "2": the page is taken from the second column, and an update
        // builds pages just for the column that the model's layout names. With another layout that
        // column would have no first page.
        if (withChooser) {
            // The pointer over the first picture shows its buttons; the middle one opens the chooser.
            auto& page = *popup->sessionPDFPreview2->pages[0];
            const auto& drill = page.drawnDrills()[0];
            // The mouse input takes stage coordinates, so the point is converted from the box's
            // own space, which takes in the popup's offset of 5 and every container in between.
            const auto at = drill.box->localToGlobal({20, 20});
            input.mouseMove(at.x, at.y);
            // The move has to be processed before the buttons' visibility is read.
            app->runUntilIdle();
            EXPECT_TRUE(drill.buttons->visible());
            drill.buttons->settingsButton->onImageButtonClick();
            EXPECT_NE(page.drillVODrop, nullptr);
        }
        // The frame has to be captured while the popup is still on the stage; removing it
        // afterwards keeps it from showing up in the next render.
        auto image = frame(name);
        stage.removeChild(popup);
        return image;
    }
};

TEST_F(SessionPageLookTest, EveryLayoutInEnglishAndGerman) {
    for (const char* layout : {"1", "2", "3", "4"}) {
        // The probed pixel is (240, 30), where both leading fives are the popup's offset on the
        // stage.
        const auto image = render(layout, std::string("session_page_en_") + layout);
        // The page is white where no block stands, the first picture box is drawn.
        EXPECT_EQ(rgb(image, 5 + 35 + 200, 5 + 25), 0xFFFFFFu) << layout;
        // The loop variable is a C string, so it is wrapped in std::string to compare characters
        // and not pointers. The golden may differ by up to 6 in a colour channel.
        if (std::string(layout) == "1")
            testing_support::expectImageMatches(image, "tests/golden/session_page_layout1.png", {.channelTolerance = 6});
        if (std::string(layout) == "4")
            testing_support::expectImageMatches(image, "tests/golden/session_page_layout4.png", {.channelTolerance = 6});
    }
    // Declared after the English loop because it stays in force until the end of the test. Each
    // render builds its popup anew, so the labels below are created with these texts.
    uitest::Translations german("de", {{"218", "Datum:"},
                                       {"222", "Dauer:"},
                                       {"220", "Uhrzeit:"},
                                       {"9967", "Altersstufe:"},
                                       {"197", "Ziel der Einheit:"},
                                       {"151", "Zielsetzung"},
                                       {"150", "Beschreibung"},
                                       {"226", "Coaching-Punkte:"},
                                       {"227", "Weiterentwicklung:"},
                                       {"189", "Seite"},
                                       {"198", "Erstellt mit Quenlin Vellora"},
                                       {"614", "Bis zu 2 anzeigen"},
                                       {"152", "Coaching-Punkte"},
                                       {"153", "Weiterentwicklung"}});
    for (const char* layout : {"1", "2", "3", "4"}) render(layout, std::string("session_page_de_") + layout);
    render("2", "session_page_de_chooser", true);
}

// The page's text field whose text starts with `start`, searched depth first.
std::shared_ptr<platform::TextField> fieldStarting(const platform::DisplayObjectContainer& root,
                                                   const std::string& start) {
    // Children are visited in display order and each one's subtree is finished before the next
    // sibling, so when several fields start alike the first one met is returned.
    for (int i = 0; i < root.numChildren(); ++i) {
        const auto child = root.getChildAt(i);
        if (const auto field = std::dynamic_pointer_cast<platform::TextField>(child))
            if (field->text().starts_with(start)) return field;
        if (const auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
            if (auto found = fieldStarting(*inner, start)) return found;
    }
    // Null means that no field matched; the callers assert on this before they use the result.
    return nullptr;
}

// Where a field's lines end below its top, and where its first line's ink ends to the right, in its parent.
double linesBottom(const platform::TextField& field) {
    // Text starts 2 pixels below the field's top. Leading counts only between lines: at y 0, two
    // lines with ascent 6, descent 2 and leading 1 end at 2 + 9 + 8 = 19. A field without lines
    // gives y + 2.
    double bottom = field.y() + 2;
    for (int i = 0; i < field.numLines(); ++i) {
        const auto m = field.getLineMetrics(i);
        bottom += m.ascent + m.descent + (i + 1 < field.numLines() ? m.leading : 0);
    }
    return bottom;
}

// The header's second row stays below its first and inside the 25-pixel box; the foot line shows whole and ends
// before the page number, at every layout and in a long-text language.
TEST_F(SessionPageLookTest, HeaderRowsAndFootLineKeepApart) {
    for (const char* language : {"en", "de"}) {
        // Chooses the installed texts and also the prefixes searched for below, so the two have to
        // stay in step.
        const bool de = std::string(language) == "de";
        // The built-in foot line, and its German.
        const uitest::Translations texts(
            language, {{"218", de ? "Datum:" : "Date:"},
                       {"220", de ? "Uhrzeit:" : "Time:"},
                       {"222", de ? "Dauer:" : "Duration:"},
                       {"189", de ? "Seite" : "Page"},
                       {"198", de ? "Erstellt mit Quenlin Vellora | © 2023 Vellora Coaching Software Ltd. Alle Rechte "
                                    "vorbehalten."
                                  : "Created using Quenlin Vellora | © 2023 Vellora Coaching Software Ltd. All rights "
                                    "reserved."}});
        // The layouts with the fewest and the most drills on a page.
        for (const char* layout : {"1", "4"}) {
            SCOPED_TRACE(std::string(language) + " layout " + layout);
            auto popup = show(RightPopup::create(470, 600), 5, 5);
            popup->onLogoLoaded(nullptr);
            model->layout = layout;
            popup->updateFromModel(model);
            app->advance(3 * DrillPitchImageCache::POLL_MS);
            // Only the column of the model's layout has pages after the update, so the column has
            // to be picked by the same value.
            const auto& preview = std::string(layout) == "1" ? popup->sessionPDFPreview1 : popup->sessionPDFPreview4;
            ASSERT_FALSE(preview->pages.empty());
            const auto& page = *preview->pages.at(0);
            const auto date = fieldStarting(page, de ? "Datum:" : "Date:");
            const auto time = fieldStarting(page, de ? "Uhrzeit:" : "Time:");
            ASSERT_TRUE(date && time);
            // The 2 is added to compare the top of the time's text, not of its field, with the end
            // of the date's last line. The fields may overlap as long as their text does not.
            EXPECT_GE(time->y() + 2, linesBottom(*date)) << "the second row is drawn over the first";
            EXPECT_LE(linesBottom(*time), 25) << "the second row leaves its box";
            const auto foot = fieldStarting(page, de ? "Erstellt" : "Created");
            const auto number = fieldStarting(page, de ? "Seite" : "Page");
            ASSERT_TRUE(foot && number);
            EXPECT_GE(foot->height(), utils::TextUtil::calculateHeight(*foot)) << "the foot line is cut";
            // The right end of the text is the field's left edge, the 2-pixel inset and the line's
            // width: a foot line at x 8 and 300 wide ends at 310, and the page number must not
            // start before that.
            EXPECT_LE(foot->x() + 2 + foot->getLineMetrics(0).width, number->x())
                << "the foot line runs under the page number";
            frame(std::string("session_page_apart_") + language + "_" + layout);
            stage.removeChild(popup);
        }
    }
}

// The header's objective box holds its label and the objective whole inside its outline, in English and with the
// long German catalogue: the label wraps only between words and the objective is shortened, never cut at an edge.
TEST_F(SessionPageLookTest, ObjectiveLabelAndTextStayInsideTheirBox) {
    // Long enough that it cannot fit the box, which forces the shortening that the last check
    // looks for.
    model->objective = "Win the ball back through quick pressing and cover the passing lanes of the opponent";
    for (const char* language : {"en", "de"}) {
        // Holds a catalogue only in the German pass. It is destroyed at the end of each language's
        // iteration, and the English pass runs without any replacement texts.
        std::optional<uitest::Translations> german;
        if (std::string(language) == "de") german.emplace("de", uitest::germanCatalogue());
        // The start of the label is enough to find it. The search for "Session" is not misled by
        // the name bar's fallback "Session / Topic Name", because the fixture sets a session name.
        const std::string caption = german ? "Ziel der" : "Session";
        for (const char* layout : {"1", "4"}) {
            SCOPED_TRACE(std::string(language) + " layout " + layout);
            auto popup = show(RightPopup::create(470, 600), 5, 5);
            model->layout = layout;
            popup->updateFromModel(model);
            const auto& preview = std::string(layout) == "1" ? popup->sessionPDFPreview1 : popup->sessionPDFPreview4;
            ASSERT_FALSE(preview->pages.empty());
            const auto label = fieldStarting(*preview->pages.at(0), caption);
            // Searched by its first words, since the shown text is shortened and no longer equals
            // the model's objective.
            const auto objective = fieldStarting(*preview->pages.at(0), "Win the ball");
            ASSERT_TRUE(label && objective);
            // Label and objective must share this parent: their x and y values are compared with
            // each other and with the box's size, which makes sense only in one coordinate space.
            const auto* box = label->parent();
            ASSERT_EQ(objective->parent(), box);
            const double boxWidth = box->width() - 1; // the outline's line
            EXPECT_TRUE(utils::TextUtil::wrapsBetweenWords(*label)) << label->text();
            EXPECT_GE(label->y() + 2, 0) << "the label leaves its box at the top";
            EXPECT_LE(linesBottom(*label), 25) << "the label runs across the box's bottom border";
            // The label may wrap, so its right end is that of its widest line and not of its
            // first.
            double labelRight = 0;
            for (int i = 0; i < label->numLines(); ++i)
                labelRight = std::max(labelRight, label->x() + 2 + label->getLineMetrics(i).width);
            EXPECT_LE(labelRight, objective->x() + 2) << "the objective runs into its label";
            for (int i = 0; i < objective->numLines(); ++i)
                EXPECT_LE(objective->x() + 2 + objective->getLineMetrics(i).width, boxWidth) << "line " << i;
            EXPECT_LE(linesBottom(*objective), 25) << "the objective runs below its box";
            // Proves that the text really was shortened; an objective that simply fitted would
            // pass all the limits above.
            EXPECT_TRUE(objective->text().ends_with("...")) << objective->text();
            stage.removeChild(popup);
        }
    }
}

} // namespace
