#pragma once

#include "platform/Assets.h"

#include <functional>
#include <utility>

namespace testsupport {

// Sets a static hook (a std::function the program calls, a global pointer, a registered maker) for one scope and
// puts the earlier value back when the scope ends: also when a failed assertion returns from the test early, so
// that no later test runs into a hook that points at this test's dead objects.
class ScopedHook {
public:
    // A hook reached as a variable.
    template <class T, class V>
    ScopedHook(T& hook, V&& value) {
        T earlier = std::exchange(hook, T(std::forward<V>(value)));
        restore_ = [&hook, earlier = std::move(earlier)]() mutable { hook = std::move(earlier); };
    }
    // A hook reached only through its setter: set back to `earlier` (by default the empty value) at the end.
    template <class Setter, class V, class T = std::decay_t<V>>
    static ScopedHook viaSetter(Setter set, V&& value, T earlier = T{}) {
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

} // namespace testsupport
