/*
 * Builds and redraws a filled, bordered shape from a list of corners, with a drag handle for each
 * and a panel of transparency sliders. Handle drags, slider changes and loaded text all pass
 * through setters that store the value, copy it to the record and redraw. redrawGraphics places
 * the handles, then asks the subclass for the outline and moves the panel to the point it returns.
 * handles and corners_ share their indexes, so both must keep the same length and order.
 */
#include "components/editor/tools/ShapeToolBase.h"

#include "components/editor/base/Language.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "types/Points.h"

#include <algorithm>
#include <cmath>

namespace components::editor::tools {

using base::Language;
using platform::MouseEvent;

void ShapeToolBase::init(std::shared_ptr<::editor::editor::data::ToolData> data, std::size_t corners,
                         const char* defaultPoints) {
    // Sized before anything can redraw: set_points fills exactly this many corners, and
    // redrawGraphics reads one for each handle.
    corners_.assign(corners, {});
    // Passed as a copy, not moved, because data is read again below.
    ToolObject::init(data);
    drawProperties();
    drawSprite = platform::Sprite::create();
    drawArea->addChild(drawSprite);
    drawArea->setButtonMode(true);
    for (std::size_t i = 0; i < corners; ++i) {
        auto handle = helpers::ToolPoint::create();
        handle->set_color(helpers::ToolPoint::GREY_COLOR);
        handles.push_back(handle);
        drawArea->addChild(handle);
    }
    for (const auto& handle : handles) setupPointDrag(handle);
    set_color(data->color);
    set_lineStroke(data->lineStroke);
    set_lineColor(data->lineColor);
    set_fillAlpha(data->fillAlpha);
    set_lineAlpha(data->lineAlpha);
    // value_or returns its own string, so the text being read stays intact while set_points
    // rewrites the record corner by corner.
    set_points(data->points.value_or(defaultPoints));
    // Comes last because it hides the handles and the panel, which must exist by now.
    set_isSelected(false);
}

void ShapeToolBase::drawProperties() {
    uiContainer = platform::Sprite::create();
    uiContainer->setVisible(false);
    uiContainer->setX(OFFSET_X);
    uiContainer->setY(OFFSET_Y);
    addChild(uiContainer);
    // A press on the panel belongs to the panel: it never selects or drags the shape.
    uiContainer->addEventListener(MouseEvent::MOUSE_DOWN, [](MouseEvent& e) { e.stopImmediatePropagation(); });
    const auto label = [&](double y) {
        auto field = platform::TextField::create();
        field->setSelectable(false);
        field->setMouseEnabled(false);
        field->setDefaultTextFormat(constants::Typography::getToolTNC());
        // Auto-size lets the width follow the text; the slider column below is measured from it.
        field->setAutoSize("left");
        field->setY(y);
        uiContainer->addChild(field);
        return field;
    };
    transparencyLabel = label(0);
    lineLabel = label(OFFSET_DISTANCE);
    fillLabel = label(2 * OFFSET_DISTANCE);
    // Per tool, so a language switch relabels every panel and never reaches a disposed one.
    labelsId_ = Language::instanceId("ShapeTool");
    // The callback holds the tool weakly, so its registration does not keep the tool alive, and it
    // does nothing once the tool is gone.
    std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
    Language::ll(labelsId_, [weak] {
        if (auto self = std::dynamic_pointer_cast<ShapeToolBase>(weak.lock())) {
            self->transparencyLabel->setText(Language::t("Transparency", "207"));
            self->lineLabel->setText(Language::t("Line", "208"));
            self->fillLabel->setText(Language::t("Fill", "209"));
        }
    });
    // Both sliders share one column, set by the wider label: right edges at 30 and 24 put them at
    // OFFSET_X + 30.
    const double right = std::max(lineLabel->x() + lineLabel->width(), fillLabel->x() + fillLabel->width());
    // Half the font size lowers a slider towards the middle of its label's line; a format without
    // a size adds 0.
    const double half = 0.5 * lineLabel->defaultTextFormat().size.value_or(0);
    lineSlider = helpers::ToolSlider::create();
    lineSlider->setX(OFFSET_X + right);
    lineSlider->setY(lineLabel->y() + half);
    // The start values are set before the CHANGE listeners are attached, so they do not reach the
    // alphas or the record. A slider shows transparency, the inverse of alpha: 20 stands for a
    // line alpha of 0.8, and 80 for a fill alpha of 0.2.
    lineSlider->set_value(20);
    uiContainer->addChild(lineSlider);
    fillSlider = helpers::ToolSlider::create();
    fillSlider->setX(OFFSET_X + right);
    fillSlider->setY(fillLabel->y() + half);
    fillSlider->set_value(80);
    uiContainer->addChild(fillSlider);
    lineSlider->addEventListener(platform::Event::CHANGE, platform::listener(this, &ShapeToolBase::onLineSliderChange));
    fillSlider->addEventListener(platform::Event::CHANGE, platform::listener(this, &ShapeToolBase::onFillSliderChange));
}

void ShapeToolBase::set_lineColor(std::int32_t value) {
    lineColor = value;
    toolData().lineColor = value;
    redrawGraphics();
}

void ShapeToolBase::set_fillAlpha(double value) {
    fillAlpha = value;
    toolData().fillAlpha = value;
    redrawGraphics();
}

void ShapeToolBase::set_lineAlpha(double value) {
    lineAlpha = value;
    toolData().lineAlpha = value;
    redrawGraphics();
}

void ShapeToolBase::set_color(std::int32_t value) {
    PitchObject::set_color(value);
    redrawGraphics();
}

void ShapeToolBase::set_isSelected(bool value) {
    for (const auto& h : handles) h->setVisible(value);
    uiContainer->setVisible(value);
    ToolObject::set_isSelected(value);
}

void ShapeToolBase::set_pointX(std::size_t i, double value) {
    // at() throws on an index past the last corner, before the record or the drawing is touched.
    corners_.at(i).x = value;
    toolData().points = get_points();
    redrawGraphics();
}

void ShapeToolBase::set_pointY(std::size_t i, double value) {
    corners_.at(i).y = value;
    toolData().points = get_points();
    redrawGraphics();
}

std::string ShapeToolBase::get_points() const {
    const types::Points p{corners_};
    return types::Points::toString(&p).value_or("");
}

void ShapeToolBase::set_points(const std::string& text) {
    const auto read = types::Points::fromString(text).points;
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        // Surplus points are ignored and absent ones become NaN: three points for a rectangle
        // leave corner 3 NaN, and nothing is drawn. Going through the setters also updates the
        // record.
        const auto p = i < read.size() ? read[i] : platform::Point{NAN, NAN};
        set_pointX(i, p.x);
        set_pointY(i, p.y);
    }
    redrawGraphics();
}

bool ShapeToolBase::cornersFinite() const {
    return std::ranges::all_of(corners_, [](const platform::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void ShapeToolBase::redrawGraphics() {
    if (!drawSprite) return;  // still being built
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // A handle cannot sit at NaN, so a bad coordinate parks it at 0 while corners_ keeps the
        // NaN.
        handles[i]->setX(std::isfinite(corners_[i].x) ? corners_[i].x : 0);
        handles[i]->setY(std::isfinite(corners_[i].y) ? corners_[i].y : 0);
    }
    auto& g = drawSprite->graphics();
    // Clearing comes before the finite check, so a shape that turns unreadable does not leave its
    // old picture behind.
    g.clear();
    if (!cornersFinite()) return;
    g.lineStyle(lineStroke, static_cast<std::uint32_t>(lineColor) & 0xFFFFFF, lineAlpha);
    g.beginFill(static_cast<std::uint32_t>(get_color()) & 0xFFFFFF, fillAlpha);
    const auto panel = drawShape(g);
    g.endFill();
    // The panel follows the shape as corners move; with a non-finite corner it stays where it last
    // was.
    uiContainer->setX(OFFSET_X + panel.x);
    uiContainer->setY(OFFSET_Y + panel.y);
}

void ShapeToolBase::onPointMove(MouseEvent& e) {
    if (!movingPointObject) return;
    movingPointGlobal = {e.stageX, e.stageY};
    // Stage coordinates are turned into the tool's own, the space in which the corners are stored.
    movingPointLocal = globalToLocal(movingPointGlobal);
    movingPointObject->setX(movingPointLocal.x);
    movingPointObject->setY(movingPointLocal.y);
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (movingPointObject == handles[i]) {
            // Each call stores, records and redraws, so between the two the shape briefly has the
            // new x with the old y.
            set_pointX(i, movingPointLocal.x);
            set_pointY(i, movingPointLocal.y);
            break;
        }
    toolData().points = get_points();
}

void ShapeToolBase::dispose() {
    ToolObject::dispose();
    lineSlider->removeEventListener(platform::Event::CHANGE, platform::listener(this, &ShapeToolBase::onLineSliderChange));
    fillSlider->removeEventListener(platform::Event::CHANGE, platform::listener(this, &ShapeToolBase::onFillSliderChange));
    lineSlider->dispose();
    fillSlider->dispose();
    // Without this, Language would keep the callback registered, and a disposed tool that
    // something still holds would go on being relabelled.
    Language::remove_ll(labelsId_);
}

void ShapeToolBase::restoreShape(const Shape& shape) {
    set_points(shape.points.value_or(""));
    // Must follow set_points, which writes its own text to the record. This puts back the shape's
    // exact value, including no value at all.
    toolData().points = shape.points;
}

} // namespace components::editor::tools
