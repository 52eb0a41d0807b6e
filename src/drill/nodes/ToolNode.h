#pragma once

#include "drill/ToolDefaults.h"
#include "drill/nodes/PitchObjectNode.h"

#include <string>
#include <utility>
#include <vector>

namespace drill::nodes {

// A drawing ("tool"): written under its file type name, read into the drawing tools' type; a text box or speech
// bubble holds its text as CDATA.
class ToolNode : public PitchObjectNode {
    DRILL_DESCRIBED
public:
    static constexpr double OFFSET_X = 5;
    static constexpr double OFFSET_Y = 65;
    // File type name → tool type. Each tool type has one name outside legacyTypes, the one written.
    static const std::vector<std::pair<std::string, std::string>> typeTransforms;
    // Read-only names of lines without an arrow tip.
    static const std::vector<std::string> legacyTypes;

    static std::shared_ptr<ToolNode> create();

    const std::optional<std::string>& get_type() const { return type_; }
    // A file type name is mapped to its tool type (and kept as originalType); any other text is stored as given.
    const std::optional<std::string>& set_type(const std::optional<std::string>& value);

    std::shared_ptr<ToolTarget> get_targetTool() const;
    std::shared_ptr<ToolTarget> set_targetTool(const std::shared_ptr<Target>& value);

    // The attributes, then the text: the run of CDATA sections (or the text) the element opens with.
    void parse(const pugi::xml_node& xml) override;
    // The text of a bound text box or speech bubble as CDATA; an unbound one gets no content.
    pugi::xml_node serialize(pugi::xml_node parent) const override;
    void write(ElementWriter& out) const override;
    void toObjectData(Fielded* record) override;
    // Only the transparency: the record already placed the drawing.
    void toTarget() override;
    void fromTarget() override;

protected:
    ToolNode();

private:
    void fromLineRecord(const Fielded& record, const std::string& toolType);
    void fromShapeRecord(const Fielded& record, const std::string& toolType);
    void strokesToRecord(Fielded& record) const;
    void textToRecord(Fielded& record) const;

    std::optional<std::string> type_;

public:
    std::optional<std::int32_t> color;
    std::optional<std::string> points;
    std::optional<std::string> pointsArray;
    std::optional<std::string> pointsBezier;
    std::optional<double> penArrowStroke;
    std::optional<double> penLineStroke;
    std::optional<double> lineAlpha;
    std::optional<double> fillAlpha;
    std::optional<std::int32_t> lineColor;
    std::optional<std::int32_t> fillColor;
    // Read and kept; this version never sets or writes it from a drawing.
    std::optional<std::int32_t> lineStroke;
    std::optional<std::int32_t> wiggleCount;
    std::optional<std::int32_t> wiggleAmplitude;
    std::optional<std::string> text;
    std::optional<std::int32_t> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> leftAlign;
    std::optional<bool> centerAlign;
    std::optional<bool> rightAlign;
    std::shared_ptr<const ToolDefaults> toolSettingDefaults;
    std::optional<std::string> originalType;
};

} // namespace drill::nodes
