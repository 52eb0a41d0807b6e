#pragma once

#include "qv/type/XType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace qv::pool {

// Makes objects of one kind in batches ahead of need and lends them out. Two sections: lending reads the current
// one, returns go to the other, and the two swap when the current one is used up, so objects are lent in creation
// order first and then in the order they came back. The pool never resets an object and never shrinks.
template <class T>
class XObjectPoolManager {
public:
    using Object = std::shared_ptr<T>;
    using Factory = std::function<Object()>;
    using CloneFunction = std::function<Object(const Object& source, const Object& target)>;
    using CleanupFunction = std::function<void(const Object&)>;

    XObjectPoolManager(Factory newObject, CloneFunction cloneObject, int32_t initial, int32_t overflow,
                       CleanupFunction cleanup = {})
        : m_newObject(std::move(newObject)), m_cloneObject(std::move(cloneObject)), m_overflow(overflow),
          m_cleanup(std::move(cleanup)) {
        if (!m_newObject) throw std::invalid_argument("an object pool needs a factory");
        addMoreObjects(initial);
    }

    void addMoreObjects(int32_t count) {
        if (count <= 0) return;
        for (auto& section : m_freeObjects) section.resize(section.size() + size_t(count));
        for (int32_t i = 0; i < count; ++i) put(m_section, m_sectionSize + i, m_newObject());
        m_sectionSize += count;
        m_numFreeObjects += count;
    }

    // Grows by the overflow count first when nothing is free (by one when that count is not positive).
    Object borrowObject() {
        if (m_numFreeObjects == 0) addMoreObjects(m_overflow > 0 ? m_overflow : 1);
        if (m_sectionIndex == m_sectionSize) {
            m_sectionSize = m_otherSize;
            std::swap(m_section, m_otherSection);
            m_sectionIndex = 0;
            m_otherSize = 0;
        }
        Object object = m_freeObjects[size_t(m_section)][size_t(m_sectionIndex++)];
        --m_numFreeObjects;
        m_inuseObjects.insert(object);
        ++m_numberOfBorrowedObjects;
        return object;
    }

    // An object this pool did not lend, or already took back, is ignored.
    void returnObject(const Object& object) { returnObjectTo(*this, object); }

    // Takes a lent object off this pool's books and gives it to the target as a free object.
    void returnObjectTo(XObjectPoolManager& target, const Object& object) {
        if (!m_inuseObjects.contains(object)) return;
        target.put(target.m_otherSection, target.m_otherSize++, object);
        ++target.m_numFreeObjects;
        m_inuseObjects.erase(object);
        --m_numberOfBorrowedObjects;
    }

    void returnAllObjects() {
        type::XType::forEach(&m_inuseObjects, [this](const Object& object) { returnObject(object); });
    }

    Object cloneObject(const Object& source) {
        const Object target = borrowObject();
        return m_cloneObject(source, target);
    }

    // Returns every lent object, then hands every free object to the clean-up function.
    void cleanup() {
        returnAllObjects();
        if (!m_cleanup) return;
        for (int32_t i = m_sectionIndex; i < m_sectionSize; ++i) m_cleanup(m_freeObjects[size_t(m_section)][size_t(i)]);
        for (int32_t i = 0; i < m_otherSize; ++i) m_cleanup(m_freeObjects[size_t(m_otherSection)][size_t(i)]);
    }

    bool isObject(const Object& object) const { return m_inuseObjects.contains(object); }
    const std::unordered_set<Object>& getObjects() const { return m_inuseObjects; }
    int32_t numberOfBorrowedObjects() const { return m_numberOfBorrowedObjects; }
    int32_t numFreeObjects() const { return m_numFreeObjects; }
    int32_t totalNumberOfObjects() const { return m_numFreeObjects + m_numberOfBorrowedObjects; }
    // The current section, every slot included.
    const std::vector<Object>& get_freeObjects() const { return m_freeObjects[size_t(m_section)]; }

private:
    void put(int32_t section, int32_t slot, Object object) {
        auto& objects = m_freeObjects[size_t(section)];
        if (size_t(slot) >= objects.size()) objects.resize(size_t(slot) + 1);
        objects[size_t(slot)] = std::move(object);
    }

    std::array<std::vector<Object>, 2> m_freeObjects;
    int32_t m_numFreeObjects = 0;
    std::unordered_set<Object> m_inuseObjects;
    Factory m_newObject;
    CloneFunction m_cloneObject;
    int32_t m_overflow;
    CleanupFunction m_cleanup;
    int32_t m_numberOfBorrowedObjects = 0;
    int32_t m_sectionSize = 0;
    int32_t m_otherSize = 0;
    int32_t m_section = 0;
    int32_t m_otherSection = 1;
    int32_t m_sectionIndex = 0;
};

} // namespace qv::pool
