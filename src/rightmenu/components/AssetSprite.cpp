/*
 * Scales a named symbol to fit a box and centres it there. set_asset swaps the clip and the hit
 * sprite, then calls resize, which does the fitting; later size changes go through the same path.
 */
#include "rightmenu/components/AssetSprite.h"

#include "platform/Assets.h"

#include <cmath>

namespace rightmenu::components {

std::shared_ptr<AssetSprite> AssetSprite::create(const std::optional<std::string>& asset, double width, double height) {
    std::shared_ptr<AssetSprite> sprite(new AssetSprite(width, height));
    sprite->set_asset(asset);
    return sprite;
}

std::optional<std::string> AssetSprite::set_asset(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    _asset = *value;
    // The clip can be reached through get_movieClip and moved to another parent, so it is removed
    // only while it is still a child here.
    if (_mc && _mc->parent() == this) removeChild(_mc);
    _mc = platform::Assets::getMovieClip(_asset);
    if (_hitArea) removeChild(_hitArea);
    // The new hit sprite starts empty, so a rectangle set earlier has to be set again after a
    // change of symbol.
    _hitArea = platform::Sprite::create();
    addChild(_hitArea);
    if (_mc) addChild(_mc);
    resize(_width, _height);
    return _asset;
}

void AssetSprite::setHitArea(double x, double y, double width, double height) {
    if (!_hitArea) return;
    auto& g = _hitArea->graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(x, y, width, height);
    g.endFill();
}

void AssetSprite::resize(Size width, Size height) {
    Component::resize(width, height);
    if (!_mc) return;
    const double w = _mc->width(), h = _mc->height();
    if (!(w > 0 && h > 0)) { // no proportions to keep
        _mc->setX(0);
        _mc->setY(0);
        return;
    }
    const double ratio = w / h;
    // A 100 by 100 clip in a 45 by 90 box has ratio 1 against 0.5, so the width limits it: it
    // becomes 45 by 45 at y 22.5.
    if (_width / _height > ratio) {
        _mc->setHeight(_height);
        _mc->setWidth(_height * ratio);
        _mc->setX(0.5 * _width - 0.5 * _mc->width());
        _mc->setY(0);
    } else {
        _mc->setWidth(_width);
        _mc->setHeight(_width / ratio);
        _mc->setX(0);
        _mc->setY(0.5 * _height - 0.5 * _mc->height());
    }
}

} // namespace rightmenu::components
