#pragma once

#include "platform/DisplayObjectContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The root of one window's display list. Its own transform is fixed.
class Stage : public DisplayObjectContainer {
    PLATFORM_CLASS(Stage)

    static std::shared_ptr<Stage> create(int width, int height);
    ~Stage() override;
    // The stage of the running application (null when none).
    static Stage* active();

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);
    // Frames per second, clamped to [0.01, 1000].
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    InteractiveObject* focus() const;
    // An interactive object on this stage takes the focus; null or the stage clears it; off-list objects are ignored.
    void setFocus(InteractiveObject* o);
    void setFocus(const std::shared_ptr<DisplayObject>& o);

    // The pointer's last position in stage pixels.
    Point pointer() const { return pointer_; }
    bool uncaughtErrorEvents() const { return uncaughtErrorEvents_; }
    void setUncaughtErrorEvents(bool on) { uncaughtErrorEvents_ = on; }
    // The first child ever added: the application's main display object.
    DisplayObject* mainChild() const;

    // The mouse target for a stage point (the stage when nothing eligible is hit).
    InteractiveObject* mouseTargetAt(double stageX, double stageY);

    // One drag at a time: the object follows the pointer (keeping its offset, or with its origin under the pointer
    // when lockCenter), clamped to bounds in its parent's space. A new drag ends the previous one.
    void startDrag(DisplayObject& o, bool lockCenter, std::optional<Rectangle> bounds);
    void stopDrag();
    DisplayObject* dragTarget() const { return drag_.target.lock().get(); }
    void updateDrag();

    // Layer internals.
    void setSize(int width, int height);
    void setPointer(Point p) { pointer_ = p; }
    void queueDirty(DisplayObject& o);
    void addDamage(const Rectangle& stageRect);
    void subtreeJoined(DisplayObject& o);
    void subtreeLeaving(DisplayObject& o);
    // Re-evaluates text input (IME) for the focused object.
    void updateTextInput();
    // (active, caret rectangle in stage pixels) whenever the focused object's wish changes.
    std::function<void(bool, Rectangle)> textInputSink;
    // Called once per object queued dirty and for explicit damage; the renderer drains these.
    std::vector<std::weak_ptr<DisplayObject>> takeDirty();
    std::vector<Rectangle> takeDamage();
    bool hasPendingChanges() const { return !dirty_.empty() || !damage_.empty(); }

protected:
    Stage(int width, int height);
    bool transformLocked() const override { return true; }

private:
    int width_;
    int height_;
    uint32_t color_ = 0xFFFFFF;
    double frameRate_ = 30;
    bool uncaughtErrorEvents_ = false;
    bool textInputOn_ = false;
    Point pointer_;
    std::weak_ptr<InteractiveObject> focus_;
    std::weak_ptr<DisplayObject> mainChild_;
    std::vector<std::weak_ptr<DisplayObject>> dirty_;
    std::vector<Rectangle> damage_;
    struct Drag {
        std::weak_ptr<DisplayObject> target;
        Point offset;
        std::optional<Rectangle> bounds;
    } drag_;
};

} // namespace platform
