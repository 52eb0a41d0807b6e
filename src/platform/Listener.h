#pragma once

#include "platform/Event.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform {

// Base of objects whose member-function listeners must stop running once the object is destroyed. The token
// that tells is made when first asked (on the thread that uses the object): most display objects never are.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    std::weak_ptr<void> lifetime() const {
        if (!life_) life_ = std::make_shared<char>();
        return life_;
    }

private:
    mutable std::shared_ptr<char> life_;
};

// The identity of a registration: (object, key). Adding the same identity twice is a no-op.
struct ListenerId {
    const void* owner = nullptr;
    std::string key;
    bool operator==(const ListenerId&) const = default;
};

namespace detail {
template <class F> struct CallArg : CallArg<decltype(&F::operator())> {};
template <class C, class R, class A> struct CallArg<R (C::*)(A) const> { using type = A; };
template <class C, class R, class A> struct CallArg<R (C::*)(A)> { using type = A; };
template <class R, class A> struct CallArg<R (*)(A)> { using type = A; };
template <class M> struct MemberArg;
template <class C, class R, class A> struct MemberArg<R (C::*)(A)> { using type = A; };

template <class E> E& castEvent(Event& e) {
    if constexpr (std::is_same_v<E, Event>) {
        return e;
    } else {
        auto* typed = dynamic_cast<E*>(&e);
        if (!typed) throw std::logic_error("listener for \"" + e.type() + "\" expects " + typeid(E).name());
        return *typed;
    }
}

ListenerId freshListenerId();
} // namespace detail

// A callable with its identity. Made by the listener(...) functions below or from a bare callable.
class Listener {
public:
    using Fn = std::function<void(Event&)>;

    Listener(ListenerId id, Fn fn) : id_(std::move(id)), fn_(std::move(fn)) {}
    Listener(ListenerId id, Fn fn, std::weak_ptr<void> life) : Listener(std::move(id), std::move(fn)) {
        life_ = std::move(life);
        tracked_ = true;
    }
    // A member function of `object`, kept as the pointer's bytes: no function object to allocate.
    template <class C, class M>
    Listener(ListenerId id, C* object, M method, std::weak_ptr<void> life)
        : id_(std::move(id)), life_(std::move(life)), tracked_(true) {
        static_assert(sizeof(M) <= sizeof(member_.method));
        std::memcpy(member_.method, &method, sizeof(M));
        member_.object = object;
        member_.invoke = &invokeMember<C, M>;
    }
    // The same, its life token asked of `self` only when it is registered on another object (settleLife).
    template <class C, class M>
    Listener(ListenerId id, C* object, M method, const Trackable* self)
        : Listener(std::move(id), object, method, std::weak_ptr<void>{}) {
        self_ = self;
    }

    // Wraps any callable taking nothing, an Event& or a reference to an Event subclass.
    template <class F> static Fn adapt(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_invocable_v<D&, Event&>) {
            return Fn(std::forward<F>(f));
        } else if constexpr (std::is_invocable_v<D&>) {
            return [f = D(std::forward<F>(f))](Event&) mutable { f(); };
        } else {
            using E = std::remove_cvref_t<typename detail::CallArg<D>::type>;
            return [f = D(std::forward<F>(f))](Event& e) mutable { f(detail::castEvent<E>(e)); };
        }
    }

    // A bare callable gets a fresh identity.
    template <class F> static Listener bare(F&& f) { return Listener(detail::freshListenerId(), adapt(std::forward<F>(f))); }

    const ListenerId& id() const { return id_; }
    void call(Event& event) const {
        if (member_.invoke)
            member_.invoke(member_, event);
        else
            fn_(event);
    }
    bool tracked() const { return tracked_; }
    const std::weak_ptr<void>& life() const { return life_; }
    // Registered on `dispatcher`: a listener of that very object goes with its registration and needs no check.
    void settleLife(const Trackable* dispatcher) {
        if (!self_) return;
        if (self_ == dispatcher)
            tracked_ = false;
        else
            life_ = self_->lifetime();
        self_ = nullptr;
    }

private:
    struct Member {
        void* object = nullptr;
        void (*invoke)(const Member&, Event&) = nullptr;
        alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)];
    };
    template <class C, class M> static void invokeMember(const Member& m, Event& event) {
        M method;
        std::memcpy(&method, m.method, sizeof(M));
        C* object = static_cast<C*>(m.object);
        if constexpr (std::is_invocable_v<M, C*>)
            (object->*method)();
        else
            (object->*method)(detail::castEvent<std::remove_cvref_t<typename detail::MemberArg<M>::type>>(event));
    }

    ListenerId id_;
    Fn fn_;
    Member member_;
    std::weak_ptr<void> life_;
    const Trackable* self_ = nullptr;
    bool tracked_ = false;
};

namespace detail {
template <class T> std::weak_ptr<void> lifetimeOf(T* obj) {
    if constexpr (std::is_base_of_v<Trackable, T>) {
        return obj->lifetime();
    } else {
        static_assert(requires { obj->weak_from_this(); },
                      "member listeners need an object that is Trackable or shared (enable_shared_from_this)");
        auto w = obj->weak_from_this();
        if (w.expired()) throw std::logic_error("member listener on an object not yet owned by a shared_ptr");
        return w;
    }
}

// The member pointer's bytes without their trailing zero bytes (still one key per pointer, as the size is fixed),
// so the key fits in the string's own buffer and making a listener allocates no key.
template <class M> std::string memberKey(M method) {
    const char* bytes = reinterpret_cast<const char*>(&method);
    std::size_t n = sizeof(method);
    while (n > 0 && bytes[n - 1] == 0) --n;
    std::string key = "\x01m:";
    key.append(bytes, n);
    return key;
}
} // namespace detail

// Member form: identity = (object, member function); removed automatically when the object is destroyed.
template <class T, class C, class E>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Event, E>
Listener listener(T* obj, void (C::*method)(E&)) {
    C* target = obj;
    return Listener({obj, detail::memberKey(method)}, target, method, detail::lifetimeOf(obj));
}

template <class T, class C>
    requires std::is_base_of_v<C, T>
Listener listener(T* obj, void (C::*method)()) {
    C* target = obj;
    return Listener({obj, detail::memberKey(method)}, target, method, detail::lifetimeOf(obj));
}

// Member form for a listener an object registers on itself (the same identity as listener(obj, method)): the
// registration goes with the object, so no life token is made for it.
template <class T, class C, class E>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Event, E> && std::is_base_of_v<Trackable, T>
Listener selfListener(T* obj, void (C::*method)(E&)) {
    C* target = obj;
    return Listener({obj, detail::memberKey(method)}, target, method, static_cast<const Trackable*>(obj));
}

// Keyed form: identity = (owner, name), chosen by the caller.
template <class F> Listener listener(const void* owner, std::string name, F&& fn) {
    return Listener({owner, std::move(name)}, Listener::adapt(std::forward<F>(fn)));
}

} // namespace platform
