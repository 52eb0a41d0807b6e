/*
 * Turns a font's asset path into its registered name, asking the asset system on each call.
 */
#include "constants/FontPath.h"

#include "platform/Assets.h"
#include "platform/Error.h"

namespace constants {

std::string FontPath::getName() const {
    const auto font = platform::Assets::getFont(path_);
    if (!font)
        throw platform::Error("No font asset \"" + path_ + "\"");
    return font->name;
}

} // namespace constants
