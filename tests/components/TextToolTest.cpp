/*
 * Drives text boxes and bubbles on a test stage with input events and rendered frames, then
 * compares the outcome with the ToolData record behind each tool. A test fills a record, builds
 * the tool from it and places it, so edits made through the tool can be read back from the same
 * shared record. Points travel as text, which a tool parses on creation and writes again in the
 * same format. The font language is static state and has to be put in order by the test that
 * changes it.
 */
#include "PitchStage.h"

#include "components/editor/tools/TextTool.h"
#include "components/editor/tools/TextToolBubble.h"
#include "constants/Typography.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Image.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <SDL2/SDL_keycode.h>

using namespace components::editor;
using components::editor::tools::TextTool;
using editor::editor::data::ToolData;
using pitch_test::PitchStage;
using rightmenu::tools::TextAlign;

namespace {

// Leaves points and text unset, which makes a tool fall back to its default shape and the
// placeholder. Tests that need stored values set them before calling create.
std::shared_ptr<ToolData> textRecord() {
    auto r = std::make_shared<ToolData>();
    r->type = ToolData::TYPE_TEXT_TOOL_RECTANGLE;
    r->color = 0x000000;
    r->textSize = 14;
    return r;
}

} // namespace

class TextBoxes : public PitchStage {};

TEST_F(TextBoxes, ANewBoxShowsTheTranslatedPlaceholderUntilTheCoachTypes) {
    pitch_test::FakeLanguage language;
    auto r = textRecord();
    auto box = place(TextTool::create(r, false), 100, 100);
    // A new box writes its default corners into the record at once, without an edit; a bubble
    // leaves the record's points unset.
    EXPECT_EQ(*r->points, "0,0,120,50");
    EXPECT_EQ(*r->text, "Type your text");
    EXPECT_EQ(r->textAlign, TextAlign::CENTER);
    EXPECT_FALSE(box->borderSprite->visible());
    auto typed = place(TextTool::create(textRecord(), false), 100, 200);
    auto stored = textRecord();
    stored->text = "Kept";
    auto fromFile = place(TextTool::create(stored, false), 250, 100);

    typed->set_isSelected(true);
    app->stage().setFocus(typed->textLabel);
    // Selecting the whole placeholder first makes the typed characters replace it; otherwise they
    // would be added to it.
    typed->textLabel->setSelection(0, typed->textLabel->length());
    int canvasKeys = 0;
    canvas->addEventListener(platform::KeyboardEvent::KEY_DOWN, [&] { ++canvasKeys; });
    app->input().typeText("Press high");
    app->input().keyDown(SDLK_a);
    EXPECT_EQ(canvasKeys, 0) << "typing never reaches the canvas";
    EXPECT_EQ(*typed->toolData().text, "Press high");

    language.switchTo({{"253", "Text eingeben"}});
    EXPECT_EQ(*r->text, "Text eingeben") << "the untouched placeholder follows the language";
    EXPECT_EQ(*typed->toolData().text, "Press high") << "typed text stays";
    EXPECT_EQ(*stored->text, "Kept");
    // fromFile is still alive at the check below, so an empty callback list also proves that a box
    // with stored text holds no registration.
    box->dispose();
    typed->dispose();
    EXPECT_TRUE(language.callbacks.empty()) << "no registration outlives its box";
}

TEST_F(TextBoxes, TheGrabBandSelectsWhileTheInsideBelongsToTheText) {
    auto box = place(TextTool::create(textRecord(), false), 100, 100);
    int canvasPresses = 0;
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });
    box->set_isSelected(true);
    app->input().mouseDown(160, 125);  // on the text of a selected box
    app->input().mouseUp(160, 125);
    EXPECT_EQ(canvasPresses, 0) << "the press places the caret";
    // The box's left edge is at x = 100: 95 is 5 pixels outside and hits, 85 is 15 pixels outside
    // and misses. The point (160, 125) is the centre of the 120 by 50 box.
    EXPECT_EQ(box->borderSprite->hitTestPoint(95, 125, true), true) << "in the band";
    EXPECT_EQ(box->borderSprite->hitTestPoint(160, 125, true), false) << "the inside stays open";
    EXPECT_EQ(box->borderSprite->hitTestPoint(85, 125, true), false) << "past the band";
    const auto image = app->renderFrame();
    // The frame's thickness is 0, drawn as a hairline: the top edge row turns clearly yellow (less blue).
    const auto blue = [&](int y) { return platform::pixelAt(image, 160, y) & 0xFF; };
    // The edge at y = 100 lies between pixel rows 99 and 100 and either may carry the line, so the
    // row with less blue is taken. White has blue 255, pure yellow 0.
    EXPECT_LT(std::min(blue(99), blue(100)), 160u) << "the hairline frame";
    EXPECT_EQ(blue(103), 0xFFu) << "only one pixel wide";
}

TEST_F(TextBoxes, CornersStylesAndFontsKeepTheRecordInStep) {
    auto r = textRecord();
    auto box = place(TextTool::create(r, false), 100, 100);
    box->set_points("10.5,20,130,70.25");
    EXPECT_EQ(*r->points, "10.5,20,130,70.25");
    // The text starts 4 pixels inside the left corner: 10.5 + 4 = 14.5.
    EXPECT_EQ(box->textContainer->x(), 14.5);
    box->set_isBold(true);
    box->set_isItalic(true);
    EXPECT_TRUE(r->textIsBold && r->textIsItalic);
    const auto bi = box->getTextFormat();
    // Passing true asks for the format used on hyphens: with bold and italic both on, it takes the
    // bold face "b" instead of "bi" and clears italic.
    const auto hyphen = box->getTextFormat(true);
    EXPECT_EQ(*bi.font, constants::Typography::FONT_NAME_TEXT_TOOLS.at("bi").getName());
    EXPECT_EQ(*hyphen.font, constants::Typography::FONT_NAME_TEXT_TOOLS.at("b").getName());
    EXPECT_FALSE(*hyphen.italic);
    box->set_text("a-b");
    box->updateTextLabelSize();
    EXPECT_EQ(box->textLabel->getTextFormat(1, 2).font, hyphen.font) << "the hyphen stands upright";
    EXPECT_EQ(box->textLabel->getTextFormat(0, 1).font, bi.font);

    auto unicode = place(TextTool::create(textRecord(), true), 300, 100);
    unicode->set_isBold(true);
    EXPECT_EQ(*unicode->getTextFormat().font,
              constants::Typography::getFontForLangFromMap(constants::Typography::FONT_NAME, "_").getName());
    // A language without an entry in the font map falls back to the "_" entry. LANG is static, so
    // it has to be "_" again before other tests read it.
    constants::Typography::LANG = "XX";
    EXPECT_EQ(*unicode->getTextFormat().font,
              constants::Typography::getFontForLangFromMap(constants::Typography::FONT_NAME, "_").getName());
    constants::Typography::LANG = "_";

    // Covers no text, too few numbers, letters, empty fields and 1e400, which is too large for a
    // double. Nothing is asserted: the loop passes if building and rendering get through each.
    for (const char* text : {"", "1", "a,b,c", ",,,", "1e400,2,3,4"}) {
        auto odd = textRecord();
        odd->points = text;
        place(TextTool::create(odd, false));
        app->renderFrame();
    }
}

class Bubbles : public PitchStage {};

TEST_F(Bubbles, ANewBubbleHasItsDefaultShapeAndWritesItBack) {
    auto r = textRecord();
    r->type = ToolData::TYPE_TEXT_TOOL_BUBBLE;
    r->lineColor = 0x000000;
    r->fillColor = 0xFFFFFF;
    r->lineStroke = 1;
    auto bubble = place(tools::TextToolBubble::create(r, false), 100, 100);
    // ctrl1 holds the top right point, ctrl2 the gray, ctrl3 the red and ctrl4 the green one.
    EXPECT_EQ(bubble->get_points(), "##ctrl1:115,0##ctrl2:12.5,120##ctrl3:39.45,60##ctrl4:29.5,60");
    EXPECT_FALSE(r->points) << "only a drag writes the points";
    EXPECT_EQ(*r->text, "Type your text");
    EXPECT_EQ(bubble->bottomGreenCircle->x(), 29.5);
    EXPECT_EQ(bubble->bottomRedCircle->x(), 39.45);
    // The gray circle sits 7.5 above its stored value, 120 - 7.5 = 112.5, while the red and green
    // circles take their x unchanged.
    EXPECT_EQ(bubble->bottomGrayCircle->y(), 112.5);
    EXPECT_FALSE(bubble->topRightCircle->visible());
    const auto image = app->renderFrame();
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 160, 190), 0xFFFFFFFF, 4)) << "the body";
    EXPECT_TRUE(platform::colorMatches(platform::pixelAt(image, 100 + 7.5 + 22, 100 + 7.5 + 90), 0xFFFFFFFF, 4))
        << "the tail";

    bubble->set_isSelected(true);
    const auto red = bubble->bottomRedCircle->localToGlobal({0, 0});
    const auto green = bubble->bottomGreenCircle->localToGlobal({0, 0});
    // Drags red from x 39.45 onto green at 29.5. Red cannot meet or pass green and stops 5 to its
    // right, at 34.5.
    app->input().mouseDown(red.x, red.y);
    app->input().mouseMove(green.x, green.y);
    app->input().mouseUp(green.x, green.y);
    EXPECT_DOUBLE_EQ(bubble->bottomRedPointOffsetX, bubble->bottomGreenPointOffsetX + 5);
    ASSERT_TRUE(r->points);
    auto rebuilt = place(tools::TextToolBubble::create(std::make_shared<ToolData>(*r), false), 300, 100);
    EXPECT_EQ(rebuilt->get_points(), *r->points);
}

TEST_F(Bubbles, ValuesAPointsTextLacksAreNotNumbersSoNothingIsDrawnAtTheOrigin) {
    using tools::TextToolBubble;
    // Member pointers let one loop check different fields for each text; fields left out of a list
    // are not checked.
    struct Case {
        const char* text;
        std::vector<double TextToolBubble::*> missing;
    };
    // An empty number counts as missing too: "##ctrl3:,7" has a y of 7 but no x, so only the red x
    // is listed. Entries are found by key and not by their position in the text.
    const Case cases[] = {
        {"##ctrl1:abc", {&TextToolBubble::topRightPointX, &TextToolBubble::topRightPointY}},
        {"##ctrl1", {&TextToolBubble::topRightPointX, &TextToolBubble::topRightPointY}},
        {"##ctrl1:5", {&TextToolBubble::topRightPointY}},
        {"##ctrl3:,7", {&TextToolBubble::bottomRedPointOffsetX}},
        {"##ctrl4:3", {&TextToolBubble::bottomGreenPointOffsetY}},
        // A key the text lacks altogether reads as an entry without values.
        {"##ctrl1:115,0##ctrl3:39.45,60##ctrl4:29.5,60",
         {&TextToolBubble::bottomGrayPointOffsetX, &TextToolBubble::bottomGrayPointOffsetY}},
        {"##ctrl2:12.5,120##ctrl3:39.45,60##ctrl4:29.5,60",
         {&TextToolBubble::topRightPointX, &TextToolBubble::topRightPointY}},
        {"##ctrl2:12.5,120##ctrl1:115,0##ctrl4:29.5,60",
         {&TextToolBubble::bottomRedPointOffsetX, &TextToolBubble::bottomRedPointOffsetY}},
        {"##ctrl2:12.5,120##ctrl3:39.45,60##ctrl1:115,0",
         {&TextToolBubble::bottomGreenPointOffsetX, &TextToolBubble::bottomGreenPointOffsetY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = textRecord();
        r->type = ToolData::TYPE_TEXT_TOOL_BUBBLE;
        r->points = c.text;
        auto bubble = place(TextToolBubble::create(r, false), 100, 100);
        for (const auto field : c.missing) EXPECT_TRUE(std::isnan((*bubble).*field));
        // One NaN coordinate is enough to leave the whole outline undrawn, which a width of 0
        // shows.
        EXPECT_EQ(bubble->borderSprite->width(), 0) << "no outline";
        bubble->dispose();
    }
}

TEST_F(Bubbles, MalformedPointsTextsNeverCrash) {
    for (const char* text : {"", "##", "##ctrl1", "##ctrl1:5", "##ctrl9:1,2", "ctrl1:1,2", "##ctrl1:a,b##ctrl3:,",
                             "##ctrl3:1e400,2##ctrl2:-1e400,nan"}) {
        auto r = textRecord();
        r->type = ToolData::TYPE_TEXT_TOOL_BUBBLE;
        r->points = text;
        auto bubble = place(tools::TextToolBubble::create(r, false));
        bubble->set_isSelected(true);
        app->renderFrame();
        bubble->dispose();
    }
}

// Italic shows in both font choices, with bold off and on: the editor's text tools use the language's interface
// font, whose italic faces are registered too.
TEST_F(TextBoxes, ItalicSlantsTheTextInEitherFontChoice) {
    for (const bool unicode : {true, false})
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(unicode ? "interface font" : "text tools' fonts") + (bold ? ", bold" : ""));
            auto box = place(TextTool::create(textRecord(), unicode), 100, 100);
            box->set_points("0,0,300,60");
            box->set_text("Italic Hello");
            box->set_isBold(bold);
            box->updateTextLabelSize();
            // Between the two frames only the italic flag changes, so a difference in the pixels
            // has to come from the slant.
            const auto upright = app->renderFrame();
            box->set_isItalic(true);
            const auto slanted = app->renderFrame();
            EXPECT_NE(upright.pixels, slanted.pixels);
            // Without this the next round's frames would also hold this box at the same spot.
            canvas->removeChild(box);
        }
}
