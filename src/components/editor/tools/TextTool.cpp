/*
 * Lays out an editable text inside a box given by two opposite corners. The corner setters store a
 * coordinate, write the record's points and call redrawGraphics, which places the handles, text
 * container, mask, frame and press area from the same four numbers. Changes of text or format come
 * from the base class through updateTextLabelSize and move the label alone. Non-finite corners
 * stop the layout but stay stored.
 */
#include "components/editor/tools/TextTool.h"

#include "platform/MouseEvent.h"
#include "types/Points.h"

#include <algorithm>
#include <cmath>

namespace components::editor::tools {

using platform::MouseEvent;

std::shared_ptr<TextTool> TextTool::create(std::shared_ptr<::editor::editor::data::ToolData> data, bool useUnicode) {
    std::shared_ptr<TextTool> t(new TextTool());
    t->init(std::move(data), useUnicode);
    return t;
}

void TextTool::init(std::shared_ptr<::editor::editor::data::ToolData> data, bool unicode) {
    TextToolBase::init(data, unicode);
    topLeftCircle = helpers::ToolPoint::create();
    bottomRightCircle = helpers::ToolPoint::create();
    topLeftCircle->set_color(helpers::ToolPoint::GREY_COLOR);
    bottomRightCircle->set_color(helpers::ToolPoint::GREY_COLOR);
    drawArea->setButtonMode(true);
    drawSprite = platform::Sprite::create();
    drawArea->addChild(drawSprite);
    // redrawGraphics takes this sprite as the sign that building is done, so the circles and
    // drawSprite, which it uses unchecked, are created earlier.
    borderSprite = platform::Sprite::create();
    drawArea->addChild(borderSprite);
    drawArea->addChild(topLeftCircle);
    drawArea->addChild(bottomRightCircle);
    setupPointDrag(topLeftCircle);
    setupPointDrag(bottomRightCircle);
    set_color(data->color);
    // Needs textLabel from initialize(), since set_text writes to it unchecked. The corners are
    // still 0 here, so the label gets no real size until set_points runs.
    applyRecordText(*data);
    set_points(data->points.value_or(DEFAULT_POINTS));
    set_isSelected(false);
    // Puts the text in the layer that was added before the frame and the handles, so those stay
    // above it.
    drawSprite->addChild(textContainer);
}

void TextTool::initialize() { buildText(*drawArea); }

void TextTool::setCorner(double& corner, double value) {
    // corner refers to one of the four fields, so it must be assigned before get_points reads them
    // all.
    corner = value;
    toolData().points = get_points();
    redrawGraphics();
}

std::string TextTool::get_points() const {
    const types::Points p{{{topLeftPointX, topLeftPointY}, {bottomRightPointX, bottomRightPointY}}};
    return types::Points::toString(&p).value_or("");
}

void TextTool::set_points(const std::string& text) {
    const auto read = types::Points::fromString(text).points;
    const auto at = [&](std::size_t i) { return i < read.size() ? read[i] : platform::Point{NAN, NAN}; };
    // Four setters mean four redraws, the first ones mixing new and old corners; the last leaves
    // the box consistent.
    set_topLeftPointX(at(0).x);
    set_topLeftPointY(at(0).y);
    set_bottomRightPointX(at(1).x);
    set_bottomRightPointY(at(1).y);
    redrawGraphics();
}

void TextTool::set_color(std::int32_t value) {
    PitchObject::set_color(value);
    redrawGraphics();
}

void TextTool::set_isSelected(bool value) {
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             topLeftCircle, bottomRightCircle, textMask, borderSprite})
        part->setVisible(value);
    // The text can be selected only while the tool is, so an unselected box does not act as a text
    // field.
    textLabel->setSelectable(value);
    ToolObject::set_isSelected(value);
}

bool TextTool::cornersFinite() const {
    return std::isfinite(topLeftPointX) && std::isfinite(topLeftPointY) && std::isfinite(bottomRightPointX) &&
           std::isfinite(bottomRightPointY);
}

void TextTool::redrawGraphics() {
    if (!borderSprite) return;  // still being built
    textLabel->setTextColor(static_cast<std::uint32_t>(get_color()) & 0xFFFFFF);
    auto& frame = borderSprite->graphics();
    auto& hit = drawSprite->graphics();
    // All three drawings are cleared before the finite check, so a box with a NaN corner loses its
    // frame, mask and press area together.
    frame.clear();
    hit.clear();
    textMask->graphics().clear();
    if (!cornersFinite()) return;
    const double P = BORDER_PADDING, T = hitAreaThickness;
    topLeftCircle->setX(topLeftPointX);
    topLeftCircle->setY(topLeftPointY);
    bottomRightCircle->setX(bottomRightPointX);
    bottomRightCircle->setY(bottomRightPointY);
    // The handles may be dragged past each other, so the smaller coordinate of each pair is the
    // box's real left or top edge.
    textContainer->setX(std::min(topLeftPointX, bottomRightPointX) + P);
    textContainer->setY(std::min(topLeftPointY, bottomRightPointY) + P);
    updateTextLabelSize();
    const double W = std::abs(bottomRightPointX - topLeftPointX), H = std::abs(bottomRightPointY - topLeftPointY);
    textMask->graphics().beginFill(0x000000, 1);
    // The default 120 by 50 box gives a mask of 116 by 42. The clamps keep a box smaller than the
    // padding at size 0 instead of negative.
    textMask->graphics().drawRect(0, 0, std::max(0.0, W - P), std::max(0.0, H - 2 * P));
    textMask->graphics().endFill();
    const double w = bottomRightPointX - topLeftPointX, h = bottomRightPointY - topLeftPointY;
    // One fill of two rectangles: the even-odd rule leaves the box's inside to the text and keeps the band.
    frame.beginFill(0x000000, 0);
    // For the default box this is a 140 by 70 rectangle from (-10,-10) around the 120 by 50 one,
    // which leaves a band 10 wide. The line style is set after it, so only the inner rectangle
    // gets the yellow edge.
    frame.drawRect(topLeftPointX - T, topLeftPointY - T, w + 2 * T, h + 2 * T);
    frame.lineStyle(lineStroke, 0xFFFF00, borderAlpha);
    frame.drawRect(topLeftPointX, topLeftPointY, w, h);
    frame.endFill();
    // A fill with alpha 0 is unseen but still takes presses, so the box can be grabbed between
    // letters too.
    hit.beginFill(0xFFFFFF, 0);
    hit.drawRect(topLeftPointX, topLeftPointY, w, h);
    hit.endFill();
}

void TextTool::updateTextLabelSize() {
    // Checked here as well, because format and text changes call this without passing through
    // redrawGraphics.
    if (!cornersFinite()) return;
    const double P = BORDER_PADDING;
    const double W = std::abs(bottomRightPointX - topLeftPointX), H = std::abs(bottomRightPointY - topLeftPointY);
    const double y0 = fitTextHeight(H, P);
    textLabel->setX(-P / 2);
    textLabel->setY(y0 - topLeftPointY < P / 2 ? -P : y0 - 1.5 * P);
    textLabel->setWidth(std::max(0.0, W - P));
}

void TextTool::onPointMove(MouseEvent& e) {
    if (!movingPointObject) return;
    movingPointGlobal = {e.stageX, e.stageY};
    movingPointLocal = globalToLocal(movingPointGlobal);
    movingPointObject->setX(movingPointLocal.x);
    movingPointObject->setY(movingPointLocal.y);
    if (movingPointObject == topLeftCircle) {
        // Each setter redraws and puts the circle back on its corner, so handle and stored point
        // cannot drift apart.
        set_topLeftPointX(movingPointLocal.x);
        set_topLeftPointY(movingPointLocal.y);
    } else if (movingPointObject == bottomRightCircle) {
        set_bottomRightPointX(movingPointLocal.x);
        set_bottomRightPointY(movingPointLocal.y);
    }
    toolData().points = get_points();
}

void TextTool::restoreShape(const Shape& shape) {
    set_points(shape.points.value_or(""));
    // Replaces the text that set_points has just recorded, so a shape without points leaves the
    // record without them too.
    toolData().points = shape.points;
}

} // namespace components::editor::tools
