#include "vl3d/Goals3D.h"

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Trace.h"

#include <cmath>
#include <cstdio>
#include <list>
#include <optional>

namespace vl3d {

namespace {

std::optional<platform::Json>& storedTable() {
    static std::optional<platform::Json> table;
    return table;
}

// The frames decoded last, most recent first. Goals made one after another (a session's pictures, each drawn on a
// canvas of its own) show the same few frames, and a goal passes through two more on its way to its angle; each
// goal is given a copy of its own, which it frees as before.
constexpr std::size_t KEPT_FRAMES = 4;
struct KeptFrame {
    std::string path;
    std::shared_ptr<platform::BitmapData> data;
};
std::list<KeptFrame>& keptFrames() {
    static std::list<KeptFrame> frames;
    return frames;
}

std::shared_ptr<platform::BitmapData> loadFrame(const std::string& name) {
    const std::string file = "assets/3d/goals/" + name + ".png";
    const std::string path = platform::Assets::root() + "/" + file;
    auto& kept = keptFrames();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->path != path) continue;
        kept.splice(kept.begin(), kept, it);
        return it->data->clone();
    }
    auto data = platform::Assets::getBitmapData(file, false);
    if (!data) return nullptr;
    kept.push_front({path, data->clone()});
    if (kept.size() > KEPT_FRAMES) kept.pop_back();
    return data;
}

} // namespace

const std::string& Goals3D::frameName(int index) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int i = 1; i <= FRAMES; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "goals3d%04d", i);
            list.emplace_back(name);
        }
        return list;
    }();
    return names.at(std::size_t(index));
}

const platform::Json& Goals3D::cropTable() {
    auto& table = storedTable();
    if (!table) {
        table = platform::Assets::getJson(CROP_TABLE);
        if (table->is_null()) platform::trace("Goals3D: no crop table at " + std::string(CROP_TABLE));
    }
    return *table;
}

void Goals3D::forgetCropTable() {
    storedTable().reset();
    keptFrames().clear();
}

std::shared_ptr<Goals3D> Goals3D::create() {
    std::shared_ptr<Goals3D> g(new Goals3D());
    g->init();
    return g;
}

void Goals3D::init() {
    cropTable();
    bitmap_ = platform::Bitmap::create(nullptr, "auto", true);
    bitmap_->setScaleX(0.2);
    bitmap_->setScaleY(0.2);
    addChild(bitmap_);
    showFrame(0, false);
    bitmap_->setX(-bitmap_->width() / 2);
    bitmap_->setY(-bitmap_->height() / 2);
}

double Goals3D::set_angle(double value) {
    const double n = std::isfinite(value) ? std::trunc(std::fmod(value, FRAMES)) : 0;
    int index = int(n + 71) % FRAMES;
    if (index < 0) index += FRAMES;
    showFrame(index, true);
    angle_ = value;
    return angle_;
}

void Goals3D::showFrame(int index, bool place) {
    dispose();
    auto data = loadFrame(frameName(index));
    if (!data) platform::trace("Goals3D: no frame " + frameName(index));
    bitmap_->setBitmapData(data);
    if (!place) return;
    const auto& table = cropTable();
    const auto& images = platform::member(table, "images");
    if (!images.is_array() || std::size_t(index) >= images.size()) return;
    const auto& rect = platform::member(images[std::size_t(index)], "cropRect");
    const auto& resolution = platform::member(table, "resolution");
    const double sx = bitmap_->scaleX(), sy = bitmap_->scaleY();
    bitmap_->setX(platform::asDouble(platform::member(rect, "x")) * sx -
                  platform::asDouble(platform::member(resolution, "width")) * sx * 0.5);
    bitmap_->setY(platform::asDouble(platform::member(rect, "y")) * sy -
                  platform::asDouble(platform::member(resolution, "height")) * sy * 0.5);
}

void Goals3D::dispose() {
    if (const auto& data = bitmap_ ? bitmap_->bitmapData() : nullptr) data->dispose();
    if (bitmap_) bitmap_->setBitmapData(nullptr);
}

} // namespace vl3d
