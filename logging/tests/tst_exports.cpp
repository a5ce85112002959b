// The names libPraxLogUtl exports: the logger interface, the settings entry, live reconfiguration,
// the offline log tools, the XML document engine and the OS layer, nothing else (every other symbol
// stays hidden).
#include "LogTestPaths.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <set>
#include <string>

namespace {

const std::set<std::string> kExported = {
    // the logger
    "LogTrace_GetGlobalObject", "LogTrace_GetLevelWords", "LogTrace_Init", "LogTrace_Release", "LogTrace_SetInitCaller",
    "g_pszLogLevelName", "g_tGlobalInterface",
    // live reconfiguration
    "LogTrace_HandleSignal", "LogTrace_InjectOtherProcess", "LogTrace_InjectOtherProcessEx", "g_pfPrevHandler",
    // the offline log tools
    "LogTrace_ConvertXmlToLog", "LogTrace_FilterXml", "LogTrace_TransFilterXmlToLog",
    // the XML document engine
    "XML_AddAttrib", "XML_AddChildAttrib", "XML_AddChildElem", "XML_AddElem", "XML_FindChildElem",
    "XML_FindElem", "XML_GetAttrib", "XML_GetAttribName", "XML_GetChildAttrib", "XML_GetChildAttribName",
    "XML_GetChildData", "XML_GetChildTagName", "XML_GetData", "XML_GetError", "XML_GetTagName",
    "XML_GetWholeElement", "XML_Initial", "XML_InsertChildElem", "XML_InsertElem", "XML_IntoElem",
    "XML_OutOfElem", "XML_Release", "XML_ResetAll", "XML_ResetChildPos", "XML_ResetMainPos", "XML_ResetPos",
    "XML_SetBuffer",
    // the OS layer
    "OSSemaphore_Get", "OSSemaphore_Initial", "OSSemaphore_Post", "OSSemaphore_Release",
    "OSThread_GetCurrentHandle", "OSThread_GetPriority", "OSThread_Initial", "OSThread_KeyCreate",
    "OSThread_KeyDestroy", "OSThread_Release", "OSThread_Resume", "OSThread_SetPriority", "OSThread_Start",
    "OSThread_Suspend", "OSThread_Terminate", "OSThread_ThreadProc", "OSThread_WaitFor", "OSThread_Yield",
    "_findclose", "_findfirst", "_findnext",
};

// Symbols a compiler emits on its own: type information of function types (the sanitizers' call
// checks) and weak instantiations of the standard library's templates, which the std namespace
// exports by its own visibility.
bool Incidental(const std::string& symbol, char type)
{
    auto starts = [&](const char* prefix) { return symbol.compare(0, strlen(prefix), prefix) == 0; };
    if (starts("_ZTIF") || starts("_ZTSF"))
        return true;
    bool weak = type == 'W' || type == 'V' || type == 'u';
    return weak && (starts("_ZNSt") || starts("_ZNKSt") || starts("_ZSt") || starts("_ZTISt") || starts("_ZTSSt") ||
                    starts("_ZTVSt"));
}

TEST(Exports, DefinedDynamicSymbolsAreTheInterface)
{
    std::string cmd = std::string("nm -D --defined-only '") + PRAXLOG_LIBRARY + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> found;
    char line[1024];
    while (fgets(line, sizeof(line), p)) {
        // "<address> <type> <name>"
        std::string s(line);
        size_t name = s.find_last_of(' ');
        if (name == std::string::npos || name < 2)
            continue;
        std::string symbol = s.substr(name + 1, s.find_last_not_of("\r\n") - name);
        char type = s[name - 1];
        if (Incidental(symbol, type))
            continue;
        found.insert(symbol);
    }
    ASSERT_EQ(pclose(p), 0) << cmd;
    for (const std::string& name : kExported)
        EXPECT_TRUE(found.count(name)) << "not exported: " << name;
    for (const std::string& name : found)
        EXPECT_TRUE(kExported.count(name)) << "exported but not part of the interface: " << name;
}

} // namespace
