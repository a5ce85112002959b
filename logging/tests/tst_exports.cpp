// The names libPraxLogUtl exports: the logger interface, the settings entry, live reconfiguration,
// the XML document engine and the OS layer, nothing else (every other symbol stays hidden).
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>

namespace {

const std::set<std::string> kExported = {
    // the logger
    "LogTrace_GetGlobalObject", "LogTrace_Init", "LogTrace_Release", "LogTrace_SetInitCaller",
    "g_pszLogLevelName", "g_tGlobalInterface",
    // live reconfiguration
    "LogTrace_HandleSignal", "LogTrace_InjectOtherProcess", "g_pfPrevHandler",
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
        if (name == std::string::npos)
            continue;
        std::string symbol = s.substr(name + 1, s.find_last_not_of("\r\n") - name);
        // Type information of function types, emitted by the sanitizers' call checks.
        if (symbol.compare(0, 5, "_ZTIF") == 0 || symbol.compare(0, 5, "_ZTSF") == 0)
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
