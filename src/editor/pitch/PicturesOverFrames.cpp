#include "editor/pitch/PicturesOverFrames.h"

#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "editor/pitch/PitchArea.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/Trace.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

namespace editor::pitch {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Job {
    std::string key;
    std::string text;
    int width = 0, height = 0;
    PicturesOverFrames::Done done;
    std::shared_ptr<drill::DrillData> drill;
    std::shared_ptr<PitchArea> canvas;
    // The objects still to place on the canvas (while drill is set).
    std::vector<std::function<void()>> placings;
    std::size_t placed = 0;
    std::shared_ptr<platform::BitmapData> picture;
    std::size_t next = 0, pieces = 0, lastStep = 0;
    bool planned = false, drawn = false;
    // The recent slow pieces, per piece: a step is sized for pieces as slow as those (a slow one counts less with
    // each step after it).
    double msPerPiece = 0;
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

// The drill read again from its text, then placed on a canvas of its own a few objects at a time, up to the budget;
// the program's current drill is current again after each step.
void load(Job& job, double budgetMs, Clock::time_point start) {
    if (!job.drill) {
        job.drill = drill::DrillData::create();
        job.drill->parse(drill::xml::parse(job.text).document_element());
        job.text.clear();
        return;
    }
    if (!job.canvas) {
        const auto current = drill::DrillData::current();
        struct Restore {
            std::shared_ptr<drill::DrillData> drill;
            ~Restore() { drill::DrillData::restoreCurrent(drill); }
        } restore{current};
        job.canvas = PitchArea::create();
        job.placings = job.canvas->beginDrillDataX(*job.drill);
        return;
    }
    while (job.placed < job.placings.size()) {
        job.placings[job.placed++]();
        if (msSince(start) >= budgetMs) return;
    }
    job.canvas->finishDrillDataX(*job.drill);
    job.placings.clear();
    job.drill.reset();
    job.pieces = job.canvas->renderPieceCount();
}

// The pieces of the next step: one at first, then as many as the recent slow pieces say fit into what is left of
// the budget, never more than twice the step before.
std::size_t nextStep(const Job& job, double leftMs) {
    if (job.msPerPiece <= 0) return 1;
    const auto fit = std::size_t(std::max(0.0, leftMs / job.msPerPiece));
    return std::clamp<std::size_t>(fit, 1, std::max<std::size_t>(1, 2 * job.lastStep));
}

// Does the job's work up to the budget, at least one step of it unless the next piece's rasters are still being
// made (at once: without waiting for a frame). True when the picture is finished.
bool work(Job& job, double budgetMs, bool atOnce) {
    const auto start = Clock::now();
    if (job.drawn) return true;
    if (!job.canvas || job.drill) {
        load(job, budgetMs, start);
        return false;
    }
    if (!job.picture) {
        // The picture begins in a step of its own, its white pixels made on a worker meanwhile.
        job.picture = job.canvas->beginRender(job.width, job.height, !atOnce);
        return false;
    }
    // Its pixels are made on a worker; the first piece waits for them. The pieces are planned in a step of its own.
    if (!atOnce && job.picture->remakingAhead()) return false;
    if (!atOnce && !job.planned) {
        job.canvas->planRenderPieces();
        job.planned = true;
        return false;
    }
    bool drew = false;
    while (job.next < job.pieces) {
        std::size_t count = std::min(job.pieces - job.next, nextStep(job, budgetMs - msSince(start)));
        // A piece whose rasters a worker is still making waits for a later frame.
        if (!atOnce) {
            count = job.canvas->piecesReady(job.next, job.next + count);
            if (count == 0) break;
            // A large piece is drawn alone, in a frame of its own.
            count = job.canvas->piecesBeforeLarge(job.next, job.next + count);
            if (drew && job.canvas->pieceIsLarge(job.next)) break;
        }
        const auto stepStart = Clock::now();
        job.canvas->renderPieces(job.next, job.next + count);
        job.msPerPiece = std::max(job.msPerPiece / 2, msSince(stepStart) / double(count));
        job.next += count;
        job.lastStep = count;
        drew = true;
        if (msSince(start) + job.msPerPiece >= budgetMs) break;
    }
    if (job.next < job.pieces) return false;
    job.canvas->endRender();
    // The canvas is emptied and the picture handed on in a step of their own.
    job.drawn = true;
    return atOnce;
}

// Ends the front job: its done hears of the picture (null when it failed).
void finishFront(Queue& q, bool drawn) {
    Job job = std::move(q.jobs.front());
    q.jobs.pop_front();
    if (job.canvas) job.canvas->cleanup();
    job.canvas.reset();
    auto picture = drawn ? std::move(job.picture) : nullptr;
    job.picture.reset();
    if (job.done) job.done(std::move(picture));
}

void step(Queue& q, double budgetMs, bool atOnce) {
    bool finished = false;
    try {
        finished = work(q.jobs.front(), budgetMs, atOnce);
    } catch (const std::exception& e) {
        platform::trace(std::string(": PicturesOverFrames: not drawn: ") + e.what());
        finishFront(q, false);
        return;
    }
    if (finished) finishFront(q, true);
}

void stopListening(Queue& q) {
    if (!q.listening) return;
    q.ticker->removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{&q, "draw"});
    q.listening = false;
}

void onFrame() {
    auto& q = queue();
    if (!q.jobs.empty()) step(q, PicturesOverFrames::FRAME_BUDGET_MS, false);
    if (q.jobs.empty()) stopListening(q);
}

} // namespace

void PicturesOverFrames::add(const std::string& key, std::string drillText, int width, int height, Done done) {
    auto& q = queue();
    Job job;
    job.key = key;
    job.text = std::move(drillText);
    job.width = width;
    job.height = height;
    job.done = std::move(done);
    // A picture already on its canvas is finished; only one not started yet is replaced.
    const auto waiting = std::find_if(q.jobs.begin(), q.jobs.end(),
                                      [&](const Job& each) { return each.key == key && !each.drill && !each.canvas; });
    if (waiting != q.jobs.end()) {
        auto replaced = std::exchange(*waiting, std::move(job));
        if (replaced.done) replaced.done(nullptr);
    } else {
        q.jobs.push_back(std::move(job));
    }
    if (!platform::Application::current()) {
        finishAll();
        return;
    }
    if (q.listening) return;
    if (!q.ticker) q.ticker = platform::Sprite::create();
    q.ticker->addEventListener(platform::Event::ENTER_FRAME, platform::listener(&q, "draw", [](platform::Event&) {
                                   onFrame();
                               }));
    q.listening = true;
}

void PicturesOverFrames::finishAll() {
    auto& q = queue();
    while (!q.jobs.empty()) step(q, 1e12, true);
    stopListening(q);
}

std::size_t PicturesOverFrames::pending() { return queue().jobs.size(); }

} // namespace editor::pitch
