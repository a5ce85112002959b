-- storages.db: the storage roots of the recording library, one row per root and recording group.
-- The library reads and writes rows but never creates this table; the host's set-up does, with this text.
CREATE TABLE IF NOT EXISTS storage(
  -- Storage id, assigned by the database on insert. The library keeps it within 1-1023 (it renumbers a
  -- higher one) because interval ids carry the storage id in 10 bits.
  id INTEGER PRIMARY KEY,
  -- The root folder exactly as the administrator gave it; compared with '=' (never LIKE).
  path TEXT,
  -- Recording group that added the root: a handle with a group id lists only its group's storages.
  recgroupid INTEGER,
  -- 1: the root is not readable; queries skip it. Written 0 on insert.
  disable INTEGER,
  -- YYYY-MM-DD up to which the recycler removed recordings; NULL or empty when it removed nothing, so
  -- that a restarted host resumes where it stopped.
  recycleddate TEXT
);
