#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qv::signals {

class XSignalManager;

// What a manager needs of a signal whatever its arguments.
class XSignalBase {
public:
    virtual ~XSignalBase() = default;
    virtual void removeAllListeners() = 0;
    XSignalManager* getParent() const { return m_parent; }
    void setParent(XSignalManager* parent) { m_parent = parent; }

private:
    XSignalManager* m_parent = nullptr;
};

// A set of listeners under integer ids (from 1, never reused), all called with the same arguments on each fire.
template <class... Args>
class XSignal : public XSignalBase {
    static_assert(sizeof...(Args) <= 8, "a signal carries at most eight arguments");

public:
    using Listener = std::function<void(Args...)>;

    int32_t addListener(Listener listener) {
        m_listeners[++m_id] = std::make_shared<const Listener>(std::move(listener));
        return m_id;
    }

    void removeListener(int32_t id) { m_listeners.erase(id); }

    void removeAllListeners() override {
        for (const int32_t id : snapshotIds()) m_listeners.erase(id);
    }

    // Walks the ids present at the start: a listener added meanwhile waits for the next fire, one removed before its
    // turn is skipped. A throwing listener ends the fire and the error reaches the caller.
    void fireSignal(const Args&... args) { fireSignalUpTo(m_id, args...); }

    // The newest id handed out so far (0 before the first listener).
    int32_t lastId() const { return m_id; }

    // As fireSignal, but only listeners whose id is at most `lastId`: those added before that point.
    void fireSignalUpTo(int32_t lastId, const Args&... args) {
        for (const int32_t id : snapshotIds()) {
            if (id > lastId) break;
            const auto it = m_listeners.find(id);
            if (it == m_listeners.end()) continue;
            const auto listener = it->second; // kept alive should it remove itself
            (*listener)(args...);
        }
    }

private:
    std::vector<int32_t> snapshotIds() const {
        std::vector<int32_t> ids;
        ids.reserve(m_listeners.size());
        for (const auto& entry : m_listeners) ids.push_back(entry.first);
        return ids;
    }

    std::map<int32_t, std::shared_ptr<const Listener>> m_listeners;
    int32_t m_id = 0;
};

} // namespace qv::signals
