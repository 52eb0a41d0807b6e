/*
 * Converts a drawing between its XML element, its fields here and the record behind a ToolTarget.
 * Loading goes through parse, which fills the fields, and toObjectData, which writes them into a
 * record with defaults for missing ones. Saving goes through fromTarget, which reads the bound
 * tool's record, and then serialize or write. The type field changes form along the way: set_type
 * turns a file name into a tool type, while fromTarget leaves a file name in it, so each method
 * compares it with the form its own direction uses.
 */
#include "drill/nodes/ToolNode.h"

#include "drill/Printer.h"
#include "drill/XmlText.h"

#include <algorithm>

namespace drill::nodes {
namespace {

constexpr const char* kStraight = "tools.stright_line";
constexpr const char* kStraightDashed = "tools.stright_line_dashed";
constexpr const char* kArc = "tools.arc_line";
constexpr const char* kArcDashed = "tools.arc_line_dashed";
constexpr const char* kWave = "tools.wave_line";
constexpr const char* kWaveDashed = "tools.wave_line_dashed";
constexpr const char* kRectangle = "tools.rectangle_shape";
constexpr const char* kOval = "tools.oval_shape";
constexpr const char* kTextBox = "tools.text_tool_rectangle";
constexpr const char* kBubble = "tools.text_tool_bubble";

bool isLineType(std::string_view type) {
    return type == kStraight || type == kStraightDashed || type == kArc || type == kArcDashed || type == kWave ||
           type == kWaveDashed;
}

bool isDashedType(std::string_view type) { return type == kStraightDashed || type == kArcDashed || type == kWaveDashed; }

// The search resumes after the inserted text, so a replacement is not scanned again: in "a<br>b"
// the match at 1 becomes one newline and the search goes on from 2. `from` must not be empty, as
// an empty string matches at every position.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

} // namespace

// A NoArrow name shares its tool type with the name that has an arrow, so the tool type alone
// cannot tell them apart. toObjectData gets the difference back from originalType.
const std::vector<std::pair<std::string, std::string>> ToolNode::typeTransforms{
    {"penStraight", kStraight},
    {"penStraightDotted", kStraightDashed},
    {"penStraightNoArrow", kStraight},
    {"penStraightDottedNoArrow", kStraightDashed},
    {"penArc", kArc},
    {"penArcDotted", kArcDashed},
    {"penArcNoArrow", kArc},
    {"penArcDottedNoArrow", kArcDashed},
    {"penWiggle", kWave},
    {"penWiggleDotted", kWaveDashed},
    {"penWiggleNoArrow", kWave},
    {"penWiggleDottedNoArrow", kWaveDashed},
    {"polygon", kRectangle},
    {"circle", kOval},
    {"text", kTextBox},
    {"speechBubble", kBubble},
};

const std::vector<std::string> ToolNode::legacyTypes{"penStraightNoArrow", "penStraightDottedNoArrow",
                                                     "penArcNoArrow",      "penArcDottedNoArrow",
                                                     "penWiggleNoArrow",   "penWiggleDottedNoArrow"};

// The type is described as a property so that a value set through the description passes set_type
// and is mapped; the others are plain fields.
const ClassDescription& ToolNode::rtti() {
    using T = ToolNode;
    static const ClassDescription d("drill.nodes.ToolNode", typeid(T),
                                    FieldsOf<T>()
                                        .property("type", &T::type_, &T::set_type)
                                        .field("color", &T::color)
                                        .field("points", &T::points)
                                        .field("pointsArray", &T::pointsArray)
                                        .field("pointsBezier", &T::pointsBezier)
                                        .field("penArrowStroke", &T::penArrowStroke)
                                        .field("penLineStroke", &T::penLineStroke)
                                        .field("lineAlpha", &T::lineAlpha)
                                        .field("fillAlpha", &T::fillAlpha)
                                        .field("lineColor", &T::lineColor)
                                        .field("fillColor", &T::fillColor)
                                        .field("lineStroke", &T::lineStroke)
                                        .field("wiggleCount", &T::wiggleCount)
                                        .field("wiggleAmplitude", &T::wiggleAmplitude)
                                        .field("text", &T::text)
                                        .field("fontSize", &T::fontSize)
                                        .field("bold", &T::bold)
                                        .field("italic", &T::italic)
                                        .field("underline", &T::underline)
                                        .field("leftAlign", &T::leftAlign)
                                        .field("centerAlign", &T::centerAlign)
                                        .field("rightAlign", &T::rightAlign)
                                        .field("originalType", &T::originalType)
                                        .list(),
                                    &PitchObjectNode::rtti());
    return d;
}

std::shared_ptr<ToolNode> ToolNode::create() { return made<ToolNode>(); }

// The attribute list is built once, from the base list of the first instance plus the names below,
// and then assigned to each new node. The text is not in it because it travels as element content,
// and originalType is not in it either.
ToolNode::ToolNode() : toolSettingDefaults(ToolDefaults::getInstance()) {
    tagName = "tool";
    static const NameList names = attributes.with([](auto& list) {
        for (const char* a : {"type", "color", "points", "pointsArray", "pointsBezier", "penArrowStroke",
                              "penLineStroke", "lineAlpha", "fillAlpha", "lineColor", "lineStroke", "fontSize", "bold",
                              "italic", "underline", "leftAlign", "centerAlign", "rightAlign", "fillColor",
                              "wiggleCount", "wiggleAmplitude"})
            list.emplace_back(a);
    });
    attributes = names;
}

// For example, "penArcNoArrow" gives the type "tools.arc_line" and keeps "penArcNoArrow" as
// originalType. Setting "tools.arc_line" afterwards finds no entry, so it is stored unchanged and
// originalType keeps its earlier value. A null value clears only the type.
const std::optional<std::string>& ToolNode::set_type(const std::optional<std::string>& value) {
    const auto it = value ? std::find_if(typeTransforms.begin(), typeTransforms.end(),
                                         [&](const auto& entry) { return entry.first == *value; })
                          : typeTransforms.end();
    if (it == typeTransforms.end()) {
        type_ = value;
    } else {
        originalType = it->first;
        type_ = it->second;
    }
    return type_;
}

// Null when nothing is bound and also when the bound object is not a ToolTarget, so callers test
// the result.
std::shared_ptr<ToolTarget> ToolNode::get_targetTool() const {
    return std::dynamic_pointer_cast<ToolTarget>(get_targetObject());
}

std::shared_ptr<ToolTarget> ToolNode::set_targetTool(const std::shared_ptr<Target>& value) {
    set_targetObject(value);
    return get_targetTool();
}

void ToolNode::parse(const pugi::xml_node& xml) {
    Node::parse(xml);
    // An element without children leaves the text unset, and textToRecord then leaves the record's
    // text alone.
    if (xml.first_child()) text = xml::elementText(xml);
    // Runs after the attributes, since it needs the mapped type. Only a speech bubble has its
    // "<br>" marks turned into newlines; a text box keeps them as characters.
    if (type_ == kBubble && text) text = replaceAll(*text, "<br>", "\n");
}

pugi::xml_node ToolNode::serialize(pugi::xml_node parent) const {
    auto element = Node::serialize(parent);
    // These are file names, the form fromTarget puts into the type, not the tool types that
    // set_type produces.
    if (type_ != "text" && type_ != "speechBubble") return element;
    // The content comes from the bound tool's record, not from this node's text field; a record
    // without text gives an empty CDATA section.
    if (const auto tool = get_targetTool())
        xml::appendCData(element, toText(tool->pitchObjectData().getField("text")).value_or(""));
    return element;
}

// Streaming counterpart of serialize, with the same type test and the same source of the text; a
// change to one belongs in both.
void ToolNode::write(ElementWriter& out) const {
    out.open(tagName.c_str());
    writeAttributes(out);
    writeChildNodes(out);
    if (type_ == "text" || type_ == "speechBubble")
        if (const auto tool = get_targetTool()) out.cdata(toText(tool->pitchObjectData().getField("text")).value_or(""));
    out.close();
}

void ToolNode::fromLineRecord(const Fielded& record, const std::string& toolType) {
    color = toInt(record.getField("color"));
    penLineStroke = toDouble(record.getField("lineStroke"));
    penArrowStroke = toDouble(record.getField("arrowStroke"));
    // An arc is described by its Bezier points, so they replace the points fromTarget has already
    // copied. That copy must therefore happen before this call.
    if (toolType == kArc || toolType == kArcDashed) {
        points = toText(record.getField("pointsBezier"));
        pointsArray = "";
        pointsBezier = toText(record.getField("pointsBezier"));
    }
    if (toolType == kWave || toolType == kWaveDashed) {
        wiggleCount = toInt(record.getField("wiggleCount"));
        wiggleAmplitude = toInt(record.getField("wiggleAmplitude"));
    }
}

// The blocks are not exclusive: a bubble takes its colours from the second and its text settings
// from the third, while a text box uses only the third and gets no line or fill colour.
void ToolNode::fromShapeRecord(const Fielded& record, const std::string& toolType) {
    if (toolType == kRectangle || toolType == kOval) {
        color = toInt(record.getField("color"));
        lineAlpha = toDouble(record.getField("lineAlpha"));
        fillAlpha = toDouble(record.getField("fillAlpha"));
        lineColor = toInt(record.getField("lineColor"));
        fillColor = toInt(record.getField("fillColor"));
        penLineStroke = toDouble(record.getField("lineStroke"));
    }
    if (toolType == kBubble) {
        lineColor = toInt(record.getField("lineColor"));
        fillColor = toInt(record.getField("fillColor"));
    }
    if (toolType == kTextBox || toolType == kBubble) {
        color = toInt(record.getField("color"));
        text = toText(record.getField("text"));
        fontSize = toInt(record.getField("textSize"));
        bold = toBool(record.getField("textIsBold"));
        italic = toBool(record.getField("textIsItalic"));
        underline = toBool(record.getField("textIsUnderline"));
        const auto align = toText(record.getField("textAlign"));
        // At most one flag becomes true. A missing or different alignment makes all three false,
        // and textToRecord then writes no alignment.
        leftAlign = align == "LEFT";
        centerAlign = align == "CENTER";
        rightAlign = align == "RIGHT";
    }
}

// Without a bound tool only the base class's part is done and the drawing fields stay as they
// were.
void ToolNode::fromTarget() {
    PitchObjectNode::fromTarget();
    const auto tool = get_targetTool();
    if (!tool) return;
    const auto& record = tool->pitchObjectData();
    const std::string toolType = toText(record.getField("type")).value_or("");
    points = toText(record.getField("points"));
    if (isLineType(toolType)) fromLineRecord(record, toolType);
    else fromShapeRecord(record, toolType);
    // Assigned directly, because set_type would map the file name straight back to the tool type.
    type_ = reverseMapSearch(typeTransforms, toolType, legacyTypes);
    // The file position is the tool's position plus a fixed offset, which toObjectData subtracts
    // again: a tool at (100, 200) is kept as (105, 265).
    set_xPos(tool->x() + OFFSET_X);
    set_yPos(tool->y() + OFFSET_Y);
}

// Reads the type from the record as well as from this node, so toObjectData must have stored it
// there first. A bubble gets the first stroke of the list whatever width the node holds; other
// types fall back to the tool defaults.
void ToolNode::strokesToRecord(Fielded& record) const {
    const auto& lineStrokes = ToolDefaults::PEN_LINE_STROKES;
    const auto& arrowStrokes = ToolDefaults::PEN_ARROW_STROKES;
    record.setField("lineStroke", type_ == kBubble ? lineStrokes[0]
                                                   : penLineStroke.value_or(toolSettingDefaults->lineStroke()));
    // Shapes and text stop here: they get no arrow stroke and their width is not translated.
    if (!isLineType(toText(record.getField("type")).value_or(""))) return;
    record.setField("arrowStroke", penArrowStroke.value_or(arrowStrokes[3]));
    // Stroke numbers 1, 2 and 3 of older files are widths of the stroke list.
    double width = toDouble(record.getField("lineStroke")).value_or(0);
    for (std::size_t i = 0; i < lineStrokes.size(); ++i)
        if (width == static_cast<double>(i + 1)) width = lineStrokes[i];
    record.setField("lineStroke", width);
}

// Unset fields leave the record's values in place. If several alignment flags are true the last
// one written wins, so right beats centre and centre beats left.
void ToolNode::textToRecord(Fielded& record) const {
    if (text) record.setField("text", *text);
    copyIfSet(record, "textSize", fontSize);
    copyIfSet(record, "textIsBold", bold);
    copyIfSet(record, "textIsItalic", italic);
    copyIfSet(record, "textIsUnderline", underline);
    if (leftAlign.value_or(false)) record.setField("textAlign", std::string("LEFT"));
    if (centerAlign.value_or(false)) record.setField("textAlign", std::string("CENTER"));
    if (rightAlign.value_or(false)) record.setField("textAlign", std::string("RIGHT"));
}

// The order matters: the base class fills the record first, the type goes in before the strokes
// that depend on it, and the NoArrow step then corrects the default arrow stroke strokesToRecord
// has written. A null record is passed to the base class and otherwise ignored.
void ToolNode::toObjectData(Fielded* record) {
    PitchObjectNode::toObjectData(record);
    if (!record) return;
    if (type_) {
        record->setField("type", *type_);
        record->setField("isDashed", isDashedType(*type_));
    }
    strokesToRecord(*record);
    // For example, "penStraightDottedNoArrow" has become a dashed straight line, and here it gets
    // the first arrow stroke instead of the default at index 3. An arrow stroke given in the file
    // is kept.
    if (originalType && originalType->find("NoArrow") != std::string::npos) {
        if (!penArrowStroke) record->setField("arrowStroke", ToolDefaults::PEN_ARROW_STROKES[0]);
        if (originalType->find("Dotted") != std::string::npos) record->setField("isDashed", true);
    }
    if (points) record->setField("points", *points);
    if (pointsArray) record->setField("pointsArray", *pointsArray);
    if (pointsBezier) record->setField("pointsBezier", *pointsBezier);
    // Written for each type of drawing, not just waves, with the tool defaults filling in what the
    // file left out.
    record->setField("wiggleCount", wiggleCount.value_or(toolSettingDefaults->waveLineWiggleCount()));
    record->setField("wiggleAmplitude", wiggleAmplitude.value_or(toolSettingDefaults->waveLineWiggleAmplitude()));
    copyIfSet(*record, "color", color);
    copyIfSet(*record, "lineAlpha", lineAlpha);
    copyIfSet(*record, "fillAlpha", fillAlpha);
    // The outline falls back to the main colour and then to 0: a colour of 255 without a line
    // colour gives 255. The fill falls back to white and does not follow the main colour.
    record->setField("lineColor", lineColor.value_or(color.value_or(0)));
    record->setField("fillColor", fillColor.value_or(0xFFFFFF));
    textToRecord(*record);
    // Undoes the offset on the position already in the record, so 105 becomes 100. Running this
    // step twice on one record would shift the drawing twice.
    record->setField("xPos", toDouble(record->getField("xPos")).value_or(0) - OFFSET_X);
    record->setField("yPos", toDouble(record->getField("yPos")).value_or(0) - OFFSET_Y);
}

// An unset alpha leaves the tool's transparency unchanged.
void ToolNode::toTarget() {
    const auto tool = get_targetTool();
    if (tool && alpha) tool->set_transparency(*alpha);
}

} // namespace drill::nodes
