#pragma once

#include "platform/Application.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Image.h"
#include "platform/Stage.h"

#include <memory>
#include <utility>
#include <vector>

namespace test_support {

// What a subtree's nodes kept between frames: their render caches and the areas they recorded.
struct Kept {
    platform::DisplayObject* object;
    std::shared_ptr<platform::RenderCache> cache;
    platform::Rectangle recorded;
};
using KeptCaches = std::vector<Kept>;

// Takes the render caches of o and its subtree, and makes every node count as covering the whole stage, so that
// nothing is left out of a frame for the areas the renderer recorded.
inline void takeRenderCaches(platform::DisplayObject& o, KeptCaches& into) {
    into.push_back({&o, std::exchange(o.renderCache, nullptr),
                    std::exchange(o.renderedBounds, platform::Rectangle{-1e6, -1e6, 2e6, 2e6})});
    if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) takeRenderCaches(*child, into);
}

// The stage drawn whole again with every render cache and recorded area set aside, as a first frame would draw it
// with nothing culled. Both are put back afterwards (unless `keep` is false: the caches are then dropped), so the
// frames after it go on from them.
inline platform::Image freshFrame(platform::Application& app, bool keep = true) {
    KeptCaches kept;
    platform::Stage& stage = app.stage();
    takeRenderCaches(stage, kept);
    stage.addDamage({0, 0, double(stage.stageWidth()), double(stage.stageHeight())});
    platform::Image frame = app.renderFrame();
    for (auto& k : kept) {
        if (keep) k.object->renderCache = std::move(k.cache);
        k.object->renderedBounds = k.recorded;
    }
    return frame;
}

} // namespace test_support
