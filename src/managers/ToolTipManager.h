#pragma once

#include "common/ui/components/ToolTip.h"
#include "platform/DisplayObject.h"
#include "platform/Geometry.h"
#include "platform/Listener.h"

#include <map>
#include <memory>
#include <string>

namespace platform {
class Stage;
class MouseEvent;
}

namespace managers {

// The application's one shared tooltip: registered display objects show their text in the view while the pointer
// is over them; the view follows the pointer and fades out when it leaves. Targets are held weakly: one destroyed
// without remove is forgotten. Main thread.
class ToolTipManager : public platform::Trackable {
public:
    // While set, init and add do nothing.
    static inline bool disabled = false;

    static ToolTipManager* getInstance();
    // Installs the view (at every call): takes it off screen and attaches it to the content-aligned overlay. The
    // area is accepted and not used.
    static void init(const std::shared_ptr<common::ui::components::ToolTip>& tooltip, platform::Stage& stage,
                     const platform::Rectangle& area);

    const std::shared_ptr<common::ui::components::ToolTip>& get_tooltip() const { return tooltip_; }
    // A later text replaces the earlier one; the listeners are never doubled. With withheldWhileDisabled, no tooltip
    // shows while the target (a common::ui::components::IDisableable) is disabled.
    void add(const std::shared_ptr<platform::DisplayObject>& target, const std::string& text,
             bool withheldWhileDisabled = false);
    // True when the target was registered. The view is left alone.
    bool remove(const std::shared_ptr<platform::DisplayObject>& target);
    bool isRegistered(const platform::DisplayObject* target) const;

private:
    struct Entry {
        std::weak_ptr<platform::DisplayObject> target;
        std::string text;
        bool withheld = false;
    };

    ToolTipManager() = default;
    void mouseOver(platform::MouseEvent& event);
    void mouseMove(platform::MouseEvent& event);
    void mouseOut(platform::MouseEvent& event);
    // The registration of a live target, or null (a dead one is dropped).
    Entry* entryOf(const platform::DisplayObject* target);
    void follow(const platform::MouseEvent& event);
    void forgetDestroyed();

    std::shared_ptr<common::ui::components::ToolTip> tooltip_;
    std::map<const platform::DisplayObject*, Entry> _list;
    std::weak_ptr<platform::DisplayObject> _target;
    platform::Point _mousePoint;
    platform::Stage* _stage = nullptr;
};

} // namespace managers
