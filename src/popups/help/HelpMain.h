#pragma once

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "popups/help/FaqRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common::ui {
class Image;
}

namespace popups::help {

// The help start page: title with the reset note and "Restart App", the search field (its first non-blank
// keystroke goes to the FAQ page), the first questions and "See All FAQs" (or the offline notice without a list),
// and the box that opens the support message. Raises "openMessage", "openFAQ" and "searchFAQ" on itself.
class HelpMain : public common::ui::Col {
    PLATFORM_CLASS(HelpMain)

    static constexpr const char* OPEN_MESSAGE = "openMessage";
    static constexpr const char* OPEN_FAQ = "openFAQ";
    static constexpr const char* SEARCH_FAQ = "searchFAQ";
    static constexpr std::size_t FAQ_LIMIT = 5;
    static constexpr std::uint32_t LINE_COLOR = 0x979797;

    // faqs: none while offline.
    static std::shared_ptr<HelpMain> create(double width, double height, const std::optional<FaqList>& faqs);

    void destroy();

    static std::shared_ptr<common::ui::components::form::RoundedTextInput> createSearchInput();
    static std::shared_ptr<common::ui::components::RoundedButton> createHelpButton(const std::string& caption,
                                                                                   double width);
    static std::shared_ptr<common::ui::components::RoundedButton> createRightPanelButton(const std::string& caption);
    std::shared_ptr<platform::DisplayObject> createNote();
    std::shared_ptr<platform::DisplayObject> createFAQ(const FaqList& faqs);
    std::shared_ptr<platform::DisplayObject> createRightPanel();
    std::shared_ptr<platform::DisplayObject> createRightBox(const std::string& icon, const std::string& title,
                                                            const std::shared_ptr<platform::DisplayObject>& button);
    std::shared_ptr<common::ui::Image> createSmallHelpIcon(double height);

    void messageButtonHandler();
    void faqButtonHandler();
    void faqLabelClickHandler(platform::Event& event);
    void textInputHandler();
    // Asks first when the open drill has unsaved changes or changes wait for the cloud; then deleteCache.
    void deleteCacheButtonHandler();
    // The reset without a question; ends with the application's exit (or an alert saying what failed).
    void deleteCache();
    void gotoFAQ(const std::optional<std::string>& text);
    void searchFAQ(const std::string& text);

    std::shared_ptr<common::ui::components::form::RoundedTextInput> _faqInput;
    std::shared_ptr<common::ui::components::RoundedButton> _faqButton;
    std::shared_ptr<common::ui::components::RoundedButton> _deleteCacheButton;
    std::shared_ptr<common::ui::components::RoundedButton> _messageButton;
    std::vector<std::shared_ptr<common::ui::Label>> _faqList;
    std::shared_ptr<platform::DisplayObject> _note;

protected:
    HelpMain() = default;
    void init(double width, double height, const std::optional<FaqList>& faqs);

private:
    void resetSearchField();
    void checkPendingThenReset();
};

} // namespace popups::help
