/*
 * Keeps a byte vector and one public position that reads and writes share: a write lands at the
 * position, overwriting or extending, and a read copies onwards from it. Both move it forward, so
 * reading back what was just written needs the position set back first.
 */
#include "platform/ByteArray.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

void ByteArray::clear() {
    bytes_.clear();
    position = 0;
}

void ByteArray::writeBytes(std::string_view bytes) {
    // A position past the end is allowed: the gap up to it is filled with zeros.
    if (position + bytes.size() > bytes_.size()) bytes_.resize(position + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + std::ptrdiff_t(position));
    position += bytes.size();
}

void ByteArray::writeBytes(const ByteArray& source, std::size_t offset, std::size_t length) {
    const std::string_view all = source.view();
    if (offset > all.size()) throw std::out_of_range("ByteArray::writeBytes: offset past the end");
    writeBytes(all.substr(offset, length == 0 ? std::string_view::npos : length));
}

void ByteArray::readBytes(ByteArray& target, std::size_t offset, std::size_t length) {
    const std::size_t available = bytes_.size() - std::min(position, bytes_.size());
    if (length == 0) length = available;
    if (length > available) throw std::out_of_range("ByteArray::readBytes: not enough bytes");
    // The write into target goes through its position, so that is put back afterwards; only this
    // array's position moves on.
    const std::size_t keep = target.position;
    target.position = offset;
    target.writeBytes(view().substr(position, length));
    target.position = keep;
    position += length;
}

} // namespace platform
