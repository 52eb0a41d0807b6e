#pragma once

#include <functional>
#include <optional>
#include <string>

namespace popups {

// Offers bytes in the native save dialog under a suggested name. The dialog holds itself only weakly, so it is kept
// here until it answers; then the file-dialog mask goes and `answered` gets nothing (saved or cancelled) or the
// reason the write failed.
void offerBytesToSave(std::string bytes, const std::string& suggestedName,
                      std::function<void(const std::optional<std::string>& failure)> answered);

} // namespace popups
