/*
 * Extends the object record with the data of a drawing and sorts type strings into tools, lines
 * and text tools. The checks look only at the string passed in, and the groups nest: each line or
 * text type also counts as a tool.
 */
#pragma once

#include "editor/editor/data/ObjectData.h"
#include "rightmenu/tools/TextAlign.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::editor::data {

// The record of a drawing: the object record plus stroke, geometry texts, wave, fill and text style.
class ToolData : public ObjectData {
    DRILL_DESCRIBED
public:
    // Types are matched letter for letter as spelled here, so "tools.straight_line" would not
    // count as a line tool.
    static constexpr const char* TYPE_STRIGHT_LINE = "tools.stright_line";
    static constexpr const char* TYPE_STRIGHT_LINE_DASHED = "tools.stright_line_dashed";
    static constexpr const char* TYPE_ARC_LINE = "tools.arc_line";
    static constexpr const char* TYPE_ARC_LINE_DASHED = "tools.arc_line_dashed";
    static constexpr const char* TYPE_WAVE_LINE = "tools.wave_line";
    static constexpr const char* TYPE_WAVE_LINE_DASHED = "tools.wave_line_dashed";
    static constexpr const char* TYPE_RECTANGLE_SHAPE = "tools.rectangle_shape";
    static constexpr const char* TYPE_RECTANGLE_BORDER = "tools.rectangle_border";
    static constexpr const char* TYPE_OVAL_SHAPE = "tools.oval_shape";
    static constexpr const char* TYPE_OVAL_BORDER = "tools.oval_border";
    // These five share the "tools.text_" that isTextTool looks for, and no other constant here
    // contains it; a new text type has to keep that part.
    static constexpr const char* TYPE_TEXT_TOOL_RECTANGLE = "tools.text_tool_rectangle";
    static constexpr const char* TYPE_TEXT_TOOL_RECTANGLE_BORDER = "tools.text_tool_rectangle_border";
    static constexpr const char* TYPE_TEXT_TOOL_BUBBLE = "tools.text_tool_bubble";
    static constexpr const char* TYPE_TEXT_TOOL_BUBBLE_BORDER = "tools.text_tool_bubble_border";
    static constexpr const char* TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR = "tools.text_tool_bubble_fill_color";

    // The type contains "tools." anywhere.
    static bool isToolData(std::string_view type) { return type.find("tools.") != std::string_view::npos; }
    // The type is exactly one of the six line kinds.
    static bool isLineTool(std::string_view type);
    // The type contains "tools.text_" anywhere.
    static bool isTextTool(std::string_view type) { return type.find("tools.text_") != std::string_view::npos; }

    // Replaces the object record's answer, which would leave out the fields below.
    const drill::FieldTable& getRttiFields() const override;

    double lineStroke = 1;
    // Both strokes start at 1, but the fill and line alphas below start at 0, apart from the
    // inherited alpha, which starts at 1.
    double arrowStroke = 1;
    bool isDashed = false;
    // Optional, so a geometry that was never set can be told from an empty text.
    std::optional<std::string> points;
    std::optional<std::string> pointsArray;
    std::optional<std::string> pointsBezier;
    std::int32_t wiggleCount = 0;
    std::int32_t wiggleAmplitude = 0;
    double fillAlpha = 0;
    double lineAlpha = 0;
    std::int32_t lineColor = 0;
    std::optional<std::string> text;
    std::int32_t textSize = 0;
    std::optional<rightmenu::tools::TextAlign> textAlign;
    bool textIsBold = false;
    bool textIsItalic = false;
    bool textIsUnderline = false;
    std::int32_t fillColor = 0;
};

} // namespace editor::editor::data
