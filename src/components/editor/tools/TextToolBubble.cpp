/*
 * Turns a stored string of four control points into a bubble outline, and dragged handles back
 * into that string. set_points fills the corner fields and the tail offsets through setters that
 * call redrawGraphics, which works out the orientation and the corner radii, places the handles
 * and the text, and traces the outline. Dragging goes the other way: onPointMove changes the same
 * fields and writes get_points into the record. Converting or limiting an offset uses xMul and
 * yMul, so orient has to run first. A non-finite coordinate leaves the outline blank.
 */
#include "components/editor/tools/TextToolBubble.h"

#include "platform/MouseEvent.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace components::editor::tools {

using platform::MouseEvent;

namespace {

std::string entry(const char* key, double x, double y) {
    return std::string(TextToolBubble::SEPARATOR) + key + ":" + platform::formatNumber(x) + "," +
           platform::formatNumber(y);
}

} // namespace

std::shared_ptr<TextToolBubble> TextToolBubble::create(std::shared_ptr<::editor::editor::data::ToolData> data,
                                                       bool useUnicode) {
    // The object is complete before init runs, so virtual calls made during the setup reach this
    // class's overrides, initialize among them.
    std::shared_ptr<TextToolBubble> t(new TextToolBubble());
    t->init(std::move(data), useUnicode);
    return t;
}

void TextToolBubble::init(std::shared_ptr<::editor::editor::data::ToolData> data, bool unicode) {
    // The pointer is copied, not moved, because data is still read for the style and the points
    // below.
    TextToolBase::init(data, unicode);
    drawSprite = platform::Sprite::create();
    drawArea->addChild(drawSprite);
    drawArea->setX(7.5);
    drawArea->setY(7.5);
    topRightCircle = helpers::ToolPoint::create();
    topRightCircle->set_color(helpers::ToolPoint::GREY_COLOR);
    drawArea->addChild(topRightCircle);
    bottomRedCircle = helpers::ToolPoint::create();
    bottomRedCircle->set_color(0xFF0000);
    bottomGreenCircle = helpers::ToolPoint::create();
    bottomGreenCircle->set_color(0x00FF00);
    bottomGrayCircle = helpers::ToolPoint::create();
    bottomGrayCircle->set_color(helpers::ToolPoint::GREY_COLOR);
    bottomGrayCircle->setAlpha(0.5);
    for (const auto& h : {bottomRedCircle, bottomGreenCircle, bottomGrayCircle}) drawArea->addChild(h);
    // The drag setup comes before the first geometry setter, and that setter already redraws using
    // the four handles, so they must exist by here.
    for (const auto& h : {topRightCircle, bottomRedCircle, bottomGreenCircle, bottomGrayCircle}) setupPointDrag(h);
    // Provisional tail, which keeps the offsets finite while the style setters redraw. set_points
    // further down replaces every one of these values.
    set_bottomGreenPointOffsetX(BORDER_ROUNDNESS);
    set_bottomGreenPointOffsetY(0);
    set_bottomRedPointOffsetX(3 * BORDER_ROUNDNESS);
    set_bottomRedPointOffsetY(0);
    set_bottomGrayPointOffsetX(BORDER_ROUNDNESS);
    set_bottomGrayPointOffsetY(5 * BORDER_ROUNDNESS);
    set_color(data->color);
    set_lineStroke(data->lineStroke);
    set_lineColor(data->lineColor);
    set_fillColor(data->fillColor);
    applyRecordText(*data);
    // A record without points is drawn with the default shape, but the default is not written
    // back: set_points leaves the record's points alone.
    set_points(data->points.value_or(DEFAULT_POINTS));
    set_isSelected(false);
    // initialize puts borderSprite above the text container, so the fill would cover the text.
    // Moving the container into drawSprite, a later child of drawArea, brings the text to the
    // front.
    drawSprite->addChild(textContainer);
}

void TextToolBubble::initialize() {
    buildText(*drawArea);
    borderSprite = platform::Sprite::create();
    borderSprite->setButtonMode(true);
    drawArea->addChild(borderSprite);
}

void TextToolBubble::set_lineColor(std::int32_t value) {
    lineColor = value;
    toolData().lineColor = value;
    redrawGraphics();
}

void TextToolBubble::set_fillColor(std::int32_t value) {
    fillColor = value;
    toolData().fillColor = value;
    redrawGraphics();
}

// This colour is the text's alone, applied in redrawGraphics; the outline and the body have
// lineColor and fillColor.
void TextToolBubble::set_color(std::int32_t value) {
    PitchObject::set_color(value);
    redrawGraphics();
}

void TextToolBubble::set_isSelected(bool value) {
    for (const auto& h : {topRightCircle, bottomRedCircle, bottomGreenCircle, bottomGrayCircle}) h->setVisible(value);
    textLabel->setSelectable(value);
    ToolObject::set_isSelected(value);
}

// Gives the directions in which offsets grow: xMul towards the top-right corner, yMul away from
// the body. With the corners at (-7.5, 60) and (122.5, 0) both are 1; dragging the top-right
// corner to the left of -7.5 makes xMul -1 and mirrors the tail. Equal coordinates give xMul -1
// and yMul 1.
void TextToolBubble::orient() {
    xMul = bottomLeftPointX < topRightPointX ? 1 : -1;
    yMul = bottomLeftPointY < topRightPointY ? -1 : 1;
}

bool TextToolBubble::geometryFinite() const {
    for (const double v : {topRightPointX, topRightPointY, bottomLeftPointX, bottomLeftPointY, bottomRedPointOffsetX,
                           bottomRedPointOffsetY, bottomGreenPointOffsetX, bottomGreenPointOffsetY,
                           bottomGrayPointOffsetX, bottomGrayPointOffsetY})
        if (!std::isfinite(v)) return false;
    return true;
}

// Multiplying by xMul makes the upper limit the body width less one radius, whichever way the body
// faces. With a width of 130 and a radius of 20, an offset of 10 becomes 20 and one of 125 becomes
// 110.
double TextToolBubble::restrictGreenPoint() const {
    if (borderRoundnessX > bottomGreenPointOffsetX) return borderRoundnessX;
    return std::min(bottomGreenPointOffsetX, (topRightPointX - xMul * borderRoundnessX - bottomLeftPointX) * xMul);
}

double TextToolBubble::restrictRedPoint() const {
    // The minimum is measured from the stored green offset. With green at 37, a red offset of 30
    // becomes 42, while 46.95 is kept.
    const double least = bottomGreenPointOffsetX + RED_GREEN_DISTANCE_MIN;
    if (least > bottomRedPointOffsetX) return least;
    return std::min(bottomRedPointOffsetX, (topRightPointX - xMul * borderRoundnessX - bottomLeftPointX) * xMul);
}

void TextToolBubble::redrawGraphics() {
    if (!borderSprite || !topRightCircle || !bottomGrayCircle) return;  // still being built
    // The mask drops the top byte of the signed colour, so -1 becomes 0xFFFFFF.
    textLabel->setTextColor(static_cast<std::uint32_t>(get_color()) & 0xFFFFFF);
    auto& g = borderSprite->graphics();
    g.clear();
    textMask->graphics().clear();
    // The old outline and mask are cleared before this check, so unreadable points leave a blank
    // bubble instead of the previous shape.
    if (!geometryFinite()) return;
    orient();
    const double xm = xMul, ym = yMul, P = BORDER_PADDING, R = BORDER_ROUNDNESS;
    const double W = std::abs(topRightPointX - bottomLeftPointX), H = std::abs(topRightPointY - bottomLeftPointY);
    // The radius shrinks on a small body so that two corners never overlap: a width of 30 gives 15
    // instead of 20. This has to precede the restrict calls below, which read borderRoundnessX.
    borderRoundnessX = 2 * R > W ? W / 2 : R;
    borderRoundnessY = 2 * R > H ? H / 2 : R;
    const double rx = borderRoundnessX, ry = borderRoundnessY;
    const double blx = bottomLeftPointX, bly = bottomLeftPointY, trx = topRightPointX, try_ = topRightPointY;
    topRightCircle->setX(trx);
    topRightCircle->setY(try_);
    // The limits apply to the handle's place and not to the stored offset. If green moves to 60
    // while red is stored at 46.95, red is drawn at 65 and returns to its own place when green
    // moves back.
    bottomGreenCircle->setX(blx + xm * restrictGreenPoint());
    bottomGreenCircle->setY(bly + ym * bottomGreenPointOffsetY);
    bottomRedCircle->setX(blx + xm * restrictRedPoint());
    bottomRedCircle->setY(bly + ym * bottomRedPointOffsetY);
    bottomGrayCircle->setX(blx + xm * bottomGrayPointOffsetX);
    bottomGrayCircle->setY(bly + ym * bottomGrayPointOffsetY);
    // The smaller coordinate of each pair is the body's upper left corner, even when the bubble is
    // turned over.
    textContainer->setX(std::min(trx, blx) + P);
    textContainer->setY(std::min(try_, bly) + P);
    updateTextLabelSize();
    textMask->graphics().beginFill(0x000000, 1);
    // The lower limit of 0 matters for a body smaller than its padding, as when a drag brings the
    // corners together.
    textMask->graphics().drawRect(0, 0, std::max(0.0, W - P), std::max(0.0, H - 2 * P));
    textMask->graphics().endFill();
    g.lineStyle(lineStroke, static_cast<std::uint32_t>(lineColor) & 0xFFFFFF, 1);
    g.beginFill(static_cast<std::uint32_t>(fillColor) & 0xFFFFFF, 1);
    // The outline climbs the left side, crosses the top and comes back along the bottom from the
    // right, each curve using the body's corner as its control point. It therefore meets red
    // first, then the tip, then green; red must lie further from the bottom-left corner than
    // green, or the sides of the tail would cross.
    g.moveTo(blx + xm * rx, bly);
    g.curveTo(blx, bly, blx, bly - ym * ry);
    g.lineTo(blx, try_ + ym * ry);
    g.curveTo(blx, try_, blx + xm * rx, try_);
    g.lineTo(trx - xm * rx, try_);
    g.curveTo(trx, try_, trx, try_ + ym * ry);
    g.lineTo(trx, bly - ym * ry);
    g.curveTo(trx, bly, trx - xm * rx, bly);
    g.lineTo(bottomRedCircle->x(), bottomRedCircle->y());
    g.lineTo(bottomGrayCircle->x(), bottomGrayCircle->y());
    g.lineTo(bottomGreenCircle->x(), bottomGreenCircle->y());
    g.lineTo(blx + xm * rx, bly);
    g.endFill();
}

void TextToolBubble::updateTextLabelSize() {
    // Checked again because this method is public and can be called outside redrawGraphics.
    if (!geometryFinite()) return;
    const double P = BORDER_PADDING;
    const double W = std::abs(topRightPointX - bottomLeftPointX), H = std::abs(topRightPointY - bottomLeftPointY);
    const double y0 = fitTextHeight(H, P);
    textLabel->setX(P / 2);
    // The container already sits one padding inside the body, so the centred start is shifted up.
    // With topRightPointY at 0, a start of 20 gives 14, and a start of 1, being within 2 of it,
    // gives -4.
    textLabel->setY(std::abs(y0 - topRightPointY) < P / 2 ? -P : y0 - 1.5 * P);
    textLabel->setWidth(std::max(0.0, W - 3 * P));
}

// Writes the inverse of what set_points reads: offsets become positions again, and the 7.5 shifts
// of ctrl1 and ctrl2 are undone. Change a shift here and there together, or the shape drifts with
// each save and load. The bottom-left corner has no entry of its own.
std::string TextToolBubble::get_points() const {
    const double xm = xMul, ym = yMul, blx = bottomLeftPointX, bly = bottomLeftPointY;
    return entry("ctrl1", topRightPointX - 7.5, topRightPointY) +
           entry("ctrl2", blx + xm * bottomGrayPointOffsetX, bly + ym * bottomGrayPointOffsetY + 7.5) +
           entry("ctrl3", blx + xm * bottomRedPointOffsetX, bly + ym * bottomRedPointOffsetY) +
           entry("ctrl4", blx + xm * bottomGreenPointOffsetX, bly + ym * bottomGreenPointOffsetY);
}

void TextToolBubble::set_points(const std::string& text) {
    // A value the text lacks is not a number, so a damaged bubble is not drawn at the origin: a missing entry
    // reads as one without values.
    std::map<std::string, std::pair<double, double>> read{
        {"ctrl1", {NAN, NAN}}, {"ctrl2", {NAN, NAN}}, {"ctrl3", {NAN, NAN}}, {"ctrl4", {NAN, NAN}}};
    const std::string separator = SEPARATOR;
    // Pieces may come in any order, text before the first separator is skipped, and a repeated key
    // keeps its last values.
    for (std::size_t at = text.find(separator); at != std::string::npos;) {
        const std::size_t start = at + separator.size();
        const std::size_t next = text.find(separator, start);
        const std::string piece = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        // Advances before the unknown-key check, since continue would otherwise repeat the same
        // piece forever.
        at = next;
        const auto colon = piece.find(':');
        const auto entry = read.find(piece.substr(0, colon));
        if (entry == read.end()) continue;
        const std::string values = colon == std::string::npos ? "" : piece.substr(colon + 1);
        const auto comma = values.find(',');
        const double x = platform::parseFloat(values.substr(0, comma)).value_or(NAN);
        const double y =
            comma == std::string::npos ? NAN : platform::parseFloat(values.substr(comma + 1)).value_or(NAN);
        entry->second = {x, y};
    }
    // The map yields ctrl1 to ctrl4 in key order, whatever the order in the text.
    for (const auto& [key, point] : read) {
        const auto [x, y] = point;
        if (key == "ctrl1") {
            set_topRightPointX(x + 7.5);
            set_topRightPointY(y);
        } else if (key == "ctrl2") {
            set_bottomGrayPointOffsetX(x);
            set_bottomGrayPointOffsetY(y - 7.5);
        } else if (key == "ctrl3") {
            set_bottomRedPointOffsetX(x);
            set_bottomRedPointOffsetY(y);
            // The body's left edge is fixed at -7.5 and its bottom is the red point's y, so the
            // red vertical offset comes out as 0 below.
            set_bottomLeftPointX(-7.5);
            set_bottomLeftPointY(y);
        } else if (key == "ctrl4") {
            set_bottomGreenPointOffsetX(x);
            set_bottomGreenPointOffsetY(y);
        }
    }
    // The tail points were read as positions: they become offsets from the bottom-left corner.
    orient();
    // With the default points the corners are (-7.5, 60) and (122.5, 0). The tip, read as (12.5,
    // 112.5), becomes the offset (20, 52.5), and green, read as (29.5, 60), becomes (37, 0).
    const double xm = xMul, ym = yMul, blx = bottomLeftPointX, bly = bottomLeftPointY;
    set_bottomGrayPointOffsetX((bottomGrayPointOffsetX - blx) * xm);
    set_bottomGrayPointOffsetY((bottomGrayPointOffsetY - bly) * ym);
    set_bottomGreenPointOffsetX((bottomGreenPointOffsetX - blx) * xm);
    set_bottomGreenPointOffsetY((bottomGreenPointOffsetY - bly) * ym);
    set_bottomRedPointOffsetX((bottomRedPointOffsetX - blx) * xm);
    set_bottomRedPointOffsetY((bottomRedPointOffsetY - bly) * ym);
    redrawGraphics();
}

void TextToolBubble::onPointMove(MouseEvent& e) {
    if (!movingPointObject) return;
    movingPointGlobal = {e.stageX, e.stageY};
    movingPointLocal = drawArea->globalToLocal(movingPointGlobal);
    const auto q = movingPointLocal;
    // The handle follows the pointer for now; the redraw started by the setters below moves it to
    // its permitted place.
    movingPointObject->setX(q.x);
    movingPointObject->setY(q.y);
    if (movingPointObject == topRightCircle) {
        set_topRightPointX(q.x);
        set_topRightPointY(q.y);
    } else if (movingPointObject == bottomGreenCircle) {
        // Stored first and limited second, because restrictGreenPoint reads the field. The
        // pointer's y is ignored, which keeps green, and red likewise, on the bottom edge.
        set_bottomGreenPointOffsetX((q.x - bottomLeftPointX) * xMul);
        set_bottomGreenPointOffsetX(restrictGreenPoint());
    } else if (movingPointObject == bottomRedCircle) {
        set_bottomRedPointOffsetX((q.x - bottomLeftPointX) * xMul);
        set_bottomRedPointOffsetX(restrictRedPoint());
    } else if (movingPointObject == bottomGrayCircle) {
        set_bottomGrayPointOffsetX((q.x - bottomLeftPointX) * xMul);
        set_bottomGrayPointOffsetY((q.y - bottomLeftPointY) * yMul);
    }
    toolData().points = get_points();
}

void TextToolBubble::restoreShape(const Shape& shape) {
    set_points(shape.points.value_or(""));
    // The record takes the shape's own value, so a shape without points leaves the record without
    // them too.
    toolData().points = shape.points;
}

} // namespace components::editor::tools
