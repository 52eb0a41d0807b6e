#include "popups/export/exportpdf/ExportPDFPopup.h"

#include "popups/export/exportpdf/ExportPDFContainer.h"

#include <stdexcept>

namespace popups::export_::exportpdf {

std::shared_ptr<ExportPDFPopup> ExportPDFPopup::create(const std::optional<std::string>& path) {
    auto popup = std::shared_ptr<ExportPDFPopup>(new ExportPDFPopup());
    popup->init(path.value_or(""));
    return popup;
}

void ExportPDFPopup::init(const std::string& path) {
    Options options;
    options.closable = false;
    options.showFooter = false;
    // No title and no close box: an empty header bar would only take 29 pixels from the 650 the page and options
    // need, pushing them past the frame and, at the smallest window, past its bottom edge.
    options.showHeader = false;
    Popup::init(PANEL_WIDTH, PANEL_HEIGHT, std::move(options));
    _container = ExportPDFContainer::create(path, PANEL_WIDTH, PANEL_HEIGHT);
    if (!get_contentBox()) throw std::logic_error("Context box not created");
    get_contentBox()->set_content(_container);
    _container->setup();
}

} // namespace popups::export_::exportpdf
