/*
 * Carries a document that could not be read together with its path, text and cause, and turns
 * these into a message and a report. The report describes the content by size, hash and a short
 * beginning.
 */
#include "documents/CorruptFile.h"

#include "utils/TextScan.h"

#include <mbedtls/sha256.h>

#include <array>
#include <cstdio>

namespace utils {
namespace {

std::string sha256Hex(const std::string& text) {
    std::array<unsigned char, 32> digest{};
    // The last argument 0 selects SHA-256; 1 would select SHA-224.
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data(), 0);
    std::string hex;
    // Two hex digits and the terminating zero.
    char buf[3];
    for (const unsigned char b : digest) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        hex += buf;
    }
    return hex;
}

// At most `limit` bytes, never ending inside a UTF-8 character.
std::string_view prefix(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + text::utf8Length(static_cast<unsigned char>(text[end]));
        // With a limit of 256, a three-byte character starting at byte 255 would end at 258, so
        // the prefix stops at 255.
        if (next > limit) break;
        end = next;
    }
    return text.substr(0, end);
}

} // namespace

CorruptFile::CorruptFile(const std::string& message, std::string path, std::string content, std::exception_ptr cause)
    : std::runtime_error(message), filePath(std::move(path)), fileContent(std::move(content)), previous(cause) {}

std::string CorruptFile::previousMessage() const {
    // std::rethrow_exception must not be given a null pointer.
    if (!previous) return {};
    try {
        std::rethrow_exception(previous);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string CorruptFile::reportContent() const {
    if (fileContent == NO_CONTENT) return NO_CONTENT;
    return std::to_string(fileContent.size()) + " bytes, SHA-256 " + sha256Hex(fileContent) + ", begins: " +
           std::string(prefix(fileContent, REPORT_PREFIX_BYTES));
}

} // namespace utils
