#pragma once
// File names of the shared libraries that the programs and libraries open by bare name at run time.
// The dynamic loader finds them beside the caller through its RUNPATH ($ORIGIN).

#define KESL_LIB_PRAXLOGUTL "libPraxLogUtl.so"
#define KESL_LIB_KRVNTREEMODEL "libKRVNTreeModel.so"
#define KESL_LIB_KVTREEFILTERSORTMODEL "libKvTreeFilterSortModel.so"
#define KESL_LIB_PLUGINALARMFINDER "libPluginAlarmFinder.so"
#define KESL_LIB_HEATMAPFETCHER "libHeatmapFetcher.so"
#define KESL_LIB_ZERC "libZerc.so"
#define KESL_LIB_QUILLON2 "libQuillon2.so"
#define KESL_LIB_QUERNA_SQLITE "libQUERNA_SQLite.so"

// The host's plug-in folder, beside the program.
#define KESL_PLUGIN_FOLDER "plugin"
