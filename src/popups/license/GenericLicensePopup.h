#pragma once

#include "popups/Popup.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui {
class Label;
}
namespace common::ui::components {
class RoundedButton;
class ScrollContainer;
} // namespace common::ui::components

namespace popups::license {

// Shows one legal text from HTML in a scroll view under its heading, with a hint and Accept, which closes this
// viewer. There is no close box: Accept is the only way out.
class GenericLicensePopup : public Popup {
    PLATFORM_CLASS(GenericLicensePopup)

    static constexpr unsigned WIDTH = 700, HEIGHT = 600;
    static constexpr double COLUMN_WIDTH = 620, COLUMN_HEIGHT = 530;
    static constexpr double TEXT_WIDTH = 587;
    static constexpr double SCROLL_HEIGHT = 375;
    static constexpr double HEADING_HEIGHT = 35, HINT_HEIGHT = 30;
    static constexpr double ACCEPT_WIDTH = 100, ACCEPT_HEIGHT = 30, ACCEPT_SIDE = 260;

    // The title comes translated; the text is HTML.
    static std::shared_ptr<GenericLicensePopup> create(const std::string& title, const std::string& html);
    void dispose() override;

    const std::shared_ptr<common::ui::components::ScrollContainer>& get_scrollContainer() const {
        return termsAndConditionScrollContainer;
    }
    const std::shared_ptr<common::ui::components::RoundedButton>& get_acceptButton() const { return acceptButton; }
    const std::shared_ptr<common::ui::Label>& get_heading() const { return heading_; }
    const std::shared_ptr<common::ui::Label>& get_hint() const { return hint_; }

protected:
    GenericLicensePopup() = default;
    void init(const std::string& title, const std::string& html);
    std::shared_ptr<platform::DisplayObject> createContent(const std::string& title, const std::string& html);
    void onAcceptButton(platform::Event& event);

private:
    std::shared_ptr<common::ui::components::ScrollContainer> termsAndConditionScrollContainer;
    std::shared_ptr<common::ui::components::RoundedButton> acceptButton;
    std::shared_ptr<common::ui::Label> heading_;
    std::shared_ptr<common::ui::Label> hint_;
    std::optional<std::string> languageId_;
};

} // namespace popups::license
