#pragma once

#include "common/ui/IconLabel.h"
#include "common/ui/ImageButton.h"
#include "notifications/Notifications.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace notifications {

// The display side of the notifications: notices faded in and out one at a time on the top dialog's notice row,
// and toasts stacked from the top centre of the window above everything, each until its close button is pressed.
// The posting calls run on any thread and only queue; a per-frame drain on the main thread builds at most one
// toast and starts the next notice.
class NoticeBoard : public NotificationSink, public std::enable_shared_from_this<NoticeBoard> {
public:
    static constexpr double HOLD_FACTOR_WAITING = 300;
    static constexpr double HOLD_FACTOR_ALONE = 1000;
    static constexpr double TOAST_SCALE = 1.5;
    static constexpr double TOAST_TOP = 40;
    static constexpr double TOAST_WIDTH = 330;
    static constexpr double TOAST_TEXT_WIDTH = 300;
    static constexpr double TOAST_ROW_WIDTH = 320;
    static constexpr double TOAST_CLOSE_SIZE = 12;
    static constexpr double TOAST_ALPHA = 0.8;
    static constexpr double TOAST_FADE_SECONDS = 0.25;

    static std::shared_ptr<NoticeBoard> create();
    // The board Notifications::initialize installed (null before and after shutdown). Main thread.
    static std::shared_ptr<NoticeBoard>& installed();
    ~NoticeBoard() override;

    // Any thread.
    void show(const std::string& message, double displayTime, double fadeIn, double fadeOut) override;
    void addInfo(const std::string& caption, const std::string& message) override;
    void addAlert(const std::string& caption, const std::string& message) override;
    void addSuccess(const std::string& caption, const std::string& message) override;

    // Main thread.
    void showLastNotification();
    void offworkQueue(bool instant = false);
    void addStackedNotification(const std::string& background, const std::string& caption,
                                const std::string& message);
    void enterFrameHandler();
    void shutdown();
    // The toasts on screen, top one first.
    std::vector<std::shared_ptr<platform::Sprite>> toasts() const;
    std::shared_ptr<common::ui::ImageButton> closeButtonOf(std::size_t index) const;

private:
    struct QueuedNotice {
        std::string message;
        double displayTime, fadeInTime, fadeOutTime;
    };
    struct StackedNotificationIssue {
        std::string message, caption, background;
    };
    struct StackedNotification {
        std::shared_ptr<common::ui::ImageButton> closeButton;
        std::shared_ptr<platform::Sprite> container;
    };

    NoticeBoard() = default;
    void queueIssue(std::string background, const std::string& caption, const std::string& message);
    void hold(const QueuedNotice& notice);
    void leave(const QueuedNotice& notice);
    void idle();
    std::shared_ptr<platform::DisplayObject> makeBackground(const std::string& background) const;
    void onStackedNotificationClose(platform::Event& event);
    void stackedNotificationsStageResizeHandler();
    void restack(bool rescale);

    std::mutex _queueMutex;
    std::deque<QueuedNotice> _queue;
    std::atomic<std::size_t> _queueSize{0};
    std::optional<QueuedNotice> _lastNotification;
    std::mutex _stackedNotificationIssuesMutex;
    std::deque<StackedNotificationIssue> _stackedNotificationIssues;
    std::atomic<std::size_t> _issueCount{0};

    bool _offloadActive = false;
    // Kept until its hold and fade end, so they complete even after its dialog closed.
    std::shared_ptr<common::ui::IconLabel> _heldLabel;
    platform::TweenHandle _noticeTween;
    platform::TweenHandle _noticeTimer;
    std::shared_ptr<platform::Sprite> _frames;
    std::vector<StackedNotification> _stackedNotifications;
    std::shared_ptr<platform::Sprite> _stackedNotificationsContainer;
    platform::Stage* _stage = nullptr;
};

} // namespace notifications
