-- The change journal of one document root: one row per file or folder.
-- Values reach this table as SQL literals, cloud ids and timestamps sometimes as quoted decimals; INTEGER
-- affinity stores those as numbers, so numeric lookups by cloud id find them. No NOT NULL or UNIQUE
-- constraints: rows carried over from first-version journals may repeat a path or lack values, and readers
-- take the last row of a path.
CREATE TABLE files (
    filepath TEXT,
    folder INTEGER,
    cloud_id INTEGER,
    folder_cloud_id INTEGER,
    action TEXT,
    timestamp INTEGER,
    filepath_movedfrom TEXT,
    filepath_movedfromorigin TEXT
);
CREATE INDEX files_filepath ON files (filepath);
CREATE INDEX files_folder_cloud_id ON files (folder, cloud_id);
CREATE INDEX files_folder_folder_cloud_id ON files (folder, folder_cloud_id);
