/*
 * Maps each path to a key, finds or creates the recursive mutex for that key in one process-wide
 * table, and keeps the mutexes locked for the life of the FileLock. The table refers to them
 * weakly, so the holders own them.
 */
#include "utils/FileLock.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace utils {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<std::recursive_mutex>> locks;
};

Table& table() {
    static Table t;
    return t;
}

std::shared_ptr<std::recursive_mutex> lockFor(const std::string& key) {
    auto& t = table();
    std::lock_guard guard(t.mutex);
    std::erase_if(t.locks, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = t.locks[key];
    auto mutex = slot.lock();
    if (!mutex) slot = mutex = std::make_shared<std::recursive_mutex>();
    return mutex;
}

} // namespace

// Works on the text alone, without resolving links: "/a/./b/../c/" gives "/a/c".
std::string FileLock::key(std::string_view path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) absolute = std::filesystem::path(path);
    auto normal = absolute.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

FileLock::FileLock(std::initializer_list<std::string_view> paths) {
    std::vector<std::string> keys;
    for (const auto path : paths) keys.push_back(key(path));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& k : keys) {
        // The table's mutex is already free again here, so waiting for one file does not block
        // lookups of others.
        auto mutex = lockFor(k);
        mutex->lock();
        held_.push_back(std::move(mutex));
    }
}

FileLock::~FileLock() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) (*it)->unlock();
}

} // namespace utils
