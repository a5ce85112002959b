// A client built the way the host and the plug-ins are: it never links the library, binds it by
// file name through the shared client header and logs through the module macros.
//   client_demo <folder or -> <marker>
#include "PraxLogClient.h"

#include <string.h>

PRAXLOG_DEFINE_MODULE(UIFramework)

int main(int argc, char** argv)
{
    const char* folder = (argc > 1 && strcmp(argv[1], "-") != 0) ? argv[1] : nullptr;
    const char* marker = argc > 2 ? argv[2] : "";

    void* lib = dlopen(KESL_LIB_PRAXLOGUTL, RTLD_LAZY);
    if (!lib)
        return 2;
    auto get = reinterpret_cast<LogTrace_GetGlobalObject_t>(dlsym(lib, LT_ENTRY_GET_GLOBAL_OBJECT));
    if (!get)
        return 3;
    tLogTraceInterface* rec = nullptr;
    if (get(folder, &rec) != 0 || !rec || !rec->handle || rec != g_ptTraceInfoUIFramework)
        return 4;
    int32_t id = 0;
    rec->LT_SetLogOption(rec->handle, LT_OPT_REGISTER_MODULE, const_cast<char*>("UIFramework"), &id);
    if (id != g_nGivenModIdUIFramework || id < LT_MODULE_FIRST_NAMED)
        return 5;
    {
        PRAXLOG_SCOPE(UIFramework, "main");
        PRAXLOG(UIFramework, LT_LEVEL_FATAL, "%s, client %s", "main", marker);
        PRAXLOG(UIFramework, LT_LEVEL_ERROR, "%s, level off %s", "main", marker);
    }
    return 0;
}
