#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class DisplayObject;

// The "enterFrame" broadcast: every display object with a listener for it, on the stage or not, in the order the
// objects first registered. Holds the objects weakly.
class FrameBroadcast {
public:
    static FrameBroadcast& instance();

    void enroll(DisplayObject& obj);
    // Delivers one "enterFrame" to each listener's object. Listeners added during the broadcast run from the next
    // one; removed ones stop at once. `entryPoint` runs each object's delivery (it catches errors).
    void broadcast(const std::function<void(const std::function<void()>&)>& entryPoint);

private:
    struct Entry {
        DisplayObject* object;
        std::weak_ptr<void> life;
    };
    std::vector<Entry> entries_;
};

} // namespace platform
