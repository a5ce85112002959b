// The offline log tools against xsltproc (a small stylesheet writing the converter's text) and
// xmlstarlet sel (selecting the same records), each run as its own process on the same files:
// converting, and filtering by ModuleName and LogLevel, a full file of 10240 records with the
// default fields and a 100 MB file of maximum-length messages, both written by the logger.
// Prints wall time and peak memory (the process's maximum resident set) of each run, compares the
// outputs, and gives the ratio of the tools' time to xsltproc's (goal: at most 1.0) and of their
// peak memory to the file size (goal: under 3).
// The tools run in a child of this program (`--tool ...`), so that all sides pay a process start.
#include "PraxLogTrace.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFile = "/src/host/UIFramework/src/PluginServerTessaline.cpp";

std::string g_self;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

size_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// Records of two modules, levels 1 to 5 in turn; `message` characters each.
std::string WriteLog(const std::string& dir, int records, size_t message)
{
    std::string folder = dir + "/log-" + std::to_string(message);
    tLogTraceInterface rec{};
    LogTrace_Init(folder.c_str(), &rec);
    rec.LT_SetLogOption(rec.handle, LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(5), nullptr);
    int32_t ui = 0, player = 0;
    rec.LT_SetLogOption(rec.handle, LT_OPT_REGISTER_MODULE, const_cast<char*>("UIFramework"), &ui);
    rec.LT_SetLogOption(rec.handle, LT_OPT_REGISTER_MODULE, const_cast<char*>("Player"), &player);
    std::string text(message, 'm');
    for (int i = 0; i < records; ++i) {
        int32_t mod = i % 3 == 0 ? player : ui;
        uint64_t word = static_cast<uint64_t>((mod << 8) | (1 + i % 5));
        std::string number = "record " + std::to_string(i) + " ";
        text.replace(0, std::min(number.size(), message), number, 0, std::min(number.size(), message));
        rec.LT_LogTraceFileLine(rec.handle, word, kFile, 100 + i, "%s", text.c_str());
    }
    LogTrace_Release(&rec);
    return folder + "/praxlog_1.log";
}

struct Run {
    double ms = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs a program with its standard output going to `out`; time and peak memory.
Run Spawn(const std::vector<std::string>& args, const std::string& out)
{
    Run r;
    fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (!out.empty() && !freopen(out.c_str(), "w", stdout))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The fastest of `runs` runs (peak memory of that run).
Run Best(int runs, const std::vector<std::string>& args, const std::string& out = std::string())
{
    Run best;
    for (int i = 0; i < runs; ++i) {
        Run r = Spawn(args, out);
        if (i == 0 || r.ms < best.ms)
            best = r;
    }
    return best;
}

const char* const kStylesheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="filter" select="0"/>
  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="$filter = 1">
        <xsl:apply-templates select="Logs/Log[starts-with(HEAD/MNAME, 'UI') and (HEAD/LL = '01' or HEAD/LL = '02')]"/>
      </xsl:when>
      <xsl:otherwise><xsl:apply-templates select="Logs/Log"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- One header line and, for these one-line messages, one message line. -->
  <xsl:template match="Log">
    <xsl:value-of select="HEAD/DT"/>
    <xsl:if test="HEAD/LN"><xsl:text> </xsl:text><xsl:value-of select="HEAD/LN"/></xsl:if>
    <xsl:if test="HEAD/PID"><xsl:text> </xsl:text><xsl:value-of select="HEAD/PID"/></xsl:if>
    <xsl:if test="HEAD/TID"><xsl:text> </xsl:text><xsl:value-of select="HEAD/TID"/></xsl:if>
    <xsl:text> [</xsl:text><xsl:value-of select="HEAD/MID"/><xsl:text>]</xsl:text>
    <xsl:if test="HEAD/GID"><xsl:text> {</xsl:text><xsl:value-of select="HEAD/GID"/><xsl:text>}</xsl:text></xsl:if>
    <xsl:if test="HEAD/MNAME"><xsl:text> </xsl:text><xsl:value-of select="HEAD/MNAME"/></xsl:if>
    <xsl:if test="HEAD/FILE"><xsl:text> FILE </xsl:text><xsl:value-of select="HEAD/FILE"/></xsl:if>
    <xsl:if test="HEAD/LINE"><xsl:text>, LINE </xsl:text><xsl:value-of select="HEAD/LINE"/></xsl:if>
    <xsl:text>&#10;</xsl:text>
    <xsl:if test="string(CONT) != ''"><xsl:text>&#9;</xsl:text><xsl:value-of select="CONT"/><xsl:text>&#10;</xsl:text></xsl:if>
  </xsl:template>
</xsl:stylesheet>
)";

const char* const kFilterDocument =
    "<PRAXLogFilter><ModuleName><Include>UI</Include></ModuleName>"
    "<LogLevel><Include>1-2</Include></LogLevel></PRAXLogFilter>\n";
const char* const kXPath = "Logs/Log[starts-with(HEAD/MNAME, 'UI') and (HEAD/LL = '01' or HEAD/LL = '02')]";

void Report(const char* what, const Run& r, size_t fileSize, const Run* peer)
{
    printf("  %-34s %10.1f ms  peak %8.1f MB (%.2f x file)", what, r.ms, r.peakKb / 1024.0,
           static_cast<double>(r.peakKb) * 1024.0 / static_cast<double>(fileSize));
    if (peer)
        printf("  time ratio to xsltproc %.3f", r.ms / peer->ms);
    if (r.status != 0)
        printf("  EXIT %d", r.status);
    printf("\n");
}

void Same(const char* what, const std::string& a, const std::string& b)
{
    printf("  outputs %s: %s (%zu bytes)\n", what, a == b ? "identical" : "DIFFER", a.size());
}

void Compare(const char* title, const std::string& dir, const std::string& log, int runs)
{
    size_t size = FileSize(log);
    printf("%s: %.1f MB\n", title, static_cast<double>(size) / (1024.0 * 1024.0));
    const std::string sheet = dir + "/text.xsl", filter = dir + "/filter.xml";
    const std::string ours = dir + "/ours.txt", theirs = dir + "/xsltproc.txt";
    const std::string oursXml = dir + "/ours.xml", starlet = dir + "/xmlstarlet.xml";

    Run convert = Best(runs, {g_self, "--tool", "convert", log, ours});
    Run xsltConvert = Best(runs, {"xsltproc", "-o", theirs, sheet, log});
    Report("convert: libPraxLogUtl", convert, size, &xsltConvert);
    Report("convert: xsltproc", xsltConvert, size, nullptr);
    Same("of the conversion", ReadAll(ours), ReadAll(theirs));

    Run text = Best(runs, {g_self, "--tool", "filter-text", log, ours, filter});
    Run xsltText = Best(runs, {"xsltproc", "--param", "filter", "1", "-o", theirs, sheet, log});
    Report("filter to text: libPraxLogUtl", text, size, &xsltText);
    Report("filter to text: xsltproc", xsltText, size, nullptr);
    Same("of the text filter", ReadAll(ours), ReadAll(theirs));

    Run xml = Best(runs, {g_self, "--tool", "filter-xml", log, oursXml, filter});
    Run sel = Best(runs, {"xmlstarlet", "sel", "-t", "-m", kXPath, "-c", ".", "-n", log}, starlet);
    Report("filter to XML: libPraxLogUtl", xml, size, &xsltText);
    Report("filter to XML: xmlstarlet sel", sel, size, &xsltText);
    printf("  %-34s %10.3f\n", "filter to XML: time ratio to xmlstarlet", xml.ms / sel.ms);
    // Ours is a document: "<Logs>" and "</Logs>" lines around the same records.
    std::string mine = ReadAll(oursXml);
    if (mine.size() >= 15)
        mine = mine.substr(7, mine.size() - 15);
    Same("of the XML filter (records)", mine, ReadAll(starlet));
}

int RunTool(int argc, char** argv)
{
    std::string tool = argv[2];
    if (tool == "convert" && argc == 5)
        return LogTrace_ConvertXmlToLog(argv[3], argv[4], 1);
    if (tool == "filter-text" && argc == 6)
        return LogTrace_TransFilterXmlToLog(argv[3], argv[5], argv[4], 1);
    if (tool == "filter-xml" && argc == 6)
        return LogTrace_FilterXml(argv[3], argv[5], argv[4], 1, 1);
    return 100;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "--tool") == 0)
        return RunTool(argc, argv);
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return 1;
    self[n] = '\0';
    g_self = self;
    if (system("command -v xsltproc >/dev/null && command -v xmlstarlet >/dev/null") != 0) {
        printf("xsltproc or xmlstarlet missing (scripts/setup installs them)\n");
        return 0;
    }

    std::string dir = "/dev/shm/praxlog-tools-bench-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    WriteAll(dir + "/text.xsl", kStylesheet);
    WriteAll(dir + "/filter.xml", kFilterDocument);
    std::string full = WriteLog(dir, 10240, 100);
    std::string big = WriteLog(dir, 9800, 10232);
    printf("Offline log tools against xsltproc and xmlstarlet (best of the runs, each run its own process)\n");
    // What a process pays for loading the library at all (its process-wide logger included).
    WriteAll(dir + "/tiny.log", "<Logs>\n<Log>\n<HEAD><MID>0000</MID></HEAD><CONT>x</CONT></Log>\n</Logs>\n");
    Run tiny = Best(3, {g_self, "--tool", "convert", dir + "/tiny.log", dir + "/tiny.txt"});
    printf("baseline: converting a one-record file, peak %.1f MB\n", tiny.peakKb / 1024.0);
    Compare("full log file, 10240 records with the default fields", dir, full, 5);
    Compare("log file of maximum-length messages", dir, big, 3);
    std::string cmd = "rm -rf '" + dir + "'";
    return system(cmd.c_str()) == 0 ? 0 : 1;
}
