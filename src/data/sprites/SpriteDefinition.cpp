/*
 * Builds the clip of one symbol, places it by its "centerPoint" child or by the given position,
 * and keeps it for later calls. Members are set at the end of sprite(), so an exception on the way
 * leaves the object as it was.
 */
#include "data/sprites/SpriteDefinition.h"

#include "platform/Assets.h"
#include "platform/Error.h"
#include "platform/MovieClip.h"

namespace data::sprites {

SpriteDefinition::SpriteDefinition(std::string symbolName, std::optional<platform::Point> position,
                                   std::optional<double> scale)
    : symbolName_(std::move(symbolName)), position_(position.value_or(platform::Point{})),
      scale_(scale.value_or(1.0)) {}

std::shared_ptr<platform::MovieClip> SpriteDefinition::sprite() {
    if (mc_)
        return mc_;
    auto clip = platform::Assets::getMovieClip(symbolName_);
    if (!clip)
        throw platform::Error("No symbol \"" + symbolName_ + "\"");
    clip->gotoAndStop(0);
    std::shared_ptr<platform::MovieClip> centre;
    if (auto child = clip->getChildByName("centerPoint")) {
        centre = std::dynamic_pointer_cast<platform::MovieClip>(child);
        if (!centre)
            throw platform::Error("\"centerPoint\" of symbol \"" + symbolName_ + "\" is not a movie clip");
    }
    if (centre) {
        // Puts the centre point on the parent's origin. With the point at x = 20 and scale 2 it is
        // drawn 40 from the clip's own origin, so the clip moves to -40.
        clip->setX(-centre->x() * scale_);
        clip->setY(-centre->y() * scale_);
        centre->setVisible(false);
    } else {
        clip->setX(position_.x * scale_);
        clip->setY(position_.y * scale_);
    }
    clip->setScaleY(scale_);
    clip->setScaleX(scale_);
    mc_ = std::move(clip);
    cp_ = std::move(centre);
    return mc_;
}

void SpriteDefinition::dispose() {
    symbolName_.clear();
    position_ = {};
    // Drops this object's references alone; a clip someone else still holds lives on.
    mc_.reset();
    cp_.reset();
}

} // namespace data::sprites
