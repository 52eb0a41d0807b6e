/*
 * Keeps a tree of sprite definitions and hands out one clip for each definition key. getSprite
 * looks in movieClips_ first and asks the definition on a miss, while loadAllSprites and dispose
 * walk the nested collections before this node's own entries.
 */
#include "data/sprites/SpriteCollection.h"

#include "platform/Error.h"

namespace data::sprites {

// Replacing a definition leaves movieClips_ alone, so a key whose clip was already handed out goes
// on returning that clip.
void SpriteCollection::addSpriteDefinition(int key, std::shared_ptr<SpriteDefinition> definition) {
    definitions_[key] = std::move(definition);
}

void SpriteCollection::addCollection(int key, std::shared_ptr<SpriteCollection> collection) {
    collections_[key] = std::move(collection);
}

std::shared_ptr<SpriteCollection> SpriteCollection::getCollection(int key) const {
    const auto it = collections_.find(key);
    return it == collections_.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteDefinition> SpriteCollection::getDefinition(int key) const {
    const auto it = definitions_.find(key);
    return it == definitions_.end() ? nullptr : it->second;
}

std::shared_ptr<platform::MovieClip> SpriteCollection::getSprite(int key) {
    if (const auto it = movieClips_.find(key); it != movieClips_.end())
        return it->second;
    const auto definition = definitions_.find(key);
    if (definition == definitions_.end() || !definition->second)
        throw platform::Error("No sprite definition under key " + std::to_string(key));
    auto clip = definition->second->sprite();
    movieClips_[key] = clip;
    return clip;
}

void SpriteCollection::loadAllSprites() {
    for (auto& [key, collection] : collections_)
        collection->loadAllSprites();
    // Walks the keys 0 to count - 1, so definitions must be numbered from 0 without gaps: with
    // keys 0, 1 and 5 the count is 3, and getSprite(2) throws.
    const int count = static_cast<int>(definitions_.size());
    for (int key = 0; key < count; ++key)
        getSprite(key);
}

void SpriteCollection::dispose() {
    for (auto& [key, collection] : collections_)
        collection->dispose();
    collections_.clear();
    // Definitions are shared, so any other holder of one sees it emptied too.
    for (auto& [key, definition] : definitions_)
        definition->dispose();
    definitions_.clear();
    movieClips_.clear();
}

} // namespace data::sprites
