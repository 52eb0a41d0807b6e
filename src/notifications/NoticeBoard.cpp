/*
 * Shows queued messages in two ways: one-at-a-time notices on the current dialog's label, and a
 * stack of closable toasts on the stage. Posting calls put entries in mutex-guarded queues and
 * publish the queue length in an atomic. The enter-frame handler reads those lengths without
 * locking, takes entries out and builds the display objects. A notice passes from offworkQueue to
 * hold to leave to idle, each step started by the completion of a tween or timer, and
 * _offloadActive stays set on the way so that no second notice starts. Toasts have no timer and
 * stay until their close button or shutdown removes them.
 */
#include "notifications/NoticeBoard.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Shell.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cmath>

namespace notifications {
namespace {

constexpr double kRowX = 5, kRowY = 6, kBackgroundExtra = 10;
constexpr double kPanelRadius = 10;
constexpr std::uint32_t kPanelColor = 0x333333;

} // namespace

// Returns a reference to the slot itself, so the caller can fill or reset it.
std::shared_ptr<NoticeBoard>& NoticeBoard::installed() {
    static std::shared_ptr<NoticeBoard> board;
    return board;
}

// The listener is added here and not in the constructor, because a weak pointer can only be taken
// once a shared pointer owns the board. It must be weak: the board owns _frames, which owns the
// listener, and a strong capture would close a cycle that keeps the board alive.
std::shared_ptr<NoticeBoard> NoticeBoard::create() {
    std::shared_ptr<NoticeBoard> board(new NoticeBoard());
    board->_frames = platform::Sprite::create();
    std::weak_ptr<NoticeBoard> weak = board;
    board->_frames->addEventListener(platform::Event::ENTER_FRAME, [weak] {
        if (auto self = weak.lock()) self->enterFrameHandler();
    });
    return board;
}

NoticeBoard::~NoticeBoard() {
    _noticeTween.stop();
    _noticeTimer.stop();
}

// The lock covers both the dialog check and the store. showLastNotification takes the same lock,
// so it cannot run between the two and miss a notice that is just about to be held.
void NoticeBoard::show(const std::string& message, double displayTime, double fadeIn, double fadeOut) {
    QueuedNotice notice{message, displayTime, fadeIn, fadeOut};
    std::lock_guard lock(_queueMutex);
    if (!managers::PopupManager::topHasNoticeRow()) {
        // Only the latest notice waits for a dialog that can show it.
        _lastNotification = std::move(notice);
        return;
    }
    // A notice that can be shown now supersedes the older held one, which would otherwise appear
    // after it.
    _lastNotification.reset();
    _queue.push_back(std::move(notice));
    // The length is stored while the lock is held, so it follows each change of the queue in
    // order. Every push or pop must update it, since the main thread decides from this number
    // alone whether to look.
    _queueSize.store(_queue.size(), std::memory_order_release);
}

void NoticeBoard::addInfo(const std::string& caption, const std::string& message) {
    queueIssue(Notifications::INFO_BACKGROUND, caption, message);
}

void NoticeBoard::addAlert(const std::string& caption, const std::string& message) {
    queueIssue(Notifications::ALERT_BACKGROUND, caption, message);
}

void NoticeBoard::addSuccess(const std::string& caption, const std::string& message) {
    queueIssue(Notifications::SUCCESS_BACKGROUND, caption, message);
}

void NoticeBoard::queueIssue(std::string background, const std::string& caption, const std::string& message) {
    std::lock_guard lock(_stackedNotificationIssuesMutex);
    // The order is that of the struct's fields, message before caption, not that of the
    // parameters. All three are strings, so a swap would still compile.
    _stackedNotificationIssues.push_back({message, caption, std::move(background)});
    _issueCount.store(_stackedNotificationIssues.size(), std::memory_order_release);
}

void NoticeBoard::showLastNotification() {
    std::lock_guard lock(_queueMutex);
    if (!_lastNotification) return;
    _queue.push_back(std::move(*_lastNotification));
    _lastNotification.reset();
    _queueSize.store(_queue.size(), std::memory_order_release);
}

// Only this method removes notices, and it runs on the main thread, so a length above zero
// guarantees that front() exists once the lock is taken.
void NoticeBoard::offworkQueue(bool instant) {
    if (_offloadActive || _queueSize.load(std::memory_order_acquire) == 0) return;
    _offloadActive = true;
    QueuedNotice notice;
    {
        std::lock_guard lock(_queueMutex);
        notice = std::move(_queue.front());
        _queue.pop_front();
        _queueSize.store(_queue.size(), std::memory_order_release);
    }
    const auto& popup = managers::PopupManager::get_instance()->currentPopup();
    const auto label = popup ? popup->get_notification() : nullptr;
    if (!label) {
        _offloadActive = false;
        return;
    }
    _heldLabel = label;
    label->_label->set_caption(notice.message);
    // Replacing a notice: the label shows at once, with no frame blank in between.
    if (instant) label->setAlpha(1);
    std::weak_ptr<NoticeBoard> weak = weak_from_this();
    // The callback carries its own copy of the notice, because the local one is gone when the fade
    // ends. An instant start uses a zero-length tween, so both cases reach hold the same way.
    _noticeTween = platform::Tween::to(label, instant ? 0 : notice.fadeInTime, {{"alpha", 1}}).onComplete([weak, notice] {
        if (auto self = weak.lock()) self->hold(notice);
    });
}

// The display time is scaled to milliseconds by a factor that depends on whether another notice
// waits. A display time of 0.5 gives 500 ms alone, but 150 ms with a queue behind it. The choice
// is made once, at the start of the hold; a notice posted later does not shorten it.
void NoticeBoard::hold(const QueuedNotice& notice) {
    const double factor = _queueSize.load(std::memory_order_acquire) > 0 ? HOLD_FACTOR_WAITING : HOLD_FACTOR_ALONE;
    const double ms = std::trunc(factor * notice.displayTime);
    std::weak_ptr<NoticeBoard> weak = weak_from_this();
    _noticeTimer = platform::Tween::timer(ms / 1000).onComplete([weak, notice] {
        if (auto self = weak.lock()) self->leave(notice);
    });
}

// Ends the hold by either cutting to the next notice or fading out, depending on the queue at this
// moment.
void NoticeBoard::leave(const QueuedNotice& notice) {
    if (!_heldLabel) return idle();
    if (_queueSize.load(std::memory_order_acquire) > 0) {
        _heldLabel->setAlpha(0);
        // idle has to come first: offworkQueue returns at once while _offloadActive is set, and
        // the next notice would not start here.
        idle();
        offworkQueue(true);
        return;
    }
    std::weak_ptr<NoticeBoard> weak = weak_from_this();
    _noticeTween = platform::Tween::to(_heldLabel, notice.fadeOutTime, {{"alpha", 0}}).onComplete([weak] {
        if (auto self = weak.lock()) self->idle();
    });
}

void NoticeBoard::idle() {
    _offloadActive = false;
    _heldLabel.reset();
}

// Takes one toast per frame, so five alerts posted together appear over five frames. The entry is
// moved out under the lock and built after it is released, which keeps posting threads from
// waiting on display work.
void NoticeBoard::enterFrameHandler() {
    if (_issueCount.load(std::memory_order_acquire) > 0) {
        StackedNotificationIssue issue;
        {
            std::lock_guard lock(_stackedNotificationIssuesMutex);
            issue = std::move(_stackedNotificationIssues.front());
            _stackedNotificationIssues.pop_front();
            _issueCount.store(_stackedNotificationIssues.size(), std::memory_order_release);
        }
        addStackedNotification(issue.background, issue.caption, issue.message);
    }
    offworkQueue(false);
}

// Looks up a symbol such as "notifications:alert_background.svg". A null result and a thrown
// std::exception both lead to the drawn grey panel, so a missing asset costs the toast its look
// but not its text. The height of 100 is provisional, as the caller sets the final size.
std::shared_ptr<platform::DisplayObject> NoticeBoard::makeBackground(const std::string& background) const {
    const std::string id = "notifications:" + background + ".svg";
    try {
        if (auto clip = constants::AssetLibrary::getMovieClip(id)) return clip;
    } catch (const std::exception&) {
    }
    utils::trace(utils::here("Notifications", "addStackedNotification"), "no background symbol: " + id);
    auto panel = platform::Shape::create();
    panel->graphics().beginFill(kPanelColor, 1);
    panel->graphics().drawRoundRect(0, 0, TOAST_WIDTH, 100, kPanelRadius, kPanelRadius);
    panel->graphics().endFill();
    return panel;
}

void NoticeBoard::addStackedNotification(const std::string& background, const std::string& caption,
                                         const std::string& message) {
    const double s = common::ui::Shell::ratio();
    auto* app = platform::Application::current();
    if (!app) return;
    // Made with the first toast; again for a new stage (tests run several applications in one process).
    if (!_stackedNotificationsContainer || _stackedNotificationsContainer->stage() != &app->stage()) {
        // The listed toasts were children of the former container, so counting them would push the
        // first new toast down.
        _stackedNotifications.clear();
        _stage = &app->stage();
        _stackedNotificationsContainer = platform::Sprite::create();
        _stage->addChild(_stackedNotificationsContainer);
        _stage->addEventListener(platform::Event::RESIZE,
                                 platform::listener(this, &NoticeBoard::stackedNotificationsStageResizeHandler));
    }
    auto closeButton = common::ui::ImageButton::create(constants::AssetLibrary::ICON_CLOSE, true, TOAST_CLOSE_SIZE,
                                                       TOAST_CLOSE_SIZE);
    auto label = common::ui::Label::create(caption + ": " + message, constants::Typography::getStackedNotification(),
                                           TOAST_TEXT_WIDTH);
    const common::ui::Ordered::Items items{label, closeButton};
    auto row = common::ui::Row::create(&items, TOAST_ROW_WIDTH);
    auto toast = platform::Sprite::create();
    toast->setScaleX(TOAST_SCALE * s);
    toast->setScaleY(TOAST_SCALE * s);
    auto panel = makeBackground(background);
    panel->setAlpha(TOAST_ALPHA);
    panel->setWidth(TOAST_WIDTH);
    // The row is built before the panel is sized, since the panel's height follows from the
    // wrapped text.
    panel->setHeight(row->height() + kBackgroundExtra);
    row->setX(kRowX);
    row->setY(kRowY);
    toast->addChild(panel);
    toast->addChild(row);
    // The panel's width is in the toast's own units, so it is multiplied by the toast's scale
    // before centring. With a ratio of 1 the toast is 330 * 1.5 = 495 wide, and on a stage of 1095
    // its x is 300.
    toast->setX((_stage->stageWidth() - panel->width() * toast->scaleX()) * 0.5);
    // The first toast sits at 41 for a ratio of 1, and each further one goes below those shown
    // with a gap of one scaled unit. With one toast 60 high, the second lands at 41 + 60 + 1 =
    // 102. restack repeats this sum, so the two must agree.
    double y = TOAST_TOP * s + s;
    for (const auto& shown : _stackedNotifications) y += shown.container->height() + s;
    toast->setY(y);
    toast->setAlpha(0);
    _stackedNotificationsContainer->addChild(toast);
    _stackedNotifications.push_back({closeButton, toast});
    closeButton->addEventListener(platform::MouseEvent::CLICK,
                                  platform::listener(this, &NoticeBoard::onStackedNotificationClose));
    platform::Tween::to(toast, TOAST_FADE_SECONDS, {{"alpha", 1.0}});
}

void NoticeBoard::onStackedNotificationClose(platform::Event& event) {
    utils::trace(utils::here("Notifications", "onStackedNotificationClose"), "onStackedNotificationClose():");
    // One handler serves all toasts and tells them apart by the button that raised the click. The
    // cast makes both sides the same base pointer type for the comparison.
    const auto found = std::find_if(_stackedNotifications.begin(), _stackedNotifications.end(), [&](const auto& toast) {
        return static_cast<platform::EventDispatcher*>(toast.closeButton.get()) == event.currentTarget();
    });
    if (found == _stackedNotifications.end()) return;
    // The listener and the container are removed while the iterator is still valid; erase
    // invalidates it.
    found->closeButton->removeEventListener(platform::MouseEvent::CLICK,
                                            platform::listener(this, &NoticeBoard::onStackedNotificationClose));
    _stackedNotificationsContainer->removeChild(found->container);
    _stackedNotifications.erase(found);
    restack(false);
}

void NoticeBoard::stackedNotificationsStageResizeHandler() {
    restack(true);
}

// Places the toasts again from the top in list order. Closing one only needs new y positions, so
// the gap is filled; a stage resize also changes scale and x. Scaling comes before height() is
// read, because the next position depends on the new height.
void NoticeBoard::restack(bool rescale) {
    const double s = common::ui::Shell::ratio();
    double y = TOAST_TOP * s + s;
    for (const auto& toast : _stackedNotifications) {
        if (rescale) {
            toast.container->setScaleX(s);
            toast.container->setScaleY(s);
            toast.container->setX((_stage->stageWidth() - toast.container->width()) * 0.5);
        }
        toast.container->setY(y);
        y += toast.container->height() + s;
    }
}

std::vector<std::shared_ptr<platform::Sprite>> NoticeBoard::toasts() const {
    std::vector<std::shared_ptr<platform::Sprite>> list;
    for (const auto& toast : _stackedNotifications) list.push_back(toast.container);
    return list;
}

std::shared_ptr<common::ui::ImageButton> NoticeBoard::closeButtonOf(std::size_t index) const {
    return index < _stackedNotifications.size() ? _stackedNotifications[index].closeButton : nullptr;
}

// Releasing _frames ends the per-frame drain. The resize listener is removed while _stage is still
// set, since it refers to this board by plain pointer and the stage may live longer.
void NoticeBoard::shutdown() {
    _noticeTween.stop();
    _noticeTimer.stop();
    _frames.reset();
    if (_stage)
        _stage->removeEventListener(platform::Event::RESIZE,
                                    platform::listener(this, &NoticeBoard::stackedNotificationsStageResizeHandler));
    if (_stackedNotificationsContainer && _stackedNotificationsContainer->parent())
        _stackedNotificationsContainer->parent()->removeChild(_stackedNotificationsContainer);
    _stackedNotificationsContainer.reset();
    _stackedNotifications.clear();
    _heldLabel.reset();
    _stage = nullptr;
}

} // namespace notifications
