#pragma once

#include "popups/settings/SettingsBox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace popups::settings {

// The "about" page: the product and version, the maker with its address and logo, and whom the copy is licensed
// to. Built once: it follows neither language switches nor sign-ins while the popup is open.
class About : public SettingsBox {
    PLATFORM_CLASS(About)

    static constexpr double PADDING = 64;
    static constexpr double LOGO_ROW_HEIGHT = 150;
    static constexpr double GAP_BELOW_LOGO = 40;
    static constexpr double VERSION_HEIGHT = 30, GAP_BELOW_VERSION = 30, LINE_HEIGHT = 30;
    static constexpr double BLOCK_HEIGHT = 100;
    static constexpr double TEXT_SIZE = 18;
    static constexpr const char* LICENSED_TO = "Licensed to: ";

    // The signed-in coach's address, none when signed out; unset: the program's web-service client.
    struct Services {
        static inline std::function<std::optional<std::string>()> signedInUser;
    };

    static std::shared_ptr<About> create(std::shared_ptr<platform::DisplayObject> content, double width,
                                         double height);

    // Builds the page; called once, after the page stands in its tab.
    void setup();
    std::shared_ptr<platform::DisplayObject> createLogo();
    std::shared_ptr<platform::DisplayObject> createDevelopedBy();
    std::shared_ptr<platform::DisplayObject> createLicensed();

    double get_panelWidth() const { return panelWidth; }
    double get_panelHeight() const { return panelHeight; }

protected:
    About() = default;
    void init(std::shared_ptr<platform::DisplayObject> content, double width, double height);

private:
    double panelWidth = 0;
    double panelHeight = 0;
};

} // namespace popups::settings
