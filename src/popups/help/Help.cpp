/*
 * Drives the help window from request to page. init calls setup, which shows the spinner and
 * starts load; the reply goes through one of the two getFaqs handlers, and both end in
 * createContent. That builds the start page and, if there is a list, the FAQ page, and the open,
 * search and back handlers then swap these two in the content box. _loadGeneration decides which
 * reply may still act, and _listening keeps the language listener single.
 */
#include "popups/help/Help.h"

#include "api/API.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Assets.h"
#include "platform/MovieClip.h"
#include "platform/TextEvent.h"
#include "platform/Trace.h"
#include "popups/help/HelpFAQ.h"
#include "popups/help/HelpMain.h"
#include "popups/help/HelpMessagePopup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace popups::help {

using language::LanguageManager;

namespace {

// Tolerates whatever type the record carries: a missing, null or text value sorts as 0, so such
// questions come before those numbered from 1.
std::int64_t displayOrder(const FaqRecord& record) {
    if (!record.is_object()) return 0;
    const auto it = record.find("DisplayOrder");
    if (it == record.end()) return 0;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // Truncation goes towards zero, so 2.9 gives 2 and -2.9 gives -2. Infinities and NaN count
        // as 0.
        const double value = std::trunc(it->get<double>());
        if (!std::isfinite(value)) return 0;
        // Converting a double outside the 64-bit range is undefined, so the value is first held
        // within 9.0e18, just inside the limit of about 9.22e18.
        return std::int64_t(std::clamp(value, -9.0e18, 9.0e18));
    }
    return 0;
}

} // namespace

// The shared pointer must exist before init, because load takes a weak pointer to this window.
std::shared_ptr<Help> Help::create() {
    std::shared_ptr<Help> popup(new Help());
    popup->init();
    return popup;
}

void Help::init() {
    Options options;
    options.showFooter = false;
    options.title = LanguageManager::t("Help", "211");
    // Has to run before setup, whose spinner goes into the content box.
    Popup::init(WIDTH, HEIGHT, std::move(options));
    // The width is stored without its padding, 1000 - 2 * 50 = 900, but the height stays 600;
    // createContent takes the padding off there and gives the pages 900 by 500.
    _panelWidth = WIDTH - 2 * PAGE_PADDING;
    _panelHeight = HEIGHT;
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Help::onRemovedFromStage));
    setup();
}

int Help::sortFaqs(const FaqRecord& a, const FaqRecord& b) {
    const auto x = displayOrder(a), y = displayOrder(b);
    // Compares instead of subtracting, as the difference of two extreme orders could overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

FaqList Help::sorted(FaqList faqs) {
    // Equal orders keep the sequence of the reply. Orders 2, missing and 1 come out as missing, 1,
    // 2.
    std::stable_sort(faqs.begin(), faqs.end(), [](const FaqRecord& a, const FaqRecord& b) { return sortFaqs(a, b) < 0; });
    return faqs;
}

// Writes to the trace only; the user sees nothing of it. The position is a default argument, so it
// names the line that called error, not this one.
void Help::error(const std::optional<std::string>& message, std::source_location where) {
    const std::string title = LanguageManager::t("Help", "211");
    const std::string text = message ? *message : LanguageManager::t("An unknown error occurred.");
    platform::trace(std::filesystem::path(where.file_name()).filename().string() + ":" + std::to_string(where.line()) +
                    ": " + title + ": " + text);
}

void Help::setup() {
    showLoader();
    if (!_listening) {
        LanguageManager::getInstance()->addEventListener(LanguageManager::CHANGE,
                                                         platform::listener(this, &Help::changeLanguageHandler));
        _listening = true;
    }
    // Without a current language the English list is requested.
    load(LanguageManager::getInstance()->get_currentLanguageCode().value_or("EN"));
}

void Help::showLoader() {
    const auto& box = get_contentBox();
    if (!box) return;
    box->set_horizontalAlignment("center");
    box->set_verticalAlignment("middle");
    box->setAllPaddings(0);
    auto spinner = platform::Assets::getMovieClip("assets:spinner");
    // An empty clip stands in when the spinner asset is absent, so the lines below have an object
    // to work on.
    if (!spinner) spinner = platform::MovieClip::create();
    box->set_content(spinner);
    spinner->setScaleX(0.8);
    spinner->setScaleY(0.8);
    // Measured once the scale is set and the clip is in the box. createContent later overwrites
    // these paddings and the centring.
    box->set_paddingLeft(0.5 * spinner->width());
    box->set_paddingTop(0.5 * spinner->height());
}

void Help::load(const std::string& code) {
    // Each load takes a new number. If the first request holds 1 and a language switch starts
    // number 2, a late reply to 1 finds 2 stored and does nothing, whichever arrives first.
    const auto generation = ++_loadGeneration;
    // A weak pointer, so that a pending request does not keep a closed window alive.
    std::weak_ptr<Help> self = sharedAs<Help>();
    // Only the newest request of a window still open gets its reply.
    const auto wanted = [self, generation]() -> std::shared_ptr<Help> {
        auto popup = self.lock();
        return popup && popup->_loadGeneration == generation ? popup : nullptr;
    };
    api::API::help.getFaqs.get(code)
        ->success([wanted](const platform::Json& reply) {
            if (auto popup = wanted()) popup->getFaqsHandler(reply);
        })
        ->error([wanted](const platform::Json& result) {
            if (auto popup = wanted()) popup->getFaqsErrorHandler(result);
        });
}

// Each failure ends in an empty list, not in none: the FAQ page is still built, just without
// questions, and the spinner goes away.
void Help::getFaqsHandler(const platform::Json& reply) {
    const bool success = reply.is_object() && reply.value("Success", platform::Json()) == true;
    if (!success) {
        error(api::API::getErrorMessages2(reply));
        createContent(FaqList{});
        return;
    }
    const auto it = reply.find("Faqs");
    if (it == reply.end() || !it->is_array()) {
        error("the reply holds no list of questions");
        createContent(FaqList{});
        return;
    }
    FaqList faqs;
    for (const auto& record : *it)
        if (record.is_object()) faqs.push_back(record);
    createContent(sorted(std::move(faqs)));
}

void Help::getFaqsErrorHandler(const platform::Json& result) {
    // Being offline is checked first and is not traced. Passing no list at all, unlike an empty
    // one, tells the start page so and leaves the FAQ page unbuilt.
    if (api::API::get_offline()) {
        createContent(std::nullopt);
        return;
    }
    const bool unauthorised = result.is_object() && result.value("Unauthoirsed", platform::Json()) == true;
    // An unauthorised answer is not traced either; a null result is traced with the general text.
    if (!unauthorised) error(result.is_null() ? std::nullopt : std::optional(api::API::getErrorMessages(result)));
    createContent(FaqList{});
}

void Help::createContent(const std::optional<FaqList>& faqs) {
    const auto& box = get_contentBox();
    if (!box) return;
    // Pages of an earlier list go first, so a page never outlives its list.
    clear();
    box->set_horizontalAlignment("left");
    box->set_verticalAlignment("top");
    box->setAllPaddings(PAGE_PADDING);
    _mainContent = HelpMain::create(_panelWidth, _panelHeight - 2 * PAGE_PADDING, faqs);
    _mainContent->addEventListener(HelpMain::OPEN_MESSAGE, platform::listener(this, &Help::openMessageHandler));
    _mainContent->addEventListener(HelpMain::OPEN_FAQ, platform::listener(this, &Help::openFaqHandler));
    _mainContent->addEventListener(HelpMain::SEARCH_FAQ, platform::listener(this, &Help::searchFaqHandler));
    box->set_content(_mainContent);
    // Both pages are built at once and kept, so switching between them only changes the box's
    // content.
    if (faqs) {
        _faqContent = HelpFAQ::create(_panelWidth, _panelHeight - 2 * PAGE_PADDING, *faqs);
        _faqContent->addEventListener(HelpFAQ::BACK, platform::listener(this, &Help::backHandler));
    }
}

void Help::openMessageHandler() {
    managers::PopupManager::get_instance()->showPopup(HelpMessagePopup::create());
}

// Without a list there is no FAQ page and the request is ignored. The event must be a TextEvent
// carrying the question, since the cast is unchecked.
void Help::openFaqHandler(platform::Event& event) {
    if (!_faqContent) return;
    get_contentBox()->set_content(_faqContent);
    _faqContent->showItem(static_cast<platform::TextEvent&>(event).text);
}

void Help::searchFaqHandler(platform::Event& event) {
    if (!_faqContent) return;
    // The page goes into the box before the text is set, because setInput can focus the field only
    // once it is on a stage.
    get_contentBox()->set_content(_faqContent);
    _faqContent->setInput(static_cast<platform::TextEvent&>(event).text);
}

void Help::backHandler() {
    if (_mainContent) get_contentBox()->set_content(_mainContent);
}

// The event's text is the new language code. The old pages go at once, and load makes any reply
// still under way outdated.
void Help::changeLanguageHandler(platform::Event& event) {
    clear();
    showLoader();
    load(static_cast<platform::TextEvent&>(event).text);
}

void Help::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Help::onRemovedFromStage));
    if (_listening) {
        LanguageManager::getInstance()->removeEventListener(LanguageManager::CHANGE,
                                                            platform::listener(this, &Help::changeLanguageHandler));
        _listening = false;
    }
    // Moves the number on without a new request, so no pending reply can match and rebuild pages
    // in a closed window.
    ++_loadGeneration;
    clear();
}

// Listeners come off before each page is destroyed, and the pointers are emptied so that a second
// call does nothing. The content box is not emptied here; createContent and changeLanguageHandler
// put something new into it right afterwards.
void Help::clear() {
    if (_mainContent) {
        _mainContent->removeEventListener(HelpMain::OPEN_MESSAGE, platform::listener(this, &Help::openMessageHandler));
        _mainContent->removeEventListener(HelpMain::OPEN_FAQ, platform::listener(this, &Help::openFaqHandler));
        _mainContent->removeEventListener(HelpMain::SEARCH_FAQ, platform::listener(this, &Help::searchFaqHandler));
        _mainContent->destroy();
        _mainContent = nullptr;
    }
    if (_faqContent) {
        _faqContent->removeEventListener(HelpFAQ::BACK, platform::listener(this, &Help::backHandler));
        _faqContent->destroy();
        _faqContent = nullptr;
    }
}

// Covers a window disposed of without having left the stage. After onRemovedFromStage the
// _listening flag is already false, so the listener is not removed twice.
void Help::dispose() {
    if (_listening) {
        LanguageManager::getInstance()->removeEventListener(LanguageManager::CHANGE,
                                                            platform::listener(this, &Help::changeLanguageHandler));
        _listening = false;
    }
    ++_loadGeneration;
    Popup::dispose();
}

} // namespace popups::help
