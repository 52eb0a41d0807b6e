/*
 * Builds the fake pitch objects and the factory that hands them to a canvas under test. The
 * factory picks a type and a colour and passes on the record it was given; FakeItem::create then
 * chooses a drill target, copies the record's values into it and draws the square. Position and
 * child index are read back from the target's record, while flags and counters live in the item.
 * Drawing runs on stage listeners that startDrawing and startDraw add and stopDraw takes away.
 */
#include "FakeItems.h"

#include "editor/pitch/PitchArea.h"
#include "platform/Stage.h"

namespace pitch_test {

namespace {

// The three player types and the tools have a colour each, and everything else shares 0x00FFFF, so
// equipment kinds cannot be told apart by pixel.
uint32_t colourOf(const std::string& type) {
    if (type == "player") return 0xFF0000;
    if (type == "goalkeeper") return 0xFFFF00;
    if (type == "subPlayer") return 0xFF00FF;
    if (type.find("tools.") != std::string::npos) return 0x000000;
    return 0x00FFFF;
}

} // namespace

std::shared_ptr<FakeItem> FakeItem::create(const std::string& type, uint32_t colour, const drill::Fielded* record) {
    // The constructor is protected, so std::make_shared could not call it.
    std::shared_ptr<FakeItem> item(new FakeItem());
    item->type = type;
    if (type == "player" || type == "goalkeeper" || type == "subPlayer")
        item->target = std::make_shared<drill_test::FakePlayer>();
    else if (type.find("tools.") != std::string::npos)
        item->target = std::make_shared<drill_test::FakeTool>();
    else
        item->target = std::make_shared<drill_test::FakeEquipment>();
    auto& own = static_cast<drill_test::FakeRecord&>(item->record());
    // The map is copied, so later writes to the item's record do not reach the caller's. The cast
    // is unchecked: a record passed in has to be a FakeRecord.
    if (record) own.values = static_cast<const drill_test::FakeRecord*>(record)->values;
    // Written after the copy, so the requested type wins over the one in the copied record.
    own.values["type"] = drill::Value(type);
    item->figure = platform::Sprite::create();
    item->figure->graphics().beginFill(colour);
    item->figure->graphics().drawRect(-5, -5, 10, 10);
    item->figure->graphics().endFill();
    item->addChild(item->figure);
    item->addEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(item.get(), &FakeItem::selectPitchObject));
    return item;
}

// Keeps the record and the sprite in step, and for tools the target's display position too. The
// target's current position is left alone; set_currPos changes that.
void FakeItem::set_position(const platform::Point& p) {
    record().setField("xPos", drill::Value(p.x));
    record().setField("yPos", drill::Value(p.y));
    setX(p.x);
    setY(p.y);
    if (auto* tool = dynamic_cast<drill_test::FakeTool*>(target.get())) tool->displayX = p.x, tool->displayY = p.y;
}

platform::Point FakeItem::recordPosition() const {
    // The const_cast is needed because record() is not const; the fields are only read here. A
    // coordinate that yields no number counts as 0.
    auto& r = const_cast<FakeItem*>(this)->record();
    return {drill::toDouble(r.getField("xPos")).value_or(0), drill::toDouble(r.getField("yPos")).value_or(0)};
}

int FakeItem::savedChildIndex() const {
    return drill::toInt(const_cast<FakeItem*>(this)->record().getField("childIndex")).value_or(-1);
}

void FakeItem::selectPitchObject(platform::MouseEvent& event) {
    if (editor::pitch::PitchArea::drawingLineModeOn) return;
    // Comes after the line pen test, so in that mode the press travels on, but before the selected
    // test, so a press on a selected item is stopped without raising a second event.
    event.stopImmediatePropagation();
    if (selected) return;
    // Set before dispatching, so a listener that asks get_isSelected already sees true.
    selected = true;
    platform::Event select("pitch_object_select", true, true);
    dispatchEvent(select);
}

void FakeItem::startDrawing() {
    // Does nothing while the item is off the stage, so it must be added before drawing can start.
    if (auto* s = stage()) s->addEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &FakeItem::startDraw));
}

void FakeItem::startDraw(platform::MouseEvent&) {
    ++drawPresses;
    drawing = true;
    // Listening on the stage rather than the item lets the stroke go on when the pointer leaves
    // the small square.
    stage()->addEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &FakeItem::moveDraw));
    stage()->addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &FakeItem::stopDraw));
}

void FakeItem::moveDraw(platform::MouseEvent&) { ++drawMoves; }

void FakeItem::stopDraw(platform::MouseEvent&) {
    drawing = false;
    using platform::MouseEvent;
    // The press listener goes too, so one call to startDrawing gives one stroke.
    stage()->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &FakeItem::startDraw));
    stage()->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &FakeItem::moveDraw));
    stage()->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &FakeItem::stopDraw));
}

void FakeItem::setPerspective(int pitchId, const editor::pitch::PitchViewEntry* entry) {
    perspectiveId = pitchId;
    // A null entry clears the face, so one from an earlier call does not linger.
    face = entry ? entry->face : "";
}

std::shared_ptr<drill::Fielded> FakeFactory::newRecord(Record) { return std::make_shared<drill_test::FakeRecord>(); }

std::shared_ptr<editor::pitch::PitchItem> FakeFactory::makePlayer(const std::shared_ptr<drill::Fielded>& record,
                                                                  bool goalkeeper, bool substitute) {
    // The goalkeeper flag wins when both flags are set.
    const std::string type = goalkeeper ? "goalkeeper" : substitute ? "subPlayer" : "player";
    return FakeItem::create(type, colourOf(type), record.get());
}

std::shared_ptr<editor::pitch::PitchItem> FakeFactory::makeEquipment(const std::string& kind,
                                                                     const std::shared_ptr<drill::Fielded>& record) {
    static const std::set<std::string> kinds{"ball", "cone",   "disc", "goal", "goal_3d",
                                             "hurdle", "ladder", "pole", "ring", "wallman"};
    // An unknown kind gives null instead of an item, so callers have to check the result.
    if (!kinds.contains(kind)) return nullptr;
    return FakeItem::create(kind, colourOf(kind), record.get());
}

std::shared_ptr<editor::pitch::PitchItem> FakeFactory::makeTool(const std::string& type,
                                                                const std::shared_ptr<drill::Fielded>& record) {
    if (type.rfind("tools.", 0) != 0) return nullptr;
    return FakeItem::create(type, colourOf(type), record.get());
}

} // namespace pitch_test
