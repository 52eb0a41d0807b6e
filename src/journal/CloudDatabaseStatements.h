#pragma once

// Every statement the change journal runs; values are bound (?1, ?2, ...), never spliced into the text.
// The subtree test SUBSTR(filepath, 0, LENGTH(p) + 2) = p || '/' compares the first LENGTH(p) + 1 characters
// (SQLite's start 0 yields one character less), counted as SQLite counts text: code points, not bytes.
namespace utils::journalsql {

#define VL_RECORD_COLUMNS "filepath, folder, cloud_id, folder_cloud_id, action, timestamp, filepath_movedfrom, filepath_movedfromorigin"
#define VL_UNDER "SUBSTR(filepath, 0, LENGTH(?1) + 2) = ?1 || '/'"

inline constexpr const char* CURRENT_PROBE = "SELECT " VL_RECORD_COLUMNS " FROM files";
inline constexpr const char* FIRST_VERSION_PROBE = "SELECT filepath, folder, action, filepath_movedfrom, "
                                                   "filepath_movedfromorigin, cloudid_movedfromorigin, timestamp FROM files";

inline constexpr const char* RECORDS = "SELECT " VL_RECORD_COLUMNS " FROM files WHERE filepath = ?1 ORDER by filepath";
inline constexpr const char* ACTION_BY_FILE_ID = "SELECT action FROM files WHERE folder = 0 AND cloud_id = ?1";
inline constexpr const char* ACTION_BY_FOLDER_ID = "SELECT action FROM files WHERE folder = 1 AND folder_cloud_id = ?1";
inline constexpr const char* COUNT_UNDER_WITH_ACTION =
    "SELECT COUNT(*) AS count FROM files WHERE " VL_UNDER " AND action == ?2";
inline constexpr const char* COUNT_WITH_EITHER_ACTION =
    "SELECT COUNT(*) AS count FROM files WHERE action == ?1 OR action == ?2";
inline constexpr const char* HAS_FILE = "SELECT filepath FROM files WHERE filepath = ?1 AND folder = ?2";
inline constexpr const char* FILE_BY_FILE_ID = "SELECT filepath FROM files WHERE folder = 0 AND cloud_id = ?1";
inline constexpr const char* FILE_BY_FOLDER_ID = "SELECT filepath FROM files WHERE folder = 1 AND folder_cloud_id = ?1";
inline constexpr const char* FILE_BY_KIND_AND_ORIGIN =
    "SELECT filepath FROM files WHERE folder = ?2 AND filepath_movedfromorigin = ?1";
inline constexpr const char* FILE_BY_ORIGIN = "SELECT filepath FROM files WHERE filepath_movedfromorigin = ?1";
inline constexpr const char* MOVED_FROM_BY_FILE_ID =
    "SELECT filepath_movedfrom FROM files WHERE folder = 0 AND cloud_id = ?1";
inline constexpr const char* MOVED_FROM_BY_FOLDER_ID =
    "SELECT filepath_movedfrom FROM files WHERE folder = 1 AND folder_cloud_id = ?1";
inline constexpr const char* ORIGIN_BY_FILE_ID =
    "SELECT filepath_movedfromorigin FROM files WHERE folder = 0 AND cloud_id = ?1";
inline constexpr const char* ORIGIN_BY_FOLDER_ID =
    "SELECT filepath_movedfromorigin FROM files WHERE folder = 1 AND folder_cloud_id = ?1";
inline constexpr const char* IS_FOLDER = "SELECT folder FROM files WHERE filepath = ?1";
inline constexpr const char* FILES = "SELECT filepath, folder, cloud_id, folder_cloud_id, action, timestamp, "
                                     "filepath_movedfromorigin FROM files ORDER by filepath ASC";
inline constexpr const char* PATH_AND_UNDER =
    "SELECT filepath FROM files WHERE filepath = ?1 OR " VL_UNDER " ORDER by filepath";
inline constexpr const char* CLEAR_MOVED_BACK =
    "UPDATE files SET filepath_movedfrom = NULL, filepath_movedfromorigin = NULL WHERE filepath_movedfrom IS NOT NULL "
    "AND filepath_movedfromorigin IS NOT NULL AND filepath = filepath_movedfromorigin";
// Read for every transferred item, as CLEAR_MOVED_BACK runs: both walk MOVED_INDEX, which holds only the moved rows,
// and the few found are sorted afterwards (the order the path index gives, rowid breaking ties).
inline constexpr const char* MOVED = "SELECT " VL_RECORD_COLUMNS " FROM files WHERE filepath_movedfrom IS NOT NULL AND "
                                     "action != 'local_deleted' ORDER BY +filepath ASC, rowid ASC";
inline constexpr const char* SET_FILE_ID =
    "UPDATE files SET folder_cloud_id = NULL, cloud_id = ?2 WHERE folder = 0 AND filepath = ?1";
inline constexpr const char* SET_FOLDER_ID =
    "UPDATE files SET cloud_id = NULL, folder_cloud_id = ?2 WHERE folder = 1 AND filepath = ?1";
inline constexpr const char* SET_MOVE_MARKS =
    "UPDATE files SET filepath_movedfrom = ?2, filepath_movedfromorigin = ?3 WHERE filepath = ?1";
inline constexpr const char* ORIGIN_OF_PATH = "SELECT filepath_movedfromorigin FROM files WHERE filepath = ?1";
inline constexpr const char* DELETE_PATH = "DELETE FROM files WHERE filepath = ?1";
inline constexpr const char* INSERT =
    "INSERT INTO files (filepath,folder,cloud_id,folder_cloud_id,action,filepath_movedfrom,filepath_movedfromorigin,"
    "timestamp) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)";
inline constexpr const char* UNDER = "SELECT " VL_RECORD_COLUMNS " FROM files WHERE " VL_UNDER " ORDER by filepath";
inline constexpr const char* DELETE_UNDER = "DELETE FROM files WHERE " VL_UNDER;

// The conversion's statements: the first two also run on first-version journals.
inline constexpr const char* COUNT_ALL = "SELECT COUNT(*) AS count FROM files";
inline constexpr const char* PATHS_AND_ORIGINS = "SELECT filepath, folder, filepath_movedfromorigin FROM files ORDER BY filepath";
inline constexpr const char* SET_IDS = "UPDATE files SET cloud_id = ?2, folder_cloud_id = ?3 WHERE filepath = ?1";
inline constexpr const char* SET_TIMESTAMP = "UPDATE files SET timestamp = ?2 WHERE filepath = ?1";
inline constexpr const char* DELETE_WITHOUT_ID = "DELETE FROM files WHERE cloud_id IS NULL AND folder_cloud_id IS NULL";

// The rows of moves not yet sent, by path: without it the reads of moves above scan every row of the journal.
// Made when a journal of the current layout opens.
inline constexpr const char* MOVED_INDEX =
    "CREATE INDEX IF NOT EXISTS files_moved ON files (filepath) WHERE filepath_movedfrom IS NOT NULL";

// The digests of document texts, by cloud id, beside the rows: made when a journal of the current layout opens.
inline constexpr const char* DIGEST_TABLE = "CREATE TABLE IF NOT EXISTS text_digests (cloud_id INTEGER PRIMARY KEY, digest TEXT)";
inline constexpr const char* DIGEST_BY_ID = "SELECT digest FROM text_digests WHERE cloud_id = ?1";
inline constexpr const char* SET_DIGEST = "INSERT OR REPLACE INTO text_digests (cloud_id, digest) VALUES (?1, ?2)";

// The cloud's time each document's edit here was kept over (by cloud id), until the edit goes up: what the engine's
// decisions remember of it across a restart. Made when a journal of the current layout opens.
inline constexpr const char* EDITS_KEPT_TABLE = "CREATE TABLE IF NOT EXISTS edits_kept_over (cloud_id INTEGER PRIMARY KEY, "
                                                "cloud_time INTEGER NOT NULL)";
inline constexpr const char* EDITS_KEPT = "SELECT cloud_id, cloud_time FROM edits_kept_over";
inline constexpr const char* SET_EDIT_KEPT = "INSERT OR REPLACE INTO edits_kept_over (cloud_id, cloud_time) VALUES (?1, ?2)";
inline constexpr const char* DELETE_EDIT_KEPT = "DELETE FROM edits_kept_over WHERE cloud_id = ?1";

// The moves and renames under way, by the item's path before and after: held before the disk step, dropped in the
// commit of its rows, so a start after a kill finds each one cut short. Made when a journal of the current layout
// opens, beside the rows. `cloud` marks the engine's carrying out of a cloud move, which a start undoes; a table
// made before it gains the column (0: the store's own moves) as it opens.
inline constexpr const char* PENDING_MOVES_TABLE = "CREATE TABLE IF NOT EXISTS pending_moves (id INTEGER PRIMARY KEY, "
                                                   "from_path TEXT NOT NULL, to_path TEXT NOT NULL, folder INTEGER NOT NULL, "
                                                   "cloud INTEGER NOT NULL DEFAULT 0)";
inline constexpr const char* PENDING_MOVES_CLOUD_PROBE = "SELECT cloud FROM pending_moves LIMIT 0";
inline constexpr const char* PENDING_MOVES_ADD_CLOUD = "ALTER TABLE pending_moves ADD COLUMN cloud INTEGER NOT NULL DEFAULT 0";
inline constexpr const char* ADD_PENDING_MOVE = "INSERT INTO pending_moves (from_path, to_path, folder, cloud) VALUES (?1, ?2, ?3, ?4)";
inline constexpr const char* PENDING_MOVES = "SELECT id, from_path, to_path, folder, cloud FROM pending_moves ORDER BY id";
inline constexpr const char* DELETE_PENDING_MOVE = "DELETE FROM pending_moves WHERE id = ?1";

#undef VL_RECORD_COLUMNS
#undef VL_UNDER

inline constexpr const char* ALL[] = {
    CURRENT_PROBE, RECORDS, ACTION_BY_FILE_ID, ACTION_BY_FOLDER_ID, COUNT_UNDER_WITH_ACTION, COUNT_WITH_EITHER_ACTION,
    HAS_FILE, FILE_BY_FILE_ID, FILE_BY_FOLDER_ID, FILE_BY_KIND_AND_ORIGIN, FILE_BY_ORIGIN, MOVED_FROM_BY_FILE_ID,
    MOVED_FROM_BY_FOLDER_ID, ORIGIN_BY_FILE_ID, ORIGIN_BY_FOLDER_ID, IS_FOLDER, FILES, PATH_AND_UNDER,
    CLEAR_MOVED_BACK, MOVED, SET_FILE_ID, SET_FOLDER_ID, SET_MOVE_MARKS, ORIGIN_OF_PATH, DELETE_PATH, INSERT, UNDER,
    DELETE_UNDER, COUNT_ALL, PATHS_AND_ORIGINS, SET_IDS, SET_TIMESTAMP, DELETE_WITHOUT_ID,
};

} // namespace utils::journalsql
