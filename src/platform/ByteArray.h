#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Growable bytes with a read/write position.
class ByteArray {
public:
    std::size_t length() const { return bytes_.size(); }
    // Empties the bytes and puts the position back to 0.
    void clear();
    // Writes at the position (growing as needed) and moves it past what was written.
    void writeBytes(std::string_view bytes);
    // `length` bytes of `source` from `offset` (0: all from offset on).
    void writeBytes(const ByteArray& source, std::size_t offset = 0, std::size_t length = 0);
    void writeUtf8(std::string_view text) { writeBytes(text); }
    // Reads `length` bytes (0: all that follow the position) into `target` at `offset`; throws std::out_of_range
    // when fewer follow.
    void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t length = 0);
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

    std::size_t position = 0;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform
