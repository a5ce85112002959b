# The slowest tests, in seconds (GCC build, one pass of scripts/test on 8 busy cores). ctest starts
# the costliest first (COST), so that a long test does not begin near the end of a pass and hold it
# up alone; a test missing here costs nothing and starts after these, fuzz targets cost their
# fuzzing time. Once a build folder has run its tests, ctest orders by the times it measured itself.
# Refresh: sort -k3 -rn build/Testing/Temporary/CTestCostData.txt (tests of 15 s and more).
set(KESL_TEST_COSTS
  zerc_crash_recovery_test 315
  quillon2_recording_test 253
  avcomposer_composer_test 237
  avcomposer_media_test 126
  zerc_backup_test 101
  avcomposer_track_test 94
  mediareader_test 83
  viewwhilerec_reader_test 74
  isom_writer_test 71
  tst_qml_calendar 69
  zerc_retrieval_recorded_test 68
  zerc_adv_retrieval_test 68
  zerc_location_test 57
  tst_startup 57
  tst_media_network 52
  zerc_daydb_upgrade_test 46
  stream_clips 42
  zerc_daydb_rebuild_test 41
  tst_qml_window_frame_pixels 38
  isom_writer_slow_test 35
  heatmapfetcher_slow_test 35
  tst_qml_main_panel 33
  tst_qml_media_network 32
  tst_hostlaunch 32
  zerc_input_file_test 30
  zerc_provider_recycle_test 29
  tst_qml_guards_alarm_card 25
  quillon2_track_test 25
  tst_qml_signin 24
  tst_qml_calendar_pixels 24
  tst_praxlog_logger_reconfig 24
  tst_media_standin 24
  quillon2_writer_test 24
  tst_qml_selection 23
  tst_hostobject 22
  zerc_db_recovery_test 21
  tst_qml_trees 21
  tst_hostviewer 19
  tst_signin_e2e 18
  tst_qml_video_wall_pixels 18
  heatmapfetcher_nolog_test 18
  zerc_db_sqlcond_test 17
  tst_qml_video_wall 17
  zerc_location_daydb_test 16
  tst_qml_services_pixels 16
  tst_qml_media_tile 15
  tst_qml_buttons_pixels 15
)
