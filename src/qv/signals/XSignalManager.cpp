/*
 * Takes signals off the manager's books, clearing their listeners on the way, and detaches those
 * left when the manager is destroyed.
 */
#include "qv/signals/XSignalManager.h"

#include <vector>

namespace qv::signals {

XSignalManager::~XSignalManager() {
    for (const auto& entry : m_XSignals) entry.second->setParent(nullptr);
}

void XSignalManager::removeXSignal(const std::shared_ptr<XSignalBase>& signal) {
    if (!m_XSignals.contains(signal.get())) return;
    signal->removeAllListeners();
    m_XSignals.erase(signal.get());
}

void XSignalManager::removeAllXSignals() {
    // removeXSignal() erases from m_XSignals, which would invalidate a loop over that map, so the
    // removal walks a copy.
    std::vector<std::shared_ptr<XSignalBase>> signals;
    signals.reserve(m_XSignals.size());
    for (const auto& entry : m_XSignals) signals.push_back(entry.second);
    for (const auto& signal : signals) removeXSignal(signal);
}

} // namespace qv::signals
