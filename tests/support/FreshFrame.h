#pragma once

#include "platform/Application.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Image.h"
#include "platform/Stage.h"

#include <memory>
#include <utility>
#include <vector>

namespace test_support {

using KeptCaches = std::vector<std::pair<platform::DisplayObject*, std::shared_ptr<platform::RenderCache>>>;

// Takes the render caches of o and its subtree.
inline void takeRenderCaches(platform::DisplayObject& o, KeptCaches& into) {
    into.emplace_back(&o, std::exchange(o.renderCache, nullptr));
    if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) takeRenderCaches(*child, into);
}

// The stage drawn whole again with every render cache set aside, as a first frame would draw it. The caches are put
// back afterwards (unless `keep` is false), so the frames after it go on from them.
inline platform::Image freshFrame(platform::Application& app, bool keep = true) {
    KeptCaches kept;
    platform::Stage& stage = app.stage();
    takeRenderCaches(stage, kept);
    stage.addDamage({0, 0, double(stage.stageWidth()), double(stage.stageHeight())});
    platform::Image frame = app.renderFrame();
    if (keep)
        for (auto& [o, cache] : kept) o->renderCache = std::move(cache);
    return frame;
}

} // namespace test_support
