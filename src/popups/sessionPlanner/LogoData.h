#pragma once

#include <memory>
#include <string>
#include <variant>

namespace platform {
class BitmapData;
}

namespace popups::sessionPlanner {

// The logo printed at the top left of every session page.
struct LogoData {
    // The product logo: a small bitmap (the shared cached asset, never disposed by a page) and the asset id of
    // the symbol holding the product name.
    struct Default {
        std::shared_ptr<platform::BitmapData> bitmap;
        std::string text;
    };
    // The coach's own logo.
    struct Custom {
        std::shared_ptr<platform::BitmapData> bitmap;
    };
    std::variant<Default, Custom> value;
};

} // namespace popups::sessionPlanner

#include <nlohmann/json.hpp>

#include <optional>

namespace popups::sessionPlanner {

// The coach block printed at the top right of every session page.
struct CoachDetailsRecord {
    // The coach's photo cut to a circle, or null.
    std::shared_ptr<platform::BitmapData> iconBitmapData;
    // The account's profile data as the profile cache delivered it.
    std::optional<nlohmann::ordered_json> profile;
};

} // namespace popups::sessionPlanner
