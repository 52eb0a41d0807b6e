#include "platform/SvgLayer.h"

#include "platform/Trace.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Without width, height and viewBox the root adds no transform and no clip: user space is the given matrix.
constexpr RsvgRectangle kViewport{0, 0, 1, 1};

double quarter(double v) { return std::round(v * 4) / 4; }

std::int64_t bytesOf(cairo_surface_t* s) {
    return std::int64_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
}

} // namespace

SvgLayer::SvgLayer(std::string svgText) : text_(std::make_shared<const std::string>(std::move(svgText))) {}

void SvgLayer::read() {
    if (read_) return;
    read_ = true;
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text_->data()), text_->size(), &error);
    if (!handle_) {
        trace(std::string("Symbol layer not drawn: ") + (error ? error->message : "unreadable SVG"));
        if (error) g_error_free(error);
        return;
    }
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle_, nullptr, &kViewport, &ink, &logical, &error)) {
        ink_ = {ink.x, ink.y, ink.width, ink.height};
        logical_ = {logical.x, logical.y, logical.width, logical.height};
    } else if (error) {
        g_error_free(error);
    }
}

SvgLayer::~SvgLayer() {
    while (!rasters_.empty()) drop(rasters_.begin());
    if (handle_) g_object_unref(handle_);
}

// Never destroyed: layers held by static pools go after every other static.
std::list<SvgLayer::Use>& SvgLayer::recentUse() {
    static auto* recent = new std::list<Use>;
    return *recent;
}

std::int64_t& SvgLayer::budgetUsed() {
    static std::int64_t used = 0;
    return used;
}

void SvgLayer::drop(std::list<Raster>::iterator it) {
    budgetUsed() -= bytesOf(it->surface);
    recentUse().erase(it->use);
    cairo_surface_destroy(it->surface);
    rasters_.erase(it);
}

void SvgLayer::dropCachedRasters() {
    while (!recentUse().empty()) {
        const Use oldest = recentUse().back();
        auto& owned = oldest.layer->rasters_;
        oldest.layer->drop(std::find_if(owned.begin(), owned.end(),
                                        [&](const Raster& r) { return r.surface == oldest.surface; }));
    }
}

void SvgLayer::renderDirect(cairo_t* cr) {
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_, cr, &kViewport, &error) && error) g_error_free(error);
}

const SvgLayer::Raster* SvgLayer::cached(const cairo_matrix_t& m, double fx, double fy, bool touch) {
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
        if (it->a == m.xx && it->b == m.yx && it->c == m.xy && it->d == m.yy && it->fx == fx && it->fy == fy) {
            if (!touch) return &*it;
            rasters_.splice(rasters_.begin(), rasters_, it);
            recentUse().splice(recentUse().begin(), recentUse(), it->use);
            return &rasters_.front();
        }
    }
    return nullptr;
}

bool SvgLayer::place(const cairo_matrix_t& m, double fx, double fy, Placement& out) const {
    if (ink_.isEmpty()) return false;
    const Matrix linear{m.xx, m.yx, m.xy, m.yy, fx, fy};
    const Rectangle device = linear.transformRect(ink_);
    const int x0 = static_cast<int>(std::floor(device.x)), y0 = static_cast<int>(std::floor(device.y));
    const int w = static_cast<int>(std::ceil(device.right())) - x0;
    const int h = static_cast<int>(std::ceil(device.bottom())) - y0;
    if (w <= 0 || h <= 0 || double(w) * h > kMaxRasterPixels) return false;
    out = {x0, y0, w, h, {m.xx, m.yx, m.xy, m.yy, fx - x0, fy - y0}};
    return true;
}

namespace {

cairo_surface_t* renderRaster(RsvgHandle* handle, int w, int h, const cairo_matrix_t& local) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_matrix(cr, &local);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &kViewport, &error) && error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

constexpr std::int64_t kAheadWindowBytes = std::int64_t{16} << 20;
constexpr unsigned kAheadWorkers = 4;
// A kept render's frame waits for its rasters: more workers for them, each raster small, but one only for some
// rasters (the few of figures moved since the last render are made sooner than a thread starts).
constexpr unsigned kKeptAheadWorkers = 8;
constexpr std::size_t kKeptRastersPerWorker = 16;
// Rasters no frame waits for yet: few workers, so that the frames meanwhile keep the processors.
constexpr unsigned kBehindWorkers = 3;
// The program maps blocks of a megabyte or more on their own (ApplicationMain::mapLargeBlocks): the pages of such
// an image fault in at its first touch and are unmapped when it is freed, each some milliseconds for a large one.
constexpr std::int64_t kLargeBytes = std::int64_t{1} << 20;

std::int64_t surfaceBytes(cairo_surface_t* s) {
    return cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE
               ? std::int64_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s)
               : 0;
}

// A clear image with every page written once; null when it cannot be made.
cairo_surface_t* touchedClearImage(int width, int height) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    std::memset(cairo_image_surface_get_data(image), 0, std::size_t(cairo_image_surface_get_stride(image)) * height);
    cairo_surface_mark_dirty(image);
    return image;
}

} // namespace

struct SvgLayer::Batch::Shared {
    struct Job {
        std::shared_ptr<const std::string> text; // null for an image
        double a, b, c, d, fx, fy;
        Placement at;
        std::int64_t bytes;
        enum { Waiting, Running, Done, Taken } state = Waiting;
        cairo_surface_t* surface = nullptr;
        const void* imageKey = nullptr;
        bool image() const { return !text; }
    };
    SvgLayer::Rasters rasters = SvgLayer::Rasters::DrawnOnce;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Job> jobs;
    // Each layer's jobs in drawing order, by its text: the jobs hold the text, so a layer gone meanwhile is never
    // taken for another made at its address.
    std::unordered_map<const std::string*, std::vector<std::size_t>> byLayer;
    std::size_t next = 0;
    std::int64_t held = 0; // bytes of rasters being made or made and not yet taken
    bool stop = false;
    std::vector<std::thread> workers;
    std::size_t images = 0;
    // Makes the images, one ahead of the render, and frees the large surfaces the render gave back.
    std::thread memoryWorker;
    std::vector<cairo_surface_t*> givenBack;

    void work();
    void manageMemory();
    // The image the memory worker makes next: the first not taken, unless it is made already; jobs.size() for none.
    std::size_t nextImage() const;
    // The raster made ahead for the layer at this matrix and offset; null when none was listed or it is not
    // begun (then the caller makes it, and no worker will).
    cairo_surface_t* take(const std::string* text, const cairo_matrix_t& m, double fx, double fy);
};

namespace {
int g_aheadWanted = 0, g_aheadKept = 0;
SvgLayer::Batch::Shared* g_batch = nullptr;
SvgLayer::Batch::Shared* g_adopted = nullptr;
} // namespace

SvgLayer::RastersAhead::RastersAhead(Rasters rasters) : rasters_(rasters) {
    ++g_aheadWanted;
    if (rasters_ == Rasters::Kept) ++g_aheadKept;
}
SvgLayer::RastersAhead::~RastersAhead() {
    --g_aheadWanted;
    if (rasters_ == Rasters::Kept) --g_aheadKept;
}
bool SvgLayer::RastersAhead::wanted() { return g_aheadWanted > 0 && !g_batch; }
// Kept while any that lives asks for it.
SvgLayer::Rasters SvgLayer::RastersAhead::kind() { return g_aheadKept > 0 ? Rasters::Kept : Rasters::DrawnOnce; }

SvgLayer::Batch::Batch(Rasters rasters) : shared_(std::make_unique<Shared>()) { shared_->rasters = rasters; }

SvgLayer::Batch::~Batch() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    for (auto& worker : shared_->workers) worker.join();
    if (shared_->memoryWorker.joinable()) shared_->memoryWorker.join();
    if (g_batch == shared_.get()) g_batch = nullptr;
    for (auto& job : shared_->jobs)
        if (job.surface) cairo_surface_destroy(job.surface);
}

void SvgLayer::Batch::want(SvgLayer& layer, const cairo_matrix_t& m) {
    layer.read();
    if (!layer.handle_) return;
    const double ix = std::floor(m.x0), iy = std::floor(m.y0);
    const double fx = quarter(m.x0 - ix), fy = quarter(m.y0 - iy);
    Placement at{};
    if (layer.cached(m, fx, fy, false) || !layer.place(m, fx, fy, at)) return;
    if (shared_->rasters == Rasters::Kept && g_adopted && g_adopted != shared_.get())
        if (cairo_surface_t* made = g_adopted->take(layer.text_.get(), m, fx, fy)) {
            layer.keep(m, fx, fy, at, made);
            return;
        }
    auto& listed = shared_->byLayer[layer.text_.get()];
    // A kept raster serves every later draw of it.
    if (shared_->rasters == Rasters::Kept && std::any_of(listed.begin(), listed.end(), [&](std::size_t i) {
            const Shared::Job& job = shared_->jobs[i];
            return job.a == m.xx && job.b == m.yx && job.c == m.xy && job.d == m.yy && job.fx == fx && job.fy == fy;
        }))
        return;
    listed.push_back(shared_->jobs.size());
    shared_->jobs.push_back({layer.text_, m.xx, m.yx, m.xy, m.yy, fx, fy, at,
                             std::int64_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, at.w)) * at.h});
}

void SvgLayer::Batch::wantImage(const void* key, int width, int height) {
    const std::int64_t bytes = std::int64_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) * height;
    if (width <= 0 || height <= 0 || bytes < kLargeBytes) return;
    Shared::Job job{nullptr, 0, 0, 0, 0, 0, 0, {0, 0, width, height, {}}, bytes};
    job.imageKey = key;
    shared_->jobs.push_back(job);
    ++shared_->images;
}

void SvgLayer::Batch::start() {
    if (shared_->jobs.empty() || g_batch) return;
    g_batch = shared_.get();
    startQuietly();
}

SvgLayer::Batch::Use::Use(Batch& batch) {
    if (g_batch || (batch.shared_->workers.empty() && !batch.shared_->memoryWorker.joinable())) return;
    g_batch = batch.shared_.get();
    active_ = true;
}

SvgLayer::Batch::Use::~Use() {
    if (active_) g_batch = nullptr;
}

SvgLayer::Batch::Adopt::Adopt(Batch& batch) {
    if (g_adopted) return;
    g_adopted = batch.shared_.get();
    active_ = true;
}

SvgLayer::Batch::Adopt::~Adopt() {
    if (active_) g_adopted = nullptr;
}

void SvgLayer::Batch::startQuietly() { startWorkers(false); }

void SvgLayer::Batch::startBehind() { startWorkers(true); }

void SvgLayer::Batch::startWorkers(bool behind) {
    const bool large = std::any_of(shared_->jobs.begin(), shared_->jobs.end(),
                                   [](const Shared::Job& job) { return job.bytes >= kLargeBytes; });
    if (large && !shared_->memoryWorker.joinable()) {
        try {
            shared_->memoryWorker = std::thread([shared = shared_.get()] { shared->manageMemory(); });
        } catch (const std::system_error&) {
            // The render makes and frees them itself.
        }
    }
    const std::size_t rasters = shared_->jobs.size() - shared_->images;
    if (rasters == 0 || !shared_->workers.empty()) return;
    const unsigned cores = std::thread::hardware_concurrency();
    std::size_t most = shared_->rasters == Rasters::Kept
                           ? std::min(std::size_t{kKeptAheadWorkers}, rasters / kKeptRastersPerWorker)
                           : kAheadWorkers;
    if (behind) most = std::min(most, std::size_t{kBehindWorkers});
    const unsigned count = std::min<std::size_t>({most, cores > 1 ? cores - 1 : 1, rasters});
    try {
        for (unsigned i = 0; i < count; ++i) shared_->workers.emplace_back([shared = shared_.get()] { shared->work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: draw() makes what no worker began.
    }
}

std::size_t SvgLayer::Batch::size() const { return shared_->jobs.size(); }

bool SvgLayer::Batch::ready(std::size_t first, std::size_t last, bool orUnbegun) const {
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    last = std::min(last, s.jobs.size());
    // The workers begin rasters in order and stop at the first the window holds back.
    std::size_t front = s.next;
    while (front < s.jobs.size() && (s.jobs[front].state != Shared::Job::Waiting || s.jobs[front].image())) ++front;
    const bool held = front < s.jobs.size() && s.held > 0 && s.held + s.jobs[front].bytes > kAheadWindowBytes;
    const bool willBegin = !s.workers.empty() && !s.stop && !held;
    for (std::size_t i = first; i < last; ++i) {
        const auto state = s.jobs[i].state;
        if (state == Shared::Job::Running ||
            (state == Shared::Job::Waiting &&
             ((s.jobs[i].image() ? s.memoryWorker.joinable() && !s.stop && s.nextImage() == i : willBegin) ||
              !orUnbegun)))
            return false;
    }
    return true;
}

std::size_t SvgLayer::Batch::Shared::nextImage() const {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].image() || jobs[i].state == Job::Taken) continue;
        // One ahead: the next is begun once the render took this one.
        return jobs[i].state == Job::Waiting ? i : jobs.size();
    }
    return jobs.size();
}

void SvgLayer::Batch::Shared::manageMemory() {
    std::unique_lock lock(mutex);
    for (;;) {
        while (!givenBack.empty()) {
            cairo_surface_t* freed = givenBack.back();
            givenBack.pop_back();
            lock.unlock();
            cairo_surface_destroy(freed);
            lock.lock();
        }
        if (stop) return;
        const std::size_t next = nextImage();
        if (next == jobs.size()) {
            changed.wait(lock);
            continue;
        }
        Job& job = jobs[next];
        job.state = Job::Running;
        lock.unlock();
        cairo_surface_t* made = touchedClearImage(job.at.w, job.at.h);
        lock.lock();
        job.surface = made;
        job.state = Job::Done;
        changed.notify_all();
    }
}

void SvgLayer::Batch::giveBack(cairo_surface_t* surface) {
    if (!surface) return;
    if (g_batch && surfaceBytes(surface) >= kLargeBytes) {
        std::lock_guard lock(g_batch->mutex);
        if (g_batch->memoryWorker.joinable() && !g_batch->stop) {
            g_batch->givenBack.push_back(surface);
            g_batch->changed.notify_all();
            return;
        }
    }
    cairo_surface_destroy(surface);
}

cairo_surface_t* SvgLayer::Batch::takeImage(const void* key, int width, int height) {
    if (!g_batch) return nullptr;
    Shared& s = *g_batch;
    std::unique_lock lock(s.mutex);
    for (auto& job : s.jobs) {
        if (!job.image() || job.state == Shared::Job::Taken || job.imageKey != key || job.at.w != width ||
            job.at.h != height)
            continue;
        if (job.state == Shared::Job::Waiting) {
            job.state = Shared::Job::Taken;
            s.changed.notify_all();
            return nullptr;
        }
        s.changed.wait(lock, [&] { return job.state == Shared::Job::Done; });
        job.state = Shared::Job::Taken;
        s.changed.notify_all();
        return std::exchange(job.surface, nullptr);
    }
    return nullptr;
}

void SvgLayer::Batch::Shared::work() {
    // Each worker reads its own handle of a layer: one handle is not to be drawn from two threads.
    std::unordered_map<const std::string*, RsvgHandle*> handles;
    const std::string* last = nullptr;
    std::unique_lock lock(mutex);
    while (!stop) {
        while (next < jobs.size() && (jobs[next].state != Job::Waiting || jobs[next].image())) ++next;
        if (next == jobs.size()) break;
        // A kept render makes itself what no worker has begun when it reaches it, so its order matters less: a
        // worker keeps to the layer it has read, the reading costing more than many of its small rasters.
        std::size_t pick = next;
        if (rasters == SvgLayer::Rasters::Kept && last)
            for (std::size_t i = next; i < jobs.size(); ++i)
                if (jobs[i].state == Job::Waiting && jobs[i].text.get() == last) {
                    pick = i;
                    break;
                }
        Job& job = jobs[pick];
        if (held > 0 && held + job.bytes > kAheadWindowBytes) {
            changed.wait(lock);
            continue;
        }
        job.state = Job::Running;
        held += job.bytes;
        last = job.text.get();
        lock.unlock();
        RsvgHandle*& handle = handles[job.text.get()];
        if (!handle)
            handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(job.text->data()), job.text->size(), nullptr);
        cairo_surface_t* surface = handle ? renderRaster(handle, job.at.w, job.at.h, job.at.local) : nullptr;
        lock.lock();
        job.surface = surface;
        job.state = Job::Done;
        changed.notify_all();
    }
    lock.unlock();
    for (auto& [text, handle] : handles)
        if (handle) g_object_unref(handle);
}

cairo_surface_t* SvgLayer::Batch::Shared::take(const std::string* text, const cairo_matrix_t& m, double fx, double fy) {
    std::unique_lock lock(mutex);
    const auto listed = byLayer.find(text);
    if (listed == byLayer.end()) return nullptr;
    for (const std::size_t index : listed->second) {
        Job& job = jobs[index];
        if (job.state == Job::Taken ||
            !(job.a == m.xx && job.b == m.yx && job.c == m.xy && job.d == m.yy && job.fx == fx && job.fy == fy))
            continue;
        if (job.state == Job::Waiting) {
            job.state = Job::Taken;
            return nullptr;
        }
        changed.wait(lock, [&] { return job.state == Job::Done; });
        job.state = Job::Taken;
        held -= job.bytes;
        changed.notify_all();
        return std::exchange(job.surface, nullptr);
    }
    return nullptr;
}

const SvgLayer::Raster* SvgLayer::raster(const cairo_matrix_t& m, double fx, double fy) {
    if (const Raster* hit = cached(m, fx, fy, true)) return hit;
    Placement at{};
    if (!place(m, fx, fy, at)) return nullptr;
    return keep(m, fx, fy, at, renderRaster(handle_, at.w, at.h, at.local));
}

const SvgLayer::Raster* SvgLayer::keep(const cairo_matrix_t& m, double fx, double fy, const Placement& at,
                                       cairo_surface_t* surface) {
    if (rasters_.size() >= kCachedRasters) drop(std::prev(rasters_.end()));
    const std::int64_t bytes = bytesOf(surface);
    while (budgetUsed() + bytes > kBudgetBytes && !recentUse().empty()) {
        const Use oldest = recentUse().back();
        auto& owned = oldest.layer->rasters_;
        oldest.layer->drop(std::find_if(owned.begin(), owned.end(),
                                        [&](const Raster& r) { return r.surface == oldest.surface; }));
    }
    recentUse().push_front({this, surface});
    budgetUsed() += bytes;
    rasters_.push_front({m.xx, m.yx, m.xy, m.yy, fx, fy, at.x0, at.y0, surface, recentUse().begin()});
    return &rasters_.front();
}

void SvgLayer::draw(cairo_t* cr) {
    read();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double ix = std::floor(m.x0), iy = std::floor(m.y0);
    const double fx = quarter(m.x0 - ix), fy = quarter(m.y0 - iy);
    const auto paint = [&](cairo_surface_t* surface, int originX, int originY) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface, ix + originX, iy + originY);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    Placement at{};
    if (g_batch && !cached(m, fx, fy, false) && place(m, fx, fy, at)) {
        cairo_surface_t* surface = g_batch->take(text_.get(), m, fx, fy);
        if (g_batch->rasters == Rasters::Kept) {
            const Raster* r = surface ? keep(m, fx, fy, at, surface) : raster(m, fx, fy);
            paint(r->surface, r->originX, r->originY);
            return;
        }
        // A one-off render's rasters are drawn once and not kept: the screen's stay cached.
        if (!surface) surface = renderRaster(handle_, at.w, at.h, at.local);
        paint(surface, at.x0, at.y0);
        Batch::giveBack(surface);
        return;
    }
    const Raster* r = raster(m, fx, fy);
    if (!r) {
        if (!ink_.isEmpty()) renderDirect(cr);
        return;
    }
    paint(r->surface, r->originX, r->originY);
}

bool SvgLayer::hits(double x, double y) {
    read();
    if (!ink_.contains(x, y)) return false;
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    const Raster* r = raster(identity, 0, 0);
    if (!r) return true; // too large to sample: its box counts
    const int px = static_cast<int>(std::floor(x)) - r->originX, py = static_cast<int>(std::floor(y)) - r->originY;
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(r->surface) ||
        py >= cairo_image_surface_get_height(r->surface))
        return false;
    const auto* row = cairo_image_surface_get_data(r->surface) + py * cairo_image_surface_get_stride(r->surface);
    return (reinterpret_cast<const uint32_t*>(row)[px] >> 24) != 0;
}

} // namespace platform
