#include "editor/pitch/PitchAreaField.h"

#include "editor/pitch/FieldImageReader.h"
#include "editor/pitch/PitchAreaFieldCache.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "utils/Trace.h"

#include <malloc.h>
#include <sys/stat.h>

#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace editor::pitch {

namespace {

std::string fieldPath(const std::string& root, const std::string& name) {
    return root + "/" + PitchAreaField::FOLDER + name;
}

CairoSurface traceMissing(CairoSurface s, const std::string& name) {
    if (!s) utils::trace(utils::here("PitchAreaField", "compose"), "Field image missing: " + name);
    return s;
}

// Size and change time of a field file, so that a key names the images it was composed from.
std::string fileStamp(const std::string& root, const std::string& name) {
    struct stat st {};
    if (::stat(fieldPath(root, name).c_str(), &st) != 0) return "-";
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// The backdrop is the same for every view: decoded once and kept while its file is unchanged. Compositions on
// a worker read it too; never destroyed, as one may still run while the program's statics go.
struct Backdrop {
    std::mutex mutex;
    std::string stamp;
    CairoSurface kept;
};

CairoSurface loadBackdrop(const std::string& root) {
    static auto* backdrop = new Backdrop;
    std::lock_guard lock(backdrop->mutex);
    const std::string now = fieldPath(root, FieldCompositor::BLUE_FILE) + "|" + fileStamp(root, FieldCompositor::BLUE_FILE);
    if (!backdrop->kept || backdrop->stamp != now) {
        backdrop->kept = traceMissing(FieldImageReader::readOnce(fieldPath(root, FieldCompositor::BLUE_FILE)),
                                      FieldCompositor::BLUE_FILE);
        backdrop->stamp = now;
    }
    return backdrop->kept ? CairoSurface(cairo_surface_reference(backdrop->kept.get())) : nullptr;
}

// Parsing the geometry is most of what making a canvas costs: the last one read is kept while the file's text is the
// same. Never destroyed, like the backdrop.
struct KeptGeometry {
    std::mutex mutex;
    std::optional<std::string> text;
    FieldGeometry geometry;
};

FieldGeometry readGeometryFile() {
    static auto* kept = new KeptGeometry;
    const auto text = platform::Assets::getText(std::string(PitchAreaField::FOLDER) + FieldGeometry::FILE_NAME);
    try {
        if (!text) throw std::runtime_error("missing");
        {
            std::lock_guard lock(kept->mutex);
            if (kept->text == text) return kept->geometry;
        }
        FieldGeometry geometry = FieldGeometry::parse(*text);
        std::lock_guard lock(kept->mutex);
        kept->text = text;
        kept->geometry = geometry;
        return geometry;
    } catch (const std::exception& e) {
        utils::trace(utils::here("PitchAreaField", "readGeometry"), std::string("Pitch geometry unreadable: ") + e.what());
    }
    return {};
}

FieldSettings fieldSettingsOf(const PitchSettings& p) {
    FieldSettings s{p.grassType, p.backType, p.showLines, p.showGoals};
    if (s.backType != FieldCompositor::BACK_BLUE && s.backType != FieldCompositor::BACK_GREY) {
        utils::trace(utils::here("PitchAreaField", "compose"), "Unknown background, drawn blue: " + s.backType);
        s.backType = FieldCompositor::BACK_BLUE;
    }
    return s;
}

// The view, every option and the files they read: what decides the composed pixels.
std::string cacheKeyOf(const std::string& root, const FieldGeometry& geometry, const FieldEntry* entry,
                       const FieldSettings& settings) {
    std::string key = root + "|" + std::to_string(geometry.width) + "x" + std::to_string(geometry.height) + "|" +
                      settings.grassType + "|" + settings.backType + "|" + (settings.showLines ? "lines" : "-") + "|" +
                      (settings.showGoals ? "goals" : "-");
    if (!entry) return key + "|no view";
    key += "|view " + std::to_string(entry->fieldId);
    for (const auto& r : entry->rects)
        key += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height);
    key += "|" + fileStamp(root, FieldCompositor::BLUE_FILE);
    for (FieldLayer layer : FIELD_LAYERS) key += "|" + fileStamp(root, fieldLayerFileName(entry->fieldId, layer));
    return key;
}

// Reads only the field files and the kept backdrop, so it may run on any thread; each layer is decoded into the
// memory of the one before. Without a view, the base alone. Composed at once; the same files make the same
// pixels, so they are composed again if let go (PitchAreaFieldCache::releaseUnshown), on a worker too.
std::shared_ptr<platform::BitmapData> composeField(const std::string& root, int width, int height,
                                                   const std::optional<FieldEntry>& entry,
                                                   const FieldSettings& settings) {
    const auto paint = [root, entry, settings](platform::BitmapData& b) {
        FieldImageReader reader;
        const auto load = [&](const std::string& name) -> CairoSurface {
            if (name == FieldCompositor::BLUE_FILE) return loadBackdrop(root);
            return entry ? traceMissing(reader.read(fieldPath(root, name)), name) : nullptr;
        };
        FieldCompositor::composeInto(b.surface(), entry.value_or(FieldEntry{}), settings, load);
        cairo_surface_mark_dirty(b.surface());
    };
    auto image = platform::BitmapData::remakeable(width, height, true, 0, paint);
    image->surface();
    return image;
}

} // namespace

void PitchAreaField::prepare(const PitchSettings& settings) {
    const FieldGeometry geometry = readGeometryFile();
    const FieldEntry* found = geometry.find(settings.fieldId);
    const std::optional<FieldEntry> entry = found ? std::optional<FieldEntry>(*found) : std::nullopt;
    const FieldSettings options = fieldSettingsOf(settings);
    const std::string root = platform::Assets::root();
    const std::string key = cacheKeyOf(root, geometry, found, options);
    auto& cache = PitchAreaFieldCache::getInstance();
    if (cache.holds(key)) return;
    try {
        cache.storeWhenReady(key, std::async(std::launch::async, [root, geometry, entry, options] {
            std::shared_ptr<platform::BitmapData> image;
            try {
                image = composeField(root, geometry.width, geometry.height, entry, options);
            } catch (const std::exception& e) {
                // The canvas composes it itself, and meets the same fault there.
                utils::trace(utils::here("PitchAreaField", "prepare"), std::string("not composed ahead: ") + e.what());
            }
            malloc_trim(0);
            return image;
        }));
    } catch (const std::system_error&) {
        // No thread to spare: the canvas composes it when shown.
    }
}

std::shared_ptr<PitchAreaField> PitchAreaField::create(std::shared_ptr<PitchSettings> settings) {
    std::shared_ptr<PitchAreaField> field(new PitchAreaField());
    field->init(std::move(settings));
    return field;
}

PitchAreaField::~PitchAreaField() {
    scheduled_.cancel();
    if (!image_) return;
    image_.reset();
    bitmap_->setBitmapData(nullptr);
    PitchAreaFieldCache::releaseUnshown();
}

void PitchAreaField::init(std::shared_ptr<PitchSettings> settings) {
    settings_ = std::move(settings);
    readGeometry();
    bitmap_ = platform::Bitmap::create(nullptr, "auto", true);
    // Fields are shared between canvases (PitchAreaFieldCache), and so are the levels they are drawn from.
    bitmap_->setSharesMipLevels(true);
    addChild(bitmap_);
    redraw();
}

void PitchAreaField::readGeometry() { geometry_ = readGeometryFile(); }

void PitchAreaField::redraw() {
    if (const FieldEntry* found = geometry_.find(settings_->fieldId)) {
        entry_ = *found;
        hasEntry_ = true;
    } else {
        utils::trace(utils::here("PitchAreaField", "redraw"), "No geometry for view", settings_->fieldId);
    }
    pending_ = true;
    if (scheduled_.pending()) return;
    std::weak_ptr<PitchAreaField> self = std::static_pointer_cast<PitchAreaField>(shared_from_this());
    scheduled_ = platform::callLater(0, [self] {
        if (auto field = self.lock()) field->flush();
    });
}

void PitchAreaField::flush() {
    if (!pending_) return;
    pending_ = false;
    scheduled_.cancel();
    compose();
}

const std::shared_ptr<platform::BitmapData>& PitchAreaField::composedImage() {
    flush();
    return image_;
}

// A field another canvas composed with the same view and options, or one prepared ahead, is shared. Otherwise
// the previous image is released first, so that only one full-size image plus one layer is held while composing.
void PitchAreaField::compose() {
    const FieldSettings settings = fieldSettingsOf(*settings_);
    const std::string root = platform::Assets::root();
    const std::string key = cacheKeyOf(root, geometry_, hasEntry_ ? &entry_ : nullptr, settings);
    auto& cache = PitchAreaFieldCache::getInstance();
    std::shared_ptr<platform::BitmapData> image = cache.find(key);
    const bool replaced = image_ && image_ != image;
    if (!image) {
        bitmap_->setBitmapData(nullptr);
        image_.reset();
        // The field shown until now goes back to its levels before the new one is composed.
        if (replaced) PitchAreaFieldCache::releaseUnshown();
        image = composeField(root, geometry_.width, geometry_.height,
                             hasEntry_ ? std::optional<FieldEntry>(entry_) : std::nullopt, settings);
        cache.store(key, image);
        malloc_trim(0);
    }
    // A field shown again whose full size was drawn before, then let go, is likely to be drawn so again (a zoom,
    // a save's preview): composed again on a worker meanwhile.
    if (!image->pixelsMade() && stage() && platform::Bitmap::drawnAtFullSize(*image)) image->remakeAhead();
    image_ = std::move(image);
    bitmap_->setBitmapData(image_);
    bitmap_->setSmoothing(true);
    bitmap_->setScaleX(SHOWN_WIDTH / geometry_.width);
    bitmap_->setScaleY(SHOWN_HEIGHT / geometry_.height);
    if (replaced) PitchAreaFieldCache::releaseUnshown();
}

bool PitchAreaField::pixelsAtHand() {
    const auto& image = composedImage();
    if (!image || image->pixelsMade()) return true;
    image->remakeAhead();
    return !image->remakingAhead();
}

platform::Point PitchAreaField::getPosition(const std::string& name) const {
    const PitchMarkers& m = entry_.markers;
    if (name == "p1") return m.p1;
    if (name == "p2") return m.p2;
    if (name == "p3") return m.p3;
    if (name == "p4") return m.p4;
    return {};
}

const std::string& PitchAreaField::set_grassType(const std::string& value) {
    if (settings_->grassType != value) {
        settings_->grassType = value;
        redraw();
    }
    return value;
}

const std::string& PitchAreaField::set_backType(const std::string& value) {
    if (settings_->backType != value) {
        settings_->backType = value;
        redraw();
    }
    return value;
}

bool PitchAreaField::set_showLines(bool value) {
    if (settings_->showLines != value) {
        settings_->showLines = value;
        redraw();
    }
    return value;
}

bool PitchAreaField::set_showGoals(bool value) {
    if (settings_->showGoals != value) {
        settings_->showGoals = value;
        redraw();
    }
    return value;
}

int PitchAreaField::set_fieldId(int value) {
    if (settings_->fieldId != value) {
        settings_->fieldId = value;
        redraw();
    }
    return value;
}

} // namespace editor::pitch
