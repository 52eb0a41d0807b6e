/*
 * Adds the drawing fields to the described object record and picks out the line tools by type. The
 * description names the object record's as its parent, and getRttiFields hands out the table that
 * belongs to it.
 */
#include "editor/editor/data/ToolData.h"

#include <algorithm>
#include <array>

namespace editor::editor::data {

const drill::ClassDescription& ToolData::rtti() {
    using T = ToolData;
    // Each entry ties a text name to a member directly, except the alignment, which is an enum and
    // needs a getter and a setter to turn it into text and back. An unset alignment reads as an
    // empty value.
    static const drill::ClassDescription d(
        "editor.editor.data.ToolData", typeid(T),
        drill::FieldsOf<T>()
            .field("lineStroke", &T::lineStroke)
            .field("arrowStroke", &T::arrowStroke)
            .field("isDashed", &T::isDashed)
            .field("points", &T::points)
            .field("pointsArray", &T::pointsArray)
            .field("pointsBezier", &T::pointsBezier)
            .field("wiggleCount", &T::wiggleCount)
            .field("wiggleAmplitude", &T::wiggleAmplitude)
            .field("fillAlpha", &T::fillAlpha)
            .field("lineAlpha", &T::lineAlpha)
            .field("lineColor", &T::lineColor)
            .field("text", &T::text)
            .field("textSize", &T::textSize)
            // By name the alignment travels as its name; any other value clears it.
            .property(
                "textAlign", drill::DeclaredType::other("rightmenu.tools.TextAlign"),
                [](const T& o) { return o.textAlign ? drill::Value(textAlignName(*o.textAlign)) : drill::Value(); },
                [](T& o, const drill::Value& v) {
                    const auto name = drill::toText(v);
                    o.textAlign = name ? rightmenu::tools::textAlignNamed(*name) : std::nullopt;
                })
            .field("textIsBold", &T::textIsBold)
            .field("textIsItalic", &T::textIsItalic)
            .field("textIsUnderline", &T::textIsUnderline)
            .field("fillColor", &T::fillColor)
            .list(),
        &ObjectData::rtti());
    return d;
}

// The inherited version answers with the object record's own table, which has none of the drawing
// fields, so this override is needed.
const drill::FieldTable& ToolData::getRttiFields() const { return rtti().rttiFields(); }

// The whole type must match: "tools.arc_line_dashed" is a line, while "tools.oval_border" is a
// tool but no line.
bool ToolData::isLineTool(std::string_view type) {
    static constexpr std::array<std::string_view, 6> lines{TYPE_STRIGHT_LINE, TYPE_STRIGHT_LINE_DASHED,
                                                           TYPE_ARC_LINE,     TYPE_ARC_LINE_DASHED,
                                                           TYPE_WAVE_LINE,    TYPE_WAVE_LINE_DASHED};
    return std::ranges::find(lines, type) != lines.end();
}

} // namespace editor::editor::data
