#include "popups/sessionPlanner/PitchDrawQueue.h"

#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/Thread.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVOModel.h"

#include <malloc.h>

#include <atomic>
#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace popups::sessionPlanner {

namespace {

enum class Step { Load, Draw, Save };

struct Job {
    std::weak_ptr<DrillVOModel> entry;
    std::function<void()> done;
    Step step = Step::Load;
    // Made for this drawing alone, from the load to the draw.
    std::shared_ptr<editor::pitch::PitchArea> canvas;
    // The picture being drawn, a band of rows per frame.
    std::shared_ptr<platform::BitmapData> picture;
    int band = 0;
};

// The preview is encoded and written by its own thread straight from the picture's memory, shared for reading (the
// cache may dispose the picture itself meanwhile), while the next drill is loaded and drawn.
struct Writing {
    std::function<void()> done;
    std::shared_ptr<std::atomic<bool>> written;
    // Dropped on the main thread once the writer has been joined.
    std::shared_ptr<const platform::BitmapData> pixels;
    std::unique_ptr<platform::Thread> writer;
};

// Encoding a preview takes longer than placing and drawing the next drill: two are written at a time.
constexpr std::size_t kWriters = 2;
// Drawing a whole picture in one frame would take longer than any other step, and its busiest rows (lines, glowing
// objects) cost several times its quiet ones: in five bands the busiest takes about as long as placing a drill.
constexpr int kBands = 5;

struct Queue {
    std::deque<Job> jobs;
    // In the order started; each holds the picture's pixels until written.
    std::deque<Writing> writing;
    // Off the stage: it only carries the frame listener while there is work.
    std::shared_ptr<platform::Sprite> ticker;
    bool listening = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

// Starts writing the entry's picture as its preview, as saveCachedPNGS does; nothing when there is nothing to write.
std::optional<Writing> startWriting(DrillVOModel& entry) {
    entry.imagePNGColorPath = DrillVOModel::getFullPath(entry.path);
    const std::string path = *entry.imagePNGColorPath;
    platform::trace(": saveCachedPNGS: " + entry.path + ", " + path);
    const auto bitmap = DrillPitchImageCache::get_instance()->getBitmapData(path);
    if (!bitmap) {
        platform::trace(": saveCachedPNGS: no picture: " + path);
        return std::nullopt;
    }
    std::shared_ptr<const platform::BitmapData> pixels = bitmap->shareForReading();
    if (!pixels) return std::nullopt;
    // The PNG is this picture without loss (it is opaque): decoding it again would only hold a second picture.
    DrillPitchImageCache::get_instance()->keepAsPreview(path);
    auto written = std::make_shared<std::atomic<bool>>(false);
    auto writer = std::make_unique<platform::Thread>("preview write", [picture = pixels.get(), path, written] {
        try {
            drill::DrillData::savePNGToFile(*picture, "", path);
        } catch (const std::exception& e) {
            platform::trace(std::string(": saveCachedPNGS: not written: ") + e.what());
        }
        // The encoder's buffers were freed in this thread's own heap, which keeps them otherwise.
        malloc_trim(0);
        written->store(true);
    });
    return Writing{{}, written, std::move(pixels), std::move(writer)};
}

void releaseCanvas(Job& job) {
    if (job.canvas) job.canvas->cleanup();
    job.canvas.reset();
    job.picture.reset();
}

// One step of the front job, each in a frame of its own: the canvas made and the drill placed on it; the picture
// made, drawn a band of rows per frame, then put into the cache and the canvas released; the preview's writing started
// (once a writer is free).
// True when the job is finished.
bool runStep(Job& job, Queue& q) {
    const auto entry = job.entry.lock();
    if (!entry || !entry->drillData || !entry->imagePNGColorPath) return true;
    const auto cache = DrillPitchImageCache::get_instance();
    const std::string& path = *entry->imagePNGColorPath;
    switch (job.step) {
    case Step::Load:
        // Another entry of the same drill may have drawn it meanwhile.
        if (cache->cacheDrillPitch(path)) return true;
        platform::trace(": cachePitchArea: " + entry->path + ", " + path);
        job.canvas = editor::pitch::PitchArea::create();
        job.canvas->setDrillDataX(*entry->drillData);
        job.step = Step::Draw;
        return false;
    case Step::Draw: {
        const int height = DrillPitchImageCache::PICTURE_HEIGHT;
        if (!job.picture) {
            // Making the 7.4 MB picture is a frame's work of its own.
            job.picture = job.canvas->beginRender(DrillPitchImageCache::PICTURE_WIDTH, height);
            return false;
        }
        job.canvas->renderRows(height * job.band / kBands, height * (job.band + 1) / kBands);
        if (++job.band < kBands) return false;
        job.canvas->endRender();
        const auto picture = job.picture;
        cache->cacheDrillPitch(path, [picture](int, int) { return picture; }, {}, false);
        releaseCanvas(job);
        job.step = Step::Save;
        return false;
    }
    case Step::Save: {
        if (q.writing.size() >= kWriters) return false;
        auto writing = startWriting(*entry);
        if (!writing) return true;
        writing->done = std::exchange(job.done, nullptr);
        q.writing.push_back(std::move(*writing));
        return true;
    }
    }
    return true;
}

void onFrame() {
    auto& q = queue();
    std::vector<std::function<void()>> finished;
    // Drills end in the order they were added.
    while (!q.writing.empty() && q.writing.front().written->load()) {
        q.writing.front().writer->join();
        finished.push_back(std::move(q.writing.front().done));
        q.writing.pop_front();
    }
    if (!q.jobs.empty()) {
        Job& job = q.jobs.front();
        bool ended = true;
        try {
            ended = runStep(job, q);
        } catch (const std::exception& e) {
            platform::trace(std::string(": cachePitchArea: not drawn: ") + e.what());
        }
        if (ended) {
            releaseCanvas(job);
            finished.push_back(std::move(job.done));
            q.jobs.pop_front();
        }
    }
    if (q.jobs.empty() && q.writing.empty() && q.listening) {
        q.ticker->removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{&q, "draw"});
        q.listening = false;
    }
    for (auto& done : finished)
        if (done) done();
}

} // namespace

void PitchDrawQueue::add(const std::shared_ptr<DrillVOModel>& entry, std::function<void()> done) {
    if (!platform::Application::current()) {
        // No frames to spread it over.
        entry->cachePitchArea();
        if (done) done();
        return;
    }
    auto& q = queue();
    Job job;
    job.entry = entry;
    job.done = std::move(done);
    q.jobs.push_back(std::move(job));
    if (q.listening) return;
    if (!q.ticker) q.ticker = platform::Sprite::create();
    q.ticker->addEventListener(platform::Event::ENTER_FRAME, platform::listener(&q, "draw", [](platform::Event&) {
                                   onFrame();
                               }));
    q.listening = true;
}

std::size_t PitchDrawQueue::pending() { return queue().jobs.size() + queue().writing.size(); }

bool PitchDrawQueue::writing() {
    const auto& w = queue().writing;
    return std::any_of(w.begin(), w.end(), [](const Writing& each) { return !each.written->load(); });
}

} // namespace popups::sessionPlanner
