#include "popups/account/CropGeometry.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace popups::account {
namespace {

using platform::Point;
using platform::Rectangle;

// std::max and std::min that let NaN through, as the clamp is written.
double atLeast(double value, double bound) { return value < bound ? bound : value; }
double atMost(double value, double bound) { return value > bound ? bound : value; }

void setLeft(Rectangle& r, double v) {
    r.width = r.right() - v;
    r.x = v;
}
void setTop(Rectangle& r, double v) {
    r.height = r.bottom() - v;
    r.y = v;
}
void setRight(Rectangle& r, double v) { r.width = v - r.x; }
void setBottom(Rectangle& r, double v) { r.height = v - r.y; }

} // namespace

SquareCrop::SquareCrop(int width, int height) : _width(width), _height(height) {
    _minScale = std::min(PREVIEW_WIDTH / _width, PREVIEW_HEIGHT / _height);
    _maxScale = std::max(1.0, _minScale);
    _scale = _minScale;
    const double shownWidth = _width * _scale, shownHeight = _height * _scale;
    _side = shownHeight > shownWidth ? shownWidth : shownHeight;
    _pivot = {_width * 0.5, _height * 0.5};
    _square = {(PREVIEW_WIDTH - _side) / 2, (PREVIEW_HEIGHT - _side) / 2, _side, _side};
}

bool SquareCrop::zoomFixed() const { return std::abs(_minScale - _maxScale) < 0.01; }

void SquareCrop::zoom(double v) {
    _scale = _minScale + (_maxScale - _minScale) * v;
    clamp();
}

double SquareCrop::readOut() const { return std::trunc(_scale * 100) / 100; }

void SquareCrop::moveBy(double dx, double dy) {
    _pivot.x += dx;
    _pivot.y += dy;
    clamp();
}

void SquareCrop::clamp() {
    const double shownWidth = _width * _scale, shownHeight = _height * _scale;
    const double cx = PREVIEW_WIDTH / 2, cy = PREVIEW_HEIGHT / 2;
    _pivot.x = atLeast(_pivot.x, (cx - _square.left()) / _scale);
    _pivot.y = atLeast(_pivot.y, (cy - _square.top()) / _scale);
    _pivot.x = atMost(_pivot.x, (shownWidth - cx + _square.left()) / _scale);
    _pivot.y = atMost(_pivot.y, (shownHeight - cy + _square.top()) / _scale);
}

Point SquareCrop::bitmapPosition() const {
    const double shownWidth = _width * _scale, shownHeight = _height * _scale;
    return {_pivot.x * _scale - shownWidth / 2 + (PREVIEW_WIDTH - shownWidth) / 2,
            _pivot.y * _scale - shownHeight / 2 + (PREVIEW_HEIGHT - shownHeight) / 2};
}

Rectangle SquareCrop::sourceRect() const {
    const double c = _side / _scale;
    return {_width - _pivot.x - c / 2, _height - _pivot.y - c / 2, c, c};
}

int SquareCrop::outputSide() const {
    const double c = sourceRect().width;
    return int(c * (OUTPUT_SIDE / c));
}

const char* FreeCrop::cursorFor(Handle handle) {
    switch (handle) {
    case Handle::MiddleTop:
    case Handle::MiddleBottom: return "resize_ns";
    case Handle::LeftMiddle:
    case Handle::RightMiddle: return "resize_we";
    default: return "crosshair";
    }
}

FreeCrop::FreeCrop(int width, int height) {
    _scale = std::min(AREA / width, AREA / height);
    _shownWidth = width * _scale;
    _shownHeight = height * _scale;
    _selection = {0, 0, _shownWidth, _shownHeight};
}

Point FreeCrop::handlePosition(Handle handle) const {
    const auto& r = _selection;
    switch (handle) {
    case Handle::LeftTop: return {r.x, r.y};
    case Handle::MiddleTop: return {r.x + r.width * 0.5, r.y};
    case Handle::RightTop: return {r.x + r.width, r.y};
    case Handle::LeftBottom: return {r.x, r.y + r.height};
    case Handle::MiddleBottom: return {r.x + r.width * 0.5, r.y + r.height};
    case Handle::RightBottom: return {r.x + r.width, r.y + r.height};
    case Handle::LeftMiddle: return {r.x, r.y + r.height * 0.5};
    case Handle::RightMiddle: return {r.x + r.width, r.y + r.height * 0.5};
    }
    return {};
}

void FreeCrop::moveFrom(const Rectangle& start, double dx, double dy) {
    const double w = _selection.width, h = _selection.height;
    _selection.x = std::min(std::max(0.0, start.x + dx), _shownWidth - w);
    _selection.y = std::min(std::max(0.0, start.y + dy), _shownHeight - h);
}

void FreeCrop::dragHandle(Handle handle, Point p) {
    p.x = std::min(std::max(p.x, 0.0), _shownWidth);
    p.y = std::min(std::max(p.y, 0.0), _shownHeight);
    auto& r = _selection;
    switch (handle) {
    case Handle::LeftTop: setTop(r, p.y); setLeft(r, p.x); break;
    case Handle::MiddleTop: setTop(r, p.y); break;
    case Handle::RightTop: setRight(r, p.x); setTop(r, p.y); break;
    case Handle::LeftBottom: setLeft(r, p.x); setBottom(r, p.y); break;
    case Handle::MiddleBottom: setBottom(r, p.y); break;
    case Handle::RightBottom: setRight(r, p.x); setBottom(r, p.y); break;
    case Handle::LeftMiddle: setLeft(r, p.x); break;
    case Handle::RightMiddle: setRight(r, p.x); break;
    }
    if (r.left() < 0) setLeft(r, 0);
    if (r.right() > _shownWidth) setRight(r, _shownWidth);
    if (r.top() < 0) setTop(r, 0);
    if (r.bottom() > _shownHeight) setBottom(r, _shownHeight);
}

std::optional<Rectangle> FreeCrop::sourceRect() const {
    double left = _selection.x / _scale, top = _selection.y / _scale;
    double right = left + _selection.width / _scale, bottom = top + _selection.height / _scale;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const Rectangle source{left, top, right - left, bottom - top};
    if (source.width < 1 || source.height < 1) return std::nullopt;
    return source;
}

std::pair<int, int> FreeCrop::outputSize(const Rectangle& source) {
    const double k = OUTPUT_LONG_SIDE / std::max(source.width, source.height);
    return {int(source.width * k), int(source.height * k)};
}

std::shared_ptr<platform::BitmapData> renderCrop(const platform::BitmapData& picture, const Rectangle& source,
                                                 int width, int height, std::uint32_t background) {
    auto out = std::make_shared<platform::BitmapData>(width, height, true, background);
    if (!picture.surface() || source.width <= 0 || source.height <= 0) return out;
    cairo_surface_flush(out->surface());
    cairo_t* cr = cairo_create(out->surface());
    cairo_scale(cr, width / source.width, height / source.height);
    cairo_translate(cr, -source.x, -source.y);
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    // Edge samples repeat the border pixels instead of fading into nothing.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, source.x, source.y, source.width, source.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(out->surface());
    return out;
}

} // namespace popups::account
