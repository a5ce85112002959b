-- recycle.db: media files that a protection keeps from the recycler.
CREATE TABLE IF NOT EXISTS protectedmediafile(
  -- The protected media file, as its day database names it.
  filename TEXT,
  -- The protection that holds it; a file stays protected while any protection names it.
  protectedid TEXT,
  -- Location name (the location folder name before its first '-') whose recordings hold the file.
  locationid TEXT,
  -- Local date YYYY-MM-DD of the day folder, so that the sweep of one day finds its rows.
  localdate TEXT
);
