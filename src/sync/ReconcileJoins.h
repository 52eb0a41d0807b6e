#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace utils::reconcile {

// This session's joins of documents here without a row to the cloud's copies of the same text: the cloud's text
// fetched to compare, which its download then takes, the copy here each download replaces, and the folders that
// held only such copies. Worker thread.
class Joins {
public:
    void clear() {
        _texts.clear();
        _copies.clear();
        _folders.clear();
    }
    // The cloud's text of a document, fetched to compare.
    void fetched(std::int64_t cloudId, std::string text) { _texts[cloudId] = std::move(text); }
    bool holdsText(std::int64_t cloudId) const { return _texts.contains(cloudId); }
    // Its download takes it once.
    std::optional<std::string> takeText(std::int64_t cloudId) { return take(_texts, cloudId); }

    // The copy here at `path` is that document: it goes once the cloud's came down.
    void joined(std::int64_t cloudId, std::string path) { _copies[cloudId] = std::move(path); }
    std::optional<std::string> takeCopy(std::int64_t cloudId) { return take(_copies, cloudId); }

    // A folder without a row all of whose documents were joined.
    void folderGoes(std::string path) { _folders.push_back(std::move(path)); }
    // Deepest first: a folder is empty once the folders in it went.
    std::vector<std::string> takeFolders() {
        auto folders = std::move(_folders);
        _folders.clear();
        std::sort(folders.begin(), folders.end(), std::greater<>());
        return folders;
    }

private:
    static std::optional<std::string> take(std::map<std::int64_t, std::string>& from, std::int64_t cloudId) {
        const auto held = from.find(cloudId);
        if (held == from.end()) return std::nullopt;
        std::string value = std::move(held->second);
        from.erase(held);
        return value;
    }

    std::map<std::int64_t, std::string> _texts;
    std::map<std::int64_t, std::string> _copies;
    std::vector<std::string> _folders;
};

} // namespace utils::reconcile
