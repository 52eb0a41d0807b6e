#include "popups/SaveBytesDialog.h"

#include "common/ui/Shell.h"
#include "language/LanguageManager.h"
#include "platform/FileDialog.h"
#include "platform/IoErrorEvent.h"
#include "platform/Listener.h"
#include "platform/Scheduler.h"
#include "utils/StringUtil.h"

#include <filesystem>
#include <memory>
#include <set>

namespace popups {

using platform::listener;

namespace {

using Answered = std::function<void(const std::optional<SaveFailure>&)>;

std::set<std::shared_ptr<platform::FileDialog>>& pendingDialogs() {
    static std::set<std::shared_ptr<platform::FileDialog>> dialogs;
    return dialogs;
}

void dialogAnswered(platform::FileDialog* dialog, const Answered& answered, const std::optional<SaveFailure>& failure) {
    common::ui::Shell::noAsyncMask();
    for (const char* type : {platform::Event::SELECT, platform::Event::CANCEL, platform::IoErrorEvent::IO_ERROR})
        dialog->removeEventListener(type, listener(dialog, type, [] {}));
    auto& pending = pendingDialogs();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->get() != dialog) continue;
        // Let go after this dispatch: the dialog is still sending the answer.
        platform::postToMainThread([kept = *it] {});
        pending.erase(it);
        break;
    }
    if (answered) answered(failure);
}

} // namespace

void offerBytesToSave(std::string bytes, const std::string& suggestedName, Answered answered) {
    auto dialog = platform::FileDialog::create();
    auto* raw = dialog.get();
    dialog->addEventListener(platform::Event::SELECT, listener(raw, platform::Event::SELECT, [raw, answered] {
                                 dialogAnswered(raw, answered, std::nullopt);
                             }));
    dialog->addEventListener(platform::Event::CANCEL, listener(raw, platform::Event::CANCEL, [raw, answered] {
                                 dialogAnswered(raw, answered, std::nullopt);
                             }));
    dialog->addEventListener(platform::IoErrorEvent::IO_ERROR,
                             listener(raw, platform::IoErrorEvent::IO_ERROR,
                                      [raw, answered, suggestedName](platform::IoErrorEvent& e) {
                                          dialogAnswered(raw, answered, SaveFailure{e.text, raw->failedPath(), suggestedName});
                                      }));
    pendingDialogs().insert(dialog);
    dialog->saveBytes(std::move(bytes), suggestedName);
}

std::string saveFailureMessage(const std::string& headline, const SaveFailure& failure) {
    using language::LanguageManager;
    using utils::StringUtil;
    std::string message = headline + "<br>";
    std::string reason = failure.reason;
    if (!failure.path.empty()) {
        const std::filesystem::path path(failure.path);
        const std::string name = path.filename().string();
        message += LanguageManager::t("File:") + " <b>" + StringUtil::escapeHtml(name) + "</b><br>" +
                   LanguageManager::t("Folder:") + " " + StringUtil::escapeHtml(path.parent_path().string()) + "<br>";
        // The folder is named above already: a reason that repeats the whole path says the file name instead.
        for (auto at = reason.find(failure.path); at != std::string::npos; at = reason.find(failure.path, at + name.size()))
            reason.replace(at, failure.path.size(), name);
    } else if (!failure.offeredName.empty()) {
        // The dialog failed before a file was chosen: the file is the one it was offered.
        message += LanguageManager::t("File:") + " <b>" + StringUtil::escapeHtml(failure.offeredName) + "</b><br>";
    }
    return message + StringUtil::escapeHtml(reason);
}

} // namespace popups
