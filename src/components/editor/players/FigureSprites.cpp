/*
 * Turns a half, direction and mode into a symbol name and hands out the matching clip from a
 * cache. The keeper flag fixed at construction selects the naming scheme. Callers share the cached
 * clips, so changes made to one persist until the next request.
 */
#include "components/editor/players/FigureSprites.h"

#include "platform/Assets.h"

#include <array>

namespace components::editor::players {

namespace {

constexpr std::array<const char*, 8> kOutfield{"southFront", "southEast", "east", "northEast",
                                               "northBack",  "northWest", "west", "southWest"};
constexpr std::array<const char*, 8> kKeeper{"1_south",   "2_south_east",   "3_east", "4_north_east",
                                             "5_north",   "6_north_west",   "7_west", "8_south_west"};

} // namespace

std::shared_ptr<FigureSprites> FigureSprites::players() { return std::shared_ptr<FigureSprites>(new FigureSprites(false)); }

std::shared_ptr<FigureSprites> FigureSprites::goalkeepers() {
    return std::shared_ptr<FigureSprites>(new FigureSprites(true));
}

// Half 1, direction 2, mode 1 gives "players:gkf_angle_3_east_switch" for a keeper and
// "players:feastSwitch" otherwise. Direction must be 0 to 8, which sprite checks beforehand.
std::string FigureSprites::symbolId(int half, int direction, int mode) const {
    if (direction == 8) return keeper_ ? "players:gOverHead" : "players:overHead2";
    const bool female = half == 1;
    if (keeper_)
        return std::string("players:gk") + (female ? "f" : "") + "_angle_" + kKeeper[direction] +
               (mode == 1 ? "_switch" : "");
    return std::string("players:") + (female ? "f" : "") + kOutfield[direction] + (mode == 1 ? "Switch" : "");
}

std::shared_ptr<platform::MovieClip> FigureSprites::sprite(int half, int direction, int mode) {
    if (half < 0 || half > 1 || direction < 0 || direction > 8 || mode < 0 || mode > 1) return nullptr;
    if (direction == 8 && keeper_) mode = 0;
    // Unique per combination, from 0 up to (1 * 9 + 8) * 2 + 1 = 35.
    const int key = (half * 9 + direction) * 2 + mode;
    auto& clip = made_[key];
    if (!clip) {
        clip = platform::Assets::getMovieClip(symbolId(half, direction, mode));
        // An empty clip is cached too, so a missing symbol is looked up once.
        if (!clip) clip = platform::MovieClip::create();
        // The symbol's registration point is its centre point group.
        if (auto centre = clip->getChildByName("centerPoint")) {
            clip->setX(-centre->x());
            clip->setY(-centre->y());
        }
    }
    return clip;
}

} // namespace components::editor::players
