/*
 * Builds a closable popup without a footer, with a tick, a message and three buttons stacked in
 * one centred column. Each click goes through raise, which dispatches a popup action carrying an
 * id that a listener compares with the static accessors here. The handlers differ in what follows:
 * one leaves the popup up, one disposes and closes it, one only closes it. The disposed_ flag is
 * shared by the handlers and dispose, so a click after disposal does nothing.
 */
#include "popups/sessionPlanner/SessionSavedPopup.h"

#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "popups/PopupEvent.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

#include <algorithm>

namespace popups::sessionPlanner {

using common::ui::components::RoundedButton;
using language::LanguageManager;

namespace {

auto here(const char* operation) { return utils::here("SessionSavedPopup", operation); }

} // namespace

// The id is made on the first call and then stays the same for the run. Because it starts with a
// fresh UUID, compare against this function's result and never against a literal or a stored value
// from another run.
const std::string& SessionSavedPopup::openSession() {
    static const std::string id = utils::UUID::uuid() + ": openSession";
    return id;
}

const std::string& SessionSavedPopup::saveToPDF() {
    static const std::string id = utils::UUID::uuid() + ": saveToPDF";
    return id;
}

const std::string& SessionSavedPopup::gotoSavedSessions() {
    static const std::string id = utils::UUID::uuid() + ": gotoSavedSessions";
    return id;
}

std::shared_ptr<SessionSavedPopup> SessionSavedPopup::create(const std::string& title, const std::string& message) {
    // The object must be held by a shared_ptr before build runs, because build calls sharedAs to
    // get the handle its click listeners use. The constructor is protected, which rules out
    // make_shared.
    std::shared_ptr<SessionSavedPopup> popup(new SessionSavedPopup());
    popup->build(title, message);
    return popup;
}

void SessionSavedPopup::build(const std::string& title, const std::string& message) {
    PopupOptions options;
    options.closable = true;
    options.showFooter = false;
    options.title = title;
    init(WIDTH, HEIGHT, options);
    auto holder = platform::Sprite::create();
    std::shared_ptr<platform::DisplayObject> tick = constants::AssetLibrary::getMovieClip("assets:GreenTick");
    // With no clip the holder stays empty but its band keeps its place in the column. The scale is
    // the smaller of 1.85 and 46 divided by the height: a clip 20 high grows by 1.85 to 37, one 40
    // high by 1.15 to 46. A zero height takes scale 1, which avoids the division.
    if (tick) {
        // Sized to its 50-pixel band before the band centres it, so it never reaches the message below.
        const double scale = tick->height() > 0 ? std::min(TICK_SCALE, TICK_HEIGHT / tick->height()) : 1;
        tick->setScaleX(scale);
        tick->setScaleY(scale);
        holder->addChild(tick);
    }
    auto tickBox = common::ui::Box::create(holder, WIDTH, 50, 0, 1, 0, 0, "center", "top");
    auto label = common::ui::Label::create(message, constants::Typography::getFormV2HeadingBigger(), WIDTH, 40, 0, 1,
                                           0, false, "center");
    auto button = [](const char* caption, const char* key) {
        return RoundedButton::create(LanguageManager::t(caption, key), 380, 40, RoundedButton::BLACK_OUTLINE,
                                     constants::Typography::getFormV2Button(),
                                     constants::Typography::getFormV2Button());
    };
    openSessionButton = button("Open Session within VL", "9981");
    savePDFButton = button("Save Session to PDF", "9982");
    savedSessionsButton = button("Go to my saved sessions", "9983");
    // The heights add up to 370: 50 for the tick, 20, 40 for the message, 50, and three bands of
    // 70. Each 40-high button sits in the middle of its band, leaving 15 above and below. Anything
    // added here has to fit the content height with them.
    const common::ui::Ordered::Items items{
        tickBox,
        common::ui::Spacer::create(WIDTH, 20),
        label,
        common::ui::Spacer::create(WIDTH, 50),
        common::ui::Box::create(openSessionButton, WIDTH, 70, 0, 1, 0, 0, "center", "middle"),
        common::ui::Box::create(savePDFButton, WIDTH, 70, 0, 1, 0, 0, "center", "middle"),
        common::ui::Box::create(savedSessionsButton, WIDTH, 70, 0, 1, 0, 0, "center", "middle")};
    auto column = common::ui::Col::create(&items, WIDTH);
    // The box fills the content area, which the header makes shorter than the popup.
    auto content = common::ui::Box::create(column, WIDTH, get_contentHeight(), 0, 1, 0, 0, "center", "middle");
    get_contentBox()->set_content(content);
    // The popup owns the buttons and they hold these listeners, so capturing a shared_ptr would
    // form a cycle and keep the popup alive. Each handler locks the weak pointer, and that lock
    // also keeps the popup alive until the handler returns, even if it is closed on the way.
    const std::weak_ptr<SessionSavedPopup> weak = sharedAs<SessionSavedPopup>();
    openListener_ = openSessionButton->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event&) {
        const auto self = weak.lock();
        if (!self || self->disposed_) return;
        utils::trace(here("openSessionButtonHandler"), ": openSession");
        self->raise(openSession());
    });
    pdfListener_ = savePDFButton->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event&) {
        const auto self = weak.lock();
        if (!self || self->disposed_) return;
        utils::trace(here("savePDFButtonHandler"), ": saveToPDF");
        // The action goes out before the popup is torn down. Disposing then removes all three
        // listeners, so no button can raise a second action, and a later dispose from the closing
        // path returns at its guard.
        self->raise(saveToPDF());
        self->dispose();
        self->close();
    });
    savedListener_ = savedSessionsButton->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event&) {
        const auto self = weak.lock();
        if (!self || self->disposed_) return;
        utils::trace(here("savedSessionsButtonHandler"), ": gotoSavedSessions");
        self->raise(gotoSavedSessions());
        self->close();
    });
}

// The event lives on the stack, so a listener must copy what it needs and not keep a reference to
// it.
void SessionSavedPopup::raise(const std::string& action) {
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
}

void SessionSavedPopup::close() {
    // By identity: the planner may have put another dialog above this one.
    managers::PopupManager::get_instance()->closePopup(sharedAs<Popup>());
}

void SessionSavedPopup::dispose() {
    // Lets dispose be called more than once: the listeners are removed and the base class is
    // disposed on the first call only. It uses the buttons without a check, so build must have
    // run.
    if (disposed_) return;
    disposed_ = true;
    openSessionButton->removeEventListener(platform::MouseEvent::CLICK, openListener_);
    savePDFButton->removeEventListener(platform::MouseEvent::CLICK, pdfListener_);
    savedSessionsButton->removeEventListener(platform::MouseEvent::CLICK, savedListener_);
    Popup::dispose();
}

} // namespace popups::sessionPlanner
