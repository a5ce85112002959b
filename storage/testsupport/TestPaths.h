// Where the storage tests find the build tree's helper programs, the media cache and the day-database
// generations. The paths are compiled into TestPaths.cpp alone: a test object that carried them would
// differ in every checkout, and no checkout could take another's objects from the compiler cache.
#pragma once

namespace kesl_test_paths {
extern const char mediaCacheDir[];
extern const char makeDatabases[];
extern const char recorder[];
extern const char daydbChild[];
extern const char daydbGenerations[];
} // namespace kesl_test_paths

#define KESL_MEDIA_CACHE_DIR (kesl_test_paths::mediaCacheDir)
#define ZERC_MAKE_DATABASES (kesl_test_paths::makeDatabases)
#define ZERC_RECORDER (kesl_test_paths::recorder)
#define ZERC_DAYDB_CHILD (kesl_test_paths::daydbChild)
#define ZERC_DAYDB_GENERATIONS (kesl_test_paths::daydbGenerations)
