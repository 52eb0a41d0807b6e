#pragma once

#include <functional>
#include <optional>
#include <string>

namespace popups {

// Why bytes offered for saving were not saved: the reason, the file the save dialog tried to write when it named
// one (empty when the dialog itself failed before naming a file), and the name it was offered.
struct SaveFailure {
    std::string reason;
    std::string path;
    std::string offeredName = {};
};

// Offers bytes in the native save dialog under a suggested name. The dialog holds itself only weakly, so it is kept
// here until it answers; then the file-dialog mask goes and `answered` gets nothing (saved or cancelled) or why the
// write failed.
void offerBytesToSave(std::string bytes, const std::string& suggestedName,
                      std::function<void(const std::optional<SaveFailure>& failure)> answered);

// The HTML message of a stop alert for a failed save: the headline, the file and the folder it was to be written
// in (when known; else the name offered), then the reason. Every value is escaped.
std::string saveFailureMessage(const std::string& headline, const SaveFailure& failure);

} // namespace popups
