/*
 * Serves pitch pictures by path, preferring a PNG on disk to drawing the canvas. Worker threads
 * only read and decode; each result is posted to the main thread, which alone changes the maps.
 * Every decode carries an id, and a result whose id is no longer the current one for its path is
 * dropped. Polls repeat the same request on a timer until a picture, a failure or the time limit
 * ends them, while the heartbeat ages entries and removes those that reach zero.
 */
#include "popups/sessionPlanner/DrillPitchImageCache.h"

#include "editor/pitch/PitchArea.h"
#include "platform/BitmapData.h"
#include "platform/Listener.h"
#include "platform/Scheduler.h"
#include "platform/Thread.h"
#include "platform/Timer.h"
#include "platform/TimerEvent.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "utils/SafePath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace popups::sessionPlanner {

namespace {

std::shared_ptr<DrillPitchImageCache>& instance() {
    static std::shared_ptr<DrillPitchImageCache> cache;
    return cache;
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt; nullopt means the file could not be
    // opened.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoded picture on a fresh opaque-white bitmap of the cache's size, unscaled; null when it does not decode.
DrillPitchImageCache::Bitmap decodePicture(const std::string& path) {
    const auto bytes = readBytes(path);
    if (!bytes) return nullptr;
    std::string reason;
    const auto decoded = platform::decodeImage(*bytes, platform::ImageLimits{}, &reason);
    if (!decoded) {
        platform::trace(": cacheLoaderPNG: not decoded: " + path + ", " + reason);
        return nullptr;
    }
    if (decoded->width() == DrillPitchImageCache::PICTURE_WIDTH &&
        decoded->height() == DrillPitchImageCache::PICTURE_HEIGHT) {
        // Laid over white in place, the same pixels as drawn onto a white picture, without a second picture.
        cairo_surface_t* s = decoded->surface();
        // Cairo needs a flush before its pixels are touched directly and mark_dirty afterwards, or
        // it may work from stale data.
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < decoded->height(); ++y) {
            auto* p = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
            for (int x = 0; x < decoded->width(); ++x) {
                // Cairo stores colour premultiplied by alpha, so laying it over white just adds
                // the missing alpha to each channel. With alpha 128 and a channel of 100, white is
                // 127 and the channel becomes 227. A channel is at most its alpha, so the sum
                // stays within 255 and cannot carry into the next channel.
                const std::uint32_t white = 255 - (p[x] >> 24);
                if (white) p[x] = 0xFF000000 | ((p[x] & 0xFFFFFF) + (white << 16 | white << 8 | white));
            }
        }
        cairo_surface_mark_dirty(s);
        return decoded;
    }
    auto picture = std::make_shared<platform::BitmapData>(DrillPitchImageCache::PICTURE_WIDTH,
                                                          DrillPitchImageCache::PICTURE_HEIGHT);
    picture->draw(*decoded, {}, nullptr, "normal", nullptr, true);
    return picture;
}

// A preview that failed to decode is removed so that the next request draws the drill again; only files in the
// library's Cache folder are ever removed.
void removeBadPreview(const std::string& path) {
    const std::string cache = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache";
    // The slash in the prefix keeps out sibling folders whose names merely start with "Cache".
    if (!path.starts_with(cache + "/")) return;
    const auto confined = utils::SafePath::join(cache, path.substr(cache.size() + 1));
    if (!confined) return;
    // With an error code, a file that cannot be removed is passed over instead of throwing.
    std::error_code ec;
    std::filesystem::remove(*confined, ec);
}

} // namespace

// Owned by polls_, while Poll and the timer's listener hold it weakly, so erasing it there ends
// the poll.
struct DrillPitchImageCache::Poll::State {
    std::string path;
    PitchSource pitch;
    ReadyCallback callback;
    std::shared_ptr<platform::Timer> timer;
    int ticks = 0;
};

void DrillPitchImageCache::Poll::cancel() {
    const auto state = state_.lock();
    const auto cache = cache_.lock();
    if (state && cache) cache->endPoll(state);
}

// Stays true inside the final callback too, because the running tick still holds the state.
bool DrillPitchImageCache::Poll::active() const { return !state_.expired(); }

std::shared_ptr<DrillPitchImageCache> DrillPitchImageCache::get_instance() {
    if (!instance()) create();
    return instance();
}

std::shared_ptr<DrillPitchImageCache> DrillPitchImageCache::create() {
    std::shared_ptr<DrillPitchImageCache> cache(new DrillPitchImageCache());
    cache->init();
    instance() = cache;
    return cache;
}

// The area is captured by reference and must outlive the returned function, including the copy a
// poll keeps.
DrillPitchImageCache::PitchSource DrillPitchImageCache::canvasOf(editor::pitch::PitchArea& pitchArea) {
    return [&pitchArea](int width, int height) {
        return pitchArea.renderToBitmapDataWithColorOptions(width, height, true, false);
    };
}

void DrillPitchImageCache::init() {
    m_heartBeatTimer = std::make_shared<platform::Timer>(HEARTBEAT_MS);
    m_heartBeatTimer->addEventListener(platform::TimerEvent::TIMER,
                                       platform::listener(this, &DrillPitchImageCache::onHeartBeat));
    m_heartBeatTimer->start();
}

DrillPitchImageCache::~DrillPitchImageCache() {
    if (m_heartBeatTimer) m_heartBeatTimer->stop();
    for (const auto& poll : polls_)
        if (poll->timer) poll->timer->stop();
    // The decode threads end on their own; their completions find the cache gone.
    for (auto& loader : loaders_)
        if (loader.thread) loader.thread->join();
}

bool DrillPitchImageCache::cacheDrillPitch(const std::string& path, const PitchSource& pitch, ReadyCallback callback,
                                           bool) {
    // The disk is checked only while the path has no loader entry. A PNG that appears after the
    // canvas was drawn is therefore still picked up, and its picture replaces the drawn one.
    if (!m_loaderMap.contains(path) && std::filesystem::is_regular_file(path)) {
        cacheLoaderPNG(path, callback);
        // Setting this after the decode has started is in time, since its completion must wait for
        // the main thread.
        m_loaderMap[path] = true;
    }
    if (m_loaderMap.contains(path)) {
        markImageAsAlive(path);
        return true;
    }
    if (pitch && !m_pitchAreaMap.contains(path)) {
        platform::trace(": cacheDrillPitch: pitchArea: " + path);
        markImageAsAlive(path);
        auto bitmap = pitch(PICTURE_WIDTH, PICTURE_HEIGHT);
        // No entry is made for a failed drawing, so the next request tries the source again.
        if (!bitmap) return false;
        m_bitmapDataMap[path] = bitmap;
        m_pitchAreaMap[path] = true;
        failed_.erase(path);
        if (callback) callback(true, bitmap);
        return true;
    }
    // True for a picture drawn earlier, even when this call brings no source.
    return m_pitchAreaMap.contains(path);
}

DrillPitchImageCache::Bitmap DrillPitchImageCache::getBitmapData(const std::string& path, const PitchSource& pitch) {
    if (const auto it = m_bitmapDataMap.find(path); it != m_bitmapDataMap.end()) {
        markImageAsAlive(path);
        return it->second;
    }
    // A true result may only mean that a decode is under way, in which case the lookup below finds
    // nothing and the caller gets null.
    if (!cacheDrillPitch(path, pitch)) return nullptr;
    const auto it = m_bitmapDataMap.find(path);
    return it == m_bitmapDataMap.end() ? nullptr : it->second;
}

DrillPitchImageCache::Poll DrillPitchImageCache::withBitmapData(const std::string& path, const PitchSource& pitch,
                                                                ReadyCallback callback) {
    auto state = std::make_shared<Poll::State>();
    state->path = path;
    state->pitch = pitch;
    state->callback = std::move(callback);
    Poll poll;
    poll.state_ = state;
    poll.cache_ = weak_from_this();
    // A picture drawn here reaches the callback at once and the first tick passes it again, so the
    // callback must bear being called more than once.
    cacheDrillPitch(path, pitch, state->callback);
    state->timer = std::make_shared<platform::Timer>(POLL_MS);
    // A strong pointer here would form a cycle: the state owns the timer, which owns this
    // listener.
    std::weak_ptr<Poll::State> weakState = state;
    std::weak_ptr<DrillPitchImageCache> weakCache = weak_from_this();
    state->timer->addEventListener(platform::TimerEvent::TIMER, [weakState, weakCache](platform::Event&) {
        const auto s = weakState.lock();
        const auto cache = weakCache.lock();
        if (s && cache) cache->pollTick(s);
    });
    polls_.insert(state);
    state->timer->start();
    return poll;
}

void DrillPitchImageCache::pollTick(const std::shared_ptr<Poll::State>& state) {
    ++state->ticks;
    const bool flag = cacheDrillPitch(state->path, state->pitch, state->callback);
    if (!polls_.contains(state)) return; // cancelled by its own callback
    if (flag) {
        if (const auto it = m_bitmapDataMap.find(state->path); it != m_bitmapDataMap.end()) {
            // The callback may remove the path, so the picture is copied out of the map first. The
            // poll ends before the call, so a new poll started by the callback is unaffected.
            const auto callback = state->callback;
            const auto bitmap = it->second;
            endPoll(state);
            callback(true, bitmap);
            return;
        }
    }
    // Checked after the success branch, so a canvas drawn after a failed decode still wins. At 32
    // ms a tick, tick 312 stands at 9984 ms and tick 313, at 10016 ms, gives up.
    if (failed_.contains(state->path) || state->ticks * POLL_MS >= POLL_LIMIT_MS) {
        platform::trace(": withBitmapData: no picture: " + state->path);
        const auto callback = state->callback;
        endPoll(state);
        callback(false, nullptr);
    }
}

void DrillPitchImageCache::endPoll(const std::shared_ptr<Poll::State>& state) {
    if (state->timer) state->timer->stop();
    polls_.erase(state);
}

void DrillPitchImageCache::cacheLoaderPNG(const std::string& path, ReadyCallback callback) {
    const std::uint64_t id = nextLoaderId_++;
    // A newer decode of the same path takes over the entry, which makes the older one stale.
    loaderOfPath_[path] = id;
    loaders_.push_back({id, path, std::move(callback), nullptr});
    startLoaders();
}

// A thread counts as running until onDecoded has joined it. Of six requests made together, four
// start and two wait, and each completion calls this again to fill the free place.
void DrillPitchImageCache::startLoaders() {
    std::size_t running = 0;
    for (const auto& loader : loaders_)
        if (loader.thread) ++running;
    std::weak_ptr<DrillPitchImageCache> weak = weak_from_this();
    for (auto it = loaders_.begin(); it != loaders_.end() && running < DECODERS;) {
        if (it->thread) {
            ++it;
            continue;
        }
        const auto current = loaderOfPath_.find(it->path);
        if (current == loaderOfPath_.end() || current->second != it->id) {
            // The callback of a decode dropped here is not called.
            it = loaders_.erase(it); // removed before it started
            continue;
        }
        // The thread works on copies, so it needs neither the list entry nor the cache to stay
        // alive.
        it->thread = std::make_unique<platform::Thread>(
            "preview decode", [weak, id = it->id, path = it->path, callback = it->callback] {
                auto bitmap = decodePicture(path);
                platform::postToMainThread([weak, id, path, callback, bitmap] {
                    const auto cache = weak.lock();
                    if (!cache) return;
                    // Must be read before onDecoded, which erases the entry it looks at.
                    const bool current = cache->loaderOfPath_.contains(path) && cache->loaderOfPath_[path] == id;
                    cache->onDecoded(id, path, current ? bitmap : nullptr);
                    // Called last, so the callback already finds the picture in the cache.
                    if (current && bitmap && callback) callback(true, bitmap);
                });
            });
        ++running;
        ++it;
    }
}

void DrillPitchImageCache::onDecoded(std::uint64_t loaderId, const std::string& path, const Bitmap& bitmap) {
    for (auto it = loaders_.begin(); it != loaders_.end(); ++it) {
        if (it->id != loaderId) continue;
        // Posting the completion is the thread's last step, so this join hardly waits.
        it->thread->join();
        loaders_.erase(it);
        break;
    }
    // Comes after the erase above, otherwise the finished decode would still take up a place.
    startLoaders();
    const auto current = loaderOfPath_.find(path);
    if (current == loaderOfPath_.end() || current->second != loaderId) return; // removed meanwhile
    loaderOfPath_.erase(current);
    if (!bitmap) {
        decodeFailed(path);
        return;
    }
    // A drawn picture this replaces is only dropped here: a page still showing it keeps it until redrawn.
    m_bitmapDataMap[path] = bitmap;
    markImageAsAlive(path);
    // cacheDrillPitch has set this already, but a direct call of cacheLoaderPNG has not.
    m_loaderMap[path] = true;
    failed_.erase(path);
}

void DrillPitchImageCache::decodeFailed(const std::string& path) {
    platform::trace(": cacheLoaderPNG: failed: " + path);
    // Without the loader entry the next request looks at the disk again, while the mark in failed_
    // lets a waiting poll give up early.
    m_loaderMap.erase(path);
    failed_.insert(path);
    removeBadPreview(path);
}

void DrillPitchImageCache::onHeartBeat() {
    // remove erases from m_cachedImages, so the loop walks a copy.
    const auto snapshot = m_cachedImages;
    for (const auto& [key, value] : snapshot) {
        auto count = value;
        // A marked entry goes from 1 to 0 and is removed on this beat. An alive one starts at
        // 2147483647 and loses one every 5 s, which would take centuries to run out.
        if (count > 0) --count;
        m_cachedImages[key] = count;
        if (count == 0) remove(key);
    }
}

void DrillPitchImageCache::keepAsPreview(const std::string& path) {
    // The loader entry makes cacheDrillPitch skip its file check for this path.
    if (m_bitmapDataMap.contains(path)) m_loaderMap[path] = true;
}

void DrillPitchImageCache::remove(const std::string& path) {
    m_loaderMap.erase(path);
    // A decode still running for this path becomes stale, so its result is thrown away on arrival.
    loaderOfPath_.erase(path);
    if (const auto it = m_bitmapDataMap.find(path); it != m_bitmapDataMap.end()) {
        if (it->second) it->second->dispose();
        m_bitmapDataMap.erase(it);
    }
    m_pitchAreaMap.erase(path);
    failed_.erase(path);
    if (m_cachedImages.erase(path)) platform::trace(": remove: " + path);
}

void DrillPitchImageCache::removeAll() {
    // The copy also keeps each key alive while remove, which takes it by reference, erases the
    // original.
    const auto snapshot = m_cachedImages;
    for (const auto& entry : snapshot) remove(entry.first);
}

void DrillPitchImageCache::cleanup() {
    removeAll();
    m_heartBeatTimer->addEventListener(platform::TimerEvent::TIMER,
                                       platform::listener(this, &DrillPitchImageCache::onHeartBeat));
}

} // namespace popups::sessionPlanner
