#pragma once

#include "qv/signals/XSignal.h"

#include <memory>
#include <unordered_map>

namespace qv::signals {

// Makes signals and removes them again; removing one drops every listener still held on it.
class XSignalManager {
public:
    using Signals = std::unordered_map<const XSignalBase*, std::shared_ptr<XSignalBase>>;

    XSignalManager() = default;
    XSignalManager(const XSignalManager&) = delete;
    XSignalManager& operator=(const XSignalManager&) = delete;
    // Signals that outlive their manager forget it.
    ~XSignalManager();

    template <class... Args>
    std::shared_ptr<XSignal<Args...>> createXSignal() {
        auto signal = std::make_shared<XSignal<Args...>>();
        signal->setParent(this);
        m_XSignals.emplace(signal.get(), signal);
        return signal;
    }

    // A signal this manager did not make, or already removed, is left untouched.
    void removeXSignal(const std::shared_ptr<XSignalBase>& signal);
    void removeAllXSignals();
    bool isXSignal(const std::shared_ptr<XSignalBase>& signal) const { return m_XSignals.contains(signal.get()); }
    const Signals& getXSignals() const { return m_XSignals; }

private:
    Signals m_XSignals;
};

} // namespace qv::signals
