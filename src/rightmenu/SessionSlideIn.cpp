/*
 * Shows a session as a header over a list of drills and carries a pick through to the editor.
 * loadSession() turns the drills into list records, and a selected record comes back to
 * onItemSelected(), which checks its path and asks the DrillOpener for leave. Only when that calls
 * back does pick() put up the wait view and start the read. The opener is held weakly throughout,
 * so the editor may go away at any step.
 */
#include "rightmenu/SessionSlideIn.h"

#include "common/ui/Shell.h"
#include "drill/DrillPath.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "platform/Trace.h"
#include "platform/Scheduler.h"
#include "utils/EventUtils.h"

#include <filesystem>

namespace rightmenu {

using ::common::ui::layout::LayoutItem;
using popups::sessionPlanner::SessionModel;

std::shared_ptr<SessionSlideIn> SessionSlideIn::create(double width, double height) {
    std::shared_ptr<SessionSlideIn> section(new SessionSlideIn(width, height));
    section->init();
    return section;
}

void SessionSlideIn::init() {
    SlideIn::init();
    _sessionHeader = session::SessionSlideInHeader::create(_width);
    _sessionHeader->setVisible(false);
    _sessionList = session::SessionList::create(_width, _height - _sessionHeader->height() - HEADER_HEIGHT);
    utils::EventUtils::addManagedDisplayObjectEventListener(*_sessionList, session::SessionListEvent::ITEM_SELECTED,
                                                            platform::listener(this, &SessionSlideIn::onItemSelected));
    contentGroup()->add(std::make_shared<LayoutItem>(_sessionHeader, std::nullopt, std::nullopt));
    contentGroup()->add(std::make_shared<LayoutItem>(_sessionList, std::nullopt, std::nullopt));
    contentGroup()->invalidateLayout();
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &SessionSlideIn::onRemovedFromStage));
}

// The session must not be null. It replaces the whole list, so a session without drills, such as
// the one from clear(), leaves the list empty.
void SessionSlideIn::loadSession(const std::shared_ptr<SessionModel>& session) {
    platform::trace("Load session");
    _sessionHeader->setSessionModel(session);
    set_sessionTitle(session->name);
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& entry : session->drillVOModels) {
        // A drill without its document is shown by its file name.
        const std::string label =
            entry->drillData ? entry->drillData->name : std::filesystem::path(entry->path).filename().string();
        // The "path" key is what onItemSelected() reads back from the picked record, so the two
        // must keep the same name.
        records.push_back({{"path", entry->path}, {"label", label}});
    }
    set_dataSource(records);
}

void SessionSlideIn::clear() { loadSession(std::make_shared<SessionModel>()); }

std::optional<std::string> SessionSlideIn::set_sessionTitle(const std::optional<std::string>& value) {
    return _sessionHeader->set_sessionTitle(value);
}

const session::SessionList::DataSource& SessionSlideIn::set_dataSource(session::SessionList::DataSource value) {
    return _sessionList->set_dataSource(std::move(value));
}

void SessionSlideIn::onItemSelected(platform::Event& e) {
    const auto* event = dynamic_cast<const session::SessionListEvent*>(&e);
    if (!event) return;
    // A record without a path yields an empty string, which then goes through the same check as
    // any other path.
    const std::string path = event->sessionListItemData.value("path", "");
    platform::trace(": " + path);
    if (!drill::DrillPath::isAccepted(path)) {
        platform::trace("Refused drill path: " + path);
        return;
    }
    const auto opener = _drillOpener.lock();
    if (!opener) {
        platform::trace("No editor to open the drill");
        return;
    }
    // The answer may come after this section has gone, so the callback holds it weakly and has its
    // own copy of the path.
    std::weak_ptr<SessionSlideIn> weak = sharedAs<SessionSlideIn>();
    opener->confirmOpen([weak, path] {
        if (const auto self = weak.lock()) self->pick(path);
    });
}

// Nothing of the open drill changes before the picked one has been read.
void SessionSlideIn::pick(const std::string& path) {
    using language::LanguageManager;
    ::common::ui::Shell::asyncMask(false,
                                   LanguageManager::t("Please Wait...") + "\n\n" + LanguageManager::t("Loading Drill"));
    // The steps below capture the opener and not this section, so a read that has been started can
    // finish without it.
    std::weak_ptr<session::DrillOpener> opener = _drillOpener;
    platform::callLater(LOAD_DELAY_MS, [opener, path] {
        // The result only tells whether the read succeeded; the drill handed to the editor is
        // DrillData::current(). The wait view is taken down on each outcome: success, a null
        // result, or an editor that has gone.
        drill::DrillData::loadFromFile(path, [opener, path](std::shared_ptr<drill::DrillData> read) {
            if (read)
                if (const auto editor = opener.lock()) editor->openDrill(drill::DrillData::current(), path);
            ::common::ui::Shell::noAsyncMask();
        });
    });
}

void SessionSlideIn::resize(Size width, Size height) {
    SlideIn::resize(width, height);
    // The header is resized before the list because its height is part of the sum for the list.
    // With a _height of 600, a header of 40 and a HEADER_HEIGHT of 50, the list would get 510.
    _sessionHeader->resize(_width, std::nullopt);
    const auto& scroll = _sessionList->getScrollContainer();
    const bool scrolls = scroll && scroll->scrollEnabled;
    // A list that does not scroll, or has no scroll container yet, is made 10 wider than the
    // section.
    _sessionList->resize(scrolls ? _width : _width + 10, _height - _sessionHeader->height() - HEADER_HEIGHT);
    contentGroup()->resize(_width, _height - HEADER_HEIGHT);
}

void SessionSlideIn::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &SessionSlideIn::onRemovedFromStage));
}

} // namespace rightmenu
