/*
 * Draws a wavy line with an arrow tip between two end points, and keeps a panel with two sliders
 * by the lower end. The setters store a value, copy it into the record and redraw, so the drawing
 * and the record change together. Pressing places both ends, moving shifts the second, and the
 * points reach the record on press, on release and while a handle is dragged. The panel must be
 * built before redrawGraphics can draw anything.
 */
#include "components/editor/tools/WaveLineArrowTool.h"

#include "components/editor/tools/helpers/DashLineUtil.h"
#include "platform/MouseEvent.h"

#include <cmath>
#include <numbers>

namespace components::editor::tools {

using helpers::DashLineUtil;
using platform::MouseEvent;

std::shared_ptr<WaveLineArrowTool> WaveLineArrowTool::create(std::shared_ptr<::editor::editor::data::ToolData> data) {
    std::shared_ptr<WaveLineArrowTool> t(new WaveLineArrowTool());
    t->init(std::move(data));
    return t;
}

void WaveLineArrowTool::init(std::shared_ptr<::editor::editor::data::ToolData> data) {
    LineToolBase::init(data);
    applyLineSettings(*data);
    set_wiggleCount(data->wiggleCount);
    set_wiggleAmplitude(data->wiggleAmplitude);
    // A record without points leaves both ends as they are; they are then placed by startDraw.
    if (data->points) set_points(*data->points);
    // The sliders were built before the record's values were applied, and the setters do not move
    // them, so they are brought into line here.
    wiggleSlider->set_value(wiggleCount_);
    amplitudeSlider->set_value(wiggleAmplitude_);
}

void WaveLineArrowTool::drawProperties() {
    uiContainer = platform::Sprite::create();
    uiContainer->setY(2 * OFFSET_Y);
    addChild(uiContainer);
    wiggleSlider = helpers::ToolSliderBlue::create();
    wiggleSlider->isSnap = true;
    // With this step and the range below, the count can be picked as 10, 20 and so on up to 90;
    // the amplitude slider moves in steps of 1 from 0 to 100.
    wiggleSlider->snapStep = 10;
    wiggleSlider->set_min(10);
    wiggleSlider->set_max(90);
    wiggleSlider->set_value(wiggleCount_);
    uiContainer->addChild(wiggleSlider);
    wiggleIcon = symbol("tools:PenWiggleAmountIcon");
    wiggleIcon->setX(-30);
    uiContainer->addChild(wiggleIcon);
    amplitudeSlider = helpers::ToolSliderBlue::create();
    amplitudeSlider->setY(30);
    amplitudeSlider->isSnap = true;
    amplitudeSlider->snapStep = 1;
    amplitudeSlider->set_min(0);
    amplitudeSlider->set_max(100);
    amplitudeSlider->set_value(wiggleAmplitude_);
    uiContainer->addChild(amplitudeSlider);
    amplitudeIcon = symbol("tools:PenWiggleAmplitudeIcon");
    amplitudeIcon->setX(-30);
    amplitudeIcon->setY(30);
    uiContainer->addChild(amplitudeIcon);
    // dispose removes these three listeners by the same object and method pairs, so a listener
    // added here needs its counterpart there.
    wiggleSlider->addEventListener(platform::Event::CHANGE,
                                   platform::listener(this, &WaveLineArrowTool::onWiggleSliderChange));
    amplitudeSlider->addEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &WaveLineArrowTool::onAmplitudeSliderChange));
    uiContainer->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &WaveLineArrowTool::onUIContainerDown));
}

void WaveLineArrowTool::set_wiggleCount(int value) {
    wiggleCount_ = value;
    toolData().wiggleCount = value;
    redrawGraphics();
}

void WaveLineArrowTool::set_wiggleAmplitude(int value) {
    wiggleAmplitude_ = value;
    toolData().wiggleAmplitude = value;
    redrawGraphics();
}

std::string WaveLineArrowTool::get_points() const {
    return endPointsText();
}

void WaveLineArrowTool::set_points(const std::string& text) {
    setEndPointsText(text);
}

void WaveLineArrowTool::redrawGraphics() {
    if (!drawSprite || !uiContainer) return;  // still being built
    const double bx = beginPointX, by = beginPointY, ex = endPointX, ey = endPointY;
    // The angle is measured from begin to end in radians, and is 0 when both ends coincide, as
    // right after the press.
    set_angle(std::atan2(ey - by, ex - bx));
    const double a = get_angle();
    auto& g = drawSprite->graphics();
    g.clear();
    const bool drawable = std::isfinite(bx) && std::isfinite(by) && std::isfinite(ex) && std::isfinite(ey);
    // The tip is a separate object that clearing the graphics does not erase, so it is hidden
    // explicitly when a coordinate is not finite.
    tip->setVisible(drawable);
    if (!drawable) return;
    beginSquare->setX(bx);
    beginSquare->setY(by);
    endSquare->setX(ex);
    endSquare->setY(ey);
    // The wide wiggle of hitAreaThickness goes first, so the visible line is drawn over it.
    DashLineUtil::lineToWiggleThick(g, wiggleCount_, hitAreaThickness, wiggleAmplitude_, bx, by, ex, ey);
    // This call is not given the graphics, so the style is held by DashLineUtil and must be set
    // just before the visible line is drawn.
    DashLineUtil::lineStyle(lineStroke, get_color());
    DashLineUtil::lineToWiggle(g, isDashed, wiggleCount_, wiggleAmplitude_, a, bx, by, ex, ey);
    // Pushes the tip 4 units past the end along the line. From (0, 0) to (0, 100) it stands at (0,
    // 104), turned by 90 degrees.
    tip->setX(ex + std::cos(a) * 4);
    tip->setY(ey + std::sin(a) * 4);
    tip->setRotation(a * 180 / std::numbers::pi);
    // y grows downwards, so the larger y is the lower end. With begin at (10, 20) and end at (110,
    // 80) the panel is centred on x 110, below y 80; on a level line it goes to the begin point.
    const bool endLower = ey > by;
    uiContainer->setX((endLower ? ex : bx) - 0.5 * wiggleSlider->get_rulerWidth());
    uiContainer->setY((endLower ? ey : by) + 4 * OFFSET_Y);
}

void WaveLineArrowTool::set_isSelected(bool value) {
    uiContainer->setVisible(value);
    LineToolBase::set_isSelected(value);
}

void WaveLineArrowTool::startDraw(MouseEvent& e) {
    LineToolBase::startDraw(e);
    const auto p = translatePoint(*this, e.stageX, e.stageY);
    // Both ends start at the press point, which gives a line of no length that moveDraw then
    // stretches.
    set_beginPointX(p.x);
    set_beginPointY(p.y);
    set_endPointX(p.x);
    set_endPointY(p.y);
    storePoints();
}

void WaveLineArrowTool::moveDraw(MouseEvent& e) {
    LineToolBase::moveDraw(e);
    const auto p = translatePoint(*this, e.stageX, e.stageY);
    // The record is not touched during the stroke; stopDraw stores the final points.
    set_endPointX(p.x);
    set_endPointY(p.y);
    redrawGraphics();
}

void WaveLineArrowTool::stopDraw(MouseEvent& e) {
    LineToolBase::stopDraw(e);
    storePoints();
}

void WaveLineArrowTool::onPointMove(MouseEvent& e) {
    LineToolBase::onPointMove(e);
    storePoints();
}

// Keeps a press on the sliders from travelling on to the listeners of the objects around the
// panel, so adjusting a slider does not also act as a press on the drawing.
void WaveLineArrowTool::onUIContainerDown(MouseEvent& e) { e.stopImmediatePropagation(); }

void WaveLineArrowTool::dispose() {
    LineToolBase::dispose();
    wiggleSlider->removeEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &WaveLineArrowTool::onWiggleSliderChange));
    amplitudeSlider->removeEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &WaveLineArrowTool::onAmplitudeSliderChange));
    uiContainer->removeEventListener(MouseEvent::MOUSE_DOWN,
                                     platform::listener(this, &WaveLineArrowTool::onUIContainerDown));
    // The sliders go last, since removing the listeners above still needs them.
    wiggleSlider->dispose();
    amplitudeSlider->dispose();
}

void WaveLineArrowTool::restoreShape(const Shape& shape) {
    set_points(shape.points.value_or(""));
    // Stores the shape's own optional value, so absent points stay absent in the record and are
    // not replaced by text from get_points.
    toolData().points = shape.points;
}

} // namespace components::editor::tools
