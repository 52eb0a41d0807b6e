/*
 * Draws a text bubble, places it by the pointer and fades it. setText() measures the text and
 * redraws the bubble; setPosition() then uses that size to decide on mirroring, so it has to
 * follow each change of text. The text is a child of the bubble, so a mirrored bubble needs its
 * text mirrored back.
 */
#include "common/ui/components/ToolTip.h"

#include "common/ui/Shell.h"
#include "common/ui/components/SpeechBubble.h"
#include "constants/Typography.h"
#include "platform/Tween.h"
#include "utils/TextUtil.h"

namespace common::ui::components {

std::shared_ptr<ToolTip> ToolTip::create() {
    std::shared_ptr<ToolTip> tip(new ToolTip());
    tip->setAlpha(0);
    tip->setMouseEnabled(false);
    tip->setMouseChildren(false);
    tip->speechBubble = platform::Sprite::create();
    tip->addChild(tip->speechBubble);
    tip->text = platform::TextField::create();
    tip->text->setAutoSize("left");
    tip->text->setMultiline(false);
    tip->text->setDefaultTextFormat(constants::Typography::getFormatToolTip());
    tip->text->setSelectable(false);
    tip->text->setHeight(tip->toolTipHeight);
    tip->speechBubble->addChild(tip->text);
    return tip;
}

void ToolTip::setText(const std::string& value) {
    text->setDefaultTextFormat(constants::Typography::getFormatToolTip());
    text->setText(value);
    layout();
}

void ToolTip::layout() {
    text->setWidth(utils::TextUtil::calculateWidth(*text));
    // With the default padding, a text 100 wide gives a bubble of 132, with the text starting at
    // 16.
    toolTipWidth = text->width() + horizontalPadding;
    text->setHeight(utils::TextUtil::calculateHeight(*text));
    toolTipHeight = text->height() + verticalPadding;
    text->setX(horizontalPadding * 0.5);
    text->setY(verticalPadding * 0.5 + distanceY + 1);
    auto& g = speechBubble->graphics();
    g.clear();
    g.beginFill(0xFFFF99, 1);
    SpeechBubble::drawSpeechBubble(*speechBubble, {0, distanceY, toolTipWidth, toolTipHeight}, cornerRadius, {5, 0});
    g.endFill();
}

void ToolTip::setPosition(double x, double y) {
    targetPosition = {x + distanceX, y + distanceY};
    mirrorHorizontal = mirrorVertical = false;
    if (targetPosition.y + height() > Shell::innerHeight) {
        // Puts the tip's lower end at the pointer: with y 700 and a height of 56, 720 becomes 720
        // - 76 = 644.
        targetPosition.y -= height() + distanceY;
        mirrorVertical = true;
    }
    if (targetPosition.x + width() > Shell::innerWidth) {
        targetPosition.x -= width() + distanceX;
        mirrorHorizontal = true;
    }
    const double sx = mirrorHorizontal ? -1 : 1, sy = mirrorVertical ? -1 : 1;
    // Measured unmirrored, whatever scale the last call left.
    speechBubble->setScaleX(1);
    speechBubble->setScaleY(1);
    const double bubbleWidth = speechBubble->width(), bubbleHeight = speechBubble->height();
    speechBubble->setScaleX(sx);
    speechBubble->setScaleY(sy);
    // The bubble's -1 times the text's -1 is 1, so the letters read the right way round.
    text->setScaleX(sx);
    text->setScaleY(sy);
    // With scale -1 the drawing runs left from its origin, which therefore moves right by the full
    // width.
    speechBubble->setX(mirrorHorizontal ? bubbleWidth : 0);
    speechBubble->setY(mirrorVertical ? bubbleHeight - 16 : 0);
    text->setX(mirrorHorizontal ? text->width() + horizontalPadding * 0.5 : horizontalPadding * 0.5);
    text->setY(verticalPadding * 0.5 + distanceY + (mirrorVertical ? 16 : 1));
    setX(targetPosition.x);
    setY(targetPosition.y);
}

void ToolTip::fadeTo(double alpha) {
    // A fade still running would compete with the new one over alpha; the new one starts from the
    // value reached.
    platform::Tween::stop(this);
    platform::Tween::to(sharedAs<platform::DisplayObject>(), 1, {{"alpha", alpha}}).autoVisible(false);
}

void ToolTip::add() {
    fadeTo(1);
}

void ToolTip::remove() {
    fadeTo(0);
}

void ToolTip::attach(platform::Stage& stage) {
    stage_ = &stage;
    // Without that layer the tip is not put on display.
    if (auto layer = Shell::layer(Shell::contentAlignedOverlay)) layer->addChild(sharedAs<platform::DisplayObject>());
}

} // namespace common::ui::components
