#pragma once

#include "common/Resizable.h"
#include "common/ui/Row.h"
#include "editor/header/DocumentName.h"
#include "editor/header/ExportDrop.h"
#include "editor/header/ProfileButton.h"
#include "editor/header/topmenu/TopMenu.h"
#include "managers/ScreenFactory.h"
#include "platform/Bitmap.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace editor::header {

// The 40-px bar across the top of the editor: logo tile, drill name, top menu and the account button. It follows
// the signed-in state, the stored name and photo and the language, rebuilding its content when one changes and
// fetching the photo while the service can be reached. It keeps the export drop-down (never its child) hanging
// under the export button. The top menu's clicks bubble out of it.
class Header : public common::Resizable {
    PLATFORM_CLASS(Header)
public:
    static constexpr double HEIGHT = 40;
    static constexpr double WIDTH = 1080;
    static constexpr double LOGO_TILE = 40;
    static constexpr double LOGO_SIZE = 30;
    static constexpr std::uint32_t ROW_COLOR = 0x3A3A3A;
    static constexpr std::uint32_t LOGO_TILE_COLOR = 0x2196F3;
    static constexpr std::uint32_t UNDERLAY_COLOR = 0x545354;
    // The document name's width while the account button is at its narrowest, plus the room beside it.
    static constexpr double NAME_BASE = 323;
    static constexpr double NAME_ROOM = 52;
    static constexpr const char* KEY_LOGGED_IN = "isLoggedIn";
    static constexpr const char* KEY_NAME = "profileButton.name";
    static constexpr const char* KEY_PHOTO = "profile.cache.photo";
    // The screens the account button opens, made by the screen factory.
    static constexpr const char* PROFILE_POPUP = managers::ScreenFactory::PROFILE_POPUP;
    static constexpr const char* SIGN_IN_CHOICE_POPUP = managers::ScreenFactory::ACCESS_OPTIONS;

    // How the header reaches the web service; unset members use the program's client.
    struct Services {
        using Reply = std::function<void(const std::optional<std::string>& text)>;
        static inline std::function<bool()> loggedIn;
        static inline std::function<bool()> offline;
        static inline std::function<void(Reply onSuccess, std::function<void()> onError)> fetchPhoto;
    };

    static std::shared_ptr<Header> create();

    void resize(std::optional<double> width, std::optional<double> height) override;
    // Always 40, whatever the content measures.
    double height() const override { return HEIGHT; }
    double get_height() const { return HEIGHT; }
    void issueUpdateHeader();
    void updateHeader(const std::shared_ptr<platform::BitmapData>& photo);
    // True for a text of at least one character that does not begin with a double quote.
    static bool isEncodedImageValid(const std::string& text);
    // The document name's width for an account button P wide.
    static int documentNameWidth(double profileButtonWidth);
    // Releases the store listener, the language callbacks and the tooltips; a late photo reply is dropped.
    void dispose();

    const std::shared_ptr<topmenu::TopMenu>& topMenu() const { return _topMenu; }
    const std::shared_ptr<ExportDrop>& exportDrop() const { return _exportDrop; }
    const std::shared_ptr<DocumentName>& documentName() const { return _documentName; }
    const std::shared_ptr<ProfileButton>& profileButton() const { return _profileButton; }

protected:
    Header() = default;
    void init();

private:
    void createHeader(const std::shared_ptr<platform::BitmapData>& photo);
    void requestPhoto();
    void onPhotoReply(const std::optional<std::string>& text);
    void onPhotoError();
    void onStoreMutation(platform::Event& event);
    void profileButtonClick();
    void placeExportDrop();

    std::shared_ptr<topmenu::TopMenu> _topMenu;
    std::shared_ptr<ExportDrop> _exportDrop;
    std::shared_ptr<DocumentName> _documentName;
    std::shared_ptr<platform::Bitmap> _logo;
    std::shared_ptr<ProfileButton> _profileButton;
    std::shared_ptr<common::ui::Row> _row;
    std::string _languageId;
    // Set while the header stores a fetched photo: that write asks for nothing more.
    bool _storingPhoto = false;
    bool _disposed = false;
};

} // namespace editor::header
