#pragma once

#include "platform/Assets.h"
#include "platform/Trace.h"

#include <functional>
#include <utility>

namespace testsupport {

// Sets a static hook (a std::function the program calls, a global pointer, a registered maker) for one scope and
// puts the earlier value back when the scope ends: also when a failed assertion returns from the test early, so
// that no later test runs into a hook that points at this test's dead objects.
class ScopedHook {
    // What a setter stores: its parameter's type (so a lambda given to a std::function setter is put back to an
    // empty function, not to a copy of itself), or the value's own type for any other callable.
    template <class Setter, class V> struct SetterValue { using type = std::decay_t<V>; };
    template <class A, class V> struct SetterValue<void (*)(A), V> { using type = std::decay_t<A>; };

public:
    // A hook reached as a variable.
    template <class T, class V>
    ScopedHook(T& hook, V&& value) {
        T earlier = std::exchange(hook, T(std::forward<V>(value)));
        restore_ = [&hook, earlier = std::move(earlier)]() mutable { hook = std::move(earlier); };
    }
    // A hook reached only through its setter: set back to `earlier` (by default the setter's empty value) at the end.
    template <class Setter, class V, class T = typename SetterValue<Setter, V>::type>
    static ScopedHook viaSetter(Setter set, V&& value, T earlier = T{}) {
        set(std::forward<V>(value));
        return ScopedHook([set, earlier = std::move(earlier)]() mutable { set(std::move(earlier)); });
    }

    // A hook with a getter and a setter: set back to the value `get` gave before, at the end.
    template <class Getter, class Setter, class V>
    static ScopedHook viaAccessors(Getter get, Setter set, V&& value) {
        auto earlier = get();
        set(std::forward<V>(value));
        return ScopedHook([set, earlier = std::move(earlier)]() mutable { set(std::move(earlier)); });
    }

    // Any other state: `restore` puts it back at the end of the scope.
    static ScopedHook restoring(std::function<void()> restore) { return ScopedHook(std::move(restore)); }

    ScopedHook(ScopedHook&& other) noexcept : restore_(std::exchange(other.restore_, nullptr)) {}
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
    ScopedHook& operator=(ScopedHook&&) = delete;
    ~ScopedHook() {
        if (restore_) restore_();
    }

private:
    explicit ScopedHook(std::function<void()> restore) : restore_(std::move(restore)) {}
    std::function<void()> restore_;
};

// The program's assets set aside for one scope, which starts with none (as Assets::reset leaves them).
inline ScopedHook scopedAssets() {
    return ScopedHook::restoring([saved = platform::Assets::takeState()] { platform::Assets::restoreState(saved); });
}

// Trace lines go to `sink` for one scope.
inline ScopedHook scopedTraceSink(platform::TraceSink sink) {
    return ScopedHook::viaSetter(&platform::setTraceSink, std::move(sink));
}

} // namespace testsupport
