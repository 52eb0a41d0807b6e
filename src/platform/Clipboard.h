#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system CLIPBOARD selection (text only) while SDL video runs; an in-process clipboard otherwise, as on the
// headless backend. UTF-8 is kept byte-exact. Main thread.
class Clipboard {
public:
    static void setText(std::string_view utf8);
    // Empty when the clipboard holds nothing or no text.
    static std::string getText();
    static bool hasText();
};

} // namespace platform
