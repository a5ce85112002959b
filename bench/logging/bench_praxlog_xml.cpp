// The XML document engine of libPraxLogUtl against expat (the peer, linked into this benchmark
// only): parsing a full log file written by the logger (10240 records with the default fields) and
// a 100 MB log document held in memory. The expat callbacks record each element's start and end
// byte offsets into a table allocated beforehand, so both sides produce the same offsets table.
// Also the time to apply a 200-element settings document through option 16.
// Prints each figure (median of the runs) and the engine's time divided by expat's (at most 1.0 is
// the goal).
#include "PraxLogTrace.h"
#include "PraxLogXml.h"

#include <expat.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFile = "/src/host/UIFramework/src/PluginServerTessaline.cpp";
const int kLine = 321;
const uint64_t kRecords = 10240;

std::string MakeDir(const std::string& name)
{
    std::string dir = "/dev/shm/praxlog-xml-bench-" + name + "-" + std::to_string(getpid());
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "cannot make %s\n", dir.c_str());
    return dir;
}

void RemoveDir(const std::string& dir)
{
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "cannot remove %s\n", dir.c_str());
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One full file of the logger's records with the default fields and a 100-byte message.
std::string WriteFullLogFile()
{
    std::string dir = MakeDir("log");
    tLogTraceInterface rec{};
    LogTrace_Init(dir.c_str(), &rec);
    int32_t mod = 0;
    rec.LT_SetLogOption(rec.handle, LT_OPT_REGISTER_MODULE, const_cast<char*>("UIFramework"), &mod);
    rec.LT_SetLogOption(rec.handle, LT_OPT_MAX_OPER_PER_FILE, reinterpret_cast<void*>(kRecords), nullptr);
    uint64_t word = static_cast<uint64_t>((mod << 8) | LT_LEVEL_FATAL);
    for (uint64_t i = 0; i < kRecords; ++i)
        rec.LT_LogTraceFileLine(rec.handle, word, kFile, kLine,
                                "%s, request %d answered by the server, payload handed to the plug-in processor",
                                "SendReqRespToPlugin", static_cast<int>(i));
    LogTrace_Release(&rec);
    std::string text = ReadAll(dir + "/praxlog_1.log");
    RemoveDir(dir);
    return text;
}

// The records of `file` repeated inside one Logs element until the text reaches `bytes`.
std::string Grow(const std::string& file, size_t bytes)
{
    size_t open = file.find("<Logs>");
    size_t close = file.rfind("</Logs>");
    std::string head = file.substr(0, open + 6);
    std::string body = file.substr(open + 6, close - open - 6);
    std::string text = head;
    text.reserve(bytes + body.size() + 16);
    while (text.size() < bytes)
        text += body;
    text += "</Logs>\r\n";
    return text;
}

size_t CountOf(const std::string& text, char c)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto a = std::chrono::steady_clock::now();
        work();
        auto b = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// ---- the engine -----------------------------------------------------------------------------------

struct Engine {
    tXmlDocument* doc = nullptr;
    std::vector<char> buffer;
    int32_t elements = 0;

    Engine(const std::string& text, size_t capacity)
        : buffer(text.begin(), text.end())
    {
        buffer.push_back('\0');
        tXmlInitial init = {XML_INIT_TAG, static_cast<int32_t>(capacity)};
        XML_Initial(&doc, &init);
    }
    ~Engine() { XML_Release(&doc); }
    void Parse()
    {
        int32_t rc = XML_SetBuffer(doc, buffer.data(), static_cast<int32_t>(buffer.size()),
                                   static_cast<int32_t>(buffer.size() - 1));
        if (rc != XML_OK) {
            fprintf(stderr, "engine: parse failed %d\n", rc);
            exit(1);
        }
        elements = doc->iPosFree - 1;
    }
};

// ---- expat ----------------------------------------------------------------------------------------

struct Expat {
    struct Entry {
        long startL, endR;
        int parent;
    };
    const std::string& text;
    std::vector<Entry> table;
    std::vector<int> open;
    XML_Parser parser = nullptr;

    Expat(const std::string& t, size_t capacity)
        : text(t)
    {
        table.reserve(capacity + 1);
        open.reserve(64);
    }
    static void XMLCALL Start(void* data, const XML_Char*, const XML_Char**)
    {
        Expat* self = static_cast<Expat*>(data);
        int parent = self->open.empty() ? 0 : self->open.back();
        self->table.push_back(Entry{XML_GetCurrentByteIndex(self->parser), 0, parent});
        self->open.push_back(static_cast<int>(self->table.size() - 1));
    }
    static void XMLCALL End(void* data, const XML_Char*)
    {
        Expat* self = static_cast<Expat*>(data);
        self->table[static_cast<size_t>(self->open.back())].endR =
            XML_GetCurrentByteIndex(self->parser) + XML_GetCurrentByteCount(self->parser) - 1;
        self->open.pop_back();
    }
    void Parse()
    {
        table.clear();
        open.clear();
        parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, Start, End);
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK) {
            fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
            exit(1);
        }
        XML_ParserFree(parser);
    }
};

void CompareParse(const char* what, const std::string& text, int runs)
{
    size_t capacity = CountOf(text, '<');
    Engine engine(text, capacity);
    Expat expat(text, capacity);
    double engineMs = MedianMs(runs, [&] { engine.Parse(); });
    double expatMs = MedianMs(runs, [&] { expat.Parse(); });
    if (static_cast<size_t>(engine.elements) != expat.table.size()) {
        fprintf(stderr, "%s: element counts differ: engine %d, expat %zu\n", what, engine.elements, expat.table.size());
        exit(1);
    }
    double mb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    printf("%-28s %8.2f MB %9d elements  engine %9.2f ms (%7.1f MB/s)  expat %9.2f ms (%7.1f MB/s)  ratio %.3f\n",
           what, mb, engine.elements, engineMs, mb / (engineMs / 1000.0), expatMs, mb / (expatMs / 1000.0),
           engineMs / expatMs);
}

// A settings document of 200 elements: File, Format and Filter of module 0 and 30 named modules.
std::string SettingsDocument()
{
    std::string doc = "<?xml version=\"1.0\"?>\n<PRAXLog>\n"
                      "<File><NameBase>bench</NameBase><NameExt>xml</NameExt><MaxSequence>10</MaxSequence>"
                      "<MaxOperPerFile>10240</MaxOperPerFile></File>\n"
                      "<Format><DateTimeFormat>1</DateTimeFormat><MilliSecond>1</MilliSecond>"
                      "<ProcessID>1</ProcessID><ThreadID>1</ThreadID></Format>\n"
                      "<Filter><LogLevel>1-3</LogLevel><LogLevelName>trace</LogLevelName></Filter>\n"
                      "<Modules>\n";
    int elements = 15;
    for (int i = 0; elements + 5 <= 200; ++i, elements += 5)
        doc += "<Module Name=\"Module" + std::to_string(i) +
               "\"><Filter><LogLevel>1-4</LogLevel><LogLevelName>error</LogLevelName><Global>0</Global>"
               "</Filter></Module>\n";
    doc += "</Modules>\n</PRAXLog>\n";
    return doc;
}

} // namespace

int main()
{
    std::string file = WriteFullLogFile();
    std::string big = Grow(file, 100u << 20);
    printf("XML document engine against expat (median of the runs; ratio = engine / expat)\n");
    CompareParse("full log file (10240 rec.)", file, 21);
    CompareParse("100 MB log document", big, 5);

    std::string dir = MakeDir("settings");
    std::string path = dir + "/settings.xml";
    std::string settings = SettingsDocument();
    std::ofstream(path, std::ios::binary) << settings;
    tLogTraceInterface rec{};
    LogTrace_Init(dir.c_str(), &rec);
    Engine counted(settings, 1000);
    counted.Parse();
    double ms = MedianMs(51, [&] { rec.LT_SetLogOption(rec.handle, LT_OPT_SETTINGS_FILE, const_cast<char*>(path.c_str()), nullptr); });
    LogTrace_Release(&rec);
    RemoveDir(dir);
    printf("settings document (%zu bytes, %d elements) applied through option 16: %.3f ms\n", settings.size(),
           counted.elements, ms);
    return 0;
}
