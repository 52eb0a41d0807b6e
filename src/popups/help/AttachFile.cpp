/*
 * Holds at most one chosen file and keeps the display in step with it. A drop and a browse both
 * store selectedFile and then call selected(), which judges the file through check(); unselecting
 * clears selectedFile and then calls unselected(). These two methods swap the icon, the label text
 * and the drop listener, and dispatch CHANGE last, so a listener reads settled values of
 * selectedFile and wrong. The SELECT and CANCEL listeners on the open dialog are attached for one
 * browse at a time.
 */
#include "platform/MouseEvent.h"
#include "popups/help/AttachFile.h"

#include "common/ui/Col.h"
#include "common/ui/Spacer.h"
#include "language/LanguageManager.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Trace.h"
#include "popups/help/HelpStyle.h"
#include "settings/ApplicationSettings.h"
#include "utils/StringUtil.h"

#include <cstdio>

#include <sys/stat.h>

namespace popups::help {

using language::LanguageManager;

namespace {

// Pads to six digits, because a colour with a small red part would otherwise lose its leading
// zero: 0x02A9F4 gives "02A9F4".
std::string hex(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", color);
    return text;
}

// Searches on from behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, since an empty one matches everywhere and the
// loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A home folder that cannot be determined is no reason to fail: the dialog is then created with an
// empty path.
std::string documentsFolder() {
    try {
        return settings::ApplicationSettings::homeFolder() + "/Documents";
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Creation takes two steps because init reaches addDropListener, which needs a shared owner for
// its weak pointer; that owner does not exist inside the constructor.
std::shared_ptr<AttachFile> AttachFile::create(double width, double height) {
    std::shared_ptr<AttachFile> picker(new AttachFile());
    picker->init(width, height);
    return picker;
}

void AttachFile::init(double width, double height) {
    const double w = width - 3.5;
    _fileImage = common::ui::Image::create("assets:icon_new");
    _exportImage = common::ui::Image::create("help:help_upload.svg");
    _documents = platform::FileDialog::create(documentsFolder());
    wrong = false;
    selectedFile = nullptr;
    _box = common::ui::Box::create(nullptr, w, 24, 0, 1, 0, 0, "center", "middle");
    _label = common::ui::Label::create({}, HelpStyle::helpWhiteButton(), w, 13, 0, 1, 0, true, "center");
    _exportImage->set_color(ACCENT_COLOR);
    _fileImage->set_color(ACCENT_COLOR);
    _unselect = common::ui::Image::create("filelist:filedialog_close_icon.svg", true, UNSELECT_ICON_SIZE, UNSELECT_ICON_SIZE);
    _unselect->setButtonMode(true);
    _unselect->set_color(ACCENT_COLOR);
    _label->textField->addEventListener(platform::TextEvent::LINK, platform::listener(this, &AttachFile::linkHandler));
    _unselect->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AttachFile::unselectClickHandler));
    const common::ui::Ordered::Items items{_box, common::ui::Spacer::create(1, 6), _label, common::ui::Spacer::create(1, 6),
                                           common::ui::Box::create(_unselect, w, 15, 0, 1, 0, 0, "center", "middle")};
    Box::init(common::ui::Col::create(&items), w, height, BACKGROUD_COLOR, 1, 3, 0, "center", "middle");
    // Comes last, as it uses the box, label and icons built above. Its CHANGE event fires before
    // create returns, so the creator cannot hear this first one.
    unselected();
}

// The translated sentence carries the action markers itself, so each language can place the link
// where its grammar needs it. Both markers are replaced separately; a text without them comes back
// unchanged.
std::string AttachFile::setActionLink(const std::string& text, const std::string& action) {
    std::string out = text;
    replaceAll(out, "<action>", "<a href=\"event:" + action + "\"><font color=\"#" + hex(ACCENT_COLOR) + "\"><b>");
    replaceAll(out, "</action>", "</b></font></a>");
    return out;
}

std::string AttachFile::actionLink(const std::string& text, const std::string& action) {
    return "<a href=\"event:" + action + "\">" + marked(text, ACCENT_COLOR) + "</a>";
}

std::string AttachFile::marked(const std::string& text, std::uint32_t color) {
    return "<font color=\"#" + hex(color) + "\"><b>" + text + "</b></font>";
}

// A text of exactly maxLength characters is kept whole. With the default of 32, a name of 33
// characters becomes its first 29 and three dots, again 32. maxLength must be at least 3, or the
// subtraction below wraps around.
std::string AttachFile::limitTextLength(const std::string& text, std::size_t maxLength) {
    // Counted in characters, not bytes, so a name is never cut inside a letter.
    std::size_t characters = 0, cut = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so cut can
        // fall only on a character's first byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == maxLength - 3) cut = i;
        ++characters;
    }
    if (characters <= maxLength) return text;
    return text.substr(0, cut) + "...";
}

std::string AttachFile::sizeText(std::uint64_t bytes) {
    // Multiplies before the integer division to keep two decimals. Sizes below 10486 bytes give 0,
    // and 10485760 bytes give 1000 hundredths, shown as 10.
    const std::uint64_t hundredths = bytes * DECIMAL / BYTES_IN_MB;
    return platform::formatNumber(double(hundredths) / double(DECIMAL));
}

// Shows the empty state but leaves selectedFile alone; the handlers clear it first. Calling it
// while already empty is harmless for the drop listener, which is registered once.
void AttachFile::unselected() {
    _unselect->setVisible(false);
    wrong = false;
    lineStyle(0.75, ACCENT_COLOR);
    _box->set_content(_exportImage);
    _label->textField->setHtmlText(setActionLink(
        LanguageManager::t("Drag & drop or click to <action>browse</action> and upload your file", "10201"), "browse"));
    addDropListener();
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void AttachFile::selected() {
    // A browse whose event target is not a file dialog ends here with no file, leaving the display
    // as it was and raising no CHANGE.
    if (!selectedFile) return;
    _unselect->setVisible(true);
    _box->set_content(_fileImage);
    check();
    removeDropListener();
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

// Reads the file's state from disk at each call, so calling it again notices a file that has since
// grown or gone. It updates wrong, the outline and the label, but raises no CHANGE itself.
void AttachFile::check() {
    if (!selectedFile) return;
    struct stat info {};
    const bool exists = ::stat(selectedFile->path().c_str(), &info) == 0;
    // A failed stat counts as size 0, so a missing file cannot enter the size branch and reaches
    // its own message.
    const std::uint64_t size = exists ? std::uint64_t(info.st_size) : 0;
    std::string message;
    // The limit itself is allowed: 10485760 bytes pass, 10485761 do not.
    if (size > SIZE_LIMIT) {
        message = LanguageManager::t("The file is too large, please select another one (limit {size} mb)", "10204");
        replaceAll(message, "{size}", std::to_string(SIZE_LIMIT_MB));
    } else if (!exists) {
        message = LanguageManager::t("The file has been deleted, please select another one", "10206");
    } else if (!S_ISREG(info.st_mode)) {
        // Folders, pipes, sockets and devices: none can be sent as a file.
        message = LanguageManager::t("Directories are not supported, please select a file", "10207");
    }
    // The message doubles as the verdict: an empty one means that no test objected.
    wrong = !message.empty();
    lineStyle(0.75, wrong ? WRONG_COLOR : 0x000000);
    // Shortening has to come before escaping, otherwise the cut could split an escape sequence.
    std::string first = LanguageManager::t("Selected file: {file} ({size} mb)", "10203");
    // The name is data: shortened, then shown literally.
    replaceAll(first, "{file}", utils::StringUtil::escapeHtml(limitTextLength(selectedFile->name())));
    replaceAll(first, "{size}", sizeText(size));
    _label->textField->setHtmlText(first + "\n" + (wrong ? marked(message, WRONG_COLOR) + "\n" : std::string()));
}

void AttachFile::linkHandler(platform::TextEvent& event) {
    if (event.text == "browse") {
        // One browse at a time: a second click while the dialog is open must not attach the
        // listeners again.
        if (_documents->isOpen()) return;
        // Attached before the dialog opens so that its answer cannot be missed, and taken off
        // again if opening throws, since then neither SELECT nor CANCEL will do it.
        addDocumentsListeners();
        try {
            _documents->browseForOpen(LanguageManager::t("Select file for upload", "10205"), _documents->path());
        } catch (const std::exception& e) {
            removeDocumentsListeners();
            platform::trace(std::string("AttachFile: the open dialog failed: ") + e.what());
        }
    } else if (event.text == "unselect") {
        selectedFile = nullptr;
        unselected();
    } else {
        platform::trace("AttachFile: unsupported link action: " + event.text);
    }
}

void AttachFile::browseSelectHandler(platform::Event& event) {
    removeDocumentsListeners();
    auto* target = dynamic_cast<platform::FileDialog*>(event.target());
    // The listeners sit on _documents, so the chosen file is that same dialog object, not a copy.
    // A dropped file gets a dialog object of its own.
    selectedFile = target ? std::static_pointer_cast<platform::FileDialog>(target->shared_from_this()) : nullptr;
    selected();
}

void AttachFile::browseCancelHandler() { removeDocumentsListeners(); }

void AttachFile::dropFileHandler(const std::string& path) {
    selectedFile = platform::FileDialog::create(path);
    selected();
}

void AttachFile::unselectClickHandler() {
    selectedFile = nullptr;
    unselected();
}

// Registers at most once; _dropListener holds the id and also serves as the sign that the zone is
// empty. Without a running application nothing is registered and browsing still works.
void AttachFile::addDropListener() {
    auto* app = platform::Application::current();
    if (!app || _dropListener) return;
    // The application keeps the callback, so it holds the picker weakly; a strong pointer would
    // keep the picker alive until the listener is removed.
    std::weak_ptr<AttachFile> self = sharedAs<AttachFile>();
    _dropListener = app->addFileDropListener([self](const std::string& path) {
        auto picker = self.lock();
        // Several files dropped together arrive one by one; only the first finds the zone empty.
        if (picker && picker->_dropListener) picker->dropFileHandler(path);
    });
}

void AttachFile::removeDropListener() {
    if (!_dropListener) return;
    if (auto* app = platform::Application::current()) app->removeFileDropListener(*_dropListener);
    // The id is forgotten even when the application is already gone, so that a later
    // addDropListener can register anew.
    _dropListener.reset();
}

void AttachFile::addDocumentsListeners() {
    _documents->addEventListener(platform::Event::SELECT, platform::listener(this, &AttachFile::browseSelectHandler));
    _documents->addEventListener(platform::Event::CANCEL, platform::listener(this, &AttachFile::browseCancelHandler));
}

void AttachFile::removeDocumentsListeners() {
    _documents->removeEventListener(platform::Event::SELECT, platform::listener(this, &AttachFile::browseSelectHandler));
    _documents->removeEventListener(platform::Event::CANCEL, platform::listener(this, &AttachFile::browseCancelHandler));
}

// Takes back the application-wide drop listener as well as those on the picker's own parts. A
// browse still open at this point no longer reports its result here.
void AttachFile::dispose() {
    removeDropListener();
    removeDocumentsListeners();
    _label->textField->removeEventListener(platform::TextEvent::LINK, platform::listener(this, &AttachFile::linkHandler));
    _unselect->removeEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &AttachFile::unselectClickHandler));
}

} // namespace popups::help
