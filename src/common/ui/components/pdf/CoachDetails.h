#pragma once

#include "platform/BitmapData.h"
#include "platform/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace common::ui::components::pdf {

// The coach block of the printed-page previews: the round photo, then four bold labels (Coach, Club, Role,
// Qualf) with their values beside them. Everything scales with the size, the photo's width; the text is a
// quarter of it. Labels are translated once, when the block is built. Account values are shown as plain text.
class CoachDetails : public platform::Sprite {
    PLATFORM_CLASS(CoachDetails)

    static constexpr double GAP = 4;

    // Without data only the photo (or nothing); without a photo the lines start at the left.
    static std::shared_ptr<CoachDetails> create(std::shared_ptr<platform::BitmapData> croppedIcon,
                                                const std::optional<nlohmann::ordered_json>& data, double size);

    // Frees the photo's pixels: the photo goes blank; the text stays.
    void dispose();
    const std::shared_ptr<platform::BitmapData>& croppedIcon() const { return croppedIcon_; }

protected:
    CoachDetails() = default;
    void init(std::shared_ptr<platform::BitmapData> croppedIcon, const std::optional<nlohmann::ordered_json>& data,
              double size);

private:
    std::shared_ptr<platform::BitmapData> croppedIcon_;
};

} // namespace common::ui::components::pdf
