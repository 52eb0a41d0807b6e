/*
 * Builds the dialog around an export container, which gets its path and size here and does the
 * work of the export.
 */
#include "popups/export/exportjpeg/ExportJPEGPopup.h"

#include "popups/export/exportjpeg/ExportJPEGContainer.h"

#include <stdexcept>

namespace popups::export_::exportjpeg {

std::shared_ptr<ExportJPEGPopup> ExportJPEGPopup::create(const std::optional<std::string>& path) {
    auto popup = std::shared_ptr<ExportJPEGPopup>(new ExportJPEGPopup());
    popup->init(path.value_or(""));
    return popup;
}

void ExportJPEGPopup::init(const std::string& path) {
    Options options;
    options.closable = false;
    options.showFooter = false;
    Popup::init(PANEL_WIDTH, PANEL_HEIGHT, std::move(options));
    _container = ExportJPEGContainer::create(path, PANEL_WIDTH, CONTENT_HEIGHT);
    // Popup::init has to run before this point, as the container needs a content box to go into.
    if (!get_contentBox()) throw std::logic_error("Context box not created");
    get_contentBox()->set_content(_container);
    // Called once the container is in place as the dialog's content.
    _container->setup();
}

} // namespace popups::export_::exportjpeg
