/*
 * Builds and runs the base dialog: an optional shadow, a header with a title or tabs, one content
 * box or one for each tab, and footers. init() works out the sizes first and then builds header,
 * content and footers in that order, since later steps use what earlier ones stored. The active
 * tab decides which box and which footer show. Footer clicks go out as PopupEvents, and the close
 * box asks the PopupManager to close the popup. Leaving the stage runs dispose() and then releases
 * the focus manager.
 */
#include "popups/Popup.h"

#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/Shell.h"
#include "common/ui/Spacer.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "notifications/Notifications.h"
#include "platform/ColorTransform.h"
#include "platform/MouseEvent.h"
#include "popups/PopupEvent.h"
#include "popups/PopupHorizontalTabButton.h"
#include "popups/PopupShadow.h"
#include "utils/EventUtils.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cmath>

namespace popups {
namespace {

constexpr double kCloseScale = 0.4;
constexpr const char* kSpinner = "assets:spinner";
constexpr const char* kNoticeIcon = "filelist:filedialog_cloud_not_downloaded.svg";
constexpr double kSpinnerWidth = 40, kSpinnerHeight = 20;
constexpr double kNoticeIconWidth = 30, kNoticeIconHeight = 15;
constexpr double kNoticeHeight = 21;
constexpr double kNoticeGap = 4;
constexpr double kNoticeAlpha = 0.5;
constexpr double kSideTabsTop = 20, kSideTabsSpacing = 8;
constexpr double kFooterGroupSpacing = 5;
constexpr double kFooterPadding = 5;
constexpr int kDefaultButtonWidth = 100;
// A button given no width is the default width or, for a longer caption (a translation), this much wider than it.
constexpr double kCaptionMargin = 12;
constexpr double kButtonHeight = 30;

// Null while there is no keyboard manager; init() then makes a signal of its own, and dispose()
// has nothing to hand back.
qv::signals::XSignalManager* signalManager() {
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    return hub ? &hub->signalManager() : nullptr;
}

// Sizes are unsigned; a popup smaller than its header and footer gets an empty content area.
double clampedLess(unsigned size, double taken) {
    // The conversion to double comes before the subtraction: 50 less 80 gives -30 and is raised to
    // 0, where unsigned arithmetic would wrap to a huge size.
    return std::max(0.0, double(size) - taken);
}

} // namespace

// Building is kept out of the constructor because the tab and footer steps call
// shared_from_this(), which needs a shared_ptr that already owns the popup.
std::shared_ptr<Popup> Popup::create(unsigned width, unsigned height, Options options) {
    std::shared_ptr<Popup> popup(new Popup());
    popup->init(width, height, std::move(options));
    return popup;
}

void Popup::init(unsigned width, unsigned height, Options options) {
    // An empty tab list counts as none.
    if (options.tabs && options.tabs->empty()) options.tabs.reset();
    _blocks = common::ui::Col::create();
    // A signal made by the manager is also registered there, so dispose() has to remove it again.
    if (auto* manager = signalManager()) _activeTabChangeSignal = manager->createXSignal<std::string>();
    else _activeTabChangeSignal = std::make_shared<qv::signals::XSignal<std::string>>();
    // These flags must be stored before updateSize() and the builders below, which read the fields
    // and not the options.
    _showFooter = options.showFooter;
    _showHeader = options.showHeader;
    _whiteHeader = options.whiteHeader;
    _shadow = options.shadow;
    // A header on top is stacked over the content in a column; a side header stands next to it in
    // a row.
    if (getOrientation() == Orientation::Horizontal) _mainBlocks = common::ui::Col::create();
    else _mainBlocks = common::ui::Row::create();
    _blocks->addItem(_mainBlocks);
    // Added before the blocks, so the shadow lies beneath them.
    if (_shadow) addChild(PopupShadow::create(width, height));
    // The header is not built yet, so its presence is taken from the options. This first pass is
    // needed because buildHeader() reads the popup width and, for a side header, the content
    // height.
    updateSize(width, height, _showHeader);
    addChild(_blocks);
    if (_showHeader) buildHeader(options);
    // Runs once the header exists, because the close box and the notice row made there get their
    // horizontal place here.
    resize(width, height);
    buildContent(options);
    // Beside a side header the close box stands at the content's top-right corner: above the content, not under it.
    if (_closeButtonBox && getOrientation() == Orientation::Vertical) addChild(_closeButtonBox);
    if (_showFooter) createFooters(options.footers, options.tabs);
    // Comes last, since it switches boxes and footers that must exist by now. front() is valid
    // because an empty list was reset at the top.
    if (options.tabs) set_activeTab(options.tabs->front().id);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Popup::addedToStageHandler));
}

void Popup::buildHeader(const Options& options) {
    const bool horizontal = getOrientation() == Orientation::Horizontal;
    const std::uint32_t color = _whiteHeader ? getBGColor() : HEADER_COLOR;
    if (horizontal) {
        _headerBlocks = common::ui::Row::create(nullptr, double(_popupWidth), HEADER_HEIGHT, color, 1,
                                                _shadow ? CORNER_RADIUS : 0,
                                                options.closable ? "spaceBetween" : "spaceAround", "center");
    } else {
        // As tall as the content, so a footer follows both without a gap.
        _headerBlocks = common::ui::Col::create(nullptr, SIDE_HEADER_WIDTH, _contentHeight, color, 1, 0,
                                                "spaceBetween");
    }
    // Square lower corners let the header meet the content edge to edge; only its top follows the
    // popup's rounding.
    _headerBlocks->set_roundBottom(false);
    // A title takes precedence: when both are given, no tabs are built and _tabs stays empty.
    if (options.title) {
        // An empty square as large as the close box goes on the other side of the title, so that
        // spaceBetween leaves the title in the middle.
        if (options.closable) _headerBlocks->addItem(common::ui::Spacer::create(HEADER_HEIGHT, HEADER_HEIGHT));
        _titleLabel = common::ui::Label::create(*options.title, constants::Typography::getFormatPopupTitle(), {},
                                                HEADER_HEIGHT);
        _headerBlocks->addItem(_titleLabel);
    } else if (options.tabs) {
        buildTabs(*options.tabs);
    }
    if (options.closable) buildCloseBox();
    if (options.hasNotification) buildNoticeRow(options.tabs.has_value());
    _mainBlocks->addItem(_headerBlocks);
}

void Popup::buildTabs(const std::vector<PopupTabDescriptor>& tabs) {
    const bool horizontal = getOrientation() == Orientation::Horizontal;
    std::shared_ptr<common::ui::Ordered> strip;
    if (horizontal) {
        strip = common::ui::Row::create(nullptr, double(_popupWidth), HEADER_HEIGHT, 0, 1, 0, "start", "end");
    } else {
        strip = common::ui::Col::create();
        strip->set_spacing(kSideTabsSpacing);
        // The header column leaves its children where they are put.
        strip->setY(kSideTabsTop);
    }
    const auto factory = getPopupTabButtonClass();
    const auto self = std::static_pointer_cast<Popup>(shared_from_this());
    for (const auto& tab : tabs) {
        auto button = factory(tab.id, tab.title, tab.icon, self);
        if (tab.disabled) button->set_disabled(true);
        strip->addItem(button);
        auto box = makeContentBox();
        box->set_roundTop(false);
        // One pixel up, so that the box overlaps the lower edge of the header.
        if (horizontal) box->setY(box->y() - 1);
        // The footer is still null here and is filled in by createFooter(). Ids are the keys, so
        // they must differ: a repeated id would replace the earlier entry.
        _tabs[tab.id] = TabEntry{button, nullptr, box, tab};
    }
    _headerBlocks->addItem(strip);
}

void Popup::buildCloseBox() {
    auto symbol = common::ui::Image::makePicture(constants::AssetLibrary::ICON_CLOSE, {}, {});
    symbol->setScaleX(kCloseScale);
    symbol->setScaleY(kCloseScale);
    // Grey where it stands on white: the white header, or the content beside a side header.
    if (_whiteHeader || getOrientation() == Orientation::Vertical) {
        platform::ColorTransform tint;
        tint.setColor(HEADER_COLOR);
        symbol->setColorTransform(tint);
    }
    _closeButtonBox = common::ui::Box::create(symbol, HEADER_HEIGHT, HEADER_HEIGHT, 0, 1, 0, 0, "center", "middle");
    _closeButtonBox->setButtonMode(true);
    _closeButtonBox->setUseHandCursor(true);
    // Keeps the picture inside from taking the mouse, so that clicks belong to the box, which
    // holds the listener.
    _closeButtonBox->setMouseChildren(false);
    _closeButtonBox->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Popup::closeButtonHandler));
    // A top header keeps the box as its last item. For a side header, init() moves it onto the
    // popup itself once the content is there.
    _headerBlocks->addItem(_closeButtonBox);
}

void Popup::buildNoticeRow(bool withTabs) {
    _cloudSpinner = common::ui::Image::create(kSpinner, true, kSpinnerWidth, kSpinnerHeight);
    auto icon = common::ui::Image::create(kNoticeIcon, true, kNoticeIconWidth,
                                          kNoticeIconHeight);
    icon->set_paddingTop(-1);
    auto format = constants::Typography::getFormatPopupTitle();
    format.align = "left";
    _notification = common::ui::IconLabel::create(icon, kNoticeGap, NOTICE_PLACEHOLDER, format, {}, kNoticeHeight,
                                                  NOTICE_COLOR, kNoticeAlpha, CORNER_RADIUS);
    _notification->set_paddingTop(1);
    // Transparent rather than absent: the label keeps its place in the row, and resize() can size
    // it while it is not seen.
    _notification->setAlpha(0);
    const common::ui::Ordered::Items items{_cloudSpinner, _notification};
    _notificationRow = common::ui::Row::create(&items, {}, HEADER_HEIGHT, 0, 1, 0, "start", "center");
    if (withTabs && getOrientation() == Orientation::Horizontal) _notificationRow->setY(-0.5);
    // Placed on the popup and not in the header's row, so it takes no part in the header's
    // spacing; resize() works out its horizontal position.
    addChild(_notificationRow);
}

// The content gets rounded corners only when the popup has a shadow and no footer, because then it
// forms the bottom edge. With a footer, the bar carries the rounding instead. Both callers square
// the top afterwards.
std::shared_ptr<common::ui::Box> Popup::makeContentBox() const {
    const int radius = _shadow && !_showFooter ? CORNER_RADIUS : 0;
    return common::ui::Box::create(nullptr, _contentWidth, _contentHeight, getBGColor(), 1, radius);
}

void Popup::buildContent(const Options& options) {
    if (options.tabs) {
        // The boxes of the tabs lie on top of each other in one holder, so they take the space of
        // a single box, and set_activeTab() leaves one visible. No common content box is made in
        // this case.
        auto holder = platform::Sprite::create();
        // Only tabs built in the header have boxes.
        for (const auto& [id, entry] : _tabs) holder->addChild(entry.box);
        _mainBlocks->addItem(holder);
        return;
    }
    _contentBox = makeContentBox();
    _contentBox->set_roundTop(false);
    _mainBlocks->addItem(_contentBox);
    if (_whiteHeader && getOrientation() == Orientation::Horizontal) _contentBox->setY(_contentBox->y() - 1);
}

void Popup::createFooters(const std::optional<std::vector<PopupButtonDescriptor>>& footers,
                          const std::optional<std::vector<PopupTabDescriptor>>& tabs) {
    // The bars share one container and overlap in it, so the column sees a single footer however
    // many tabs have their own.
    auto container = platform::Sprite::create();
    _blocks->addItem(container);
    if (tabs)
        for (const auto& tab : *tabs) createFooter(container, tab.id, tab.buttons);
    // The main footer is added last and so lies above the tabs' bars. It has to be hidden while a
    // tab with its own buttons is active, which set_activeTab() does.
    createFooter(container, std::nullopt, footers);
}

void Popup::createFooter(const std::shared_ptr<platform::Sprite>& container, const std::optional<std::string>& tabId,
                         const std::optional<std::vector<PopupButtonDescriptor>>& buttons) {
    // Under a side header the footer spans the header too.
    const double width = getOrientation() == Orientation::Horizontal ? _contentWidth : double(_popupWidth);
    auto bar = common::ui::Row::create(nullptr, std::trunc(width), FOOTER_HEIGHT, FOOTER_COLOR, 1,
                                       _shadow ? CORNER_RADIUS : 0, "spaceBetween", "center", kFooterPadding);
    bar->set_roundTop(false);
    if (getOrientation() == Orientation::Horizontal) bar->setY(bar->y() - 1);
    container->addChild(bar);
    // A call without a tab id makes the main footer.
    if (tabId) {
        if (auto entry = _tabs.find(*tabId); entry != _tabs.end()) entry->second.footer = buttons ? bar : nullptr;
        // A tab without buttons shows the main footer; its own empty bar must not cover another tab's buttons.
        if (!buttons) bar->setVisible(false);
    } else {
        _mainFooter = bar;
    }
    // The bar was already added, so a main footer without buttons still shows as an empty strip.
    if (!buttons) return;
    auto leftGroup = common::ui::Row::create();
    auto rightGroup = common::ui::Row::create();
    leftGroup->set_spacing(kFooterGroupSpacing);
    rightGroup->set_spacing(kFooterGroupSpacing);
    // The buttons are held by the popup and hold their click closures; a strong pointer in there
    // would close a circle and the popup would never be freed.
    std::weak_ptr<Popup> weak = std::static_pointer_cast<Popup>(shared_from_this());
    for (const auto& descriptor : *buttons) {
        using common::ui::components::RoundedButton;
        auto button = RoundedButton::create(descriptor.title, descriptor.width.value_or(kDefaultButtonWidth),
                                            kButtonHeight, descriptor.semantic);
        // The caption's width is known only after the button is made, so a button that is too
        // narrow is made again. A caption 90 wide needs 90 + 24 = 114, more than 100, and gets
        // 114; one 70 wide needs 94 and stays at 100. A width given in the descriptor is kept even
        // if the caption is longer.
        if (const double fitting = std::ceil(button->captionWidth() + 2 * kCaptionMargin);
            !descriptor.width && fitting > kDefaultButtonWidth) {
            button->destroy();
            button = RoundedButton::create(descriptor.title, fitting, kButtonHeight, descriptor.semantic);
        }
        utils::EventUtils::addManagedDisplayObjectEventListener(
            *button, platform::MouseEvent::CLICK, [weak, action = descriptor.action] {
                if (auto popup = weak.lock()) popup->footerButtonHandler(action);
            });
        // Filed under its action for getFooterButtonFromAction(); if two buttons share an action,
        // the later one is found.
        _footerButtons[descriptor.action] = button;
        (descriptor.left ? leftGroup : rightGroup)->addItem(button);
    }
    // Both groups are added even when one is empty, because spaceBetween needs two items to push
    // the right group to the right edge.
    bar->addItem(leftGroup);
    bar->addItem(rightGroup);
}

void Popup::footerButtonHandler(const std::string& action) {
    // A listener may close the popup during the dispatch; this reference keeps the object alive
    // until the method ends.
    const auto self = shared_from_this();
    utils::trace(utils::here("Popup", "createFooter"), ": popupButton: " + action);
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
    // Only these exact words close the popup, and only after the listeners have had the event. For
    // other actions the listener or a subclass decides whether to close.
    if (action == "cancel" || action == "close")
        managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(self));
}

// Header on top: the content has the full width and loses height to header and footer. Side
// header: the content loses width to the header and height to the footer alone.
void Popup::updateSize(unsigned width, unsigned height, bool withHeader) {
    _popupWidth = width;
    _popupHeight = height;
    const double footer = _showFooter ? FOOTER_ALLOWANCE : 0;
    if (getOrientation() == Orientation::Horizontal) {
        _contentWidth = width;
        _contentHeight = clampedLess(height, (withHeader ? HEADER_HEIGHT : 0) + footer);
    } else {
        _contentWidth = clampedLess(width, withHeader ? SIDE_HEADER_WIDTH : 0);
        _contentHeight = clampedLess(height, footer);
    }
}

void Popup::resize(unsigned width, unsigned height) {
    utils::trace(utils::here("Popup", "resize"), "resize popup", width, height);
    // Goes by the header that was really built, not by the option that asked for one.
    updateSize(width, height, _headerBlocks != nullptr);
    if (_closeButtonBox) _closeButtonBox->setX(double(width) - _closeButtonBox->boxWidth.value_or(0));
    if (_notificationRow && _notification) {
        // The notice fills the gap from the title's right edge, or from the middle without a
        // title, up to the close box. At width 600 with no title, a close box at 560 and a spinner
        // 40 wide, the row starts at 300 and the label gets 560 - 300 - 40 = 220.
        const double start = _titleLabel ? _titleLabel->x() + _titleLabel->boxWidth.value_or(0) : width * 0.5;
        const double end = _closeButtonBox ? _closeButtonBox->x() : double(width);
        _notificationRow->setX(start);
        // With a long title the difference can fall below zero, so it is held at 0.
        _notification->resize(std::max(0.0, end - start - _cloudSpinner->boxWidth.value_or(0)),
                              _notification->boxHeight);
    }
}

const std::string& Popup::set_title(const std::string& title) {
    _title = title;
    // A title set again after a language change must show: the header follows it.
    if (_titleLabel && _titleLabel->get_caption() != title) {
        _titleLabel->set_caption(title);
        // As wide as the new title, as the first one was made.
        _titleLabel->resize(_titleLabel->textField->textWidth() + 4, _titleLabel->boxHeight);
        // The label's width has changed, so the header must lay out its items again to bring the
        // title back into place.
        if (_headerBlocks) _headerBlocks->reorder();
    }
    return _title;
}

// Shows the main footer first and hides it again if the active tab has one of its own, so tabs
// without buttons fall back to it. An id that matches no tab hides the boxes, yet is still stored
// and announced. Setting the current tab again announces it again.
std::string Popup::set_activeTab(const std::string& id) {
    setMainFooterVisible(true);
    for (const auto& [tabId, entry] : _tabs) {
        const bool active = tabId == id;
        entry.button->set_active(active);
        // Making a disabled tab active also enables it.
        if (active && entry.button->get_disabled()) entry.button->set_disabled(false);
        entry.box->setVisible(active);
        if (entry.footer) {
            setFooterVisible(entry, tabId, id);
            if (active) setMainFooterVisible(false);
        }
    }
    // Stored before the signal and the event go out, so listeners that ask for the active tab get
    // the new one, with its box and footer already switched.
    _activeTab = id;
    _activeTabChangeSignal->fireSignal(id);
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
    return id;
}

// Keep the returned id: it is what removeActiveTabChangeListener() needs.
std::int32_t Popup::addActiveTabChangeListener(std::function<void(const std::string&)> listener) {
    return _activeTabChangeSignal->addListener(std::move(listener));
}

void Popup::removeActiveTabChangeListener(std::int32_t id) { _activeTabChangeSignal->removeListener(id); }

// Null for an unknown id, and for a popup whose title kept its tabs from being built.
std::shared_ptr<PopupTabButton> Popup::getTabButton(const std::string& id) const {
    const auto entry = _tabs.find(id);
    return entry == _tabs.end() ? nullptr : entry->second.button;
}

void Popup::setFooterVisible(const TabEntry& entry, const std::string& tabId, const std::string& activeId) {
    if (entry.footer) entry.footer->setVisible(tabId == activeId);
}

void Popup::setMainFooterVisible(bool visible) {
    if (_mainFooter) _mainFooter->setVisible(visible);
}

std::shared_ptr<common::ui::components::RoundedButton> Popup::getFooterButtonFromAction(const std::string& action) const {
    const auto found = _footerButtons.find(action);
    return found == _footerButtons.end() ? nullptr : found->second;
}

Popup::TabButtonFactory Popup::getPopupTabButtonClass() const {
    return [](const std::string& id, const std::string& title, const std::optional<std::string>& icon,
              const std::shared_ptr<Popup>& popup) -> std::shared_ptr<PopupTabButton> {
        return PopupHorizontalTabButton::create(id, title, icon, popup);
    };
}

void Popup::createFocusManager() {
    // Must come first: it creates the focus manager used below, and it pushes the current input
    // focus before this popup takes the focus for itself.
    createSoftFocusManager();
    _wantsInputFocus = true;
    const auto self = std::static_pointer_cast<Popup>(shared_from_this());
    common::keyboard::XFocusManager::setCurrentInputFocus(self);
    _focusManager->addFocusReceiver(self);
}

// The half without claiming the input: it makes the manager and saves the current focus, but
// leaves the popup itself out of it.
void Popup::createSoftFocusManager() {
    _focusManager = std::make_unique<common::keyboard::XFocusManager>(common::keyboard::XFocusManager::CLICK_FOCUS);
    _focusManager->pushCurrentInputFocus();
}

void Popup::removeFocusManager() {
    if (!_focusManager) return;
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    // Read before cleanup(), which can move the input focus; afterwards it would be too late to
    // tell who held it.
    const auto current = hub ? hub->get_currentInputFocus() : nullptr;
    _focusManager->cleanup();
    _focusManager.reset();
    // A dialog still open above this one keeps the input focus it holds.
    const bool heldElsewhere = current && current.get() != this && !contains(current);
    // Put back only if the holder was neither this popup nor something inside it.
    if (hub && heldElsewhere) hub->set_currentInputFocus(current);
}

// Works only after the footers are built, since it looks the button up by its action; an action
// without a button is passed over.
void Popup::bindActionKey(const std::string& action, int keyCode) {
    const auto button = getFooterButtonFromAction(action);
    if (!button) return;
    button->addFocusReceiver(std::static_pointer_cast<Popup>(shared_from_this()));
    button->setActionKey(keyCode);
}

// Closes without sending a PopupEvent, so a listener for footer actions hears nothing from the
// close box.
void Popup::closeButtonHandler() {
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

void Popup::addedToStageHandler() {
    // Added only once the popup is on the stage, and taken off again in removedFromStageHandler(),
    // so one stay on the stage leads to one clean-up.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Popup::removedFromStageHandler));
    initialize();
}

void Popup::initialize() {
    // Dropped at the first showing, so that being added to the stage again does not run this a
    // second time.
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Popup::addedToStageHandler));
    utils::trace(utils::here("Popup", "initialize"), "initialize()");
    // Only a popup with a notice row touches the queue.
    if (_notification) notifications::Notifications::offworkQueue();
}

void Popup::removedFromStageHandler() {
    // Holds the popup through its own clean-up, since leaving the stage may have released the last
    // other reference.
    const auto self = shared_from_this();
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Popup::addedToStageHandler));
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Popup::removedFromStageHandler));
    // Runs before the focus manager is released, so an overriding dispose() still finds it there.
    dispose();
    removeFocusManager();
}

void Popup::dispose() {
    utils::trace(utils::here("Popup", "dispose"), "dispose()");
    if (_closeButtonBox)
        _closeButtonBox->removeEventListener(platform::MouseEvent::CLICK,
                                             platform::listener(this, &Popup::closeButtonHandler));
    if (auto* manager = signalManager()) manager->removeXSignal(_activeTabChangeSignal);
    // Needed besides the removal above: a signal made without a manager is not registered
    // anywhere, and clearing it drops the listeners and whatever they hold.
    _activeTabChangeSignal->removeAllListeners();
}

void Popup::showNativeFileDialogAsyncMask() {
    using language::LanguageManager;
    // The two sentences are translated separately and joined here, with the dots and the blank
    // line added in between.
    const std::string text =
        LanguageManager::t("File Dialog Open") + "...\n\n" + LanguageManager::t("Please close it to continue");
    common::ui::Shell::asyncMask(false, text);
}

} // namespace popups
