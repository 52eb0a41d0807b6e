#include "RightMenuStage.h"

#include "common/ui/ColorPicker.h"
#include "components/editor/tools/LineArcTool.h"
#include "components/editor/tools/RectangleTool.h"
#include "components/editor/tools/TextTool.h"
#include "components/editor/tools/TextToolBubble.h"
#include "components/editor/tools/ToolSettingDefaults.h"
#include "editor/editor/data/ToolData.h"
#include "rightmenu/ToolsSlideIn.h"

namespace {

using components::editor::tools::ToolSettingDefaults;
using editor::editor::data::ObjectData;
using editor::editor::data::ToolData;
using events::RightPanelEvent;
using rightmenu::ToolsSlideIn;
using rightmenu::tools::TextAlign;
using rightmenu::tools::TextOptions;

struct ToolsSection : rightmenu_test::RightMenuStage {
    std::shared_ptr<components::editor::DefaultsRecord> saved =
        std::make_shared<components::editor::DefaultsRecord>(*ToolSettingDefaults::getInstance().get_defaults());
    std::shared_ptr<ToolsSlideIn> section = ToolsSlideIn::create(300, 500);

    ToolsSection() {
        panel->addChild(section);
        section->set_label("Tools");
    }
    ~ToolsSection() override { ToolSettingDefaults::getInstance().setDefaults(saved); }

    std::shared_ptr<ToolData> clickTile(const std::string& type) {
        received.clear();
        clickOn(*section->pictureOf(type));
        EXPECT_EQ(received.size(), 1u);
        if (received.empty()) return nullptr;
        return std::dynamic_pointer_cast<ToolData>(std::any_cast<std::shared_ptr<ObjectData>>(received[0].data));
    }
    // What a colour dot does when the coach commits a colour in its panel.
    void pick(const std::string& pickerType, std::uint32_t color) {
        const auto& picker = section->dotOf(pickerType)->colorPicker();
        picker->set_color(color);
        picker->dispatchEvent(RightPanelEvent(RightPanelEvent::CHANGE_OBJECT_COLOR));
    }
    drill::Value defaultOf(const char* key) const {
        return components::editor::valueOf(*ToolSettingDefaults::getInstance().get_defaults(), key);
    }
    std::uint32_t dotColor(const std::string& type) const { return section->dotOf(type)->colorPicker()->get_color(); }
    void clickStroke(const std::shared_ptr<rightmenu::common::SelectionGroup>& row, int index) {
        clickOn(*row->items[static_cast<std::size_t>(index)]->displayObject);
    }
    static std::shared_ptr<ToolData> record(const char* type, std::int32_t color, double lineStroke = 1,
                                            double arrowStroke = 1) {
        auto r = std::make_shared<ToolData>();
        r->type = type;
        r->color = color;
        r->lineStroke = lineStroke;
        r->arrowStroke = arrowStroke;
        return r;
    }
};

TEST_F(ToolsSection, EveryTileSendsARecordBuiltFromTheDefaults) {
    struct Case {
        const char* type;
        const char* event;
        std::int32_t color;
        double lineStroke, arrowStroke;
        bool isDashed;
        std::int32_t lineColor, fillColor, textSize, wiggleCount;
        double fillAlpha;
    };
    const ToolData fresh;
    const Case cases[] = {
        {"tools.stright_line", RightPanelEvent::DRAW_LINE, 0x000000, 1.8, 3.75, false, 0, 0, 0, fresh.wiggleCount, 0},
        {"tools.stright_line_dashed", RightPanelEvent::DRAW_LINE, 0xFFFF00, 1.8, 3.75, true, 0, 0, 0, 0, 0},
        {"tools.arc_line_dashed", RightPanelEvent::DRAW_LINE, 0xFFFF00, 1.8, 3.75, true, 0, 0, 0, 0, 0},
        {"tools.wave_line_dashed", RightPanelEvent::DRAW_LINE, 0x000000, 1.8, 3.75, true, 0, 0, 0, 30, 0},
        {"tools.rectangle_shape", RightPanelEvent::ADD_OBJECT_TO_PITCH, 0xFFFFFF, 1.8, 1, false, 0xFFFFFF, 0, 0, 0,
         0.2},
        {"tools.oval_shape", RightPanelEvent::ADD_OBJECT_TO_PITCH, 0xFFFFFF, 1.8, 1, false, 0xFFFFFF, 0, 0, 0, 0.2},
        {"tools.text_tool_rectangle", RightPanelEvent::ADD_OBJECT_TO_PITCH, 0x000000, 1, 1, false, 0, 0, 12, 0, 0},
        {"tools.text_tool_bubble", RightPanelEvent::ADD_OBJECT_TO_PITCH, 0x000000, 1, 1, false, 0, 0xFFFFFF, 14, 0, 0},
    };
    frame("tools-section");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto r = clickTile(c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(received[0].type, c.event);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->color, c.color);
        EXPECT_EQ(r->lineStroke, c.lineStroke);
        EXPECT_EQ(r->arrowStroke, c.arrowStroke);
        EXPECT_EQ(r->isDashed, c.isDashed);
        EXPECT_EQ(r->lineColor, c.lineColor);
        EXPECT_EQ(r->fillColor, c.fillColor);
        EXPECT_EQ(r->textSize, c.textSize);
        EXPECT_EQ(r->wiggleCount, c.wiggleCount);
        EXPECT_EQ(r->fillAlpha, c.fillAlpha);
        if (c.textSize) {
            EXPECT_EQ(r->textAlign, TextAlign::CENTER);
            EXPECT_FALSE(r->textIsBold || r->textIsItalic || r->textIsUnderline);
        }
    }
    const auto first = clickTile("tools.arc_line");
    EXPECT_NE(first, clickTile("tools.arc_line")) << "a fresh record every click";
}

TEST_F(ToolsSection, StrokeRowsWriteTheLineDefaultsAndTellTheEditor) {
    EXPECT_EQ(section->strokeRow()->get_selectedIndex(), 1);
    EXPECT_EQ(section->arrowRow()->get_selectedIndex(), 2);
    EXPECT_TRUE(received.empty()) << "building raises no stroke event";
    struct Case {
        bool arrow;
        int index;
        double value;
    };
    for (const auto& c : {Case{false, 0, 1}, Case{false, 1, 1.8}, Case{true, 0, 0}, Case{false, 2, 3}}) {
        received.clear();
        clickStroke(c.arrow ? section->arrowRow() : section->strokeRow(), c.index);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].type,
                  c.arrow ? RightPanelEvent::CHANGE_PEN_ARROW_STROKE : RightPanelEvent::CHANGE_PEN_LINE_STROKE);
        EXPECT_EQ(std::any_cast<double>(received[0].data), c.value);
        EXPECT_EQ(drill::toDouble(defaultOf(c.arrow ? "arrowStroke" : "lineStroke")), c.value);
    }
    EXPECT_EQ(clickTile("tools.stright_line")->lineStroke, 3);
    EXPECT_EQ(clickTile("tools.stright_line")->arrowStroke, 0);
    EXPECT_EQ(clickTile("tools.rectangle_shape")->lineStroke, 1.8) << "only the line keys change";
}

TEST_F(ToolsSection, AFollowedDrawingShowsItsStyleAndASingleOneMakesItsStrokesTheDefaults) {
    auto arc = components::editor::tools::LineArcTool::create(record("tools.arc_line_dashed", 0xFF0000, 3, 5));
    auto odd = components::editor::tools::LineArcTool::create(record("tools.arc_line", 0x00FF00, 2, 5));
    struct Case {
        const char* name;
        std::shared_ptr<components::editor::base::PitchObject> object;
        bool multiple;
        int strokeIndex, arrowIndex;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"several selected", arc, true, 1, 2, {}},
        {"single",
         arc,
         false,
         2,
         3,
         {RightPanelEvent::CHANGE_PEN_LINE_STROKE, RightPanelEvent::CHANGE_PEN_ARROW_STROKE}},
        {"a stroke not in the row", odd, false, -1, 3, {RightPanelEvent::CHANGE_PEN_ARROW_STROKE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        section->onPitchObjectSelection(c.object, c.multiple);
        EXPECT_EQ(dotColor(c.object->get_type()), static_cast<std::uint32_t>(c.object->get_color()));
        EXPECT_EQ(section->strokeRow()->get_selectedIndex(), c.strokeIndex);
        EXPECT_EQ(section->arrowRow()->get_selectedIndex(), c.arrowIndex);
        std::vector<std::string> types;
        for (const auto& r : received) types.push_back(r.type);
        EXPECT_EQ(types, c.events);
    }
    EXPECT_EQ(drill::toDouble(defaultOf("lineStroke")), 3) << "2 is no choice: the default stays";
    EXPECT_EQ(dotColor("tools.stright_line_dashed"), 0xFFFF00u) << "other tiles keep what they show";

    auto box = record("tools.rectangle_shape", 0x00FF00, 1.8, 1);
    auto rectangle = components::editor::tools::RectangleTool::create(box);
    rectangle->set_lineColor(0x0000FF);
    section->onPitchObjectSelection(rectangle);
    EXPECT_EQ(dotColor("tools.rectangle_shape"), 0x00FF00u);
    EXPECT_EQ(dotColor("tools.rectangle_border"), 0x0000FFu);
    EXPECT_EQ(section->arrowRow()->get_selectedIndex(), -1) << "1 is no arrow stroke";

    auto styled = record("tools.text_tool_bubble", 0x112233);
    styled->textSize = 24;
    styled->textAlign = TextAlign::RIGHT;
    styled->textIsItalic = true;
    section->onPitchObjectSelection(components::editor::tools::TextToolBubble::create(styled, false));
    const auto& bubble = *section->textOptions("bubble");
    EXPECT_EQ(bubble.get_textSize(), 24);
    EXPECT_EQ(bubble.get_align(), TextAlign::RIGHT);
    EXPECT_TRUE(bubble.get_italic());
    EXPECT_EQ(dotColor("tools.text_tool_bubble"), 0x112233u);

    // While followed, picks leave the defaults; a deselection shows them again.
    received.clear();
    pick("tools.oval_shape", 0x123456);
    clickOn(*bubble.styleButton(0));
    EXPECT_EQ(received.size(), 2u) << "both go on to the editor";
    EXPECT_EQ(drill::toInt(defaultOf("ovalColor")), 0xFFFFFF);
    EXPECT_EQ(drill::toBool(defaultOf("textBubbleIsBold")), false);
    section->onPitchObjectSelection(nullptr);
    EXPECT_EQ(bubble.get_textSize(), 14);
    EXPECT_EQ(bubble.get_align(), TextAlign::CENTER);
    EXPECT_FALSE(bubble.get_bold());
    EXPECT_EQ(dotColor("tools.rectangle_border"), 0xFFFFFFu);
    EXPECT_EQ(section->strokeRow()->get_selectedIndex(), 0) << "the bubble's 1, kept by the deselection";
}

TEST_F(ToolsSection, WithNothingFollowedDotsAndTextOptionsWriteTheirOwnDefaults) {
    pick("tools.text_tool_bubble_fill_color", 0x00FFFF);
    EXPECT_EQ(clickTile("tools.text_tool_bubble")->fillColor, 0x00FFFF);
    const auto& box = *section->textOptions("rectangle");
    clickOn(*box.button(TextAlign::RIGHT));
    EXPECT_EQ(std::any_cast<TextAlign>(received.back().data), TextAlign::RIGHT);
    EXPECT_EQ(received.back().target, section->textOptions("rectangle").get());
    EXPECT_EQ(clickTile("tools.text_tool_rectangle")->textAlign, TextAlign::RIGHT);
    clickOn(*section->textOptions("bubble")->styleButton(0));
    EXPECT_EQ(drill::toBool(defaultOf("textBubbleIsBold")), true);
    EXPECT_EQ(drill::toBool(defaultOf("textIsBold")), false);
    section->textOptions("rectangle")->set_textSize(24);
    EXPECT_EQ(drill::toInt(defaultOf("textSize")), 24) << "a size shown with events on is reported";
    section->onPitchObjectSelection(nullptr);
    EXPECT_EQ(box.get_align(), TextAlign::RIGHT);
    EXPECT_EQ(box.get_textSize(), 24);
}

struct TextOptionsBlock : rightmenu_test::RightMenuStage {
    std::shared_ptr<TextOptions> options = TextOptions::create("bubble");
    TextOptionsBlock() { panel->addChild(options); }
    int frameOf(const rightmenu::components::AssetSprite& button) const {
        return button.get_movieClip()->currentFrame();
    }
};

TEST_F(TextOptionsBlock, ButtonsShowTheirChoiceAndClicksReportTheNewValue) {
    EXPECT_EQ(options->type, "bubble");
    EXPECT_FALSE(options->get_align());
    EXPECT_EQ(options->get_textSize(), 0);
    EXPECT_EQ(options->fontSizeList()->get_selectedIndex(), 0) << "the list shows 8";
    for (const auto align : {TextAlign::LEFT, TextAlign::CENTER, TextAlign::RIGHT})
        EXPECT_EQ(frameOf(*options->button(align)), 1);
    options->set_align(TextAlign::LEFT);
    options->set_align(TextAlign::RIGHT);
    EXPECT_EQ(frameOf(*options->button(TextAlign::LEFT)), 1);
    EXPECT_EQ(frameOf(*options->button(TextAlign::RIGHT)), 2);
    options->set_align(std::nullopt);
    EXPECT_FALSE(options->get_align());
    EXPECT_EQ(frameOf(*options->button(TextAlign::RIGHT)), 1);
    EXPECT_TRUE(received.empty()) << "writes raise nothing";

    const auto& bold = options->styleButton(0);
    clickOn(*bold);
    EXPECT_EQ(frameOf(*bold), 2);
    const auto at = bold->localToGlobal({-4, 10});
    input.click(at.x, at.y); // beside the box, inside the hit rectangle
    EXPECT_EQ(frameOf(*bold), 1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, RightPanelEvent::CHANGE_TEXT_BOLD_STYLE);
    EXPECT_TRUE(std::any_cast<bool>(received[0].data));
    EXPECT_FALSE(std::any_cast<bool>(received[1].data));
    options->set_align(TextAlign::CENTER);
    clickOn(*options->button(TextAlign::CENTER));
    EXPECT_EQ(std::any_cast<TextAlign>(received.back().data), TextAlign::CENTER) << "the same choice again";

    struct Step {
        bool dispatch;
        int size;
        int events;
        int shownIndex;
    };
    received.clear();
    const Step steps[] = {{true, 12, 1, 4}, {true, 12, 1, 4}, {false, 24, 1, 10}, {true, 13, 1, 10}, {true, 36, 2, 13}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.size);
        options->dispatchEvents = s.dispatch;
        options->set_textSize(s.size);
        EXPECT_EQ(options->get_textSize(), s.size);
        EXPECT_EQ(static_cast<int>(received.size()), s.events);
        EXPECT_EQ(options->fontSizeList()->get_selectedIndex(), s.shownIndex);
    }
    EXPECT_EQ(std::any_cast<int>(received.back().data), 36);
}

} // namespace
