// The library's defined dynamic symbols are its interface, exactly: nothing it is built from leaks
// out for a client to bind by accident.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>

namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& library)
{
    std::set<std::string> names;
    std::string cmd = "nm -D --defined-only '" + library + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run nm";
        return names;
    }
    char line[1024];
    while (fgets(line, sizeof(line), p)) {
        char address[64], type[8], name[900];
        if (sscanf(line, "%63s %7s %899s", address, type, name) == 3)
            names.insert(name);
    }
    EXPECT_EQ(pclose(p), 0);
    return names;
}

TEST(LibraryExports, ExactlyTheInterface)
{
    const std::set<std::string> expected = {
        // the logger
        "LogTrace_GetGlobalObject",
        "LogTrace_Init",
        "LogTrace_Release",
        "LogTrace_SetInitCaller",
        "g_pszLogLevelName",
        "g_tGlobalInterface",
        // live reconfiguration
        "LogTrace_HandleSignal",
        "LogTrace_InjectOtherProcess",
        "g_pfPrevHandler",
    };
    EXPECT_EQ(DefinedDynamicSymbols(PRAXLOG_LIBRARY), expected);
}

} // namespace
