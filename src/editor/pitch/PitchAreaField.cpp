#include "editor/pitch/PitchAreaField.h"

#include "editor/pitch/FieldImageReader.h"
#include "editor/pitch/PitchAreaFieldCache.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "utils/Trace.h"

#include <malloc.h>
#include <sys/stat.h>

#include <stdexcept>

namespace editor::pitch {

namespace {

std::string fieldPath(const std::string& name) { return platform::Assets::root() + "/" + PitchAreaField::FOLDER + name; }

CairoSurface traceMissing(CairoSurface s, const std::string& name) {
    if (!s) utils::trace(utils::here("PitchAreaField", "compose"), "Field image missing: " + name);
    return s;
}

// Size and change time of a field file, so that a key names the images it was composed from.
std::string fileStamp(const std::string& name) {
    struct stat st {};
    if (::stat(fieldPath(name).c_str(), &st) != 0) return "-";
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// The backdrop is the same for every view: decoded once and kept while its file is unchanged.
CairoSurface loadBackdrop() {
    static std::string stamp;
    static CairoSurface kept;
    const std::string now = fieldPath(FieldCompositor::BLUE_FILE) + "|" + fileStamp(FieldCompositor::BLUE_FILE);
    if (!kept || stamp != now) {
        kept = traceMissing(FieldImageReader::readOnce(fieldPath(FieldCompositor::BLUE_FILE)), FieldCompositor::BLUE_FILE);
        stamp = now;
    }
    return kept ? CairoSurface(cairo_surface_reference(kept.get())) : nullptr;
}

} // namespace

std::shared_ptr<PitchAreaField> PitchAreaField::create(std::shared_ptr<PitchSettings> settings) {
    std::shared_ptr<PitchAreaField> field(new PitchAreaField());
    field->init(std::move(settings));
    return field;
}

PitchAreaField::~PitchAreaField() { scheduled_.cancel(); }

void PitchAreaField::init(std::shared_ptr<PitchSettings> settings) {
    settings_ = std::move(settings);
    readGeometry();
    bitmap_ = platform::Bitmap::create(nullptr, "auto", true);
    addChild(bitmap_);
    redraw();
}

void PitchAreaField::readGeometry() {
    const auto text = platform::Assets::getText(std::string(FOLDER) + FieldGeometry::FILE_NAME);
    try {
        if (!text) throw std::runtime_error("missing");
        geometry_ = FieldGeometry::parse(*text);
    } catch (const std::exception& e) {
        utils::trace(utils::here("PitchAreaField", "readGeometry"), std::string("Pitch geometry unreadable: ") + e.what());
    }
}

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

FieldSettings PitchAreaField::fieldSettings() const {
    FieldSettings s{settings_->grassType, settings_->backType, settings_->showLines, settings_->showGoals};
    if (s.backType != FieldCompositor::BACK_BLUE && s.backType != FieldCompositor::BACK_GREY) {
        utils::trace(utils::here("PitchAreaField", "compose"), "Unknown background, drawn blue: " + s.backType);
        s.backType = FieldCompositor::BACK_BLUE;
    }
    return s;
}

std::string PitchAreaField::cacheKey(const FieldSettings& settings) const {
    std::string key = platform::Assets::root() + "|" + std::to_string(geometry_.width) + "x" +
                      std::to_string(geometry_.height) + "|" + settings.grassType + "|" + settings.backType + "|" +
                      (settings.showLines ? "lines" : "-") + "|" + (settings.showGoals ? "goals" : "-");
    if (!hasEntry_) return key + "|no view";
    key += "|view " + std::to_string(entry_.fieldId);
    for (const auto& r : entry_.rects)
        key += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height);
    key += "|" + fileStamp(FieldCompositor::BLUE_FILE);
    for (FieldLayer layer : FIELD_LAYERS) key += "|" + fileStamp(fieldLayerFileName(entry_.fieldId, layer));
    return key;
}

// A field another canvas composed with the same view and options is shared. Otherwise the previous image is
// released first, so that only one full-size image plus one layer is held while composing; each layer is
// decoded into the memory of the one before.
void PitchAreaField::compose() {
    const FieldSettings settings = fieldSettings();
    const std::string key = cacheKey(settings);
    auto& cache = PitchAreaFieldCache::getInstance();
    std::shared_ptr<platform::BitmapData> image = cache.find(key);
    if (!image) {
        bitmap_->setBitmapData(nullptr);
        image_.reset();
        const FieldEntry view = hasEntry_ ? entry_ : FieldEntry{}; // no layers: the base alone
        FieldImageReader reader;
        const auto load = [this, &reader](const std::string& name) -> CairoSurface {
            if (name == FieldCompositor::BLUE_FILE) return loadBackdrop();
            return hasEntry_ ? traceMissing(reader.read(fieldPath(name)), name) : nullptr;
        };
        image = std::make_shared<platform::BitmapData>(geometry_.width, geometry_.height, true, 0);
        FieldCompositor::composeInto(image->surface(), view, settings, load);
        cairo_surface_mark_dirty(image->surface());
        cache.store(key, image);
        malloc_trim(0);
    }
    image_ = std::move(image);
    bitmap_->setBitmapData(image_);
    bitmap_->setSmoothing(true);
    bitmap_->setScaleX(SHOWN_WIDTH / geometry_.width);
    bitmap_->setScaleY(SHOWN_HEIGHT / geometry_.height);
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
