#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace utils::decide {

// What the decisions of one root remember past the change they weigh: edits here kept over a cloud change until
// their upload goes through, new documents whose upload got no usable answer, and this session's changes left for
// a follow-up session. Worker thread.
class Memory {
public:
    // ---- a session: at its start nothing is left for a follow-up
    void sessionReset() {
        _namePairs = _foldersBehind = 0;
        std::erase_if(_keptForDownloads, [](const auto& kept) { return kept.second.dropped; });
    }
    // Two cloud items of one name were parted, or one waits for the removal of another deleted here at its path.
    void namePairLeft() { ++_namePairs; }
    // A change waits for a folder list that knows its folder.
    void folderListBehind() { ++_foldersBehind; }
    // A follow-up session fetches again for those.
    bool followUpAsked() const { return _namePairs > 0 || _foldersBehind > 0; }

    // ---- edits kept over the cloud's change of a time (by cloud id): that change, listed again after a failed
    // session, is no newer text than when it was weighed
    // What an earlier run left, and where each change is also written (the root's journal): a restart between the
    // edit's refused upload and its next weighing still knows the time.
    using EditKeeper = std::function<void(std::int64_t cloudId, std::optional<std::int64_t> cloudTime)>;
    void keepEditsIn(std::map<std::int64_t, std::int64_t> kept, EditKeeper keeper) {
        for (const auto& [id, time] : kept) _editsKeptOver.emplace(id, time);
        _keeper = std::move(keeper);
    }
    void keepEditOver(std::int64_t cloudId, std::int64_t cloudTime) {
        _editsKeptOver[cloudId] = cloudTime;
        if (_keeper) _keeper(cloudId, cloudTime);
    }
    bool editKeptOver(std::int64_t cloudId, std::int64_t cloudTime) const {
        const auto kept = _editsKeptOver.find(cloudId);
        return kept != _editsKeptOver.end() && kept->second == cloudTime;
    }
    // The cloud's time the document's edit was kept over, up to which its changes were weighed here (-1 when none).
    std::int64_t editKeptOverTime(std::int64_t cloudId) const {
        const auto kept = _editsKeptOver.find(cloudId);
        return kept == _editsKeptOver.end() ? -1 : kept->second;
    }
    void editUploaded(std::int64_t cloudId) {
        if (_editsKeptOver.erase(cloudId) && _keeper) _keeper(cloudId, std::nullopt);
    }

    // ---- the text of each document (by cloud id) at its last sync seen in this run, as a digest: what an edit here
    // and the cloud's change were made over. A text that is still that one is no change to keep.
    void syncedText(std::int64_t cloudId, std::optional<std::string> digest) {
        cloudTextInStep(cloudId);
        if (digest) _syncedTexts[cloudId] = std::move(*digest);
        else _syncedTexts.erase(cloudId);
    }
    std::optional<std::string> syncedTextOf(std::int64_t cloudId) const {
        const auto it = _syncedTexts.find(cloudId);
        if (it == _syncedTexts.end()) return std::nullopt;
        return it->second;
    }
    // A document's text this device sent in an upload that got no usable answer (as a digest): the cloud may hold
    // it, and then holds nothing this device did not have.
    void sentWithoutAnswer(std::int64_t cloudId, std::string digest) { _sentTexts[cloudId].insert(std::move(digest)); }
    bool sentFromHere(std::int64_t cloudId, const std::string& digest) const {
        const auto it = _sentTexts.find(cloudId);
        return it != _sentTexts.end() && it->second.contains(digest);
    }

    // ---- the copies kept beside documents in this run, by the digest of the text each was given: a text kept once
    // is not kept again beside the document, which may have moved away from its copy since
    void keptAs(std::string digest, std::string copy) { _keptCopies[std::move(digest)].insert(std::move(copy)); }
    std::set<std::string> copiesKeptOf(const std::string& digest) const {
        const auto it = _keptCopies.find(digest);
        return it == _keptCopies.end() ? std::set<std::string>{} : it->second;
    }

    // ---- copies of this device's text kept for a download of the cloud's text that would replace it, by the copy's
    // path: until that download is written the document itself still holds the copy's text, so the copy waits to
    // go up, and a save over the document before then was made over that text, which needs no copy any more
    struct KeptForDownload {
        std::int64_t cloudId;   // the document's
        std::string digest;     // of the text kept
        bool dropped = false;   // removed again: its row, read before, is passed over
    };
    void keptForDownload(std::string copy, std::int64_t cloudId, std::string digest) {
        _keptForDownloads.insert_or_assign(std::move(copy), KeptForDownload{cloudId, std::move(digest)});
    }
    std::map<std::string, KeptForDownload>& keptForDownloads() { return _keptForDownloads; }
    // The document is in step with a text of the cloud's now (the download came, or its edit went up): a save over
    // it since is no save over the kept text, whose copies no longer wait.
    void cloudTextInStep(std::int64_t cloudId) {
        std::erase_if(_keptForDownloads,
                      [cloudId](const auto& kept) { return kept.second.cloudId == cloudId && !kept.second.dropped; });
    }

    // ---- uploads of new documents that got no usable answer: fetches look for a copy the cloud may have made of
    // one, until a fetch that began after it has decided all its changes
    // `digest` is that of what it sent from `path`, when that could be read; a rename onto a deletion's place has
    // none.
    void uploadUnanswered(const std::string& path, std::optional<std::string> digest) {
        _uploadUnanswered = true;
        if (digest) _unansweredTexts[path] = std::move(*digest);
    }
    void uploadUnanswered() { _uploadUnanswered = true; }
    bool lookingForUnanswered() const { return _uploadUnanswered; }
    // Whether a text that could be read went up unanswered from that path.
    bool sentUnansweredFrom(const std::string& path) const { return _unansweredTexts.contains(path); }
    // Whether the text of that digest went up unanswered from that path.
    bool sentUnanswered(const std::string& path, const std::string& digest) const {
        const auto sent = _unansweredTexts.find(path);
        return sent != _unansweredTexts.end() && sent->second == digest;
    }
    // A fetch that began after them decided all its changes: what the cloud made of them is known.
    void unansweredLookedFor() {
        _uploadUnanswered = false;
        _unansweredTexts.clear();
    }

private:
    int _namePairs = 0;
    int _foldersBehind = 0;
    std::map<std::int64_t, std::int64_t> _editsKeptOver;
    EditKeeper _keeper;
    std::map<std::int64_t, std::string> _syncedTexts;
    std::map<std::int64_t, std::set<std::string>> _sentTexts;
    std::map<std::string, std::set<std::string>> _keptCopies;
    std::map<std::string, KeptForDownload> _keptForDownloads;
    bool _uploadUnanswered = false;
    std::map<std::string, std::string> _unansweredTexts;   // by the path it was sent from
};

} // namespace utils::decide
