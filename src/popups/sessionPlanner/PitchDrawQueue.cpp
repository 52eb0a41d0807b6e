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

#include <atomic>
#include <deque>

namespace popups::sessionPlanner {

namespace {

enum class Step { Draw, Save, Writing };

struct Job {
    std::weak_ptr<DrillVOModel> entry;
    std::function<void()> done;
    Step step = Step::Draw;
    // The preview is encoded and written by its own thread from a copy of the picture: the cache may dispose the
    // picture itself meanwhile.
    std::shared_ptr<std::atomic<bool>> written;
    std::unique_ptr<platform::Thread> writer;
};

struct Queue {
    std::deque<Job> jobs;
    // Off the stage: it only carries the frame listener while there is work.
    std::shared_ptr<platform::Sprite> ticker;
    bool listening = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

// Starts writing the entry's picture as its preview, as saveCachedPNGS does; false when there is nothing to write.
bool startWriting(Job& job, DrillVOModel& entry) {
    entry.imagePNGColorPath = DrillVOModel::getFullPath(entry.path);
    const std::string path = *entry.imagePNGColorPath;
    platform::trace(": saveCachedPNGS: " + entry.path + ", " + path);
    const auto bitmap = DrillPitchImageCache::get_instance()->getBitmapData(path);
    if (!bitmap) {
        platform::trace(": saveCachedPNGS: no picture: " + path);
        return false;
    }
    std::shared_ptr<platform::BitmapData> copy = bitmap->clone();
    auto written = std::make_shared<std::atomic<bool>>(false);
    job.written = written;
    job.writer = std::make_unique<platform::Thread>("preview write", [copy, path, written]() mutable {
        try {
            drill::DrillData::savePNGToFile(*copy, "", path);
        } catch (const std::exception& e) {
            platform::trace(std::string(": saveCachedPNGS: not written: ") + e.what());
        }
        copy.reset();
        written->store(true);
    });
    return true;
}

// One step of the front job; true when the job is finished.
bool runStep(Job& job) {
    if (job.step == Step::Writing) {
        if (!job.written->load()) return false;
        job.writer->join();
        return true;
    }
    const auto entry = job.entry.lock();
    if (!entry || !entry->drillData || !entry->imagePNGColorPath) return true;
    if (job.step == Step::Save) {
        job.step = Step::Writing;
        return !startWriting(job, *entry);
    }
    const auto cache = DrillPitchImageCache::get_instance();
    const std::string& path = *entry->imagePNGColorPath;
    // Another entry of the same drill may have drawn it meanwhile.
    if (cache->cacheDrillPitch(path)) return true;
    platform::trace(": cachePitchArea: " + entry->path + ", " + path);
    // Placed and drawn in one step, on a canvas made for this drawing alone.
    const auto canvas = editor::pitch::PitchArea::create();
    canvas->setDrillDataX(*entry->drillData);
    cache->cacheDrillPitch(path, DrillPitchImageCache::canvasOf(*canvas), {}, false);
    canvas->cleanup();
    job.step = Step::Save;
    return false;
}

void onFrame() {
    auto& q = queue();
    if (q.jobs.empty()) return;
    bool finished = true;
    try {
        finished = runStep(q.jobs.front());
    } catch (const std::exception& e) {
        platform::trace(std::string(": cachePitchArea: not drawn: ") + e.what());
        const Job& job = q.jobs.front();
        if (job.writer && !job.written->load()) return; // finished once its thread is done
    }
    if (!finished) return;
    auto done = std::move(q.jobs.front().done);
    q.jobs.pop_front();
    if (q.jobs.empty() && q.listening) {
        q.ticker->removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{&q, "draw"});
        q.listening = false;
    }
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
    q.jobs.push_back({entry, std::move(done)});
    if (q.listening) return;
    if (!q.ticker) q.ticker = platform::Sprite::create();
    q.ticker->addEventListener(platform::Event::ENTER_FRAME, platform::listener(&q, "draw", [](platform::Event&) {
                                   onFrame();
                               }));
    q.listening = true;
}

std::size_t PitchDrawQueue::pending() { return queue().jobs.size(); }

} // namespace popups::sessionPlanner
