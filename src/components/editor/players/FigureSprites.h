#pragma once

#include "platform/MovieClip.h"

#include <map>
#include <memory>
#include <string>

namespace components::editor::players {

// A figure's poses: gender half (0 male, 1 female) × direction (0–7 on screen, 8 the top-down token) × mode
// (0 normal, 1 switch). Each clip is made on first request, placed at its symbol's centre point, and kept.
class FigureSprites {
public:
    static std::shared_ptr<FigureSprites> players();
    static std::shared_ptr<FigureSprites> goalkeepers();

    // Null outside the tree. The goalkeeper's token has one mode, which both modes show.
    std::shared_ptr<platform::MovieClip> sprite(int half, int direction, int mode);
    std::string symbolId(int half, int direction, int mode) const;

private:
    explicit FigureSprites(bool keeper) : keeper_(keeper) {}

    bool keeper_;
    std::map<int, std::shared_ptr<platform::MovieClip>> made_;
};

} // namespace components::editor::players
