#pragma once

#include "drill/nodes/PitchObjectNode.h"
#include "editor/clipboard/ClipboardScene.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <optional>
#include <vector>

namespace editor::clipboard {

// One copied object: where its copy goes (its place + 10), the source itself and its snapshot as a drill node.
// The heading and rotator are taken at copy time too, for a paste after the source was disposed.
struct ClipboardEntry {
    platform::Point position;
    pitch::PitchArea::Item object;
    std::shared_ptr<drill::nodes::PitchObjectNode> node;
    double currAngle = 0;
    double rotatorAngle = 0;
};

// The application's own clipboard for pitch objects; it outlives every drill. "change" after every copy.
class Clipboard : public platform::EventDispatcher {
public:
    static constexpr double PASTE_OFFSET = 10;

    static Clipboard& get_instance();

    // Absent (nothing selected): nothing happens.
    void copyObjects(const std::optional<pitch::PitchArea::ItemList>& objects);
    // One add command per copy; substitutes are not pasted; the copies end up selected.
    void pasteObjects(ClipboardScene& scene);
    bool get_hasObjects() const { return !copiedObjects.empty(); }

    std::vector<ClipboardEntry> copiedObjects;

private:
    using Item = pitch::PitchArea::Item;
    static std::shared_ptr<drill::nodes::PitchObjectNode> snapshot(const Item& object);
    Item pasteEntry(const ClipboardEntry& entry, ClipboardScene& scene);
};

} // namespace editor::clipboard
