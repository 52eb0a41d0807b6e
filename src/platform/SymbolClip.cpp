/*
 * Shows a symbol's frame by making the display children match its steps. Parts are looked up by
 * path in parts_ and created on first use, layers already on show are reused, and symbol-made
 * children that the frame lacks are removed. Children added by other code stay, above the symbol's
 * own.
 */
#include "platform/SymbolClip.h"

#include "platform/SymbolLayer.h"

#include <algorithm>

namespace platform {

std::shared_ptr<SymbolClip> SymbolClip::create(std::shared_ptr<const SvgSymbol> symbol, bool play) {
    std::shared_ptr<SymbolClip> clip(new SymbolClip(std::move(symbol)));
    clip->showFrame(1);
    if (play) clip->play();
    return clip;
}

void SymbolClip::showFrame(int n) { build(*this, symbol_->frame(n), {}); }

bool SymbolClip::madeHere(const DisplayObject& child) const {
    if (dynamic_cast<const SymbolLayer*>(&child)) return true;
    return std::any_of(parts_.begin(), parts_.end(), [&](const auto& p) { return p.second.get() == &child; });
}

void SymbolClip::build(DisplayObjectContainer& holder, const std::vector<SymbolNode>& nodes, const std::string& path) {
    std::vector<std::shared_ptr<DisplayObject>> wanted;
    std::map<std::string, int> seen; // siblings sharing a name get distinct instances
    for (const auto& node : nodes) {
        if (node.isPart()) {
            // Two siblings named arm get the keys "/arm#0" and "/arm#1", so the order among equal
            // names decides which instance a frame reuses.
            const std::string key = path + "/" + node.name + "#" + std::to_string(seen[node.name]++);
            auto& part = parts_[key];
            if (!part) {
                part = MovieClip::create();
                part->setName(node.name);
            }
            part->setTransformMatrix(node.transform);
            build(*part, node.children, key);
            wanted.push_back(part);
            continue;
        }
        // A layer already shown (content shared by frames) stays.
        std::shared_ptr<DisplayObject> layer;
        for (const auto& c : holder.children()) {
            const auto* l = dynamic_cast<const SymbolLayer*>(c.get());
            // Two steps may draw the same SvgLayer, so a child already claimed by an earlier step
            // is passed over.
            if (l && l->layer() == node.layer && std::find(wanted.begin(), wanted.end(), c) == wanted.end()) {
                layer = c;
                break;
            }
        }
        wanted.push_back(layer ? layer : SymbolLayer::create(node.layer));
    }
    // Collected first, because removing a child while looping over the children would disturb the
    // loop.
    std::vector<std::shared_ptr<DisplayObject>> stale;
    for (const auto& c : holder.children())
        if (madeHere(*c) && std::find(wanted.begin(), wanted.end(), c) == wanted.end()) stale.push_back(c);
    for (const auto& c : stale) holder.removeChild(c);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i]->parent() == &holder) holder.setChildIndex(wanted[i], static_cast<int>(i));
        else holder.addChildAt(wanted[i], static_cast<int>(i));
    }
}

} // namespace platform
