#pragma once

#include "popups/Popup.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace common::ui {
class Label;
}
namespace common::ui::components {
class RadioButton2;
class RadioButton2Group;
class RoundedButton;
class ScrollContainer;
} // namespace common::ui::components

namespace popups::onboarding {

// The first-run dialog over the editor: the language page (Next stores "language"), then the terms page (Accept
// stores "onboarding", closes the dialog, offers the sign-in choices and rebuilds the editor in the chosen
// language). It has no close box: Accept is the only way out.
class OnboardingPopup : public Popup {
    PLATFORM_CLASS(OnboardingPopup)
public:
    static constexpr unsigned WIDTH = 600, HEIGHT = 560;
    static constexpr double PAGE_WIDTH = 500, PAGE_HEIGHT = 430;
    static constexpr double ROW_HEIGHT = 35, BUTTON_WIDTH = 200, COLUMN_GAP = 100, EMPTY_CELL_WIDTH = 240;
    static constexpr int MIN_ROWS = 8;
    static constexpr double STRIPES_TOP = 75;
    static constexpr std::uint32_t STRIPE_LIGHT = 0xFFFFFF, STRIPE_DARK = 0xD8D8D8;
    static constexpr double TERMS_WIDTH = 464, TERMS_HEIGHT = 280;
    static constexpr const char* TERMS_ASSET = "assets/termsandconditions.html";
    // The languages switched to without re-translating what is already on screen.
    static inline const std::array<std::string, 2> notLiveCodes{"ZH", "JA"};
    // The sign-in choices offered after Accept, made by the screen factory.
    static constexpr const char* SIGN_IN_CHOICE_SCREEN = "account.registerLoginTypePopup";

    // What Accept needs of the application: a fresh editor as the scene (Main fills it in).
    struct Services {
        static inline std::function<void()> openEditor;
    };

    static std::shared_ptr<OnboardingPopup> create();
    void dispose() override;

    const std::vector<std::shared_ptr<common::ui::components::RadioButton2>>& languageButtons() const {
        return languageRadioButtons;
    }
    const std::shared_ptr<common::ui::components::RoundedButton>& get_nextButton() const { return nextButton; }
    const std::shared_ptr<common::ui::components::RoundedButton>& get_acceptButton() const { return acceptButton; }
    const std::shared_ptr<common::ui::components::ScrollContainer>& get_terms() const {
        return termsAndConditionScrollContainer;
    }
    // The notice under the language buttons, shown for a language switched without re-translation.
    const std::shared_ptr<platform::DisplayObject>& notice() const { return notice_; }

    static bool isNotLive(const std::string& code);

protected:
    OnboardingPopup() = default;
    void init();
    std::shared_ptr<platform::DisplayObject> createLanguagePage();
    std::shared_ptr<platform::DisplayObject> createTermsAndConditions();
    void onNextButton(platform::Event& event);
    void onAcceptButton(platform::Event& event);

private:
    void onLanguageChange();
    void removeLanguageCallbacks();

    std::shared_ptr<common::ui::components::RadioButton2Group> languageRadioButtonGroup;
    std::vector<std::shared_ptr<common::ui::components::RadioButton2>> languageRadioButtons;
    std::shared_ptr<common::ui::components::ScrollContainer> termsAndConditionScrollContainer;
    std::shared_ptr<common::ui::components::RoundedButton> nextButton;
    std::shared_ptr<common::ui::components::RoundedButton> acceptButton;
    std::map<std::string, std::string> codesByName_;
    std::shared_ptr<platform::DisplayObject> notice_;
    std::vector<std::string> languageIds_;
};

} // namespace popups::onboarding
