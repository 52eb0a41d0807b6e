#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

namespace platform::detail {

// dynamic_cast<T*>(o) for a non-null `o`, answered from a small per-thread table of classes. A dynamic_cast
// searches the whole class tree of the object on every call (hundreds of instructions for the deep display
// classes); whether a class derives from T depends on the class alone, so each class is asked once per slot.
template <class T, class From> T* classCast(From* o) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool derives = false;
    };
    thread_local std::array<Slot, 64> slots;
    const std::type_info& type = typeid(*o);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(&type) >> 4) & 63];
    if (slot.type != &type) slot = {&type, dynamic_cast<T*>(o) != nullptr};
    return slot.derives ? static_cast<T*>(o) : nullptr;
}

} // namespace platform::detail
