#pragma once

#include <optional>
#include <string>
#include <vector>

namespace popups {

// One footer button of a dialog: its caption (already translated), the action id it raises, the rounded button's
// style word, its width (100 when missing) and whether it stands in the left-hand group.
struct PopupButtonDescriptor {
    std::string title;
    std::string action;
    std::string semantic;
    std::optional<int> width;
    bool left = false;
};

// One tab of a dialog, in display order: id (unique in the dialog), caption, optional icon, whether it starts
// disabled, and the buttons of its own footer (none: the main footer shows while it is active).
struct PopupTabDescriptor {
    std::string id;
    std::string title;
    std::optional<std::string> icon;
    bool disabled = false;
    std::optional<std::vector<PopupButtonDescriptor>> buttons;
};

// How a dialog's frame is built: close box, footers, a title or tabs (tabs only with a header and no title), the main
// footer's buttons, header, notice row, white header and drop shadow.
struct PopupOptions {
    bool closable = true;
    bool showFooter = true;
    std::optional<std::string> title;
    std::optional<std::vector<PopupTabDescriptor>> tabs;
    std::optional<std::vector<PopupButtonDescriptor>> footers;
    bool showHeader = true;
    bool hasNotification = false;
    bool whiteHeader = false;
    bool shadow = true;
};

} // namespace popups
