/*
 * Draws a track and a fill as two shapes in one container, which becomes the content of the box.
 * Each change of percent redraws both from the current box width; a missing width counts as 0.
 */
#include "common/ui/ProgressBar.h"

namespace common::ui {

namespace {

constexpr double kThickness = 5;

// Adds to whatever the graphics already hold, so redraw clears them first. The thickness also
// serves as both corner sizes.
void drawBar(platform::Graphics& g, std::uint32_t color, double width) {
    g.beginFill(color, 1);
    g.drawRoundRect(0, 0, width, kThickness, kThickness, kThickness);
    g.endFill();
}

} // namespace

std::shared_ptr<ProgressBar> ProgressBar::create(Size width, Size height, std::uint32_t progressColor,
                                                 std::uint32_t progressBgColor) {
    std::shared_ptr<ProgressBar> bar(new ProgressBar());
    bar->progressColor = progressColor;
    bar->progressBgColor = progressBgColor;
    bar->container = platform::Sprite::create();
    bar->backgroundBar = platform::Shape::create();
    bar->progressBar = platform::Shape::create();
    // The track goes in first so that the fill is drawn on top of it.
    bar->container->addChild(bar->backgroundBar);
    bar->container->addChild(bar->progressBar);
    // Uses the argument because the box has no width before init. At this point _percent is 0, so
    // just the track appears.
    bar->redraw(width.value_or(0), height);
    bar->init(bar->container, width, height, 0, 1, 0, 0, {}, {});
    return bar;
}

double ProgressBar::set_percent(double value) {
    _percent = value;
    redraw(boxWidth.value_or(0), boxHeight);
    return _percent;
}

// The value is a fraction: 0.25 on a width of 200 fills 50. At 0 the old fill has already been
// cleared and no new one is drawn.
void ProgressBar::redraw(double width, Size) {
    backgroundBar->graphics().clear();
    drawBar(backgroundBar->graphics(), progressBgColor, width);
    progressBar->graphics().clear();
    if (_percent == 0) return;
    drawBar(progressBar->graphics(), progressColor, _percent * width);
}

} // namespace common::ui
