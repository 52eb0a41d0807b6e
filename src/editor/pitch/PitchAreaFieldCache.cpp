#include "editor/pitch/PitchAreaFieldCache.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"

#include <chrono>

namespace editor::pitch {

namespace {

std::size_t bytesOf(const platform::BitmapData& image) { return std::size_t(image.width()) * image.height() * 4; }

// Canvases held by other statics may go after the cache.
bool cacheGone = false;

} // namespace

PitchAreaFieldCache& PitchAreaFieldCache::getInstance() {
    static PitchAreaFieldCache instance;
    return instance;
}

PitchAreaFieldCache::~PitchAreaFieldCache() { cacheGone = true; }

void PitchAreaFieldCache::releaseUnshown() {
    if (cacheGone) return;
    for (const auto& entry : getInstance().entries_)
        if (entry.second.use_count() == 1) platform::Bitmap::releaseFullSize(*entry.second);
}

std::shared_ptr<platform::BitmapData> PitchAreaFieldCache::find(const std::string& key) {
    // Fields composed ahead are kept like any other once asked for or ready, so an unclaimed one is dropped in turn.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first != key && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        store(it->first, it->second.get());
        it = pending_.erase(it);
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first != key) continue;
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().second;
    }
    return nullptr;
}

void PitchAreaFieldCache::store(const std::string& key, std::shared_ptr<platform::BitmapData> image) {
    if (!image) return;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first != key) continue;
        bytes_ -= bytesOf(*it->second);
        entries_.erase(it);
        break;
    }
    bytes_ += bytesOf(*image);
    entries_.emplace_front(key, std::move(image));
    // The newest entry stays even when it alone is over the byte bound: its canvas holds it anyway.
    while (entries_.size() > 1 && (entries_.size() > MAX_ENTRIES || bytes_ > MAX_BYTES)) {
        bytes_ -= bytesOf(*entries_.back().second);
        entries_.pop_back();
    }
}

void PitchAreaFieldCache::storeWhenReady(const std::string& key,
                                         std::shared_future<std::shared_ptr<platform::BitmapData>> image) {
    if (image.valid()) pending_[key] = std::move(image);
}

bool PitchAreaFieldCache::holds(const std::string& key) const {
    if (pending_.count(key)) return true;
    for (const auto& entry : entries_)
        if (entry.first == key) return true;
    return false;
}

void PitchAreaFieldCache::clear() {
    pending_.clear(); // waits for compositions still running
    entries_.clear();
    bytes_ = 0;
}

} // namespace editor::pitch
