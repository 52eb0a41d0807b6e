/*
 * Turns an item kind into text, adding the argument in parentheses for VIRTUAL alone.
 */
#include "documents/FileSystemItemDataType.h"

namespace utils {

std::string FileSystemItemDataType::toString() const {
    // Indexed by index_, so the order must match Index.
    static constexpr const char* names[] = {"ROOT", "LOCAL", "CLOUD", "LOCAL_CLOUD", "CREATE_FOLDER", "VIRTUAL"};
    std::string text = names[index_];
    if (isVirtual()) text += "(" + std::to_string(argument_) + ")";
    return text;
}

} // namespace utils
