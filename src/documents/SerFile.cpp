/*
 * Stores a tree of item records in one binary file and reads it back. Writing flattens the tree
 * parent first into a byte string; reading walks the same layout with a bounds-checked cursor and
 * fills the root in place. A process-wide table keeps the bytes last written to each path, so a
 * read can skip the disk while the file is still the one written. writeLater only places bytes in
 * that table, and they reach the disk when flush is called. The object's mutex covers whole
 * operations, the table's own mutex single lookups and changes.
 */
#include "documents/SerFile.h"

#include "documents/FileIdentity.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace utils {
namespace {

// Bytes last written to each path by this process, with the identity of the file they went into.
class MemoryTable {
public:
    struct Entry {
        std::shared_ptr<const std::string> bytes;
        // None when the file could not be looked up after its write, or when held bytes had no
        // entry before them.
        std::optional<FileIdentity> file;
        bool held = false;   // not written to the file yet
    };
    // One table for all SerFile objects, so bytes written through one are found by another with
    // the same path string.
    static MemoryTable& get() {
        static MemoryTable table;
        return table;
    }
    // Returns a copy: the caller uses it without the lock, and the shared pointer keeps the bytes
    // alive if the entry is replaced meanwhile.
    std::optional<Entry> find(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(path);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    void put(const std::string& path, Entry entry) {
        std::lock_guard lock(mutex_);
        entries_[path] = std::move(entry);
    }
    void drop(const std::string& path) {
        std::lock_guard lock(mutex_);
        entries_.erase(path);
    }
    // Drops the entry only while it still holds these bytes (a write since has its own).
    void dropStale(const std::string& path, const std::shared_ptr<const std::string>& bytes) {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(path);
        // Compares pointers, not contents: a newer write of identical bytes has its own buffer and
        // stays.
        if (it != entries_.end() && it->second.bytes == bytes) entries_.erase(it);
    }

private:
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

constexpr const char* damaged = "deserializeFileSystemItemData(): damaged data";

// Codes stored in the file, so they must stay the inverse of kindFromCode: VIRTUAL(2) is written
// as 5 and read back as 5 - 3 = 2. Kinds without a code, such as CREATE_FOLDER, throw.
int kindCode(const FileSystemItemDataType& type) {
    switch (type.index()) {
    case FileSystemItemDataType::ROOT_INDEX: return 0;
    case FileSystemItemDataType::LOCAL_INDEX: return 1;
    case FileSystemItemDataType::CLOUD_INDEX: return 2;
    case FileSystemItemDataType::LOCAL_CLOUD_INDEX: return 3;
    case FileSystemItemDataType::VIRTUAL_INDEX:
        if (type.argument() >= 1 && type.argument() <= 3) return 3 + type.argument();
        break;
    default: break;
    }
    throw std::runtime_error("serializeFileSystemItemData(): invalid item data type: " + type.toString());
}

FileSystemItemDataType kindFromCode(std::uint8_t code) {
    switch (code) {
    case 0: return FileSystemItemDataType::ROOT;
    case 1: return FileSystemItemDataType::LOCAL;
    case 2: return FileSystemItemDataType::CLOUD;
    case 3: return FileSystemItemDataType::LOCAL_CLOUD;
    case 4: case 5: case 6: return FileSystemItemDataType::VIRTUAL(code - 3);
    default: throw std::runtime_error("deserializeFileSystemItemData(): invalid item data type");
    }
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": " + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error(path + ": read failed");
    return std::move(bytes).str();
}

} // namespace

// pos_ moves only after this check, so it never passes the end and the subtraction cannot wrap.
void SerFile::Input::need(std::size_t count) const {
    if (count > bytes_.size() - pos_) throw std::runtime_error(damaged);
}

std::uint8_t SerFile::Input::byte() {
    need(1);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
}

std::int32_t SerFile::Input::int32() {
    need(4);
    std::uint32_t value = 0;
    // Lowest byte first, whatever the machine's own order: 2C 01 00 00 is 44 + 1 * 256 = 300. The
    // cast to an unsigned byte stops a high byte from extending its sign over the others.
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(value);
}

std::string SerFile::Input::bytes(std::size_t count) {
    need(count);
    std::string value(bytes_.substr(pos_, count));
    pos_ += count;
    return value;
}

std::string SerFile::Input::text() {
    const std::int32_t length = int32();
    // A negative length would become a huge size_t in the cast below.
    if (length < 0) throw std::runtime_error(damaged);
    return bytes(static_cast<std::size_t>(length));
}

SerFile::SerFile(std::string filePath, FileSystemItemDataPtr root)
    : _filePath(std::move(filePath)), _root(std::move(root)) {}

// Bytes held by writeLater count as existing before there is a file. Takes no _mutex, because
// remove calls it with that mutex locked.
bool SerFile::exists() const {
    if (MemoryTable::get().find(_filePath)) return true;
    struct stat st {};
    return ::stat(_filePath.c_str(), &st) == 0;
}

void SerFile::read() {
    std::lock_guard lock(_mutex);
    std::shared_ptr<const std::string> bytes;
    if (const auto entry = MemoryTable::get().find(_filePath)) {
        // Another process may have replaced the file since: its tree, not the one this process wrote, is current
        // (and callers judge the tree by the file's time).
        const auto file = entry->held ? std::nullopt : FileIdentity::of(_filePath);
        // Held bytes are newer than the file, so they win without a look at it. Otherwise the
        // remembered bytes serve when the file is gone or has the identity recorded at its write.
        if (entry->held || !file || file == entry->file) bytes = entry->bytes;
        else MemoryTable::get().dropStale(_filePath, entry->bytes);
    }
    if (!bytes) bytes = std::make_shared<const std::string>(readWholeFile(_filePath));
    Input input(*bytes);
    deserializeFileSystemItemData(input, _root, 0);
}

void SerFile::write(std::optional<std::int64_t> modifiedSecond) {
    std::lock_guard lock(_mutex);
    auto bytes = std::make_shared<std::string>();
    // Serialized before the file is touched: a kind without a code or an overlong text throws here
    // and leaves both file and table as they were.
    serializeFileSystemItemData(*bytes, *_root);
    writeFile(*bytes);
    if (modifiedSecond) {
        // Unset, the file keeps the time of its write, which is only later than asked.
        const timespec times[2] = {{*modifiedSecond, 0}, {*modifiedSecond, 0}};
        ::utimensat(AT_FDCWD, _filePath.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // The identity is taken after the time is set. Taken earlier, it would hold the old time, and
    // the next read would drop the entry and go to the disk.
    MemoryTable::get().put(_filePath, {std::move(bytes), FileIdentity::of(_filePath)});
}

void SerFile::writeFile(const std::string& bytes) {
    // A torn cache file is only rebuilt, so it is not worth an fsync.
    platform::AtomicWriteOptions options;
    options.fsync = false;
    const auto written = platform::writeFileAtomic(_filePath, bytes, options);
    if (!written) throw std::runtime_error(written.error);
}

// Later reads in this process see the new tree at once. A second call before flush replaces the
// held bytes, so just the last tree is written.
void SerFile::writeLater() {
    std::lock_guard lock(_mutex);
    auto bytes = std::make_shared<std::string>();
    serializeFileSystemItemData(*bytes, *_root);
    const auto entry = MemoryTable::get().find(_filePath);
    MemoryTable::get().put(_filePath, {std::move(bytes), entry ? entry->file : std::nullopt, true});
}

void SerFile::flush() {
    std::lock_guard lock(_mutex);
    const auto entry = MemoryTable::get().find(_filePath);
    if (!entry || !entry->held) return;
    writeFile(*entry->bytes);
    // Put back with held at its default of false. If the write above throws, this is not reached
    // and the bytes stay held for another flush.
    MemoryTable::get().put(_filePath, {entry->bytes, FileIdentity::of(_filePath)});
}

void SerFile::remove() {
    std::lock_guard lock(_mutex);
    if (!exists()) return;
    // Dropped along with the file, or exists and read would go on finding the tree. A tree that
    // was only held has no file, hence ENOENT is no failure.
    MemoryTable::get().drop(_filePath);
    if (::unlink(_filePath.c_str()) != 0 && errno != ENOENT)
        throw std::runtime_error(_filePath + ": " + std::strerror(errno));
}

// Reads one record, then for a folder its child count and the children, each with its own subtree.
// This order must mirror serializeFileSystemItemData, as nothing in the data marks where a record
// begins.
void SerFile::deserializeFileSystemItemData(Input& input, const FileSystemItemDataPtr& item, int depth) {
    // Bounds the recursion, so damaged data that nests folders endlessly ends in an exception and
    // not in a stack overflow.
    if (depth > MAX_DEPTH) throw std::runtime_error(damaged);
    deserializeProperties(input, *item);
    if (!item->folder) return;
    // Zero or a negative count leaves an empty list. A count too large for the data ends when a
    // child's read runs out of bytes.
    const std::int32_t count = input.int32();
    auto children = std::make_shared<FileSystemItemList>();
    item->set_children(children);
    for (std::int32_t i = 0; i < count; ++i) {
        auto child = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
        child->parent = item;
        children->push_back(child);
        deserializeFileSystemItemData(input, child, depth + 1);
    }
}

void SerFile::serializeFileSystemItemData(std::string& output, const FileSystemItemData& item) {
    serializeProperties(output, item);
    if (!item.folder) return;
    const auto children = item.get_children();
    // A folder never listed is written like an empty one, so after reading it has an empty list
    // and no longer null.
    writeInt32(output, children ? static_cast<std::int64_t>(children->size()) : 0);
    if (!children) return;
    for (const auto& child : *children) serializeFileSystemItemData(output, *child);
}

void SerFile::deserializeProperties(Input& input, FileSystemItemData& item) {
    item.type = kindFromCode(input.byte());
    item.fileName = input.text();
    item.filePath = input.text();
    // No date (length 0 or less) keeps the record's own.
    const std::int32_t dateLength = input.int32();
    // An empty date is also written with length 0, so it comes back as no date.
    if (dateLength > 0) item.date = input.bytes(static_cast<std::size_t>(dateLength));
    item.timestamp = input.int32();
    deserializeFlags(input.byte(), item);
}

void SerFile::deserializeFlags(std::uint8_t flags, FileSystemItemData& item) {
    // Bit 0 marks a folder and decides whether a child count follows; the other bits are ignored.
    item.folder = (flags & 1) != 0;
}

// A LOCAL file "a" at "/a" without a date takes 21 bytes: kind 1, name 4 + 1, path 4 + 2, date
// length 4, time 4, flags 1.
void SerFile::serializeProperties(std::string& output, const FileSystemItemData& item) {
    writeByte(output, static_cast<std::uint8_t>(kindCode(item.type)));
    writeText(output, item.fileName);
    writeText(output, item.filePath);
    writeText(output, item.date.value_or(std::string()));
    writeInt32(output, item.timestamp);
    writeByte(output, serializeFlags(item));
}

std::uint8_t SerFile::serializeFlags(const FileSystemItemData& item) {
    return item.folder ? 1 : 0;
}

void SerFile::writeByte(std::string& output, std::uint8_t value) {
    output.push_back(static_cast<char>(value));
}

void SerFile::writeText(std::string& output, const std::string& text) {
    // A longer text would get a negative length, which the reader refuses.
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::runtime_error("serializeFileSystemItemData(): text too long");
    writeInt32(output, static_cast<std::int64_t>(text.size()));
    output += text;
}

void SerFile::writeInt32(std::string& output, std::int64_t value) {
    // Shifting the unsigned form is well defined for negatives too: an unknown time of -1 becomes
    // FF FF FF FF and reads back as -1.
    const auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    for (int i = 0; i < 4; ++i) output.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

} // namespace utils
