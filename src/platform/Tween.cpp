/*
 * Animates numeric properties over time from one shared list of tween states. Tween::to() and
 * Tween::timer() fill a TweenState, and start() checks it, strips competing tweens and adds it to
 * the list. On each frame the application's ticker calls Tween::step(), which moves every eligible
 * state from Waiting through Running to Done by way of advance(), begin() and finish(). Ending a
 * tween means marking it Done; removeDone() takes it off the list later, so loops over a copy of
 * the list must check the phase.
 */
#include "platform/Tween.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

// Everything known about one tween, shared by the engine's list and any TweenHandle. The raw
// display and tweenable pointers are views of the object that life watches, so they may be used
// only while life can be locked.
struct TweenState {
    struct Prop {
        std::string name;
        double end = 0;
        double start = 0;
    };
    enum class Phase { Waiting, Running, Done };

    // Identity of the target, compared but not dereferenced; null for a plain timer.
    const void* key = nullptr;
    std::weak_ptr<void> life;
    // Tells a timer, which has no target to lose, from a tween whose target has expired;
    // life.lock() is null for both.
    bool hasTarget = false;
    DisplayObject* display = nullptr;
    Tweenable* tweenable = nullptr;
    std::vector<Prop> props;
    double durationMs = 0;
    double delayMs = 0;
    EaseFn ease = Ease::expoOut;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool autoVisible = true;
    Phase phase = Phase::Waiting;
    // Value of the engine's tick counter at creation; a step handles only tweens with a lower
    // value than its own.
    std::uint64_t createdTick = 0;
    double createdAt = 0;
    // Set by begin() when the delay is over; progress is measured from here, not from createdAt.
    double startedAt = 0;
    bool paused = false;
    double pausedAt = 0;
};

namespace {

struct Engine {
    std::vector<std::shared_ptr<TweenState>> tweens;
    std::uint64_t tick = 0;
    std::weak_ptr<EventDispatcher> app; // the application whose frames step us
};

Engine& engine() {
    static Engine e;
    return e;
}

double clockNow() { return static_cast<double>(Clock::msSinceStart()); }

// Tweens step on the frames of the running application, once per frame before "enterFrame".
void ensureTicker() {
    // Without a current application nothing is registered, and the next start() tries again. The
    // weak pointer to the last application keeps the ticker from being added twice to the same
    // one, which would step every tween twice a frame.
    Application* app = Application::current();
    if (!app) return;
    auto& e = engine();
    if (const auto current = e.app.lock(); current.get() == app) return;
    e.app = app->weak_from_this();
    app->addFrameTicker([] { Tween::step(clockNow()); });
}

std::optional<double> displayProperty(const DisplayObject& d, std::string_view name) {
    if (name == "x") return d.x();
    if (name == "y") return d.y();
    if (name == "scaleX") return d.scaleX();
    if (name == "scaleY") return d.scaleY();
    if (name == "alpha") return d.alpha();
    if (name == "rotation") return d.rotation();
    if (name == "width") return d.width();
    if (name == "height") return d.height();
    return std::nullopt;
}

bool setDisplayProperty(DisplayObject& d, std::string_view name, double v) {
    if (name == "x") d.setX(v);
    else if (name == "y") d.setY(v);
    else if (name == "scaleX") d.setScaleX(v);
    else if (name == "scaleY") d.setScaleY(v);
    else if (name == "alpha") d.setAlpha(v);
    else if (name == "rotation") d.setRotation(v);
    else if (name == "width") d.setWidth(v);
    else if (name == "height") d.setHeight(v);
    else return false;
    return true;
}

// Built-in display properties win over a Tweenable property of the same name; setProperty() keeps
// the same order, so reads and writes reach the same value.
std::optional<double> getProperty(const TweenState& t, std::string_view name) {
    if (t.display)
        if (auto v = displayProperty(*t.display, name)) return v;
    if (t.tweenable) return t.tweenable->tweenProperty(name);
    return std::nullopt;
}

// Writes only real changes, so an unchanged value never dirties the target.
void setProperty(TweenState& t, std::string_view name, double v) {
    if (getProperty(t, name) == v) return;
    if (t.display && setDisplayProperty(*t.display, name, v)) return;
    if (t.tweenable) t.tweenable->setTweenProperty(name, v);
}

const TweenState::Prop* alphaProp(const TweenState& t) {
    for (const auto& p : t.props)
        if (p.name == "alpha") return &p;
    return nullptr;
}

void showIfFadingIn(TweenState& t) {
    const auto* a = alphaProp(t);
    if (t.autoVisible && t.display && a && a->end > 0 && !t.display->visible()) t.display->setVisible(true);
}

// Runs on completion only, so a tween that is dropped midway leaves the target's visibility as it
// is.
void hideIfFadedOut(TweenState& t) {
    const auto* a = alphaProp(t);
    if (t.autoVisible && t.display && a && a->end <= 0) t.display->setVisible(false);
}

void begin(TweenState& t, double now) {
    // A property that can no longer be read starts at its end value, so it does not move.
    for (auto& p : t.props) p.start = getProperty(t, p.name).value_or(p.end);
    t.startedAt = now;
    t.phase = TweenState::Phase::Running;
    showIfFadingIn(t);
}

void removeDone() {
    auto& list = engine().tweens;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& t) { return t->phase == TweenState::Phase::Done; }),
               list.end());
}

// The last step: exact end values, onUpdate, visibility, then onComplete (which may start new tweens).
void finish(const std::shared_ptr<TweenState>& t) {
    for (const auto& p : t->props) setProperty(*t, p.name, p.end);
    // Marked before the callbacks, so isTweening() no longer counts this tween inside them, and a
    // new tween started there does not strip it. The props stay in place because hideIfFadedOut()
    // still needs the alpha end value.
    t->phase = TweenState::Phase::Done;
    if (t->onUpdate) t->onUpdate();
    hideIfFadedOut(*t);
    if (t->onComplete) t->onComplete();
}

void advance(const std::shared_ptr<TweenState>& t, double now) {
    if (t->phase == TweenState::Phase::Waiting) {
        // A tween created at 1000 with a 200 ms delay and stepped at 1210 begins at 1210, so its
        // first progress is 0 and the full duration still lies ahead.
        if (now < t->createdAt + t->delayMs) return;
        begin(*t, now);
    }
    // A zero duration counts as complete at once, which also avoids a division by zero; timers
    // rely on this to finish in the step that ends their delay.
    const double k = t->durationMs <= 0 ? 1 : (now - t->startedAt) / t->durationMs;
    if (k >= 1) {
        finish(t);
        return;
    }
    const double e = t->ease(std::max(0.0, k));
    // From 10 to 50 with quadOut at k = 0.5, e is 0.75 and the value written is 40.
    for (const auto& p : t->props) setProperty(*t, p.name, p.start + (p.end - p.start) * e);
    if (t->onUpdate) t->onUpdate();
}

// Removes the given properties (all when empty) from one tween; true when it has none left.
bool strip(TweenState& t, const std::vector<std::string>& names, bool setEnd) {
    auto matches = [&](const TweenState::Prop& p) {
        return names.empty() || std::find(names.begin(), names.end(), p.name) != names.end();
    };
    // End values are written before the erase, while the matching properties are still in the
    // list.
    for (const auto& p : t.props)
        if (setEnd && matches(p)) setProperty(t, p.name, p.end);
    std::erase_if(t.props, matches);
    return t.props.empty();
}

// Validates every name before touching the list, so a throw leaves the target's other tweens
// unchanged. Stripping comes before the push, or the new tween would strip its own properties. For
// example, a new tween of x leaves an older tween of x and y running with y alone.
TweenHandle start(std::shared_ptr<TweenState> t, double seconds, TweenProperties props, bool overwrite) {
    for (auto& [name, end] : props) {
        if (!getProperty(*t, name)) throw std::invalid_argument("no tweenable property \"" + name + "\"");
        t->props.push_back({name, end});
    }
    // A NaN or infinite duration becomes 0, and a negative one is raised to 0.
    t->durationMs = std::isfinite(seconds) ? std::max(0.0, seconds * 1000) : 0;
    ensureTicker();
    t->createdTick = engine().tick;
    t->createdAt = clockNow();
    std::vector<std::string> names;
    for (const auto& p : t->props) names.push_back(p.name);
    if (overwrite)
        for (auto& other : engine().tweens)
            if (other->key == t->key && other->phase != TweenState::Phase::Done && strip(*other, names, false))
                other->phase = TweenState::Phase::Done; // dropped without completing
    engine().tweens.push_back(t);
    return TweenHandle(std::move(t));
}

template <class F> void forTarget(const TweenTarget& target, F&& fn) {
    const auto list = engine().tweens; // callbacks may change the list
    // The phase is read just before each call, so a tween ended by an earlier callback is skipped.
    // A null key matches nothing, which keeps timers out of reach of stop(), pause() and resume().
    for (const auto& t : list)
        if (t->key == target.key() && target.key() && t->phase != TweenState::Phase::Done) fn(t);
}

} // namespace

// ---- easing ----

double Ease::expoOut(double k) { return 1 - std::pow(2.0, -10 * k); }
double Ease::linear(double k) { return k; }
double Ease::quadIn(double k) { return k * k; }
double Ease::quadOut(double k) { return k * (2 - k); }
// Two parabolas that meet at 0.5: k = 0.25 gives 0.125 and k = 0.75 gives 0.875.
double Ease::quadInOut(double k) { return k < 0.5 ? 2 * k * k : -1 + (4 - 2 * k) * k; }
double Ease::cubicIn(double k) { return k * k * k; }
double Ease::cubicOut(double k) {
    const double m = k - 1;
    return m * m * m + 1;
}
double Ease::cubicInOut(double k) {
    if (k < 0.5) return 4 * k * k * k;
    const double m = 2 * k - 2;
    // For k = 0.75, m is -0.5 and the result is 0.9375, mirroring the 0.0625 that the first half
    // gives for 0.25.
    return 0.5 * m * m * m + 1;
}

// ---- handle ----

TweenHandle& TweenHandle::ease(EaseFn fn) {
    if (state_ && fn) state_->ease = fn;
    return *this;
}

TweenHandle& TweenHandle::delay(double seconds) {
    if (state_) state_->delayMs = std::isfinite(seconds) ? std::max(0.0, seconds * 1000) : 0;
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::autoVisible(bool on) {
    if (state_) state_->autoVisible = on;
    return *this;
}

void TweenHandle::stop() {
    // Only marks the state; the list entry goes at the next removeDone().
    if (state_) state_->phase = TweenState::Phase::Done;
}

// Also true while the tween is paused or still waiting out its delay.
bool TweenHandle::running() const { return state_ && state_->phase != TweenState::Phase::Done; }

// ---- facility ----

TweenHandle Tween::to(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProperties props,
                      bool overwrite) {
    if (!target) throw std::invalid_argument("tween of a null target");
    auto t = std::make_shared<TweenState>();
    // The cast to void gives the address of the most derived object, so a target reached through
    // DisplayObject and through Tweenable has the same key even if those base pointers differ.
    t->key = dynamic_cast<const void*>(target.get());
    t->life = target;
    t->hasTarget = true;
    t->display = target.get();
    t->tweenable = dynamic_cast<Tweenable*>(target.get());
    return start(std::move(t), seconds, std::move(props), overwrite);
}

TweenHandle Tween::to(const std::shared_ptr<Tweenable>& target, double seconds, TweenProperties props,
                      bool overwrite) {
    if (!target) throw std::invalid_argument("tween of a null target");
    auto t = std::make_shared<TweenState>();
    t->key = dynamic_cast<const void*>(target.get());
    t->life = target;
    t->hasTarget = true;
    t->display = dynamic_cast<DisplayObject*>(target.get());
    t->tweenable = target.get();
    return start(std::move(t), seconds, std::move(props), overwrite);
}

TweenHandle Tween::timer(double seconds) {
    auto t = std::make_shared<TweenState>();
    // The wait is a delay with a zero duration and no properties, so onUpdate and onComplete both
    // run in the first step at or after its end.
    t->delayMs = std::isfinite(seconds) ? std::max(0.0, seconds * 1000) : 0;
    return start(std::move(t), 0, {}, false);
}

void Tween::stop(TweenTarget target, const std::vector<std::string>& props, bool complete, bool /*sendEvent*/) {
    forTarget(target, [&](const std::shared_ptr<TweenState>& t) {
        // Keeps the target alive through the property writes and callbacks below, any of which
        // could release the last other reference.
        const auto hold = t->life.lock();
        if (!hold) return;
        // A waiting tween has not been through begin(), so the showing of a hidden target is made
        // up for here.
        if (complete && t->phase == TweenState::Phase::Waiting) showIfFadingIn(*t);
        const auto kept = t->props;
        if (!strip(*t, props, complete)) return;
        t->phase = TweenState::Phase::Done;
        if (!complete) return;
        t->props = kept; // for the visibility rule of the end
        if (t->onUpdate) t->onUpdate();
        hideIfFadedOut(*t);
        if (t->onComplete) t->onComplete();
    });
    removeDone();
}

void Tween::pause(TweenTarget target) {
    forTarget(target, [](const std::shared_ptr<TweenState>& t) {
        if (t->paused) return;
        t->paused = true;
        t->pausedAt = clockNow();
    });
}

void Tween::resume(TweenTarget target) {
    forTarget(target, [](const std::shared_ptr<TweenState>& t) {
        if (!t->paused) return;
        t->paused = false;
        const double frozen = clockNow() - t->pausedAt;
        // Moves both time origins by the length of the pause, so progress goes on where it
        // stopped: paused at 1200 and resumed at 1700, a start of 1000 becomes 1500. A tween still
        // waiting keeps the rest of its delay in the same way.
        t->createdAt += frozen;
        t->startedAt += frozen;
    });
}

void Tween::stopAll() {
    // Marked as well as cleared, because a step in progress works on its own copy of the list and
    // handles may still hold these states.
    for (auto& t : engine().tweens) t->phase = TweenState::Phase::Done;
    engine().tweens.clear();
}

bool Tween::isTweening(TweenTarget target) {
    bool found = false;
    forTarget(target, [&](const std::shared_ptr<TweenState>&) { found = true; });
    return found;
}

void Tween::step(double nowMs) {
    auto& e = engine();
    ++e.tick;
    const auto list = e.tweens; // tweens started during this step wait for the next one
    for (const auto& t : list) {
        if (t->phase == TweenState::Phase::Done || t->paused || t->createdTick >= e.tick) continue;
        const auto hold = t->life.lock(); // the target outlives its own step
        if (t->hasTarget && !hold) {
            t->phase = TweenState::Phase::Done;
            continue;
        }
        // Each tween's step is an entry point of its own: a failing one is dropped, the others still run.
        Application::runGuarded([&] {
            try {
                advance(t, nowMs);
            } catch (...) {
                // Marked before the rethrow, so the failing tween is removed below and not tried
                // again on the next frame.
                t->phase = TweenState::Phase::Done;
                throw;
            }
        });
    }
    removeDone();
}

} // namespace platform
