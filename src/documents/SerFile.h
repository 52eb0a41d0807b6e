#pragma once

#include "documents/FileSystemItemData.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace utils {

// A tree of item records kept in a compact binary cache file (little-endian, counted UTF-8 texts), read and
// written whole. Bytes written in this process are kept in a process-wide table and served to later reads of the
// same path while the file there is still the one they were written to (or is gone): a file another process wrote
// since is read from the disk. Bytes held for a later write are served to every read until they are written.
// Failures are thrown (std::runtime_error).
class SerFile {
public:
    // Nesting deeper than this is treated as a damaged file.
    static constexpr int MAX_DEPTH = 1024;

    SerFile(std::string filePath, FileSystemItemDataPtr root);
    virtual ~SerFile() = default;

    // The table holds the path, or a file is there. Never throws.
    bool exists() const;
    // Fills the root record in place from the table's bytes, else from the file.
    void read();
    // Replaces the file with the root's tree, then the table's entry; on failure both stay as they were. With a
    // second given, the file's modification time is set to it.
    void write(std::optional<std::int64_t> modifiedSecond = std::nullopt);
    // Puts the root's tree in the table only; the file follows at the next write or flush of the path.
    void writeLater();
    // Writes what writeLater held, if anything. Nothing held: nothing happens.
    void flush();
    // Drops the table's entry and deletes the file.
    void remove();

protected:
    class Input {
    public:
        explicit Input(std::string_view bytes) : bytes_(bytes) {}
        std::uint8_t byte();
        std::int32_t int32();
        std::string bytes(std::size_t count);
        // A 4-byte length, then that many bytes; a negative length is damage.
        std::string text();

    private:
        void need(std::size_t count) const;
        std::string_view bytes_;
        std::size_t pos_ = 0;
    };

    virtual void deserializeProperties(Input& input, FileSystemItemData& item);
    virtual void deserializeFlags(std::uint8_t flags, FileSystemItemData& item);
    virtual void serializeProperties(std::string& output, const FileSystemItemData& item);
    virtual std::uint8_t serializeFlags(const FileSystemItemData& item);

    static void writeByte(std::string& output, std::uint8_t value);
    // The low 32 bits, two's complement.
    static void writeInt32(std::string& output, std::int64_t value);
    static void writeText(std::string& output, const std::string& text);

private:
    void deserializeFileSystemItemData(Input& input, const FileSystemItemDataPtr& item, int depth);
    void serializeFileSystemItemData(std::string& output, const FileSystemItemData& item);
    void writeFile(const std::string& bytes);

    std::mutex _mutex;
    std::string _filePath;
    FileSystemItemDataPtr _root;
};

} // namespace utils
