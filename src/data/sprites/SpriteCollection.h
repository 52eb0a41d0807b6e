#pragma once

#include "data/sprites/SpriteDefinition.h"
#include "platform/Geometry.h"

#include <map>
#include <memory>
#include <optional>

namespace platform {
class MovieClip;
}

namespace data::sprites {

// A node of a sprite tree: nested collections and definitions under small integer keys (two separate key
// spaces), and the clip handed out for each definition key, kept so that a key never makes a second clip.
class SpriteCollection {
public:
    explicit SpriteCollection(std::optional<platform::Point> position = {}) : position_(position) {}

    void addSpriteDefinition(int key, std::shared_ptr<SpriteDefinition> definition);
    void addCollection(int key, std::shared_ptr<SpriteCollection> collection);
    // Null when the key holds no collection.
    std::shared_ptr<SpriteCollection> getCollection(int key) const;
    // Null when the key holds no definition.
    std::shared_ptr<SpriteDefinition> getDefinition(int key) const;
    // The clip of the definition under key, made on the first request; throws platform::Error when the key
    // holds no definition or the symbol cannot be made (nothing is kept then).
    std::shared_ptr<platform::MovieClip> getSprite(int key);
    // Every clip of the tree, nested collections first.
    void loadAllSprites();
    void dispose();

private:
    std::map<int, std::shared_ptr<SpriteCollection>> collections_;
    std::map<int, std::shared_ptr<SpriteDefinition>> definitions_;
    std::map<int, std::shared_ptr<platform::MovieClip>> movieClips_;
    std::optional<platform::Point> position_;
};

} // namespace data::sprites
