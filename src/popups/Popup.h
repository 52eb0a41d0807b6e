#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/IconLabel.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/components/RoundedButton.h"
#include "platform/Sprite.h"
#include "popups/PopupDescriptors.h"
#include "qv/signals/XSignal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups {

class PopupTabButton;

// The frame every dialog shares: drop shadow, a header with a centred title or a strip of tabs and a close box, a
// content box (or one per tab), footers of action buttons and an optional notice row. Subclasses fill the content
// box and listen for "popup_action" (PopupEvent) on the dialog; "cancel" and "close" also close it. The dialog
// initialises itself when it reaches the stage and disposes itself when it leaves it; it is shown once.
class Popup : public platform::Sprite {
    PLATFORM_CLASS(Popup)

    enum class Orientation { Horizontal, Vertical };

    static constexpr double HEADER_HEIGHT = 29;
    static constexpr double SIDE_HEADER_WIDTH = 35;
    static constexpr double FOOTER_HEIGHT = 46;
    // What the content loses to a footer (the footer reaches a few pixels below the nominal height).
    static constexpr double FOOTER_ALLOWANCE = 40;
    static constexpr int CORNER_RADIUS = 5;
    static constexpr std::uint32_t HEADER_COLOR = 0x717171;
    static constexpr std::uint32_t FOOTER_COLOR = 0x545354;
    static constexpr std::uint32_t NOTICE_COLOR = 0x03A9F4;
    static constexpr const char* NOTICE_PLACEHOLDER = "Cloud messages go here only displayed within open folder";

    using Options = PopupOptions;

    struct TabEntry {
        std::shared_ptr<PopupTabButton> button;
        // Null when the tab brings no buttons.
        std::shared_ptr<common::ui::Row> footer;
        std::shared_ptr<common::ui::Box> box;
        PopupTabDescriptor descriptor;
    };

    // Makes the tab buttons: (id, title, icon, the dialog).
    using TabButtonFactory = std::function<std::shared_ptr<PopupTabButton>(
        const std::string&, const std::string&, const std::optional<std::string>&, const std::shared_ptr<Popup>&)>;

    static std::shared_ptr<Popup> create(unsigned width, unsigned height, Options options = {});

    // The nominal size; the shadow draws beyond it.
    double width() const override { return _popupWidth; }
    double height() const override { return _popupHeight; }

    const std::string& get_title() const { return _title; }
    // Stores the text and shows it in the header of a popup built with a title.
    const std::string& set_title(const std::string& title);
    const std::string& get_activeTab() const { return _activeTab; }
    // Shows the tab's box and footer (or the main footer); no test that the id changed, and an unknown id hides
    // every tab. Fires the change listeners and "change".
    std::string set_activeTab(const std::string& id);
    std::int32_t addActiveTabChangeListener(std::function<void(const std::string&)> listener);
    void removeActiveTabChangeListener(std::int32_t id);

    const std::shared_ptr<common::ui::Box>& get_contentBox() const { return _contentBox; }
    const std::map<std::string, TabEntry>& get_tabs() const { return _tabs; }
    std::shared_ptr<PopupTabButton> getTabButton(const std::string& id) const;
    // The notice label of the notice row (null without one); the notices write it.
    const std::shared_ptr<common::ui::IconLabel>& get_notification() const { return _notification; }
    const std::shared_ptr<common::ui::Image>& get_cloudSpinner() const { return _cloudSpinner; }
    const std::shared_ptr<common::ui::Box>& get_closeButtonBox() const { return _closeButtonBox; }
    const std::shared_ptr<common::ui::Row>& get_mainFooter() const { return _mainFooter; }
    common::keyboard::XFocusManager* get_focusManager() const { return _focusManager.get(); }
    // The dialog asked for the input focus (createFocusManager) and the stack gives it on showing.
    bool wantsInputFocus() const { return _wantsInputFocus; }
    double get_contentWidth() const { return _contentWidth; }
    double get_contentHeight() const { return _contentHeight; }

    void setMainFooterVisible(bool visible);
    // The button registered under the action (a later button with the same action wins), or null.
    std::shared_ptr<common::ui::components::RoundedButton> getFooterButtonFromAction(const std::string& action) const;

    // Recomputes the content size and re-places the close box and the notice row; nothing else changes size.
    void resize(unsigned width, unsigned height);
    void updateSize(unsigned width, unsigned height, bool withHeader);

    virtual void setFooterVisible(const TabEntry& entry, const std::string& tabId, const std::string& activeId);
    virtual Orientation getOrientation() const { return Orientation::Horizontal; }
    virtual TabButtonFactory getPopupTabButtonClass() const;
    virtual std::uint32_t getBGColor() const { return 0xFFFFFF; }
    // Releases the dialog's listeners and signal; overrides release their own and call this.
    virtual void dispose();

    // Dims the scene with a text while a system file dialog is open; the caller hides it afterwards.
    static void showNativeFileDialogAsyncMask();

    // Placement hints for the stack's container: x from left, else from right, else centred; y likewise.
    std::optional<double> left, right, top, bottom;

protected:
    Popup() = default;
    void init(unsigned width, unsigned height, Options options);

    // The dialog becomes the input focus (when the focus is not locked) and the keys' receiver.
    void createFocusManager();
    // The same saving of the input focus, but the focus stays where it is.
    void createSoftFocusManager();
    void removeFocusManager();
    // The key, pressed while the dialog holds the input focus, clicks the footer button of the action on the next
    // frame; nothing when no such button exists.
    void bindActionKey(const std::string& action, int keyCode);

    void closeButtonHandler();
    void addedToStageHandler();
    void initialize();
    void removedFromStageHandler();

private:
    void buildHeader(const Options& options);
    void buildTabs(const std::vector<PopupTabDescriptor>& tabs);
    void buildCloseBox();
    void buildNoticeRow(bool withTabs);
    void buildContent(const Options& options);
    std::shared_ptr<common::ui::Box> makeContentBox() const;
    void createFooters(const std::optional<std::vector<PopupButtonDescriptor>>& footers,
                       const std::optional<std::vector<PopupTabDescriptor>>& tabs);
    void createFooter(const std::shared_ptr<platform::Sprite>& container, const std::optional<std::string>& tabId,
                      const std::optional<std::vector<PopupButtonDescriptor>>& buttons);
    void footerButtonHandler(const std::string& action);
    static void setEnabled(platform::Sprite& object, bool enabled);

    std::string _title;
    std::string _activeTab;
    std::map<std::string, TabEntry> _tabs;
    std::shared_ptr<qv::signals::XSignal<std::string>> _activeTabChangeSignal;
    unsigned _popupWidth = 0, _popupHeight = 0;
    double _contentWidth = 0, _contentHeight = 0;
    bool _showFooter = true, _showHeader = true, _whiteHeader = false, _shadow = true;
    bool _wantsInputFocus = false;
    std::unique_ptr<common::keyboard::XFocusManager> _focusManager;
    std::shared_ptr<common::ui::Col> _blocks;
    std::shared_ptr<common::ui::Ordered> _mainBlocks;
    std::shared_ptr<common::ui::Ordered> _headerBlocks;
    std::shared_ptr<common::ui::Label> _titleLabel;
    std::shared_ptr<common::ui::Box> _closeButtonBox;
    std::shared_ptr<common::ui::Box> _contentBox;
    std::shared_ptr<common::ui::Row> _mainFooter;
    std::map<std::string, std::shared_ptr<common::ui::components::RoundedButton>> _footerButtons;
    std::shared_ptr<common::ui::Row> _notificationRow;
    std::shared_ptr<common::ui::Image> _cloudSpinner;
    std::shared_ptr<common::ui::IconLabel> _notification;
};

} // namespace popups
