#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "popups/help/FaqRecord.h"
#include "popups/help/HelpFAQItem.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::help {

// The page with every question: Back, a search field that filters the entries and opens the first match, and the
// entries with one open at a time (the others dimmed). Raises "back" on itself.
class HelpFAQ : public common::ui::Col {
    PLATFORM_CLASS(HelpFAQ)

    static constexpr const char* BACK = "back";
    static constexpr std::uint32_t LINE_COLOR = 0x979797;
    static constexpr double DIMMED_LINE = 0.2;

    static std::shared_ptr<HelpFAQ> create(double width, double height, const FaqList& faqs);

    void setInput(const std::string& text);
    void showItem(const std::string& question);
    void destroy();

    void updateScrollArea();
    void addListeners();
    void removeListeners();
    bool filterItems(const HelpFAQItem& item) const;
    void updateItems();
    void backButtonHandler();
    void textInputHandler();
    void expandHandler(platform::Event& event);
    void foldHandler(platform::Event& event);
    void updateHandler();
    void expandUpdateHandler(platform::Event& event);

    std::shared_ptr<common::ui::components::RoundedButton> _backButton;
    std::shared_ptr<common::ui::components::form::RoundedTextInput> _input;
    std::shared_ptr<common::ui::components::ScrollContainer> _scrollContainer;
    std::vector<std::shared_ptr<HelpFAQItem>> _items;
    std::vector<std::shared_ptr<HelpFAQItem>> _shownItems;
    std::shared_ptr<common::ui::Col> _itemsCol;
    std::shared_ptr<common::ui::Col> _scrollContent;
    std::shared_ptr<HelpFAQItem> _expantedItem;

protected:
    HelpFAQ() = default;
    void init(double width, double height, const FaqList& faqs);
};

} // namespace popups::help
