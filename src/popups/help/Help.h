#pragma once

#include "popups/Popup.h"
#include "popups/help/FaqRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>

namespace popups::help {

class HelpFAQ;
class HelpMain;

// The help window: fetches the questions of the current language, then shows the start page or the FAQ page in
// its content box, and opens the support message over itself. A language switch loads the list again; a reply for
// a request that was replaced, or that arrives after the window closed, is dropped.
class Help : public Popup {
    PLATFORM_CLASS(Help)

    static constexpr double PAGE_PADDING = 50;
    static constexpr unsigned WIDTH = 1000, HEIGHT = 600;

    static std::shared_ptr<Help> create();

    // Ascending by "DisplayOrder" read as a whole number (fractions truncated, true 1, anything else 0).
    static int sortFaqs(const FaqRecord& a, const FaqRecord& b);
    // The list ordered stably by sortFaqs.
    static FaqList sorted(FaqList faqs);
    // One diagnostic line: the source position, "Help: " and the message ("An unknown error occurred." for none).
    static void error(const std::optional<std::string>& message,
                      std::source_location where = std::source_location::current());

    void setup();
    void showLoader();
    void clear();
    void load(const std::string& code);
    void createContent(const std::optional<FaqList>& faqs);
    void getFaqsHandler(const platform::Json& reply);
    void getFaqsErrorHandler(const platform::Json& result);
    void changeLanguageHandler(platform::Event& event);
    void onRemovedFromStage();
    void openMessageHandler();
    void openFaqHandler(platform::Event& event);
    void searchFaqHandler(platform::Event& event);
    void backHandler();

    const std::shared_ptr<HelpMain>& get_mainContent() const { return _mainContent; }
    const std::shared_ptr<HelpFAQ>& get_faqContent() const { return _faqContent; }

    double _panelWidth = 0;
    double _panelHeight = 0;

    void dispose() override;

protected:
    Help() = default;
    void init();

private:
    std::shared_ptr<HelpMain> _mainContent;
    std::shared_ptr<HelpFAQ> _faqContent;
    // The request whose reply is still wanted; a newer load or the window's end moves it on.
    std::uint64_t _loadGeneration = 0;
    bool _listening = false;
};

} // namespace popups::help
