#include "TestPaths.h"

namespace kesl_test_paths {
extern const char mediaCacheDir[] = KESL_PATH_MEDIA_CACHE;
extern const char makeDatabases[] = KESL_PATH_MAKE_DATABASES;
extern const char recorder[] = KESL_PATH_RECORDER;
extern const char daydbChild[] = KESL_PATH_DAYDB_CHILD;
extern const char daydbGenerations[] = KESL_PATH_DAYDB_GENERATIONS;
} // namespace kesl_test_paths
