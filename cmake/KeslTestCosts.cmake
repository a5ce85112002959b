# The slowest tests, in seconds, as one pass of scripts/test on 8 busy cores measured them: the GCC
# build's and the sanitizer build's, whose tests take up to three times longer and not in the same
# order. ctest starts the costliest first (COST), so that a long test does not begin near the end of a
# pass and hold it up alone; a test missing here costs nothing and starts after these (a "slow" one
# counts as a minute), fuzz targets cost their fuzzing time. Once a build folder has run its tests,
# ctest orders by the times it measured itself.
# Refresh from a scripts/test log (tests of 10 s and more), e.g. for the GCC pass:
#   awk '/^== tests: GCC/{f=1; next} /^== /{f=0} f && /Test +#[0-9]+:/ && $(NF-1) >= 10 {print $4, int($(NF-1) + 0.5)}' LOG
set(KESL_TEST_COSTS_GCC
  zerc_crash_harness_test 115
  tst_local_site_e2e_1 45
  tst_local_site_e2e_2 45
  tst_local_site_e2e_3 45
  zerc_crash_recovery_test 66
  quillon2_recording_test 57
  tst_site_recording_e2e 55
  avcomposer_composer_test 44
  avcomposer_media_test 38
  tst_media_network 37
  tst_qml_layout_cell 34
  tst_qml_media_network 33
  heatmapfetcher_slow_test 28
  tst_qml_timeline_panel 27
  tst_qml_window_frame_pixels 26
  zerc_backup_test 24
  tst_qml_ptz 22
  tst_qml_video_panel 35
  tst_qml_video_panel_pixels 20
  tst_qml_cell_menus 25
  quillon2_large_file_test 22
  mediareader_test 22
  avcomposer_track_test 22
  zerc_adv_retrieval_test 21
  zerc_location_test 20
  zerc_daydb_upgrade_test 19
  tst_qml_artwork_manifest 19
  tst_qml_calendar_pixels 17
  zerc_retrieval_recorded_test 16
  tst_startup 16
  tst_qml_calendar 16
  tst_praxlog_logger_reconfig 16
  tst_qml_config 15
  isom_writer_test 15
  heatmapfetcher_test 15
  heatmapfetcher_nolog_test 15
  viewwhilerec_reader_test 14
  tst_qml_video_wall_pixels 14
  tst_qml_multisensor_zoom 13
  tst_qml_emap 14
  zerc_provider_recycle_test 12
  tst_signin_e2e 12
  tst_qml_guards_alarm_card 12
  tst_resulttable_e2e 11
  tst_qml_timeline_decorations 11
  tst_qml_artwork_pixels 11
  orvella_test 11
  tst_qml_onlinemap_web 10
  tst_kvflattreemodel 10
  moc_cache_test 10
)
set(KESL_TEST_COSTS_SANITIZE
  zerc_crash_harness_test 215
  tst_local_site_e2e_1 105
  tst_local_site_e2e_2 105
  tst_local_site_e2e_3 105
  quillon2_large_file_test 35
  quillon2_recording_test 81
  zerc_backup_test 65
  tst_kvflattreemodel 64
  tst_site_recording_e2e 62
  tst_media_network 52
  avcomposer_composer_test 52
  tst_qml_layout_cell 47
  zerc_crash_recovery_test 46
  tst_qml_timeline_panel 46
  avcomposer_media_test 45
  zerc_daydb_rebuild_test 42
  zerc_daydb_upgrade_test 41
  heatmapfetcher_slow_test 41
  tst_qml_media_network 40
  tst_qml_ptz 40
  tst_qml_video_panel 60
  tst_qml_video_panel_pixels 30
  tst_qml_cell_menus 50
  zerc_adv_retrieval_test 38
  tst_qml_calendar 37
  tst_qml_multisensor_zoom 35
  tst_qml_window_frame_pixels 32
  tst_qml_emap 32
  zerc_location_test 30
  tst_signin_e2e 30
  zerc_retrieval_recorded_test 29
  tst_qml_config 28
  tst_qml_onlinemap_web 27
  tst_qml_artwork_manifest 27
  mediareader_test 25
  viewwhilerec_reader_test 24
  tst_qml_calendar_pixels 23
  avcomposer_track_test 22
  zerc_provider_recycle_test 21
  tst_qml_main_panel 21
  tst_startup 20
  tst_qml_video_wall_pixels 20
  tst_qml_timeline_decorations 20
  tst_praxlog_logger_reconfig 20
  tst_qml_guards_alarm_card 19
  tst_qml_smartsearch 18
  tst_qml_signin 18
  tst_qml_artwork_pixels 17
  heatmapfetcher_test 17
  tst_qml_media_tile 16
  heatmapfetcher_nolog_test 16
  tst_resulttable_e2e 15
  tst_qml_selection 15
  isom_writer_test 15
  zerc_input_file_test 14
  tst_qml_eventsearch_pixels 14
  tst_qml_config_pixels 14
  tst_qml_eventsearch 13
  tst_qml_emap_pixels 13
  tst_media_standin 13
  tst_qml_tabs_screens_pixels 12
  tst_qml_storage 12
  tst_qml_resources 12
  tst_qml_media_tile_pixels 12
  tst_qml_main_panel_pixels 12
  tst_qml_features_pixels 12
  moc_cache_test 12
  fuzz_praxlog_xml 12
  fuzz_praxlog_tools 12
  fuzz_praxlog_settings 12
  fuzz_praxlog_message 12
  fuzz_alarmsearch_item 12
  zerc_recycle_recording_test 11
  zerc_location_fault_test 11
  zerc_db_recovery_test 11
  tst_qml_trees 11
  tst_qml_features 11
  tst_qml_device_helpers_pixels 11
  orvella_test 11
  isom_writer_slow_test 11
  tst_qml_timeline_panel_pixels 10
  tst_qml_tabs_screens 10
  tst_qml_shell 10
)
if(KESL_SANITIZE)
  set(KESL_TEST_COSTS ${KESL_TEST_COSTS_SANITIZE})
else()
  set(KESL_TEST_COSTS ${KESL_TEST_COSTS_GCC})
endif()
