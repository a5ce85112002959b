// The offline log tools: the log-to-text converter and the record filter. Both read a whole log
// file through the XML document engine and write their output through one buffered file; neither
// is called on the logging path. The file is checked whole before anything is written, but only the
// records themselves get table entries: each record's fields are parsed again when it is reached, so
// a tool holds the text and one entry per record (28 bytes) rather than one per field, which for
// short records took more memory than the text itself.
#include "LogTools.h"
#include "LogSettings.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>

namespace {

using praxlog::XmlFirstChild;
using praxlog::XmlNextSibling;
using praxlog::XmlElementDocument;
using praxlog::XmlOwnedDocument;

const size_t kFieldMax = 254;           // characters of a header field
const size_t kMessageMax = 20479;       // characters of a message
const size_t kListMax = 1u << 20;       // characters of a filter list
const int32_t kFilterCapacity = 100;

// ---- output ------------------------------------------------------------------------------------

// The output file, written in large pieces. After the first failed write every write fails.
class OutFile {
public:
    ~OutFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Open(const char* path, bool create)
    {
        m_fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | (create ? O_TRUNC : O_APPEND), 0666);
        return m_fd >= 0;
    }
    bool Write(const char* s, size_t n)
    {
        if (m_failed)
            return false;
        if (n > sizeof(m_buffer) - m_used && !Flush())
            return false;
        if (n >= sizeof(m_buffer))
            return Put(s, n);
        memcpy(m_buffer + m_used, s, n);
        m_used += n;
        return true;
    }
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    // After a failure: drops what could not be written so that a last line may still be tried.
    void Retry()
    {
        m_failed = false;
        m_used = 0;
    }
    // Writes what is buffered and closes; false when anything failed.
    bool Close()
    {
        bool ok = Flush();
        if (m_fd >= 0 && ::close(m_fd) != 0)
            ok = false;
        m_fd = -1;
        return ok && !m_failed;
    }

private:
    bool Flush()
    {
        if (m_failed)
            return false;
        bool ok = Put(m_buffer, m_used);
        m_used = 0;
        return ok;
    }
    bool Put(const char* s, size_t n)
    {
        while (n > 0) {
            ssize_t done = ::write(m_fd, s, n);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                m_failed = true;
                return false;
            }
            s += done;
            n -= static_cast<size_t>(done);
        }
        return true;
    }

    int m_fd = -1;
    bool m_failed = false;
    size_t m_used = 0;
    char m_buffer[1 << 16];
};

// ---- reading documents ---------------------------------------------------------------------------

// Start tags in the text: one table entry each is all a log document needs, however long.
int32_t StartTagCount(const std::string& text)
{
    size_t n = 0;
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)))) != nullptr;) {
        ++p;
        if (p == end || (*p != '/' && *p != '!' && *p != '?'))
            ++n;
    }
    if (n > static_cast<size_t>(INT32_MAX - 2))
        n = static_cast<size_t>(INT32_MAX - 2);
    return n ? static_cast<int32_t>(n) : 1;
}

int32_t ReadLogDocument(const char* path, XmlOwnedDocument& doc, int32_t& root)
{
    std::string text;
    int32_t rc = LogSettings_WaitAndRead(path, text);
    if (rc != LT_OK)
        return rc;
    int32_t capacity = StartTagCount(text);
    // Logs and its Log elements; the fields are read record by record (ForEachRecord).
    int32_t parsed = doc.Parse(std::move(text), capacity, 2);
    if (parsed == XML_ERR_FAILED)
        return LT_ERR_NO_MEMORY;
    if (parsed != XML_OK)
        return LT_ERR_PARSE;
    root = doc.Root();
    if (!root || !praxlog::XmlNameMatches(doc.doc(), root, "Logs") || !XmlFirstChild(doc.doc(), root, "Log"))
        return LT_ERR_ELEMENT_MISSING;
    return LT_OK;
}

// ---- one record as text ------------------------------------------------------------------------

bool Field(const tXmlDocument* doc, int32_t head, const char* name, std::string& out)
{
    return praxlog::XmlText(doc, XmlFirstChild(doc, head, name), kFieldMax, out);
}

// The name of a level written as LL (hexadecimal): "Fatal" to "Custom", else "Other(NN)".
std::string LevelName(const std::string& ll)
{
    unsigned long level = strtoul(ll.c_str(), nullptr, 16);
    if (level >= 1 && level <= 6)
        return g_pszLogLevelName[level];
    char text[32];
    snprintf(text, sizeof(text), "%s(%02lu)", g_pszLogLevelName[0], level);
    return text;
}

enum class Outcome { Written, Stop, WriteFailed };

// The converter's form of one Log element: a header line, then each message line after a tab.
Outcome WriteRecordText(const tXmlDocument* doc, int32_t log, OutFile& out)
{
    int32_t head = XmlFirstChild(doc, log, "HEAD");
    if (!head)
        return Outcome::Stop;
    std::string line, text;
    // A part's separator is left out when the part begins the line.
    auto part = [&](const char* before, const std::string& value, const char* after) {
        const char* sep = before;
        if (line.empty())
            while (*sep == ' ' || *sep == ',')
                ++sep;
        line.append(sep).append(value).append(after);
    };
    if (Field(doc, head, "DT", text))
        part("", text, "");
    if (Field(doc, head, "LN", text))
        part(" ", text, "");
    else if (Field(doc, head, "LL", text))
        part(" ", LevelName(text), "");
    if (Field(doc, head, "PID", text))
        part(" ", text, "");
    if (Field(doc, head, "TID", text))
        part(" ", text, "");
    bool hasMid = Field(doc, head, "MID", text);
    if (hasMid)
        part(" [", text, "]");
    if (Field(doc, head, "GID", text))
        part(" {", text, "}");
    if (Field(doc, head, "MNAME", text))
        part(" ", text, "");
    if (Field(doc, head, "FILE", text))
        part(" FILE ", text, "");
    if (Field(doc, head, "LINE", text))
        part(", LINE ", text, "");
    line += '\n';
    if (!out.Write(line))
        return Outcome::WriteFailed;
    if (!hasMid)
        return Outcome::Stop;

    int32_t cont = XmlNextSibling(doc, head, "CONT");
    if (!cont || !praxlog::XmlText(doc, cont, kMessageMax, text))
        return Outcome::Stop;
    // Lines end at every run of carriage returns and line feeds; the first empty line ends them.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(stop - p)));
        if (cr)
            stop = cr;
        if (stop == p)
            break;
        if (!out.Write("\t", 1) || !out.Write(p, static_cast<size_t>(stop - p)) || !out.Write("\n", 1))
            return Outcome::WriteFailed;
        p = stop;
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
    }
    return Outcome::Written;
}

// ---- the filter ----------------------------------------------------------------------------------

template <typename Set>
void SwitchOff(Set& set)
{
    set.mode = LT_FILTER_OFF;
    set.count = 0;
}

// A field element's list: Include when present, else Exclude.
bool ListOf(const tXmlDocument* doc, int32_t field, uint8_t& mode, std::string& list)
{
    int32_t e = XmlFirstChild(doc, field, "Include");
    mode = LT_FILTER_INCLUDE;
    if (!e) {
        e = XmlFirstChild(doc, field, "Exclude");
        mode = LT_FILTER_EXCLUDE;
    }
    if (!e)
        return false;
    praxlog::XmlText(doc, e, kListMax, list);
    return true;
}

bool InRanges(const tFilterSet& set, uint64_t value)
{
    for (uint32_t i = 0; i < set.count; ++i)
        if (value >= set.ranges[i][0] && value <= set.ranges[i][1])
            return true;
    return false;
}

bool NameMatches(const tFilterSetNL& set, const std::string& name)
{
    for (uint32_t i = 0; i < set.count; ++i)
        if (name.compare(0, strlen(set.names[i]), set.names[i]) == 0)
            return true;
    return false;
}

enum class Verdict { Pass, Drop, NotANumber };

Verdict TestNumber(const tXmlDocument* doc, int32_t head, const char* element, const tFilterSet& set, bool hex,
                   bool pointer = false)
{
    std::string text;
    if (set.mode == LT_FILTER_OFF || !Field(doc, head, element, text))
        return Verdict::Pass;
    size_t p = 0;
    if (pointer && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        p = 2;
    uint64_t value;
    if (!LogFilter_Digits(text, p, hex, UINT32_MAX, value) || p != text.size())
        return Verdict::NotANumber;
    bool in = InRanges(set, value);
    return in == (set.mode == LT_FILTER_INCLUDE) ? Verdict::Pass : Verdict::Drop;
}

Verdict TestName(const tFilterSetNL& set, bool present, const std::string& name)
{
    if (set.mode == LT_FILTER_OFF)
        return Verdict::Pass;
    if (!present)
        return Verdict::Drop;
    return NameMatches(set, name) == (set.mode == LT_FILTER_INCLUDE) ? Verdict::Pass : Verdict::Drop;
}

Verdict TestRecord(const tLogFilter& f, const tXmlDocument* doc, int32_t head)
{
    const struct {
        const char* element;
        const tFilterSet* set;
        bool hex;
        bool pointer;
    } numbers[] = {
        {"PID", &f.processId, true, false}, {"LL", &f.logLevel, true, false}, {"TID", &f.threadId, true, false},
        {"MID", &f.moduleId, false, false}, {"GID", &f.groupId, true, true},
    };
    for (const auto& n : numbers) {
        Verdict v = TestNumber(doc, head, n.element, *n.set, n.hex, n.pointer);
        if (v != Verdict::Pass)
            return v;
    }
    std::string text;
    bool present = Field(doc, head, "MNAME", text);
    if (TestName(f.moduleName, present, text) == Verdict::Drop)
        return Verdict::Drop;
    if (f.logLevelName.mode != LT_FILTER_OFF) {
        present = Field(doc, head, "LN", text);
        if (!present && Field(doc, head, "LL", text)) {
            text = LevelName(text);
            present = true;
        }
        if (TestName(f.logLevelName, present, text) == Verdict::Drop)
            return Verdict::Drop;
    }
    return Verdict::Pass;
}

// What the three entries share: the filter (when given) and the log document, read in this order.
struct Source {
    XmlOwnedDocument log;
    int32_t root = 0;
    std::unique_ptr<tLogFilter> filter;
};

int32_t Prepare(const char* logPath, const char* filterPath, Source& src)
{
    if (!logPath)
        return LT_ERR_NULL_ARG;
    if (filterPath) {
        try {
            src.filter.reset(new tLogFilter());
        } catch (const std::bad_alloc&) {
            return LT_ERR_NO_MEMORY;
        }
        XmlOwnedDocument doc;
        int32_t rc = LogSettings_ReadDocument(filterPath, kFilterCapacity, doc);
        if (rc != LT_OK)
            return rc;
        rc = LogFilter_Read(doc.doc(), *src.filter);
        if (rc != LT_OK)
            return rc;
    }
    return ReadLogDocument(logPath, src.log, src.root);
}

// `records`: what ForEachRecord returned.
int32_t Finish(OutFile& out, bool writeFailed, int32_t records)
{
    bool closed = out.Close();
    if (writeFailed || !closed)
        return LT_ERR_FILE_WRITE;
    return records;
}

// Calls `write(record, log)` for each Log element that passes the filter (every one without a
// filter), in document order, until it returns false: `record` is the element parsed on its own
// (its root the Log element), `log` its entry in the whole document. A record without HEAD, or a
// field of the filter that is not a number, ends the records. LT_OK, or the code of a record that
// could not be parsed on its own (no memory for its table).
template <typename Write>
int32_t ForEachRecord(const Source& src, Write write)
{
    const tXmlDocument* doc = src.log.doc();
    XmlElementDocument record;
    for (int32_t log = XmlFirstChild(doc, src.root, "Log"); log; log = XmlNextSibling(doc, log, "Log")) {
        // Part of a document that parsed, so it parses; only a failed allocation can stop it.
        int32_t parsed = record.Parse(doc, log);
        if (parsed != XML_OK)
            return parsed == XML_ERR_FAILED ? LT_ERR_NO_MEMORY : LT_ERR_PARSE;
        const tXmlDocument* fields = record.doc();
        int32_t head = XmlFirstChild(fields, record.Root(), "HEAD");
        if (!head)
            return LT_OK;
        if (src.filter) {
            Verdict v = TestRecord(*src.filter, fields, head);
            if (v == Verdict::NotANumber)
                return LT_OK;
            if (v == Verdict::Drop)
                continue;
        }
        if (!write(record, log))
            return LT_OK;
    }
    return LT_OK;
}

// Reads the filter and the log, then opens the output: 0 or the code of the step that failed.
int32_t Start(const char* logPath, const char* filterPath, const char* outPath, bool create, Source& src,
              OutFile& out)
{
    if (!outPath)
        return LT_ERR_NULL_ARG;
    int32_t rc = Prepare(logPath, filterPath, src);
    if (rc != LT_OK)
        return rc;
    return out.Open(outPath, create) ? LT_OK : LT_ERR_FILE_OPEN;
}

// The records that pass the filter (every record without one), as text.
int32_t WriteText(const char* logPath, const char* filterPath, const char* outPath, int32_t create)
{
    Source src;
    OutFile out;
    int32_t rc = Start(logPath, filterPath, outPath, (create & 0xFF) != 0, src, out);
    if (rc != LT_OK)
        return rc;
    bool writeFailed = false;
    int32_t records = ForEachRecord(src, [&](const XmlElementDocument& record, int32_t) {
        Outcome o = WriteRecordText(record.doc(), record.Root(), out);
        writeFailed = o == Outcome::WriteFailed;
        return o == Outcome::Written;
    });
    return Finish(out, writeFailed, records);
}

} // namespace

int32_t LogFilter_Read(const tXmlDocument* doc, tLogFilter& f)
{
    int32_t root = XmlFirstChild(doc, 0, nullptr);
    if (!root || !praxlog::XmlNameMatches(doc, root, "PRAXLogFilter"))
        return LT_ERR_NO_FILTER_ROOT;
    const struct {
        const char* element;
        tFilterSet* set;
        uint64_t largest;
    } numbers[] = {
        {"ProcessID", &f.processId, UINT32_MAX}, {"ThreadID", &f.threadId, UINT32_MAX},
        {"ModuleID", &f.moduleId, UINT32_MAX},   {"GroupID", &f.groupId, UINT32_MAX},
        {"LogLevel", &f.logLevel, 255},
    };
    std::string list;
    uint8_t mode;
    for (const auto& n : numbers) {
        SwitchOff(*n.set);
        if (ListOf(doc, XmlFirstChild(doc, root, n.element), mode, list))
            LogFilter_ParseNumbers(list, n.largest, mode, *n.set);
    }
    const struct {
        const char* element;
        tFilterSetNL* set;
    } names[] = {{"ModuleName", &f.moduleName}, {"LogLevelName", &f.logLevelName}};
    for (const auto& n : names) {
        SwitchOff(*n.set);
        if (ListOf(doc, XmlFirstChild(doc, root, n.element), mode, list))
            LogFilter_ParseNames(list, mode, *n.set);
    }
    return LT_OK;
}

extern "C" int32_t LogTrace_ConvertXmlToLog(const char* logPath, const char* textPath, int32_t create)
{
    return WriteText(logPath, nullptr, textPath, create);
}

extern "C" int32_t LogTrace_TransFilterXmlToLog(const char* logPath, const char* filterPath, const char* outPath,
                                                int32_t create)
{
    if (!filterPath)
        return LT_ERR_FILE_OPEN;
    return WriteText(logPath, filterPath, outPath, create);
}

extern "C" int32_t LogTrace_FilterXml(const char* logPath, const char* filterPath, const char* outPath,
                                      int32_t create, int32_t close)
{
    Source src;
    OutFile out;
    const bool fresh = (create & 0xFF) != 0;
    int32_t rc = Start(logPath, filterPath, outPath, fresh, src, out);
    if (rc != LT_OK)
        return rc;
    bool writeFailed = fresh && !out.Write("<Logs>\n", 7);
    int32_t records = LT_OK;
    if (!writeFailed) {
        const tXmlDocument* doc = src.log.doc();
        records = ForEachRecord(src, [&](const XmlElementDocument&, int32_t log) {
            // The whole element as it stands in the input, however long its message.
            const tXmlElemPos& e = doc->pElemPos[log];
            writeFailed = !out.Write(doc->pText + e.nStartL, e.nEndR + 1 - e.nStartL) || !out.Write("\n", 1);
            return !writeFailed;
        });
    }
    if (close) {
        if (writeFailed)
            out.Retry();
        if (!out.Write("</Logs>\n", 8))
            writeFailed = true;
    }
    return Finish(out, writeFailed, records);
}
