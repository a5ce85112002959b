// Rebuild of a day database after a recording error.
#include "LocationTestSupport.h"
