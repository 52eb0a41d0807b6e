/*
 * Builds a collapsible section and the picture tiles placed in such sections. A click on the
 * header flips the minimized flag and starts a tween on the content group's alpha and vertical
 * scale. Each tween step raises CHANGE, and height() derives the current height from that scale,
 * so a listener can restack the sections while the content moves. The three tile functions share
 * buildTile and differ only in which dots they fill and how they spread them vertically.
 */
#include "rightmenu/common/SlideIn.h"

#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Tween.h"

#include <functional>
#include <vector>

namespace rightmenu::common {

namespace {

constexpr double kDotSize = 12;
constexpr double kTileWidth = 60;
constexpr double kTileHeight = 80;
constexpr double kDotInset = 7;

using DotYs = std::function<std::vector<double>(double center, double dotHeight)>;

// The dots, then the picture over them, placed as every tile places them. `dotYs` gets the dot offset plus half
// the picture's height and the first dot's height and returns each dot's y.
template <class Tile, class DotsOf>
Tile buildTile(const std::string& asset, std::optional<double> scale, std::optional<std::uint32_t> color,
               double dotOffset, DotsOf dotsOf, const DotYs& dotYs) {
    using ::common::ui::components::form::ColorPickerFormControl;
    Tile tile;
    // These pointers lead into the local tile, so they are used up before it is returned. There
    // must be at least one dot, because the first supplies the measurements, and dotYs must return
    // a y for each.
    const std::vector<AssetTile::Dot*> dots = dotsOf(tile);
    tile.container = platform::Sprite::create();
    for (auto* dot : dots) {
        *dot = ColorPickerFormControl::create(kDotSize, kDotSize, color.value_or(0x000000));
        tile.container->addChild(*dot);
    }
    tile.sprite = components::AssetSprite::create(asset, kTileWidth, kTileHeight);
    tile.container->addChild(tile.sprite);
    // Measured on the finished control, not taken from kDotSize. A width of 12 puts the picture at
    // x 18 and the dots at x 13.
    const double dotWidth = (*dots.front())->width();
    tile.sprite->setX(1.5 * dotWidth);
    tile.sprite->setY(0);
    if (scale) {
        tile.sprite->setScaleY(*scale);
        tile.sprite->setScaleX(*scale);
    }
    // Read after the scale is set, so the dots are placed by whatever height the sprite reports
    // then.
    const auto ys = dotYs(dotOffset + tile.sprite->height() / 2, (*dots.front())->height());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        (*dots[i])->setX(dotWidth / 2 + kDotInset);
        (*dots[i])->setY(ys[i]);
    }
    return tile;
}

} // namespace

std::shared_ptr<SlideIn> SlideIn::create(double width, double height) {
    std::shared_ptr<SlideIn> section(new SlideIn(width, height));
    section->init();
    return section;
}

void SlideIn::init() {
    _bg = ::common::ui::components::RectangleShape::create(_width, _height, BG_COLOR);
    addChild(_bg);
    _header = SlideInHeader::create(_width, HEADER_HEIGHT, HEADER_COLOR);
    addChild(_header);
    _contentGroup = ::common::ui::layout::LayoutGroup::create(_width, _height);
    // The content starts right below the header, so its vertical scaling leaves the title bar in
    // place.
    _contentGroup->setY(_header->height());
    _contentGroup->set_layoutType("vertical");
    addChild(_contentGroup);
    _header->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &SlideIn::headerClicked));
}

bool SlideIn::set_minimized(bool value) {
    // The flag changes at once, not when the tween ends, so a click during a transition turns it
    // round.
    _minimized = value;
    const double target = value ? 0 : 1;
    // The tween callbacks hold the section weakly: a running transition does not keep it alive,
    // and they do nothing once it is gone.
    std::weak_ptr<SlideIn> weak = sharedAs<SlideIn>();
    platform::Tween::to(_contentGroup, TRANSITION_TIME, {{"alpha", target}, {"scaleY", target}})
        .onUpdate([weak] {
            if (const auto self = weak.lock()) self->dispatchEvent(platform::Event(platform::Event::CHANGE));
        })
        .onComplete([weak] {
            const auto self = weak.lock();
            if (!self) return;
            // Visibility follows the flag as it stands at the end, not the value this transition
            // began with.
            self->_contentGroup->setVisible(!self->_minimized);
            self->dispatchEvent(platform::Event(platform::Event::COMPLETE));
        });
    return _minimized;
}

AssetTileWithDot SlideIn::generateAssetWithColorDot(const std::string& asset, std::optional<double> scale,
                                                    std::optional<std::uint32_t> color, double dotOffset) {
    // With a picture height of 80 and no offset, the centre is 40 and the single dot gets y 47.
    return buildTile<AssetTileWithDot>(
        asset, scale, color, dotOffset, [](auto& t) { return std::vector<AssetTile::Dot*>{&t.dot}; },
        [](double c, double) { return std::vector<double>{c + kDotInset}; });
}

AssetTileWithTwoDots SlideIn::generateAssetWithTwoColorDot(const std::string& asset, std::optional<double> scale,
                                                           std::optional<std::uint32_t> color, double dotOffset) {
    return buildTile<AssetTileWithTwoDots>(
        asset, scale, color, dotOffset,
        [](auto& t) {
            return std::vector<AssetTile::Dot*>{&t.dot1, &t.dot2};
        },
        [](double c, double d) {
            // The dots lie one dot height less kDotInset apart: centre 40 and dot height 20 give
            // 37 and 50.
            return std::vector<double>{c - d / 2 + kDotInset, c + d / 2};
        });
}

AssetTileWithThreeDots SlideIn::generateAssetWithThreeColorDot(const std::string& asset, std::optional<double> scale,
                                                               std::optional<std::uint32_t> color, double dotOffset) {
    return buildTile<AssetTileWithThreeDots>(
        asset, scale, color, dotOffset,
        [](auto& t) {
            return std::vector<AssetTile::Dot*>{&t.dot1, &t.dot2, &t.dot3};
        },
        [](double c, double d) {
            // Same spacing as with two dots, with the middle one where a single dot would be:
            // centre 40 and dot height 20 give 34, 47 and 60.
            return std::vector<double>{c - d + 2 * kDotInset, c + kDotInset, c + d};
        });
}

std::string SlideIn::set_label(const std::optional<std::string>& value) { return _header->set_label(value); }

void SlideIn::headerClicked() { set_minimized(!_minimized); }

double SlideIn::height() const {
    const double header = _header->height();
    // Only the part below the header shrinks: with a full height of 234 and a header of 34, scale
    // 1 gives 234, 0.5 gives 134 and 0 leaves 34.
    return header + (_height - header) * _contentGroup->scaleY();
}

void SlideIn::resize(Size width, Size height) {
    // Has to come first, because the children are sized from _width and _height, not from the
    // arguments, which may be empty.
    Component::resize(width, height);
    _bg->resize(_width, _height);
    _header->resize(_width, _height);
    _contentGroup->resize(_width, _height);
}

} // namespace rightmenu::common
