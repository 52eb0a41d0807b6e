/*
 * Lists the questions as folding rows under a search field, with at most one row remembered as
 * open. _items holds a row for every record for the page's whole life, while _shownItems and
 * _itemsCol hold those that match the search. Typing, setInput and showItem all lead to
 * updateItems, which refills the column. Rows report back by events: expandHandler and foldHandler
 * keep _expantedItem and the dimming of the other rows, and the two update handlers keep layout
 * and scrolling in step.
 */
#include "platform/MouseEvent.h"
#include "popups/help/HelpFAQ.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "language/LanguageManager.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "popups/help/HelpStyle.h"
#include "popups/help/HelpText.h"

#include <algorithm>

namespace popups::help {

using common::ui::Spacer;
using common::ui::components::RoundedButton;
using language::LanguageManager;

namespace {

std::shared_ptr<Spacer> line(double width) { return Spacer::create(width, 1, HelpFAQ::LINE_COLOR); }

} // namespace

std::shared_ptr<HelpFAQ> HelpFAQ::create(double width, double height, const FaqList& faqs) {
    std::shared_ptr<HelpFAQ> page(new HelpFAQ());
    page->init(width, height, faqs);
    return page;
}

// Builds the rows but leaves the column empty; it fills on the first setInput or showItem, one of
// which Help calls as it brings the page up.
void HelpFAQ::init(double width, double height, const FaqList& faqs) {
    _expantedItem = nullptr;
    _itemsCol = common::ui::Col::create();
    _input = common::ui::components::form::RoundedTextInput::create(859, common::ui::components::form::RoundedTextInput::DEFAULT_HEIGHT,
                                                                    "left", "help:help_search.svg", 2, false);
    _backButton = RoundedButton::create(LanguageManager::t("Back", "10183"), 75, HelpStyle::HEADER_HEIGHT,
                                        RoundedButton::GREY_OUTLINE, HelpStyle::helpWhiteButton(), {}, false);
    _backButton->setIcon("help:help_arrow_left.svg", 1);
    _input->set_placeholder(LanguageManager::t("Search", "578"));
    _input->set_cancelable(true);

    for (const auto& record : faqs)
        _items.push_back(HelpFAQItem::create(faqText(record, "Question"), faqText(record, "Answer")));

    auto title = common::ui::Label::create(LanguageManager::t("Frequently Asked Questions", "10184"),
                                           HelpStyle::helpHeader(), {}, HelpStyle::HEADER_HEIGHT);
    const common::ui::Ordered::Items headerRow{_backButton, Spacer::create(24, 1), title};
    const common::ui::Ordered::Items headerItems{common::ui::Row::create(&headerRow, {}, HelpStyle::HEADER_HEIGHT),
                                                 Spacer::create(1, 24), line(width), Spacer::create(1, 24)};
    auto header = common::ui::Col::create(&headerItems);

    // The scroll area gets what the header leaves of the page height, less 24.
    _scrollContainer = common::ui::components::ScrollContainer::create(width + 3, height - header->height() - 24);
    const common::ui::Ordered::Items scrollItems{Spacer::create(1, 3), _input, _itemsCol};
    _scrollContent = common::ui::Col::create(&scrollItems);
    updateScrollArea();
    _scrollContainer->set_content(_scrollContent);

    const common::ui::Ordered::Items page{header, _scrollContainer};
    Col::init(&page, width, height, 0, 1, 0, {}, {}, 0);
    // Runs last because it attaches to each row in _items as well as to the button and the field.
    addListeners();
}

// Paints a white background over the content's present size. The rectangle does not grow by
// itself, so it must be redrawn after a row changes height.
void HelpFAQ::updateScrollArea() {
    auto& g = _scrollContent->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, _scrollContent->width(), _scrollContent->height());
    g.endFill();
}

// FOLD is left out on purpose: expandHandler attaches it to the row being opened, and foldHandler
// takes it off again.
void HelpFAQ::addListeners() {
    _backButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpFAQ::backButtonHandler));
    _input->addEventListener(platform::Event::CHANGE, platform::listener(this, &HelpFAQ::textInputHandler));
    _input->addEventListener(platform::Event::CANCEL, platform::listener(this, &HelpFAQ::textInputHandler));
    for (const auto& item : _items) {
        item->addEventListener(HelpFAQItem::EXPAND, platform::listener(this, &HelpFAQ::expandHandler));
        item->addEventListener(HelpFAQItem::UPDATE, platform::listener(this, &HelpFAQ::updateHandler));
        item->addEventListener(HelpFAQItem::EXPAND_UPDATE, platform::listener(this, &HelpFAQ::expandUpdateHandler));
    }
}

void HelpFAQ::removeListeners() {
    _backButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpFAQ::backButtonHandler));
    _input->removeEventListener(platform::Event::CHANGE, platform::listener(this, &HelpFAQ::textInputHandler));
    _input->removeEventListener(platform::Event::CANCEL, platform::listener(this, &HelpFAQ::textInputHandler));
    for (const auto& item : _items) {
        item->removeEventListener(HelpFAQItem::EXPAND, platform::listener(this, &HelpFAQ::expandHandler));
        // Whichever row is open still carries this listener, so it is removed from each of them.
        item->removeEventListener(HelpFAQItem::FOLD, platform::listener(this, &HelpFAQ::foldHandler));
        item->removeEventListener(HelpFAQItem::UPDATE, platform::listener(this, &HelpFAQ::updateHandler));
        item->removeEventListener(HelpFAQItem::EXPAND_UPDATE, platform::listener(this, &HelpFAQ::expandUpdateHandler));
    }
}

bool HelpFAQ::filterItems(const HelpFAQItem& item) const { return item.checkText(_input->textField()->text()); }

void HelpFAQ::updateItems() {
    // Blanks alone count as no search, so the full list is shown.
    const std::string search = trimmed(_input->textField()->text());
    std::vector<std::shared_ptr<HelpFAQItem>> candidates;
    for (const auto& item : _items)
        if (search.empty() || filterItems(*item)) candidates.push_back(item);
    // Compares the row pointers in order. When more typing leaves the same matches, the column is
    // not rebuilt.
    const bool unchanged = candidates == _shownItems;
    if (_expantedItem) _expantedItem->close();
    if (unchanged) {
        // With a search text the first match is opened straight away; without one the rows stay
        // folded.
        if (!search.empty() && !candidates.empty()) candidates.front()->open();
        return;
    }
    _shownItems.clear();
    _itemsCol->removeAllItems();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& item = candidates[i];
        _shownItems.push_back(item);
        _itemsCol->addItem(item, false);
        // A row may return from an earlier state, open or dimmed, so it is reset before being
        // shown again.
        item->close(true);
        item->unblur();
        // Lines go between rows and not after the last: three matches give five children. The
        // other handlers therefore have to tell rows from lines.
        if (i + 1 < candidates.size()) _itemsCol->addItem(line(HelpStyle::HELP_WIDTH), false);
    }
    if (!search.empty() && !candidates.empty()) candidates.front()->open();
    // The column is laid out once, after all rows are in, and the scroll container follows the
    // result.
    _itemsCol->reorder();
    _scrollContainer->update();
}

// Setting the text from code needs the hint and the field's own change step handled by hand.
// Should that step already have refreshed the list, the call at the end finds the same matches and
// does not rebuild it.
void HelpFAQ::setInput(const std::string& text) {
    _input->hintTextInput()->setVisible(text.empty());
    _input->textField()->setText(text);
    _input->textInputChange();
    const auto& field = _input->textField();
    if (!field->text().empty()) {
        // The field has a stage only while the page is displayed; otherwise focus is skipped and
        // the search still runs.
        if (auto* stage = field->stage()) {
            stage->setFocus(field);
            const int length = int(field->text().size());
            field->setSelection(length, length);
        }
    }
    updateItems();
}

// Clears the search first, since a filtered list might not contain the wanted question. The text
// must match exactly; of duplicates the first opens, and an empty or unknown question leaves the
// whole list folded.
void HelpFAQ::showItem(const std::string& question) {
    _input->hintTextInput()->setVisible(true);
    _input->textField()->setText("");
    _input->textInputChange();
    updateItems();
    if (question.empty()) return;
    for (const auto& item : _items)
        if (item->question == question) {
            item->open();
            return;
        }
}

void HelpFAQ::expandHandler(platform::Event& event) {
    auto target = std::dynamic_pointer_cast<HelpFAQItem>(event.target() ? event.target()->shared_from_this() : nullptr);
    if (!target) return;
    // A local copy, so the old row stays reachable even if foldHandler clears _expantedItem during
    // the close.
    const auto previous = _expantedItem;
    if (previous) {
        previous->close(true);
        previous->blur();
    }
    _expantedItem = target;
    target->addEventListener(HelpFAQItem::FOLD, platform::listener(this, &HelpFAQ::foldHandler));
    target->unblur();
    // With a row open before, the others are dimmed already and only the two rows involved change.
    // The loop below is for the first opening.
    if (previous) return;
    for (const auto& child : _itemsCol->get_children()) {
        if (child == target) continue;
        if (auto item = std::dynamic_pointer_cast<HelpFAQItem>(child)) item->blur();
        else child->setAlpha(DIMMED_LINE);
    }
}

// Undoes expandHandler: forgets the open row, drops its FOLD listener and brings the other rows
// and the lines back to full strength.
void HelpFAQ::foldHandler(platform::Event& event) {
    auto target = std::dynamic_pointer_cast<HelpFAQItem>(event.target() ? event.target()->shared_from_this() : nullptr);
    _expantedItem = nullptr;
    if (target) target->removeEventListener(HelpFAQItem::FOLD, platform::listener(this, &HelpFAQ::foldHandler));
    for (const auto& child : _itemsCol->get_children()) {
        if (child == target) continue;
        if (auto item = std::dynamic_pointer_cast<HelpFAQItem>(child)) item->unblur();
        else child->setAlpha(1);
    }
}

// The order matters: the column takes its new height, the background is drawn to that size, and
// then the scroll container measures the content.
void HelpFAQ::updateHandler() {
    _itemsCol->reorder();
    updateScrollArea();
    _scrollContainer->update();
}

void HelpFAQ::expandUpdateHandler(platform::Event& event) {
    if (!_scrollContainer->get_content()) return;
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    if (!target) return;
    const double h = _scrollContainer->height();
    const auto bounds = target->getBounds(_scrollContent.get());
    const double b = bounds.y + bounds.height;
    // Scrolling down makes scrollY negative. With a height of 400 and a row ending at 550 the
    // limit is -150: a position of -100 moves to -150 so the row's end comes into view, while -200
    // stays.
    if (_scrollContainer->get_scrollY() > h - b) _scrollContainer->set_scrollY(h - b);
}

void HelpFAQ::backButtonHandler() {
    // The page is kept for the next visit, so the open row is folded before Help swaps in the
    // start page.
    if (_expantedItem) _expantedItem->close();
    dispatchEvent(platform::Event(BACK));
}

void HelpFAQ::textInputHandler() { updateItems(); }

// Listeners must come off before _items is cleared, because removeListeners walks that list. The
// rows are destroyed from _items, not _shownItems, so those hidden by a search are included.
void HelpFAQ::destroy() {
    _backButton->destroy();
    removeListeners();
    removeAllItems();
    for (const auto& item : _items) item->destroy();
    _items.clear();
    _shownItems.clear();
    _expantedItem = nullptr;
    _scrollContainer->dispose();
}

} // namespace popups::help
