#include "components/editor/tools/TextTool.h"

#include "components/editor/base/Language.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "types/Points.h"

#include <algorithm>
#include <cmath>

namespace components::editor::tools {

using base::Language;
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
    borderSprite = platform::Sprite::create();
    drawArea->addChild(borderSprite);
    drawArea->addChild(topLeftCircle);
    drawArea->addChild(bottomRightCircle);
    setupPointDrag(topLeftCircle);
    setupPointDrag(bottomRightCircle);
    set_color(data->color);
    set_fontSize(data->textSize);
    if (data->text) {
        set_text(*data->text);
    } else {
        // The placeholder follows the language until the coach types; per box, so it never reaches another one.
        placeholderId_ = Language::instanceId("TextTool");
        std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
        Language::ll(placeholderId_, [weak] {
            if (auto self = std::dynamic_pointer_cast<TextTool>(weak.lock()))
                self->set_text(Language::t("Type your text", "253"));
        });
    }
    set_textAlign(data->textAlign.value_or(TextAlign::CENTER));
    set_isBold(data->textIsBold);
    set_isItalic(data->textIsItalic);
    set_isUnderline(data->textIsUnderline);
    set_points(data->points.value_or(DEFAULT_POINTS));
    set_isSelected(false);
    drawSprite->addChild(textContainer);
}

void TextTool::initialize() {
    textContainer = platform::Sprite::create();
    drawArea->addChild(textContainer);
    textMask = platform::Shape::create();
    textContainer->setMask(textMask);
    textContainer->addChild(textMask);
    makeTextLabel();
}

void TextTool::makeTextLabel() {
    textLabel = platform::TextField::create();
    textLabel->setType("input");
    textLabel->setWordWrap(true);
    textLabel->setMultiline(true);
    textLabel->setTextColor(static_cast<std::uint32_t>(get_color()) & 0xFFFFFF);
    textLabel->setEmbedFonts(true);
    textLabel->setDefaultTextFormat(getTextFormat());
    textLabel->setSelectable(true);
    textLabel->addEventListener(platform::Event::CHANGE, platform::listener(this, &TextTool::onTextChanged));
    textLabel->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &TextTool::onTextClicked));
    textLabel->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &TextTool::onTextKeyDown));
    textContainer->addChild(textLabel);
}

void TextTool::setCorner(double& corner, double value) {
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
    set_topLeftPointX(at(0).x);
    set_topLeftPointY(at(0).y);
    set_bottomRightPointX(at(1).x);
    set_bottomRightPointY(at(1).y);
    redrawGraphics();
}

void TextTool::set_text(const std::string& value) {
    text_ = value;
    textLabel->setText(value);
    toolData().text = value;
}

void TextTool::set_color(std::int32_t value) {
    PitchObject::set_color(value);
    redrawGraphics();
}

void TextTool::set_isSelected(bool value) {
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             topLeftCircle, bottomRightCircle, textMask, borderSprite})
        part->setVisible(value);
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
    frame.clear();
    hit.clear();
    textMask->graphics().clear();
    if (!cornersFinite()) return;
    const double P = BORDER_PADDING, T = hitAreaThickness;
    topLeftCircle->setX(topLeftPointX);
    topLeftCircle->setY(topLeftPointY);
    bottomRightCircle->setX(bottomRightPointX);
    bottomRightCircle->setY(bottomRightPointY);
    textContainer->setX(std::min(topLeftPointX, bottomRightPointX) + P);
    textContainer->setY(std::min(topLeftPointY, bottomRightPointY) + P);
    updateTextLabelSize();
    const double W = std::abs(bottomRightPointX - topLeftPointX), H = std::abs(bottomRightPointY - topLeftPointY);
    textMask->graphics().beginFill(0x000000, 1);
    textMask->graphics().drawRect(0, 0, std::max(0.0, W - P), std::max(0.0, H - 2 * P));
    textMask->graphics().endFill();
    const double w = bottomRightPointX - topLeftPointX, h = bottomRightPointY - topLeftPointY;
    // One fill of two rectangles: the even-odd rule leaves the box's inside to the text and keeps the band.
    frame.beginFill(0x000000, 0);
    frame.drawRect(topLeftPointX - T, topLeftPointY - T, w + 2 * T, h + 2 * T);
    frame.lineStyle(lineStroke, 0xFFFF00, borderAlpha);
    frame.drawRect(topLeftPointX, topLeftPointY, w, h);
    frame.endFill();
    hit.beginFill(0xFFFFFF, 0);
    hit.drawRect(topLeftPointX, topLeftPointY, w, h);
    hit.endFill();
}

void TextTool::updateTextLabelSize() {
    if (!cornersFinite()) return;
    const double P = BORDER_PADDING;
    const double W = std::abs(bottomRightPointX - topLeftPointX), H = std::abs(bottomRightPointY - topLeftPointY);
    setHyphenFormat(*textLabel);
    double height = textLabel->textHeight() + 6;
    if (height > H - 2 * P) height = H - 2 * P;
    textLabel->setHeight(std::max(0.0, height));
    const double y0 = H / 2 - textLabel->height() / 2;
    textLabel->setX(-P / 2);
    textLabel->setY(y0 - topLeftPointY < P / 2 ? -P : y0 - 1.5 * P);
    textLabel->setWidth(std::max(0.0, W - P));
}

void TextTool::redrawText() {
    if (!textLabel) return;
    const auto format = getTextFormat();
    textLabel->setDefaultTextFormat(format);
    textLabel->setTextFormat(format);
    updateTextLabelSize();
}

void TextTool::onTextChanged() {
    keepText();
    toolData().text = textLabel->text();
    updateTextLabelSize();
}

void TextTool::keepText() {
    if (placeholderId_.empty()) return;
    Language::remove_ll(placeholderId_);
    placeholderId_.clear();
}

void TextTool::onTextClicked(MouseEvent& e) {
    if (get_isSelected()) e.stopImmediatePropagation();
}

void TextTool::onTextKeyDown(platform::Event& e) { e.stopImmediatePropagation(); }

void TextTool::recreateTextField() {
    const auto old = textLabel;
    const std::string text = old->text();
    const int scroll = old->scrollV();
    const double x = old->x(), y = old->y(), width = old->width(), height = old->height();
    const int begin = old->selectionBeginIndex(), end = old->selectionEndIndex();
    old->removeEventListener(platform::Event::CHANGE, platform::listener(this, &TextTool::onTextChanged));
    old->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &TextTool::onTextClicked));
    old->removeEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &TextTool::onTextKeyDown));
    textContainer->removeChild(old);
    makeTextLabel();
    textLabel->setText(text);
    textLabel->setScrollV(scroll);
    textLabel->setX(x);
    textLabel->setY(y);
    textLabel->setWidth(width);
    textLabel->setHeight(height);
    textLabel->setSelection(begin, end);
    updateTextLabelSize();
}

void TextTool::onPointMove(MouseEvent& e) {
    if (!movingPointObject) return;
    movingPointGlobal = {e.stageX, e.stageY};
    movingPointLocal = globalToLocal(movingPointGlobal);
    movingPointObject->setX(movingPointLocal.x);
    movingPointObject->setY(movingPointLocal.y);
    if (movingPointObject == topLeftCircle) {
        set_topLeftPointX(movingPointLocal.x);
        set_topLeftPointY(movingPointLocal.y);
    } else if (movingPointObject == bottomRightCircle) {
        set_bottomRightPointX(movingPointLocal.x);
        set_bottomRightPointY(movingPointLocal.y);
    }
    toolData().points = get_points();
}

void TextTool::dispose() {
    ToolObject::dispose();
    textLabel->removeEventListener(platform::Event::CHANGE, platform::listener(this, &TextTool::onTextChanged));
    textLabel->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &TextTool::onTextClicked));
    textLabel->removeEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &TextTool::onTextKeyDown));
    keepText();
}

} // namespace components::editor::tools
