#pragma once

#include "common/ui/Box.h"
#include "common/ui/Label.h"
#include "platform/BitmapData.h"

#include <memory>
#include <string>

namespace editor::header {

// The account button at the header's right: the round photo (or the default icon) and the user's name, or
// "Login / Register" while signed out. At least 175 wide, growing with the name.
class ProfileButton : public common::ui::Box {
    PLATFORM_CLASS(ProfileButton)
public:
    static constexpr double HEIGHT = 40;
    static constexpr double MIN_WIDTH = 175;
    // Icon tile, the two spacers and room around them.
    static constexpr double LABEL_EXTRA = 65;
    static constexpr double ICON_SIZE = 26;
    static constexpr std::uint32_t BACKGROUND = 0x242424;

    static std::shared_ptr<ProfileButton> create(const std::shared_ptr<platform::BitmapData>& photo = nullptr);

    // The stored name while signed in and named, else the default text.
    static std::string getLabelCaption();
    static std::string getDefaultText();
    static bool isSignedIn();
    // max(label width + 65, 175).
    double computeWidth() const;
    static std::shared_ptr<platform::DisplayObject> getDefaultProfileIcon();
    static platform::TextFormat getTextFormat();
    const std::shared_ptr<common::ui::Label>& label() const { return _label; }
    // The photo icon, or null while the default icon shows.
    bool showsPhoto() const { return _showsPhoto; }

protected:
    ProfileButton() = default;
    void init(const std::shared_ptr<platform::BitmapData>& photo);

private:
    std::shared_ptr<common::ui::Label> _label;
    bool _showsPhoto = false;
};

} // namespace editor::header
