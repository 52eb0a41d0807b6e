#pragma once

#include "popups/sessionPlanner/SessionModel.h"
#include "rightmenu/common/SlideIn.h"
#include "rightmenu/session/DrillOpener.h"
#include "rightmenu/session/SessionList.h"
#include "rightmenu/session/SessionListEvent.h"
#include "rightmenu/session/SessionSlideInHeader.h"

#include <memory>
#include <optional>
#include <string>

namespace rightmenu {

// The open session: its name over the list of its drills. A pick opens that drill through the editor's
// DrillOpener, behind the wait view: after the editor's unsaved-changes question, 250 ms, then the read; a failed
// read or a refused path changes nothing in the editor.
class SessionSlideIn : public common::SlideIn {
    PLATFORM_CLASS(SessionSlideIn)

    static constexpr int LOAD_DELAY_MS = 250;

    static std::shared_ptr<SessionSlideIn> create(double width, double height);

    // Shows the session, which must be fully read (each drill with its document).
    void loadSession(const std::shared_ptr<popups::sessionPlanner::SessionModel>& session);
    // An empty, unnamed session: the header shows, empty.
    void clear();
    std::optional<std::string> get_sessionTitle() const { return _sessionHeader->get_sessionTitle(); }
    std::optional<std::string> set_sessionTitle(const std::optional<std::string>& value);
    const session::SessionList::DataSource& get_dataSource() const { return _sessionList->get_dataSource(); }
    const session::SessionList::DataSource& set_dataSource(session::SessionList::DataSource value);
    void setDrillOpener(std::weak_ptr<session::DrillOpener> opener) { _drillOpener = std::move(opener); }
    void resize(Size width, Size height) override;
    const std::shared_ptr<session::SessionSlideInHeader>& sessionHeader() const { return _sessionHeader; }
    const std::shared_ptr<session::SessionList>& sessionList() const { return _sessionList; }

protected:
    SessionSlideIn(double width, double height) : SlideIn(width, height) {}
    void init();

private:
    void onItemSelected(platform::Event& e);
    void pick(const std::string& path);
    void onRemovedFromStage();

    std::shared_ptr<session::SessionSlideInHeader> _sessionHeader;
    std::shared_ptr<session::SessionList> _sessionList;
    std::weak_ptr<session::DrillOpener> _drillOpener;
};

} // namespace rightmenu
