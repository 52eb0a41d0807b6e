/*
 * Builds the drawing tools panel and links it to the shared ToolSettingDefaults. A click on a
 * picture reads the defaults into a new ToolData and raises it as an event for the editor. Colour
 * dots and text options work in two modes, chosen by _currentPitchObjectInstance: when it is null
 * they show and write the defaults, otherwise they show the followed object and leave the defaults
 * alone. The two stroke rows write their default in both modes. init() must build the dots and
 * text options before the first onPitchObjectSelection() call, which uses them.
 */
#include "rightmenu/ToolsSlideIn.h"

#include "common/ui/ColorPicker.h"
#include "components/editor/tools/ShapeToolBase.h"
#include "components/editor/tools/TextToolBase.h"
#include "components/editor/tools/TextToolBubble.h"
#include "components/editor/tools/ToolSettingDefaults.h"
#include "editor/editor/data/ToolData.h"
#include "events/RightPanelEvent.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "rightmenu/tools/ArrowStrokeButton.h"
#include "rightmenu/tools/LineStrokeButton.h"

#include <algorithm>

namespace rightmenu {

using ::common::ui::layout::LayoutGroup;
using ::common::ui::layout::LayoutItem;
using ::components::editor::tools::ToolSettingDefaults;
using editor::editor::data::ObjectData;
using editor::editor::data::ToolData;
using events::RightPanelEvent;
using tools::TextAlign;

namespace {

constexpr double kStrokeRowHeight = 25;
constexpr double kStrokeRowPadding = 10;
constexpr double kStrokeRowGap = 15;
constexpr double kLineRowHeight = 50;
constexpr double kTextRowHeight = 70;
constexpr double kTextRowPaddingLeft = 14;
constexpr double kTextOptionsTop = 15;
// New shapes take both opacities from here and not from the defaults.
constexpr double kShapeFillAlpha = 0.2;
constexpr double kShapeLineAlpha = 0.8;
constexpr std::uint32_t kStrokeNormal = 0x6E6F70, kStrokeOver = 0xF3F3F3, kSampleNormal = 0xACACAC,
                        kSampleOver = 0x000000;

// Each line tool's colour key in the defaults.
const std::map<std::string, std::string> kLineColorKeys = {
    {ToolData::TYPE_STRIGHT_LINE, "strightLineColor"}, {ToolData::TYPE_STRIGHT_LINE_DASHED, "strightLineDashedColor"},
    {ToolData::TYPE_ARC_LINE, "arcLineColor"},         {ToolData::TYPE_ARC_LINE_DASHED, "arcLineDashedColor"},
    {ToolData::TYPE_WAVE_LINE, "waveLineColor"},       {ToolData::TYPE_WAVE_LINE_DASHED, "waveLineDashedColor"},
};

// The text style keys of the two text options: size, alignment, bold, italic, underline.
struct TextKeys {
    // The initialisers below fill these by position and all five have the same type, so a swapped
    // pair would still compile and mix up two styles.
    const char *size, *align, *bold, *italic, *underline;
};
constexpr TextKeys kTextBoxKeys{"textSize", "textAlign", "textIsBold", "textIsItalic", "textIsUnderline"};
constexpr TextKeys kBubbleKeys{"textBubbleSize", "textBubbleAlign", "textBubbleIsBold", "textBubbleIsItalic",
                               "textBubbleIsUnderline"};

// Source of the typed readers below. A value they cannot convert turns into 0, false or an empty
// name, so a gap in the defaults does not stop a tool from being created.
drill::Value defaultOf(const std::string& key) {
    return ::components::editor::valueOf(*ToolSettingDefaults::getInstance().get_defaults(), key);
}
std::int32_t intOf(const std::string& key) { return drill::toInt(defaultOf(key)).value_or(0); }
double numberOf(const std::string& key) { return drill::toDouble(defaultOf(key)).value_or(0); }
bool flagOf(const std::string& key) { return drill::toBool(defaultOf(key)).value_or(false); }
// Alignment is kept in the defaults as a name, written through textAlignName() and read back here.
// The result is optional because a name need not match an alignment.
std::optional<TextAlign> alignOf(const std::string& key) {
    return tools::textAlignNamed(drill::toText(defaultOf(key)).value_or(""));
}
// Drops the top byte, so a negative or alpha-carrying colour becomes plain RGB: -65536 is
// 0xFFFF0000 and gives 0xFF0000.
std::uint32_t rgb(std::int32_t color) { return static_cast<std::uint32_t>(color) & 0xFFFFFF; }

// Sets one key in the record and hands the whole record back through updateDefaults(), so the
// other settings go along with their present values.
void writeDefault(const std::string& key, drill::Value value) {
    auto& defaults = ToolSettingDefaults::getInstance();
    const auto record = defaults.get_defaults();
    (*record)[key] = std::move(value);
    defaults.updateDefaults(record);
}

// Compares doubles exactly and returns the first match, or -1 when there is none. The line stroke
// 1.8 is found at 1, the middle button, while a value that is merely close to an entry counts as
// missing.
template <class Array> int positionOf(const Array& values, double value) {
    const auto it = std::find(std::begin(values), std::end(values), value);
    return it == std::end(values) ? -1 : static_cast<int>(it - std::begin(values));
}

} // namespace

std::shared_ptr<ToolsSlideIn> ToolsSlideIn::create(double width, double height) {
    std::shared_ptr<ToolsSlideIn> section(new ToolsSlideIn(width, height));
    section->init();
    return section;
}

void ToolsSlideIn::init() {
    SlideIn::init();
    // The two lineTile() calls are arguments of one call, so C++ does not fix which adds its dot
    // first. That does no harm, since _dots is searched by picker type and not by position.
    _twoItemRows.push_back(twoItemRow(
        lineTile(ToolData::TYPE_STRIGHT_LINE, "tools:PenStraight", "strightLineColor", false),
        lineTile(ToolData::TYPE_STRIGHT_LINE_DASHED, "tools:PenStraightDotted", "strightLineDashedColor", true),
        kLineRowHeight));
    _twoItemRows.push_back(twoItemRow(
        lineTile(ToolData::TYPE_ARC_LINE, "tools:PenArc", "arcLineColor", false),
        lineTile(ToolData::TYPE_ARC_LINE_DASHED, "tools:PenArcDotted", "arcLineDashedColor", true), kLineRowHeight));
    _twoItemRows.push_back(
        twoItemRow(lineTile(ToolData::TYPE_WAVE_LINE, "tools:PenWiggle", "waveLineColor", false),
                   lineTile(ToolData::TYPE_WAVE_LINE_DASHED, "tools:PenWiggleDotted", "waveLineDashedColor", true),
                   kLineRowHeight));

    // A shape has two dots but one tool: the border type exists only to name its colour picker,
    // while the picture and the fill dot share the shape type.
    auto rectangle = generateAssetWithTwoColorDot("tools:Polygon");
    addDot(rectangle.dot1, ToolData::TYPE_RECTANGLE_BORDER, "rectangleColorBorder");
    addDot(rectangle.dot2, ToolData::TYPE_RECTANGLE_SHAPE, "rectangleColor");
    rectangle.sprite->setHitArea(-16, 4, 80, 64);
    auto oval = generateAssetWithTwoColorDot("tools:Circle");
    addDot(oval.dot1, ToolData::TYPE_OVAL_BORDER, "ovalColorBorder");
    addDot(oval.dot2, ToolData::TYPE_OVAL_SHAPE, "ovalColor");
    oval.sprite->setHitArea(-16, 5, 80, 70);
    _twoItemRows.push_back(twoItemRow(tileItem(rectangle, ToolData::TYPE_RECTANGLE_SHAPE, "center", "middle"),
                                      tileItem(oval, ToolData::TYPE_OVAL_SHAPE, "center", "middle"), 100));

    auto text = generateAssetWithColorDot("tools:Text");
    addDot(text.dot, ToolData::TYPE_TEXT_TOOL_RECTANGLE, "textColor");
    _textTextOptions = tools::TextOptions::create("rectangle");
    _textRows.push_back(
        textRow(text, tileItem(text, ToolData::TYPE_TEXT_TOOL_RECTANGLE, "left", "top"), _textTextOptions, -10));
    // The first dot carries the tool's own type and stands for the text colour; the other two
    // types only name the border and fill pickers.
    auto bubble = generateAssetWithThreeColorDot("tools:SpeechBubble");
    addDot(bubble.dot1, ToolData::TYPE_TEXT_TOOL_BUBBLE, "textBubbleColor");
    addDot(bubble.dot2, ToolData::TYPE_TEXT_TOOL_BUBBLE_BORDER, "textBubbleColorBorder");
    addDot(bubble.dot3, ToolData::TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR, "textBubbleColorFill");
    _speechBubbleTextOptions = tools::TextOptions::create("bubble");
    _textRows.push_back(textRow(bubble, tileItem(bubble, ToolData::TYPE_TEXT_TOOL_BUBBLE, "center", "middle"),
                                _speechBubbleTextOptions, 0));

    // Sample widths are only what the buttons draw. The stroke comes from PEN_LINE_STROKES at the
    // button's index, so both lists need the same length and order.
    std::vector<double> lineSamples = {1, 2, 3}; // the middle button draws 2 px for the value 1.8
    _rowStroke = strokeRow<tools::LineStrokeButton>(lineSamples, 1);
    // The listener is added after strokeRow() has set its first selection, so building the row
    // cannot write a default.
    _rowStroke->addEventListener(platform::Event::CHANGE,
                                 platform::listener(this, &ToolsSlideIn::onPenLineStrokeChange));
    const auto& arrows = ToolSettingDefaults::PEN_ARROW_STROKES;
    _rowArrow = strokeRow<tools::ArrowStrokeButton>(std::vector<double>(std::begin(arrows), std::end(arrows)), 2);
    _rowArrow->addEventListener(platform::Event::CHANGE,
                                platform::listener(this, &ToolsSlideIn::onPenArrowStrokeChange));

    // The stroke rows are created last but added first, and the order of adding is the order in
    // the layout group.
    auto strokeItem = std::make_shared<LayoutItem>(_rowStroke, "center");
    strokeItem->set_marginBottom(kStrokeRowGap);
    contentGroup()->add(strokeItem);
    contentGroup()->add(std::make_shared<LayoutItem>(_rowArrow, "center"));
    for (const auto& row : _twoItemRows) contentGroup()->add(std::make_shared<LayoutItem>(row, "center", "middle"));
    for (const auto& row : _textRows) contentGroup()->add(std::make_shared<LayoutItem>(row, "center", "middle"));
    contentGroup()->invalidateLayout();

    // These listeners sit on the section itself and receive what the pickers and text options
    // inside it send up.
    addEventListener(RightPanelEvent::CHANGE_OBJECT_COLOR,
                     platform::listener(this, &ToolsSlideIn::onPitchObjectColorChange));
    for (const char* type : {RightPanelEvent::CHANGE_TEXT_SIZE, RightPanelEvent::CHANGE_TEXT_ALIGN,
                             RightPanelEvent::CHANGE_TEXT_BOLD_STYLE, RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE,
                             RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE})
        addEventListener(type, platform::listener(this, &ToolsSlideIn::onPitchObjectTextOptionsChange));
    // Starts in defaults mode. This has to stay at the end, because showDefaults() goes through
    // all the dots and both text options.
    onPitchObjectSelection(nullptr);
}

void ToolsSlideIn::addDot(const common::AssetTile::Dot& control, const std::string& pickerType,
                          const std::string& key) {
    // The type set on the picker is how onPitchObjectColorChange() later finds this entry, and
    // with it the key to write. Each type is used for one dot only, since dotOf() returns the
    // first match.
    control->colorPicker()->set_type(pickerType);
    _dots.push_back({pickerType, key, control});
}

std::shared_ptr<LayoutItem> ToolsSlideIn::lineTile(const std::string& type, const char* symbol, const char* key,
                                                   bool isDashed) {
    auto tile = generateAssetWithColorDot(symbol);
    addDot(tile.dot, type, key);
    tile.sprite->setHitArea(-15, 15, 80, 45);
    _pictures[type] = tile.sprite;
    // The type is captured by value because the parameter is a reference that need not outlive
    // this call, while the click comes later.
    tile.sprite->addEventListener(platform::MouseEvent::CLICK,
                                  [this, type, isDashed] { drawLineWithoptions(type, isDashed); });
    auto item = std::make_shared<LayoutItem>(tile.container, "center", "middle");
    item->set_useHandCursor(true);
    return item;
}

// The item of a shape or text tile, whose picture adds that tool.
std::shared_ptr<LayoutItem> ToolsSlideIn::tileItem(const common::AssetTile& tile, const std::string& type,
                                                   const char* h, const char* v) {
    // Registers the picture under the type that a click passes to drawToolWithoptions(), so
    // pictureOf() finds it by the tool it adds.
    _pictures[type] = tile.sprite;
    tile.sprite->addEventListener(platform::MouseEvent::CLICK, [this, type] { drawToolWithoptions(type); });
    auto item = std::make_shared<LayoutItem>(tile.container, h, v);
    item->set_useHandCursor(true);
    return item;
}

std::shared_ptr<common::RightMenuTwoItemRow> ToolsSlideIn::twoItemRow(const std::shared_ptr<LayoutItem>& left,
                                                                      const std::shared_ptr<LayoutItem>& right,
                                                                      double height) {
    auto row = common::RightMenuTwoItemRow::create(_width, height);
    row->addItems(left, right);
    return row;
}

// A text tile and its options side by side, aligned as the tile's item is.
std::shared_ptr<LayoutGroup> ToolsSlideIn::textRow(const common::AssetTile& tile,
                                                   const std::shared_ptr<LayoutItem>& tileItem,
                                                   const std::shared_ptr<tools::TextOptions>& options,
                                                   double paddingTop) {
    // Moves the picture 10 to the left of its present place, so a second call for the same tile
    // would move it again.
    tile.sprite->setX(tile.sprite->x() - 10);
    tile.sprite->setHitArea(-10, 5, 75, 70);
    auto row = LayoutGroup::create(_width, kTextRowHeight);
    row->paddingTop = paddingTop;
    row->paddingLeft = kTextRowPaddingLeft;
    row->set_layoutType("horizontal");
    row->add(tileItem);
    // Reads the alignment back from the tile's item, so the caller chooses it once for both halves
    // of the row.
    auto optionsItem =
        std::make_shared<LayoutItem>(options, tileItem->get_horizontalAlign(), tileItem->get_verticalAlign());
    optionsItem->set_marginTop(kTextOptionsTop);
    row->add(optionsItem);
    row->invalidateLayout();
    return row;
}

template <class Button>
std::shared_ptr<common::SelectionGroup> ToolsSlideIn::strokeRow(const std::vector<double>& samples, int selected) {
    auto row = common::SelectionGroup::create(_width, kStrokeRowHeight, 0, "horizontal");
    row->paddingTop = kStrokeRowPadding;
    row->paddingBottom = kStrokeRowPadding;
    // The index is set before the buttons are added and counts from 0: the line row starts on its
    // second button and the arrow row on its third.
    row->set_selectedIndex(selected);
    // The buttons share the width equally: three samples in a _width of 300 get 100 each.
    const double width = _width / static_cast<double>(samples.size());
    for (const double sample : samples)
        row->add(std::make_shared<LayoutItem>(
            Button::create(width, kStrokeRowHeight, kStrokeNormal, kStrokeOver, kSampleNormal, kSampleOver, sample)));
    row->invalidateLayout();
    return row;
}

// The payload travels in a std::any, so a listener must ask for the exact type put in. That is why
// the tool methods convert their ToolData pointer to a shared_ptr to ObjectData before calling
// this.
void ToolsSlideIn::raise(const char* eventType, std::any data) {
    RightPanelEvent event(eventType);
    event.data = std::move(data);
    dispatchEvent(event);
}

// Takes the defaults as they are at the moment of the click, so a later change of the defaults
// does not alter this record.
void ToolsSlideIn::drawLineWithoptions(const std::string& type, bool isDashed) {
    auto record = std::make_shared<ToolData>();
    record->type = type;
    record->isDashed = isDashed;
    record->lineStroke = numberOf("lineStroke");
    record->arrowStroke = numberOf("arrowStroke");
    // A type missing from the table keeps the record's initial colour and is still raised. The
    // wiggle settings are read for the two wave types only.
    if (const auto key = kLineColorKeys.find(type); key != kLineColorKeys.end()) {
        record->color = intOf(key->second);
        if (type == ToolData::TYPE_WAVE_LINE || type == ToolData::TYPE_WAVE_LINE_DASHED) {
            record->wiggleCount = intOf("waveLineWiggleCount");
            record->wiggleAmplitude = intOf("waveLineWiggleAmplitude");
        }
    }
    raise(RightPanelEvent::DRAW_LINE, std::shared_ptr<ObjectData>(record));
}

void ToolsSlideIn::drawToolWithoptions(const std::string& type) {
    auto record = std::make_shared<ToolData>();
    record->type = type;
    // Both helpers write into the record above by reference and are called only within this
    // method. They take keys, not values, so that the branches below differ only in the names they
    // pass.
    const auto shape = [&](const char* color, const char* stroke, const char* border) {
        record->color = intOf(color);
        record->lineStroke = numberOf(stroke);
        record->lineColor = intOf(border);
        record->fillAlpha = kShapeFillAlpha;
        record->lineAlpha = kShapeLineAlpha;
    };
    const auto text = [&](const char* color, const TextKeys& keys) {
        record->color = intOf(color);
        record->textSize = intOf(keys.size);
        record->textAlign = alignOf(keys.align);
        record->textIsBold = flagOf(keys.bold);
        record->textIsItalic = flagOf(keys.italic);
        record->textIsUnderline = flagOf(keys.underline);
    };
    // Only the four types with a tile have a branch; another type would be raised with nothing but
    // its type set.
    if (type == ToolData::TYPE_RECTANGLE_SHAPE) {
        shape("rectangleColor", "rectangleStroke", "rectangleColorBorder");
    } else if (type == ToolData::TYPE_OVAL_SHAPE) {
        shape("ovalColor", "ovalStroke", "ovalColorBorder");
    } else if (type == ToolData::TYPE_TEXT_TOOL_RECTANGLE) {
        text("textColor", kTextBoxKeys);
    } else if (type == ToolData::TYPE_TEXT_TOOL_BUBBLE) {
        text("textBubbleColor", kBubbleKeys);
        // The bubble is a text tool with an outline and a fill, so it needs three settings that
        // the plain text tool does not have.
        record->lineStroke = numberOf("textBubbleStroke");
        record->lineColor = intOf("textBubbleColorBorder");
        record->fillColor = intOf("textBubbleColorFill");
    }
    raise(RightPanelEvent::ADD_OBJECT_TO_PITCH, std::shared_ptr<ObjectData>(record));
}

void ToolsSlideIn::onPenLineStrokeChange() {
    // The index picks the stored stroke, not the drawn sample: the middle button, at index 1,
    // gives 1.8 and not 2.
    const double stroke = ToolSettingDefaults::PEN_LINE_STROKES[_rowStroke->get_selectedIndex()];
    // Unlike a colour or text change, this becomes the new default even while an object is
    // followed, and the event goes out as well.
    writeDefault("lineStroke", stroke);
    raise(RightPanelEvent::CHANGE_PEN_LINE_STROKE, stroke);
}

void ToolsSlideIn::onPenArrowStrokeChange() {
    // Here the buttons draw the stored values themselves, so the picked sample and the stroke are
    // the same number.
    const double stroke = ToolSettingDefaults::PEN_ARROW_STROKES[_rowArrow->get_selectedIndex()];
    writeDefault("arrowStroke", stroke);
    raise(RightPanelEvent::CHANGE_PEN_ARROW_STROKE, stroke);
}

void ToolsSlideIn::onPitchObjectSelection(const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject,
                                          bool isMultipleSelection) {
    // An empty selection and an object that is not a tool are treated alike: nothing is followed
    // and the controls go back to the defaults.
    if (!pitchObject || !ToolData::isToolData(pitchObject->get_type())) {
        _currentPitchObjectInstance = nullptr;
        showDefaults();
        return;
    }
    // Set before the controls are updated, so that a colour or text event raised during the update
    // is not taken for a change of the defaults.
    _currentPitchObjectInstance = pitchObject;
    const std::string& type = pitchObject->get_type();
    // A type without a dot is passed over silently.
    const auto show = [this](const std::string& pickerType, std::int32_t color) {
        if (const auto dot = dotOf(pickerType)) dot->colorPicker()->set_color(rgb(color));
    };
    // Each cast gives null when the object is of another class. The branches below test both the
    // type name and the cast, so an object whose two do not agree is skipped and not dereferenced.
    const auto* shape = dynamic_cast<const ::components::editor::tools::ShapeToolBase*>(pitchObject.get());
    const auto* bubble = dynamic_cast<const ::components::editor::tools::TextToolBubble*>(pitchObject.get());
    const auto* text = dynamic_cast<const ::components::editor::tools::TextToolBase*>(pitchObject.get());
    if (kLineColorKeys.count(type)) {
        show(type, pitchObject->get_color());
    } else if ((type == ToolData::TYPE_RECTANGLE_SHAPE || type == ToolData::TYPE_OVAL_SHAPE) && shape) {
        show(type, pitchObject->get_color());
        show(type == ToolData::TYPE_RECTANGLE_SHAPE ? ToolData::TYPE_RECTANGLE_BORDER : ToolData::TYPE_OVAL_BORDER,
             shape->get_lineColor());
    } else if (type == ToolData::TYPE_TEXT_TOOL_RECTANGLE && text) {
        show(type, pitchObject->get_color());
    } else if (type == ToolData::TYPE_TEXT_TOOL_BUBBLE && bubble) {
        show(type, pitchObject->get_color());
        show(ToolData::TYPE_TEXT_TOOL_BUBBLE_BORDER, bubble->get_lineColor());
        show(ToolData::TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR, bubble->get_fillColor());
    }
    if (text && (type == ToolData::TYPE_TEXT_TOOL_RECTANGLE || type == ToolData::TYPE_TEXT_TOOL_BUBBLE))
        showTextStyle(*textOptions(type == ToolData::TYPE_TEXT_TOOL_BUBBLE ? "bubble" : "rectangle"),
                      text->get_fontSize(), text->get_textAlign(), text->get_isBold(), text->get_isItalic(),
                      text->get_isUnderline());
    // With several objects selected, the colours and text style of the one passed in are shown,
    // but the stroke rows keep their selection.
    if (isMultipleSelection) return;
    const auto* record = dynamic_cast<const ToolData*>(&pitchObject->data());
    if (!record) return;
    // A stroke that is not among the offered values gives -1, which stands for no button.
    _rowStroke->set_selectedIndex(positionOf(ToolSettingDefaults::PEN_LINE_STROKES, record->lineStroke));
    _rowArrow->set_selectedIndex(positionOf(ToolSettingDefaults::PEN_ARROW_STROKES, record->arrowStroke));
}

// Resets the dots and both sets of text options; the stroke rows are not touched and keep the
// selection they had.
void ToolsSlideIn::showDefaults() {
    for (const auto& dot : _dots) dot.control->colorPicker()->set_color(rgb(intOf(dot.defaultsKey)));
    // The pairs hold copies of the shared pointers, so the calls still reach the section's own
    // option objects.
    for (const auto& [options, keys] :
         {std::pair{_textTextOptions, kTextBoxKeys}, std::pair{_speechBubbleTextOptions, kBubbleKeys}})
        showTextStyle(*options, intOf(keys.size), alignOf(keys.align), flagOf(keys.bold), flagOf(keys.italic),
                      flagOf(keys.underline));
}

void ToolsSlideIn::showTextStyle(tools::TextOptions& options, int size, std::optional<TextAlign> align, bool bold,
                                 bool italic, bool underline) {
    // With sending switched off, the setters only show the style. Otherwise showing it could come
    // back as a user's change and be written to the defaults or applied to an object. It must be
    // switched on again at the end, or later picks by the user would go unnoticed.
    options.dispatchEvents = false;
    options.set_textSize(size);
    options.set_align(align);
    options.set_bold(bold);
    options.set_italic(italic);
    options.set_underline(underline);
    options.dispatchEvents = true;
}

void ToolsSlideIn::onPitchObjectColorChange(platform::Event& e) {
    // While an object is followed, the picked colour is meant for that object and must not become
    // the default.
    if (_currentPitchObjectInstance) return;
    // The picker's type leads to the defaults key: a pick on the oval's border dot, for example,
    // is stored as ovalColorBorder. Events from anything but a colour picker are ignored.
    const auto* picker = e.targetAs<::common::ui::ColorPicker>();
    if (!picker) return;
    for (const auto& dot : _dots)
        if (dot.pickerType == picker->get_type())
            writeDefault(dot.defaultsKey, static_cast<std::int32_t>(picker->get_color()));
}

void ToolsSlideIn::onPitchObjectTextOptionsChange(platform::Event& e) {
    if (_currentPitchObjectInstance) return;
    // The reference cast throws if the event is of another class, so these five event types must
    // be raised as RightPanelEvent.
    const auto& event = dynamic_cast<const RightPanelEvent&>(e);
    // The sender's address decides which set of keys is written, because both text options raise
    // the same event types. An event from elsewhere finds no keys and is dropped.
    const TextKeys* keys = e.target() == _textTextOptions.get()           ? &kTextBoxKeys
                           : e.target() == _speechBubbleTextOptions.get() ? &kBubbleKeys
                                                                          : nullptr;
    if (!keys) return;
    const std::string& type = e.type();
    if (type == RightPanelEvent::CHANGE_TEXT_SIZE) {
        // The payload must be exactly an int, and likewise a TextAlign or a bool below; with
        // another type nothing is written.
        if (const auto* size = std::any_cast<int>(&event.data)) writeDefault(keys->size, *size);
    } else if (type == RightPanelEvent::CHANGE_TEXT_ALIGN) {
        if (const auto* align = std::any_cast<TextAlign>(&event.data))
            writeDefault(keys->align, tools::textAlignName(*align));
    } else if (const auto* flag = std::any_cast<bool>(&event.data)) {
        // Size and alignment are dealt with above and init() listens for five types only, so what
        // is neither bold nor italic is underline.
        const char* key = type == RightPanelEvent::CHANGE_TEXT_BOLD_STYLE     ? keys->bold
                          : type == RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE ? keys->italic
                                                                              : keys->underline;
        writeDefault(key, *flag);
    }
}

// For a shape type this gives the fill dot and for the bubble type the text colour dot; their
// borders have types of their own. An unknown type gives null.
common::AssetTile::Dot ToolsSlideIn::dotOf(const std::string& pickerType) const {
    for (const auto& dot : _dots)
        if (dot.pickerType == pickerType) return dot.control;
    return nullptr;
}

// Types that only name an extra dot, such as the border types, have no picture and give null.
std::shared_ptr<components::AssetSprite> ToolsSlideIn::pictureOf(const std::string& toolType) const {
    const auto it = _pictures.find(toolType);
    return it == _pictures.end() ? nullptr : it->second;
}

// Only the exact name "bubble" selects the bubble's options; any other name gives those of the
// text box, so after init() the result is not null.
const std::shared_ptr<tools::TextOptions>& ToolsSlideIn::textOptions(const std::string& type) const {
    return type == "bubble" ? _speechBubbleTextOptions : _textTextOptions;
}

void ToolsSlideIn::resize(Size width, Size height) {
    // The base class goes first because the rows take their width from _width. The content group
    // gets the height left under the header: 600 with a HEADER_HEIGHT of 50 would leave 550.
    SlideIn::resize(width, height);
    for (const auto& row : _twoItemRows) row->resize(_width, std::nullopt);
    for (const auto& row : _textRows) row->resize(_width, std::nullopt);
    contentGroup()->resize(_width, _height - HEADER_HEIGHT);
}

} // namespace rightmenu
