/*
 * Keeps a line's two end points, strokes, dash and colour, and drives drawing it on the stage and
 * dragging its ends later. init builds the children and must come first, because the setters use
 * the tip and both handles unchecked. A new line goes from startDrawing to a press, then to move
 * and release listeners on the stage, until endDrawing removes them. End point changes finish in
 * redrawGraphics, which subclasses supply, and do not write the record's points here.
 */
#include "components/editor/tools/LineToolBase.h"

#include "components/editor/tools/ToolSettingDefaults.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "types/Points.h"

#include <cmath>

namespace components::editor::tools {

using platform::MouseEvent;

void LineToolBase::init(std::shared_ptr<::editor::editor::data::ToolData> data) {
    ToolObject::init(std::move(data));
    beginSquare = helpers::ToolSquare::create();
    endSquare = helpers::ToolSquare::create();
    tip = helpers::ToolArrowTip::create();
    drawSprite = platform::Sprite::create();
    drawArea->addChild(tip);
    drawArea->addChild(drawSprite);
    drawArea->setButtonMode(true);
    // The handles are added after the tip and the line, so they lie on top and get the press where
    // they overlap.
    drawArea->addChild(beginSquare);
    drawArea->addChild(endSquare);
    setupPointDrag(beginSquare);
    setupPointDrag(endSquare);
    redrawGraphics();
}

void LineToolBase::set_arrowStroke(double value) {
    // Field and record keep the raw stroke and the tip alone gets the mapped size: 3.75 is stored,
    // 4.25 is shown. Storing the mapped value would lose the stroke that was chosen.
    arrowStroke = value;
    tip->set_size(getActualArrowStroke(value));
    toolData().arrowStroke = value;
}

void LineToolBase::set_isDashed(bool value) {
    isDashed = value;
    toolData().isDashed = value;
    redrawGraphics();
}

double LineToolBase::getActualArrowStroke(double value) {
    // Exact comparison works because 2.5, 3.75 and 5 have exact binary forms; a near value such as
    // 2.51 passes through unchanged.
    if (value == 2.5) return 3;
    if (value == 3.75) return 4.25;
    if (value == 5) return 5.75;
    return value;
}

platform::Point LineToolBase::translatePoint(const platform::DisplayObject& target, double x, double y) const {
    return target.globalToLocal({x, y});
}

void LineToolBase::set_color(std::int32_t value) {
    PitchObject::set_color(value);
    // The mask keeps the low 24 bits, so a signed -1 becomes 0xFFFFFF.
    tip->set_color(static_cast<std::uint32_t>(value) & 0xFFFFFF);
    redrawGraphics();
}

void LineToolBase::set_isSelected(bool value) {
    beginSquare->setVisible(value);
    endSquare->setVisible(value);
    ToolObject::set_isSelected(value);
}

void LineToolBase::startDrawing() {
    auto* stage = this->stage();
    if (!stage) return;
    // Held weakly, so the tool does not keep the stage alive, yet endDrawing can still find it
    // once the tool has left the display list.
    drawingStage_ = stage->weak_from_this();
    stage->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &LineToolBase::startDraw));
}

void LineToolBase::startDraw(MouseEvent& e) {
    auto* stage = dynamic_cast<platform::Stage*>(e.currentTarget());
    if (!stage) return;
    // Move and release are heard on the stage, not on the tool, so the drag goes on when the
    // pointer is away from the line.
    stage->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &LineToolBase::moveDraw));
    stage->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &LineToolBase::stopDraw));
}

void LineToolBase::stopDraw(MouseEvent&) { endDrawing(); }

void LineToolBase::endDrawing() {
    if (auto stage = drawingStage_.lock()) {
        // The press listener goes too, so one startDrawing call arms one drawing. A second call
        // finds the pointer reset and does nothing.
        stage->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &LineToolBase::startDraw));
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &LineToolBase::moveDraw));
        stage->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &LineToolBase::stopDraw));
    }
    drawingStage_.reset();
}

void LineToolBase::onPointMove(MouseEvent& e) {
    if (!movingPointObject) return;
    movingPointGlobal = {e.stageX, e.stageY};
    movingPointLocal = globalToLocal(movingPointGlobal);
    movingPointObject->setX(movingPointLocal.x);
    movingPointObject->setY(movingPointLocal.y);
    if (movingPointObject == beginSquare) {
        set_beginPointX(movingPointLocal.x);
        set_beginPointY(movingPointLocal.y);
    } else if (movingPointObject == endSquare) {
        set_endPointX(movingPointLocal.x);
        set_endPointY(movingPointLocal.y);
    }
}

void LineToolBase::dispose() {
    ToolObject::dispose();
    // A drawing under way ends with the tool.
    endDrawing();
}

void LineToolBase::applyLineSettings(const ::editor::editor::data::ToolData& data) {
    // Set before the setters below, since they redraw and the band's width should be known by
    // then.
    hitAreaThickness = 3 * ToolSettingDefaults::PEN_LINE_STROKES[1];
    set_color(data.color);
    set_lineStroke(data.lineStroke);
    set_arrowStroke(data.arrowStroke);
    set_isDashed(data.isDashed);
}

std::string LineToolBase::endPointsText() const {
    const types::Points p{{{beginPointX, beginPointY}, {endPointX, endPointY}}};
    return types::Points::toString(&p).value_or("");
}

void LineToolBase::setEndPointsText(const std::string& text) {
    const auto read = types::Points::fromString(text).points;
    // Text that yields a single point gives a valid begin and a NaN end; points after the second
    // are ignored.
    const auto at = [&](std::size_t i) { return i < read.size() ? read[i] : platform::Point{NAN, NAN}; };
    setEndPoints(at(0).x, at(0).y, at(1).x, at(1).y);
}

void LineToolBase::setEndPoints(double bx, double by, double ex, double ey) {
    beginPointX = bx;
    beginPointY = by;
    endPointX = ex;
    endPointY = ey;
    redrawGraphics();
}

} // namespace components::editor::tools
