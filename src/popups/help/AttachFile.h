#pragma once

#include "common/ui/Box.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "platform/FileDialog.h"
#include "platform/TextEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace popups::help {

// The support message's attachment: a drop zone (a file dropped anywhere on the window, only while empty, the
// first of several) with a "browse" link to the open dialog. Shows the chosen file's name and size, refuses files
// over 10 MB, missing ones and anything not a regular file, and raises "change" on every change of the choice.
class AttachFile : public common::ui::Box {
    PLATFORM_CLASS(AttachFile)

    static constexpr int SIZE_LIMIT_MB = 10;
    static constexpr std::uint64_t DECIMAL = 100;
    static constexpr std::uint64_t BYTES_IN_MB = 1048576;
    static constexpr std::uint64_t SIZE_LIMIT = 10485760;
    static constexpr double UNSELECT_ICON_SIZE = 15;
    static constexpr std::uint32_t ACCENT_COLOR = 0x02A9F4;
    static constexpr std::uint32_t BACKGROUD_COLOR = 0xF8FCFF;
    static constexpr std::uint32_t WRONG_COLOR = 0xF40202;

    static std::shared_ptr<AttachFile> create(double width, double height);

    void check();
    void unselected();
    void selected();
    void dispose();
    void addDropListener();
    void removeDropListener();
    void addDocumentsListeners();
    void removeDocumentsListeners();

    void dropFileHandler(const std::string& path);
    void linkHandler(platform::TextEvent& event);
    void browseSelectHandler(platform::Event& event);
    void browseCancelHandler();
    void unselectClickHandler();

    static std::string setActionLink(const std::string& text, const std::string& action);
    static std::string actionLink(const std::string& text, const std::string& action);
    static std::string marked(const std::string& text, std::uint32_t color);
    static std::string limitTextLength(const std::string& text, std::size_t maxLength = 32);
    // Megabytes with at most two decimals, truncated: 1500000 bytes give "1.43".
    static std::string sizeText(std::uint64_t bytes);

    std::shared_ptr<platform::FileDialog> selectedFile;
    bool wrong = false;
    std::shared_ptr<platform::FileDialog> _documents;
    std::shared_ptr<common::ui::Image> _exportImage;
    std::shared_ptr<common::ui::Image> _fileImage;
    std::shared_ptr<common::ui::Box> _box;
    std::shared_ptr<common::ui::Label> _label;
    std::shared_ptr<common::ui::Image> _unselect;

protected:
    AttachFile() = default;
    void init(double width, double height);

private:
    std::optional<std::uint64_t> _dropListener;
};

} // namespace popups::help
