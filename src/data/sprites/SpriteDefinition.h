#pragma once

#include "platform/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class MovieClip;
}

namespace data::sprites {

// One symbol of a sprite tree with its offset and scale; the clip is made on first use. Main thread.
class SpriteDefinition {
public:
    explicit SpriteDefinition(std::string symbolName, std::optional<platform::Point> position = {},
                              std::optional<double> scale = {});

    const std::string& symbolName() const { return symbolName_; }
    const platform::Point& position() const { return position_; }
    double scale() const { return scale_; }
    // The symbol's clip, stopped at frame 0 and placed: centred on its "centerPoint" child (hidden) when it has
    // one, else at position; both times scaled. Throws platform::Error naming the symbol when it cannot be made
    // or its "centerPoint" is no movie clip; a later call tries again.
    std::shared_ptr<platform::MovieClip> sprite();
    void dispose();

private:
    std::string symbolName_;
    platform::Point position_;
    double scale_;
    std::shared_ptr<platform::MovieClip> mc_;
    std::shared_ptr<platform::MovieClip> cp_;
};

} // namespace data::sprites
