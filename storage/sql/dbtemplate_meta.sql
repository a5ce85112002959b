-- dbtemplate.meta: the empty metadata day database that a location copies when it starts a day.
-- Human detections of the analytics, one row per report.
CREATE TABLE IF NOT EXISTS human(
  -- Camera time of the report in seconds; queries select by time window.
  time INTEGER,
  -- The report as the camera sent it.
  value BLOB
);
-- Cell-motion maps (which grid cells saw motion), one row per report.
CREATE TABLE IF NOT EXISTS cellmotion(
  time INTEGER,
  value BLOB
);
-- Playback and search read by time windows.
CREATE INDEX IF NOT EXISTS idx_human_time ON human(time);
CREATE INDEX IF NOT EXISTS idx_cellmotion_time ON cellmotion(time);
