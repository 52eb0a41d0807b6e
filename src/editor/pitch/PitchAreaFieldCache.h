#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace platform {
class BitmapData;
}

namespace editor::pitch {

// The composed pitch fields of every canvas, on screen or off: a field is composed once for its view and options
// and shared while it stays among the most recently used (at most MAX_ENTRIES fields and MAX_BYTES of pixels).
// Kept images are never drawn into. Main thread; a field composed ahead on a worker is handed in as a future.
class PitchAreaFieldCache {
public:
    static constexpr std::size_t MAX_ENTRIES = 4;
    static constexpr std::size_t MAX_BYTES = std::size_t(256) << 20;

    static PitchAreaFieldCache& getInstance();

    PitchAreaFieldCache(const PitchAreaFieldCache&) = delete;
    PitchAreaFieldCache& operator=(const PitchAreaFieldCache&) = delete;

    // The kept field for a key, which becomes the most recently used; null when there is none.
    std::shared_ptr<platform::BitmapData> find(const std::string& key);
    // Keeps a field under its key, dropping the least recently used ones beyond the bounds.
    void store(const std::string& key, std::shared_ptr<platform::BitmapData> image);
    // A field being composed elsewhere: the first find of its key waits for it and keeps it (a null result
    // counts as none).
    void storeWhenReady(const std::string& key, std::shared_future<std::shared_ptr<platform::BitmapData>> image);
    // Whether the key is kept or being composed.
    bool holds(const std::string& key) const;
    void clear();
    // A kept field that no canvas shows any more and that was drawn from its smaller levels only keeps just those
    // (an off-screen picture or the editor at its usual zoom draws from them); drawn at full size, it is composed
    // again. Called as a canvas lets go of its field; nothing once the cache is gone (the program's end).
    static void releaseUnshown();

    // Fields kept and fields being composed.
    std::size_t size() const { return entries_.size() + pending_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    PitchAreaFieldCache() = default;
    ~PitchAreaFieldCache();

    using Entry = std::pair<std::string, std::shared_ptr<platform::BitmapData>>;
    std::list<Entry> entries_; // most recently used first
    std::size_t bytes_ = 0;
    std::map<std::string, std::shared_future<std::shared_ptr<platform::BitmapData>>> pending_;
};

} // namespace editor::pitch
