#pragma once

#include "journal/CloudDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace utils {

// A row's path, kind and move origin, as a conversion matches the rows with the cloud's change lists.
struct PathOriginRecord {
    std::optional<std::string> filePath;
    bool folder = false;
    std::optional<std::string> filePathMovedFromOrigin;
};

// A connection of its own to a journal file, apart from the root's shared journal (CloudDatabase) and used by one
// thread: the layout probe and the conversion of a first-version journal. The file is never created. Every
// operation but the probes throws std::runtime_error with the database's message.
class CloudDatabaseConnection {
public:
    enum class Access { READ_ONLY, READ_WRITE };
    class Statement;

    CloudDatabaseConnection(const std::string& path, Access access);
    ~CloudDatabaseConnection();
    CloudDatabaseConnection(const CloudDatabaseConnection&) = delete;
    CloudDatabaseConnection& operator=(const CloudDatabaseConnection&) = delete;

    // Again is harmless; a statement still made on it keeps the file open until it ends.
    void close();

    // Whether the layout's probe statement prepares and takes its first step: nothing when it does, else the
    // database's error text.
    std::optional<std::string> currentLayoutError();
    std::optional<std::string> firstVersionLayoutError();

    // The row count's text read as a floating-point number; 0 without a row.
    double countRows();
    // Every row of a first-version journal, in the order the table gives them. Its only cloud id (the move
    // origin's) is -1 for NULL, 0 for text that is no number; the time is 0 when it is no number.
    std::vector<CloudActionRecord> readFirstVersionRows();
    void begin();
    void commit();
    // Drops the rows that have neither a file's nor a folder's cloud id.
    void deleteRowsWithoutCloudId();

    // Writes first-version rows in the current layout, a row each; the statement is made once.
    class RowCopy {
    public:
        explicit RowCopy(CloudDatabaseConnection& connection);
        ~RowCopy();
        void add(const CloudActionRecord& row);

    private:
        std::unique_ptr<Statement> insert_;
    };

    // The rows' paths, kinds and move origins, in path order.
    class PathOriginReader {
    public:
        explicit PathOriginReader(CloudDatabaseConnection& connection);
        ~PathOriginReader();
        std::optional<PathOriginRecord> next();

    private:
        std::unique_ptr<Statement> read_;
    };

    // Gives rows the cloud's ids and folder rows the cloud's time, by path.
    class CloudIdWriter {
    public:
        explicit CloudIdWriter(CloudDatabaseConnection& connection);
        ~CloudIdWriter();
        // The id goes in the folder's or the file's column; the other becomes NULL.
        void setCloudId(const std::optional<std::string>& filePath, bool folder, std::int64_t cloudId);
        void setTimestamp(const std::optional<std::string>& filePath, std::int64_t timestamp);

    private:
        std::unique_ptr<Statement> setIds_;
        std::unique_ptr<Statement> setTimestamp_;
    };

private:
    std::optional<std::string> probeError(const char* sql);
    void exec(const char* sql);

    sqlite3* db_ = nullptr;
};

} // namespace utils
