-- Third generation: AUTOINCREMENT tables, events with their own zone columns and idx_ev_eventid, but
-- intervals without name, status and meta (protectedid is there); zones in the index form, version 11.
CREATE TABLE mediafilediskmap(mfserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, pathname TEXT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, s_startrecordtime NUMERIC, s_endrecordtime NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, endcameratimemsec NUMERIC, filesize NUMERIC, diskfilesize NUMERIC, locationid NUMERIC, storageid NUMERIC, metahash BLOB, protectiontime NUMERIC, recgroupid NUMERIC);
CREATE TABLE timeinterval(intervalserial INTEGER PRIMARY KEY  AUTOINCREMENT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone NUMERIC, recorddlsaving NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, locationid NUMERIC, isrecording NUMERIC, recordtimeadjust NUMERIC, cameratimeadjust NUMERIC, s_startrecordtime NUMERIC, s_endrecordtime NUMERIC, recgroupid NUMERIC, protectedid TEXT);
CREATE TABLE event(eventserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, mfserial NUMERIC, locationid NUMERIC, recordtime NUMERIC, recordtimemsec NUMERIC, recordtimezone NUMERIC, recorddlsaving NUMERIC, cameratime NUMERIC, cameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, eventid NUMERIC, value TEXT);
CREATE TABLE info(key TEXT, value TEXT);
CREATE INDEX idx_tiv_intervalserial ON timeinterval (intervalserial ASC);
CREATE INDEX idx_tiv_isrecording ON timeinterval (isrecording ASC);
CREATE INDEX idx_tiv_protectedid ON timeinterval (protectedid ASC);
CREATE INDEX idx_mfdmap_endrecordtime ON mediafilediskmap (endrecordtime ASC);
CREATE INDEX idx_mfdmap_intervalserial ON mediafilediskmap (intervalserial ASC);
CREATE INDEX idx_ev_eventid ON event (eventid ASC);
INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, locationid, isrecording, recgroupid) VALUES
  (1, 1709600000, 100, 1709600060, 900, 44, 1, 1709607200, 100, 1709607260, 900, 40, 0, 7, 0, 1),
  (2, 1709601000, 0, 1709601030, 500, 44, 1, 1709608200, 0, 1709608230, 500, 40, 0, 7, 0, 1);
INSERT INTO mediafilediskmap VALUES
  (1, 1, '1_2024-03-05_020000.3gp', 1709600000, 100, 1709600030, 0, NULL, NULL, 1709607200, 100, 1709607230, 0, 1000, 1024, 7, 1, NULL, 0, 1),
  (2, 1, '2_2024-03-05_020030.3gp', 1709600030, 0, 1709600060, 900, NULL, NULL, 1709607230, 0, 1709607260, 900, 2000, 2048, 7, 1, NULL, 0, 1),
  (3, 2, '3_2024-03-05_021640.3gp', 1709601000, 0, 1709601030, 500, NULL, NULL, 1709608200, 0, 1709608230, 500, 3000, 3072, 7, 1, NULL, 0, 1);
INSERT INTO event(eventserial, intervalserial, mfserial, locationid, recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES
  (1, 1, 1, 7, 1709600010, 0, 44, 1, 1709607210, 0, 40, 0, 3, 'motion'),
  (2, 2, 3, 7, 1709601010, 250, 44, 1, 1709608210, 250, 40, 0, 4, 'door''s open'),
  (3, 9, 0, 7, 1709602000, 0, 36, 0, 1709609200, 0, 36, 0, 5, 'no interval');
INSERT INTO info VALUES('friendly_name', 'Old door'), ('zerc_version_major', '11');
