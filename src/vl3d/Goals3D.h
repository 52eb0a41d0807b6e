#pragma once

#include "platform/Bitmap.h"
#include "platform/Json.h"
#include "platform/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace vl3d {

// One of the 144 pre-rendered views of a goal, centred so that the full frame's centre stays on the origin.
// Holds one decoded frame at a time; the frame names and the crop table are read once for every goal, and the
// last few frames decoded are kept for the next goals.
class Goals3D : public platform::Sprite {
    PLATFORM_CLASS(Goals3D)

    static constexpr int FRAMES = 144;
    static constexpr const char* CROP_TABLE = "assets/3d/goals/goal3d.json";

    static std::shared_ptr<Goals3D> create();
    double get_angle() const { return angle_; }
    // Angles in [0, 144) choose frame (trunc(angle) + 71) mod 144; other values are wrapped the same way.
    double set_angle(double value);
    // Frees the frame shown.
    void dispose();
    const std::shared_ptr<platform::Bitmap>& bitmap() const { return bitmap_; }
    // The frame file name of an index 0–143 ("goals3d0001" for 0).
    static const std::string& frameName(int index);
    // Forgets the crop table and the kept frames (tests).
    static void forgetCropTable();

protected:
    Goals3D() = default;
    void init();

private:
    // Shows frame index; a missing frame or table entry shows nothing there.
    void showFrame(int index, bool place);
    static const platform::Json& cropTable();

    std::shared_ptr<platform::Bitmap> bitmap_;
    double angle_ = 0;
};

} // namespace vl3d
