/*
 * Stacks the page previews of one layout in a scroll container and rebuilds the stack from the
 * session on each update. A page that raises change leads back to updateFromModel with the stored
 * session, so its page objects are replaced, not patched. Logo and coach details can arrive before
 * or after the pages, so they are kept here as well as passed on.
 */
#include "popups/sessionPlanner/SessionPDFPreview.h"

#include "common/ui/Spacer.h"
#include "popups/sessionPlanner/SessionModel.h"

#include <algorithm>
#include <cmath>

namespace popups::sessionPlanner {

using platform::listener;

std::shared_ptr<SessionPDFPreview> SessionPDFPreview::create(int layoutNum, double width, double height) {
    auto column = std::shared_ptr<SessionPDFPreview>(new SessionPDFPreview());
    column->init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    column->layoutNum = layoutNum;
    column->_scrollContainer = common::ui::components::ScrollContainer::create(width, height);
    column->addItem(column->_scrollContainer);
    column->containerWidth = width;
    column->containerHeight = height;
    column->pageContainer = common::ui::Col::create(nullptr, std::trunc(width), std::trunc(height));
    column->_scrollContainer->set_content(column->pageContainer);
    return column;
}

// A null model leaves the present pages standing. layoutNum is the divisor below and must be at
// least 1.
void SessionPDFPreview::updateFromModel(const std::shared_ptr<SessionModel>& model) {
    if (!model) return;
    sessionModel = model;
    pageContainer->removeAllItems();
    pageContainer->actualHeight = 0;
    pages.clear();
    const int n = static_cast<int>(model->drillVOModels.size());
    // Rounding up counts a part-filled page: 5 drills at 2 a page give 2.5, so 3 pages. With no
    // drills this is 0, yet one page is still built and is told a total of 0.
    const int pageCount = static_cast<int>(std::ceil(static_cast<double>(n) / layoutNum));
    const int built = std::max(1, pageCount);
    for (int i = 0; i < built; ++i) {
        auto page = SessionPDFPagePreview::create(containerWidth, containerHeight, i, pageCount, layoutNum, n, model);
        page->setup();
        if (logo) page->createLogo(*logo);
        if (coachDetails) page->createCoachDetails(coachDetails);
        pageContainer->addItem(page);
        pages.push_back(page);
        // With two or more pages a spacer follows each one, the last included.
        if (pageCount >= 2) pageContainer->addItem(common::ui::Spacer::create(containerWidth, SPACER_HEIGHT));
        page->addEventListener(platform::Event::CHANGE, listener(this, &SessionPDFPreview::onPageChange));
    }
    _scrollContainer->set_content(pageContainer);
    // A shorter column must not leave the view scrolled past its end.
    _scrollContainer->set_scrollY(_scrollContainer->get_scrollY());
}

void SessionPDFPreview::onPageChange(platform::Event&) { updateFromModel(sessionModel); }

void SessionPDFPreview::onLogoLoaded(const LogoData& value) {
    logo = value;
    for (const auto& page : pages) page->createLogo(value);
}

void SessionPDFPreview::onProfileDataLoaded(const std::optional<CoachDetailsRecord>& details) {
    coachDetails = details;
    for (const auto& page : pages) page->createCoachDetails(details);
}

} // namespace popups::sessionPlanner
