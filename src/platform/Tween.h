#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class DisplayObject;
struct TweenState;

// An object with named numeric properties that tweens can drive. Display objects implement it to expose more
// than the built-in x, y, scaleX, scaleY, alpha, rotation, width and height.
class Tweenable {
public:
    virtual ~Tweenable() = default;
    // nullopt: no such property.
    virtual std::optional<double> tweenProperty(std::string_view name) const = 0;
    virtual void setTweenProperty(std::string_view name, double value) = 0;
};

// Progress p for a time fraction k in [0, 1).
using EaseFn = double (*)(double k);

struct Ease {
    // The default: 1 - 2^(-10k).
    static double expoOut(double k);
    static double linear(double k);
    static double quadIn(double k);
    static double quadOut(double k);
    static double quadInOut(double k);
    static double cubicIn(double k);
    static double cubicOut(double k);
    static double cubicInOut(double k);
};

// A started tween, configured by chaining before the next frame tick.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& ease(EaseFn fn);
    TweenHandle& delay(double seconds);
    TweenHandle& onUpdate(std::function<void()> fn);
    TweenHandle& onComplete(std::function<void()> fn);
    // Alpha tweens show a hidden target heading above 0 and hide one that ends at 0; off leaves `visible` alone.
    TweenHandle& autoVisible(bool on);
    // Drops the tween without completing it.
    void stop();
    bool running() const;

private:
    std::shared_ptr<TweenState> state_;
};

using TweenProperties = std::vector<std::pair<std::string, double>>;

// Which object's tweens to stop, pause or resume: any pointer or shared pointer to it.
class TweenTarget {
public:
    template <class T> TweenTarget(const T* p) {
        if constexpr (std::is_polymorphic_v<T>) key_ = dynamic_cast<const void*>(p);
        else key_ = p;
    }
    template <class T> TweenTarget(const std::shared_ptr<T>& p) : TweenTarget(p.get()) {}
    const void* key() const { return key_; }

private:
    const void* key_ = nullptr;
};

// Property tweens stepped once per frame in creation order. Start values are read at the first tick after
// creation (after the delay), so values set right after starting a tween show at once. Targets are held weakly:
// a tween whose target is gone is dropped silently. Main thread.
class Tween {
public:
    // overwrite: remove these properties from the target's other tweens; one left with none is dropped
    // without completing.
    static TweenHandle to(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProperties props,
                          bool overwrite = true);
    static TweenHandle to(const std::shared_ptr<Tweenable>& target, double seconds, TweenProperties props,
                          bool overwrite = true);
    // A call on the frame clock after `seconds` (0: the next tick).
    static TweenHandle timer(double seconds);

    // Stops the target's tweens (only the named properties when given). With `complete` the end values are
    // set and a tween left with no properties runs onUpdate and onComplete once. Tweens raise no events, so
    // `sendEvent` changes nothing.
    static void stop(TweenTarget target, const std::vector<std::string>& props = {}, bool complete = false,
                     bool sendEvent = false);
    static void pause(TweenTarget target);
    static void resume(TweenTarget target);
    static void stopAll();
    // Tweens of the target that have not finished.
    static bool isTweening(TweenTarget target);

    // The frame loop calls this once per frame before "enterFrame"; nowMs is the frame clock.
    static void step(double nowMs);
};

} // namespace platform
