#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

namespace drill {

// A list (or map) that the nodes of one kind share: copying it copies a pointer, and a change gives the changed
// node a list of its own, so the kind's list and every other node's stay as they were.
template <class C> class SharedList {
public:
    using value_type = typename C::value_type;

    SharedList() = default;
    SharedList(std::initializer_list<value_type> items) : items_(std::make_shared<const C>(items)) {}
    explicit SharedList(C items) : items_(std::make_shared<const C>(std::move(items))) {}
    SharedList& operator=(std::initializer_list<value_type> items) {
        items_ = std::make_shared<const C>(items);
        return *this;
    }

    const C& get() const { return items_ ? *items_ : none(); }
    operator const C&() const { return get(); }
    // The same storage: equal without comparing the items.
    bool shares(const SharedList& other) const { return items_ == other.items_; }
    bool operator==(const SharedList& other) const { return shares(other) || get() == other.get(); }

    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    auto size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    template <class K> auto find(const K& key) const { return get().find(key); }
    template <class K> bool contains(const K& key) const { return get().contains(key); }
    template <class K> const auto& at(const K& key) const { return get().at(key); }
    const auto& operator[](std::size_t i) const { return get()[i]; }

    template <class... A> void emplace_back(A&&... item) {
        edit([&](C& items) { items.emplace_back(std::forward<A>(item)...); });
    }
    void push_back(value_type item) {
        edit([&](C& items) { items.push_back(std::move(item)); });
    }
    void clear() { items_.reset(); }
    // The list with `fn` applied to a copy of the items.
    template <class F> SharedList with(F&& fn) const {
        C items = get();
        fn(items);
        return SharedList(std::move(items));
    }

private:
    static const C& none() {
        static const C none;
        return none;
    }
    template <class F> void edit(F&& fn) { *this = with(std::forward<F>(fn)); }

    std::shared_ptr<const C> items_;
};

} // namespace drill
