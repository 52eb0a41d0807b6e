#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace platform {
class BitmapData;
class Thread;
class Timer;
} // namespace platform

namespace editor::pitch {
class PitchArea;
}

namespace popups::sessionPlanner {

// The one store of the 1576 × 1182 pitch pictures of session drills, keyed by the drill's colour-preview path. A
// picture is decoded from that PNG (read and decoded on a worker, finished on the main thread) or drawn from a
// pitch canvas, and kept until it is marked for deletion and the next 5 s heartbeat passes, or removed. Main thread.
class DrillPitchImageCache : public std::enable_shared_from_this<DrillPitchImageCache> {
public:
    using Bitmap = std::shared_ptr<platform::BitmapData>;
    // ok is false only for a poll that gave up (the PNG failed to decode, or no picture came in time).
    using ReadyCallback = std::function<void(bool ok, const Bitmap& bitmap)>;
    // Draws the drill's pitch at the given size: a pitch canvas (canvasOf) or a stand-in.
    using PitchSource = std::function<Bitmap(int width, int height)>;

    static constexpr int PICTURE_WIDTH = 1576;
    static constexpr int PICTURE_HEIGHT = 1182;
    static constexpr std::int32_t ALIVE = 2147483647;
    static constexpr std::int32_t MARKED = 1;
    static constexpr int HEARTBEAT_MS = 5000;
    static constexpr int POLL_MS = 32;
    static constexpr int POLL_LIMIT_MS = 10000;

    // Stops a withBitmapData poll; its callback is not called afterwards.
    class Poll {
    public:
        void cancel();
        bool active() const;

    private:
        friend class DrillPitchImageCache;
        struct State;
        std::weak_ptr<State> state_;
        std::weak_ptr<DrillPitchImageCache> cache_;
    };

    static std::shared_ptr<DrillPitchImageCache> get_instance();
    // A new cache that becomes the instance (tests start from an empty one).
    static std::shared_ptr<DrillPitchImageCache> create();
    static PitchSource canvasOf(editor::pitch::PitchArea& pitchArea);
    ~DrillPitchImageCache();

    // True when the picture is cached, decoding, or drawn now from `pitch`; the callback hears of a picture this
    // call draws or starts decoding. `option` is accepted for callers that pass it and has no effect.
    bool cacheDrillPitch(const std::string& path, const PitchSource& pitch = {}, ReadyCallback callback = {},
                         bool option = false);
    Bitmap getBitmapData(const std::string& path, const PitchSource& pitch = {});
    // Calls back (true, picture) once it exists, polling every 32 ms; once with false after a failed decode or
    // 10 s without a picture.
    Poll withBitmapData(const std::string& path, const PitchSource& pitch, ReadyCallback callback);
    bool hasBitmapData(const std::string& path) const { return m_bitmapDataMap.contains(path); }
    const std::map<std::string, Bitmap>& getBitmapDataMap() const { return m_bitmapDataMap; }
    const std::map<std::string, std::int32_t>& getCachedImages() const { return m_cachedImages; }
    void markImageAsAlive(const std::string& path) { m_cachedImages[path] = ALIVE; }
    void markImageForDeletion(const std::string& path) { m_cachedImages[path] = MARKED; }
    // The drawn picture of `path` is being written as its PNG: the file will hold this very picture, which then
    // stands for it instead of being replaced by the file decoded again. Nothing when no picture is cached.
    void keepAsPreview(const std::string& path);
    // Drops the key everywhere and disposes its picture, even one handed out.
    void remove(const std::string& path);
    void removeAll();
    // Empties the cache; the heartbeat goes on.
    void cleanup();
    void cacheLoaderPNG(const std::string& path, ReadyCallback callback);

private:
    DrillPitchImageCache() = default;
    void init();
    void onHeartBeat();
    void onDecoded(std::uint64_t loaderId, const std::string& path, const Bitmap& bitmap);
    void decodeFailed(const std::string& path);
    void pollTick(const std::shared_ptr<Poll::State>& state);
    void endPoll(const std::shared_ptr<Poll::State>& state);

    // Starts waiting decodes while fewer than DECODERS run.
    void startLoaders();

    // A decode waits for its thread (null) while DECODERS others run: each holds the file's bytes and its picture.
    static constexpr std::size_t DECODERS = 4;
    struct Loader {
        std::uint64_t id;
        std::string path;
        ReadyCallback callback;
        std::unique_ptr<platform::Thread> thread;
    };

    std::map<std::string, bool> m_loaderMap;
    std::map<std::string, bool> m_pitchAreaMap;
    std::map<std::string, Bitmap> m_bitmapDataMap;
    std::map<std::string, std::int32_t> m_cachedImages;
    std::shared_ptr<platform::Timer> m_heartBeatTimer;
    // The current decode of each key, and every decode, waiting or running, until its completion has joined it.
    std::map<std::string, std::uint64_t> loaderOfPath_;
    std::list<Loader> loaders_;
    std::uint64_t nextLoaderId_ = 1;
    std::set<std::string> failed_;
    std::set<std::shared_ptr<Poll::State>> polls_;
};

} // namespace popups::sessionPlanner
