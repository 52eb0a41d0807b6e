#include "editor/pitch/PitchAreaField.h"

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "utils/Trace.h"

#include <malloc.h>

#include <cstring>
#include <stdexcept>

namespace editor::pitch {

namespace {

CairoSurface loadFieldFile(const std::string& name) {
    const std::string path = platform::Assets::root() + "/" + PitchAreaField::FOLDER + name;
    CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        utils::trace(utils::here("PitchAreaField", "compose"), "Field image missing: " + name);
        return nullptr;
    }
    return s;
}

// The composed surface as a bitmap, row by row (strides may differ).
std::shared_ptr<platform::BitmapData> toBitmapData(cairo_surface_t* composed) {
    const int w = cairo_image_surface_get_width(composed), h = cairo_image_surface_get_height(composed);
    auto data = std::make_shared<platform::BitmapData>(w, h, true, 0);
    cairo_surface_flush(composed);
    cairo_surface_flush(data->surface());
    const int from = cairo_image_surface_get_stride(composed), to = cairo_image_surface_get_stride(data->surface());
    const unsigned char* src = cairo_image_surface_get_data(composed);
    unsigned char* dst = cairo_image_surface_get_data(data->surface());
    for (int y = 0; y < h; ++y) std::memcpy(dst + size_t(y) * to, src + size_t(y) * from, size_t(w) * 4);
    cairo_surface_mark_dirty(data->surface());
    return data;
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

// The previous image is released first so that only one full-size image plus one layer is held while composing.
void PitchAreaField::compose() {
    bitmap_->setBitmapData(nullptr);
    image_.reset();
    FieldEntry view = entry_;
    if (!hasEntry_) view = FieldEntry{}; // no layers: the base alone
    const auto load = [this](const std::string& name) -> CairoSurface {
        if (!hasEntry_ && name != FieldCompositor::BLUE_FILE) return nullptr;
        return loadFieldFile(name);
    };
    {
        const CairoSurface composed =
            FieldCompositor::compose(view, fieldSettings(), geometry_.width, geometry_.height, load);
        image_ = toBitmapData(composed.get());
    }
    bitmap_->setBitmapData(image_);
    bitmap_->setSmoothing(true);
    bitmap_->setScaleX(SHOWN_WIDTH / geometry_.width);
    bitmap_->setScaleY(SHOWN_HEIGHT / geometry_.height);
    malloc_trim(0);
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
