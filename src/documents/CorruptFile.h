#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace utils {

// Where a coach sends a document the program cannot read.
inline constexpr const char* SUPPORT_EMAIL = "support@vellora.app";

// A drill or session file of another type, that cannot be read, or that is not XML with an element.
class CorruptFile : public std::runtime_error {
public:
    static constexpr const char* NO_CONTENT = "(null)";
    static constexpr std::size_t REPORT_PREFIX_BYTES = 256;

    CorruptFile(const std::string& message, std::string filePath, std::string fileContent,
                std::exception_ptr previous = nullptr);

    // The cause's message, empty without a cause.
    std::string previousMessage() const;
    // The content in the form that may leave the machine in an error report: its length, its SHA-256 and at most
    // its first 256 bytes (cut at a character boundary). The whole content stays for local use only.
    std::string reportContent() const;

    // The normalised path of the file.
    std::string filePath;
    // The text read, or "(null)" when nothing was read.
    std::string fileContent;
    std::exception_ptr previous;
};

} // namespace utils
