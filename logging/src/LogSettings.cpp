// The logger's settings document (root element PRAXLog): folder, file naming and cycle, record
// fields, echo, level tables of module 0 and of single modules, and init calls.
#include "LogSettings.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

namespace {

using praxlog::XmlAttribute;
using praxlog::XmlIsBlank;
using praxlog::XmlFirstChild;
using praxlog::XmlNextSibling;
using praxlog::XmlOwnedDocument;

const int32_t kInitCapacity = 10240;
const int32_t kSettingsCapacity = 2048;
const size_t kTextMax = 254;
// Bounds of a settings document: a real one is a few kilobytes, a few levels deep.
const size_t kSettingsMaxBytes = 1u << 20;
const int32_t kSettingsMaxDepth = 32;

// The decoded text of an element, cut to `max` characters; false for a missing element and for one
// that holds child elements.
bool TextOf(const tXmlDocument* doc, int32_t e, std::string& out, size_t max = kTextMax)
{
    return praxlog::XmlText(doc, e, max, out);
}

// Decimal integer with leading blanks skipped; text that is not a number reads as 0.
int64_t NumberOf(const std::string& text)
{
    const char* s = text.c_str();
    while (XmlIsBlank(*s))
        ++s;
    errno = 0;
    long long v = strtoll(s, nullptr, 10);
    return static_cast<int64_t>(v);
}

// (std::to_string would add a symbol of the standard library to the library's exports.)
std::string Decimal(size_t n)
{
    char text[24];
    snprintf(text, sizeof(text), "%zu", n);
    return text;
}

void* AsValue(int64_t n)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

} // namespace

int32_t LogSettings_WaitAndRead(const char* path, std::string& out, size_t maxBytes, std::string* why)
{
    auto fail = [why](int32_t rc, const std::string& reason) {
        if (why)
            *why = reason;
        return rc;
    };
    // The file may still be on its way (written by another process): wait a little for it to
    // appear with some content. Anything but a regular file (a FIFO would block the open and every
    // read, a device never ends) is refused at once.
    struct stat st;
    enum { kMissing, kEmpty, kReady, kOther } seen = kMissing;
    auto look = [&] {
        if (stat(path, &st) != 0)
            seen = kMissing;
        else if (!S_ISREG(st.st_mode))
            seen = kOther;
        else
            seen = st.st_size > 0 ? kReady : kEmpty;
        return seen == kReady || seen == kOther;
    };
    for (int i = 0; i < 8 && !look(); ++i)
        usleep(32000);
    if (!look()) {
        usleep(32000);
        return fail(LT_ERR_FILE_OPEN, seen == kEmpty ? "the file is empty" : "the file is missing");
    }
    if (seen == kOther)
        return fail(LT_ERR_FILE_OPEN, "it is not a regular file");
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(LT_ERR_FILE_OPEN, std::string("it cannot be opened (") + strerror(errno) + ")");
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail(LT_ERR_FILE_OPEN, "it is not a regular file");
    }
    size_t size = static_cast<size_t>(st.st_size);
    if (size > maxBytes) {
        close(fd);
        return fail(LT_ERR_FILE_OPEN, "it holds " + Decimal(size) + " bytes, more than the " + Decimal(maxBytes) +
                                          " it may have");
    }
    try {
        // Room for the terminating byte the parse adds, so that the text is never copied.
        out.reserve(size + 2);
        out.resize(size);
    } catch (const std::bad_alloc&) {
        close(fd);
        return fail(LT_ERR_NO_MEMORY, "out of memory");
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, &out[done], size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return done == size ? LT_OK : fail(LT_ERR_SHORT_READ, "it was read short");
}


int32_t LogSettings_ReadDocument(const char* path, int32_t capacity, XmlOwnedDocument& doc, std::string* why,
                                 int32_t maxDepth)
{
    std::string text;
    int32_t rc = LogSettings_WaitAndRead(path, text, maxDepth > 0 ? kSettingsMaxBytes : SIZE_MAX, why);
    if (rc != LT_OK)
        return rc;
    int32_t parsed = doc.Parse(std::move(text), capacity);
    if (parsed == XML_ERR_FAILED) {
        if (why)
            *why = "out of memory";
        return LT_ERR_NO_MEMORY;
    }
    if (parsed != XML_OK) {
        if (why)
            *why = "it does not parse as XML of at most " + Decimal(static_cast<size_t>(capacity)) + " elements";
        return LT_ERR_PARSE;
    }
    if (maxDepth > 0) {
        // The parse itself takes any depth; a settings document has no use for more than a few levels.
        const tXmlDocument* d = doc.doc();
        std::vector<int32_t> depth(static_cast<size_t>(d->iPosFree > 1 ? d->iPosFree : 1), 0);
        for (int32_t i = 1; i < d->iPosFree; ++i) {
            int32_t parent = d->pElemPos[i].iParent;
            depth[static_cast<size_t>(i)] = (parent > 0 && parent < i ? depth[static_cast<size_t>(parent)] : 0) + 1;
            if (depth[static_cast<size_t>(i)] > maxDepth) {
                if (why)
                    *why = "its elements are nested deeper than " + Decimal(static_cast<size_t>(maxDepth)) + " levels";
                return LT_ERR_PARSE;
            }
        }
    }
    return LT_OK;
}

namespace {

// ---- level lists --------------------------------------------------------------------------------

void Enable(tTraceModule* m, long level)
{
    LogTrace_SetLevelFlag(m, static_cast<unsigned>(level), 1);
}

long Clamp255(const std::string& piece)
{
    const char* s = piece.c_str();
    while (XmlIsBlank(*s))
        ++s;
    long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 255)
            v = 256;
    }
    return v > 255 ? 255 : v;
}

bool HasDigit(const std::string& piece)
{
    for (char c : piece)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

void EnableRange(tTraceModule* m, long a, long b)
{
    if (a > b)
        std::swap(a, b);
    for (long l = a; l <= b; ++l)
        Enable(m, l);
}

} // namespace

// Names, comma-separated; false when an empty piece before a comma stopped the lists.
bool LogSettings_ApplyLevelNames(tTraceModule* m, const std::string& text)
{
    static const char* const names[] = {"Fatal", "Error", "Info", "Debug", "Trace", "Custom"};
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma != std::string::npos && piece.empty())
            return false;
        size_t b = 0, e = piece.size();
        while (b < e && XmlIsBlank(piece[b]))
            ++b;
        while (e > b && XmlIsBlank(piece[e - 1]))
            --e;
        if (e > b) {
            std::string word = piece.substr(b, e - b);
            for (int i = 0; i < 6; ++i) {
                if (word.size() <= strlen(names[i]) && strncasecmp(names[i], word.c_str(), word.size()) == 0) {
                    Enable(m, i + 1);
                    break;
                }
            }
        }
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Numbers and ranges ("1-3", "5,2", "4~"); stops at the first character it does not expect.
void LogSettings_ApplyLevelNumbers(tTraceModule* m, const std::string& text)
{
    std::string piece;
    bool rangeOpen = false;
    long rangeStart = 0;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || XmlIsBlank(c)) {
            piece += c;
        } else if (c == ',') {
            if (!HasDigit(piece))
                return;
            long n = Clamp255(piece);
            if (rangeOpen)
                EnableRange(m, rangeStart, n);
            else
                Enable(m, n);
            rangeOpen = false;
            piece.clear();
        } else if (c == '-' || c == '~') {
            if (!HasDigit(piece) || rangeOpen)
                return;
            rangeStart = Clamp255(piece);
            rangeOpen = true;
            piece.clear();
        } else {
            return;
        }
    }
    if (!HasDigit(piece)) {
        if (rangeOpen)
            EnableRange(m, rangeStart, 255);
        return;
    }
    long n = Clamp255(piece);
    if (rangeOpen)
        EnableRange(m, rangeStart, n);
    else
        Enable(m, n);
}

namespace {

void ApplyFilter(tLogTraceHandle* L, uint32_t id, const tXmlDocument* doc, int32_t owner)
{
    int32_t filter = XmlFirstChild(doc, owner, "Filter");
    if (!filter)
        return;
    tTraceModule* m = &L->modules[id];
    for (unsigned level = 0; level < 256; ++level)
        LogTrace_SetLevelFlag(m, level, 0);
    if (id == 0)
        L->levelsSet = 1;

    std::string text;
    bool go = true;
    if (int32_t names = XmlFirstChild(doc, filter, "LogLevelName")) {
        TextOf(doc, names, text, 510);
        go = LogSettings_ApplyLevelNames(m, text);
    }
    if (go) {
        if (int32_t numbers = XmlFirstChild(doc, filter, "LogLevel")) {
            TextOf(doc, numbers, text);
            LogSettings_ApplyLevelNumbers(m, text);
        }
    }
    if (TextOf(doc, XmlFirstChild(doc, filter, "Global"), text)) {
        int64_t follow = NumberOf(text);
        LogTrace_ApplyOptionLocked(L, LT_OPT_MODULE_OWN_LEVELS, AsValue(follow == 0 ? 1 : 0),
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    }
}

// A number child of `parent`, when present and readable.
bool NumberChild(const tXmlDocument* doc, int32_t parent, const char* name, int64_t& out)
{
    std::string text;
    if (!TextOf(doc, XmlFirstChild(doc, parent, name), text))
        return false;
    out = NumberOf(text);
    return true;
}

void ApplyFileElement(tLogTraceHandle* L, const tXmlDocument* doc, int32_t file)
{
    std::string text;
    if (TextOf(doc, XmlFirstChild(doc, file, "NameBase"), text) && text != L->nameBase)
        LogTrace_ApplyOptionLocked(L, LT_OPT_FILE_BASE, const_cast<char*>(text.c_str()), nullptr);
    if (TextOf(doc, XmlFirstChild(doc, file, "NameExt"), text) && text != L->nameExt)
        LogTrace_ApplyOptionLocked(L, LT_OPT_FILE_EXT, const_cast<char*>(text.c_str()), nullptr);
    int64_t n;
    if (NumberChild(doc, file, "MaxSequence", n) && n > 0 && static_cast<uint64_t>(n) != L->maxSequence)
        LogTrace_ApplyOptionLocked(L, LT_OPT_MAX_SEQUENCE, AsValue(n), nullptr);
    if (NumberChild(doc, file, "MaxOperPerFile", n) && static_cast<uint64_t>(n) != L->maxOperPerFile)
        LogTrace_ApplyOptionLocked(L, LT_OPT_MAX_OPER_PER_FILE, AsValue(n), nullptr);
    if (NumberChild(doc, file, "MaxBackupFiles", n) && static_cast<uint64_t>(n) != L->maxBackupFiles)
        LogTrace_ApplyOptionLocked(L, LT_OPT_MAX_BACKUP_FILES, AsValue(n), nullptr);
    if (NumberChild(doc, file, "EnableBackup", n) && static_cast<uint8_t>(n) != L->enableBackup)
        LogTrace_ApplyOptionLocked(L, LT_OPT_ENABLE_BACKUP, AsValue(n), nullptr);
    if (NumberChild(doc, file, "FlushEachTime", n) && static_cast<uint8_t>(n) != L->flushEachTime)
        LogTrace_ApplyOptionLocked(L, LT_OPT_FLUSH_EACH_TIME, AsValue(static_cast<uint8_t>(n)), nullptr);
}

void ApplyFormatElement(tLogTraceHandle* L, const tXmlDocument* doc, int32_t format)
{
    static const struct {
        const char* name;
        int32_t option;
    } fields[] = {
        {"DateTimeFormat", LT_OPT_DT_FORMAT}, {"MilliSecond", LT_OPT_SHOW_MS},
        {"ProcessID", LT_OPT_SHOW_PID},       {"ThreadID", LT_OPT_SHOW_TID},
        {"ShowLogLevel", LT_OPT_SHOW_LEVEL},  {"ShowLogLevelName", LT_OPT_SHOW_LINE},
        {"ShowGroupID", LT_OPT_SHOW_GID},     {"FileWithPath", LT_OPT_FULL_PATH},
        {"HexLowerCase", LT_OPT_LOWER_HEX},
    };
    for (const auto& f : fields) {
        int64_t n;
        if (NumberChild(doc, format, f.name, n))
            LogTrace_ApplyOptionLocked(L, f.option, AsValue(n), nullptr);
    }
}

// Text of an element that counts as empty when it holds child elements.
std::string TextOrEmpty(const tXmlDocument* doc, int32_t e)
{
    std::string text;
    TextOf(doc, e, text);
    return text;
}

// The root element when it is PRAXLog, else 0.
int32_t SettingsRoot(const tXmlDocument* doc)
{
    int32_t root = XmlFirstChild(doc, 0, nullptr);
    return root && praxlog::XmlNameMatches(doc, root, "PRAXLog") ? root : 0;
}

} // namespace

void LogSettings_ApplyGlobal(tLogTraceHandle* L, const tXmlDocument* doc, unsigned parts)
{
    int32_t root = SettingsRoot(doc);
    if (!root)
        return;
    if (parts & LT_SETTINGS_LOCATION) {
        if (int32_t location = XmlFirstChild(doc, root, "Location")) {
            std::string path = TextOrEmpty(doc, location);
            char prepared[LT_PATH_SIZE];
            if (LogTrace_PrepareFolder(path.c_str(), prepared) == LT_OK && strcmp(prepared, L->folder) != 0)
                LogTrace_ApplyOptionLocked(L, LT_OPT_LOG_FOLDER, prepared, nullptr);
        }
    }
    if (int32_t file = XmlFirstChild(doc, root, "File"))
        ApplyFileElement(L, doc, file);
    if (int32_t format = XmlFirstChild(doc, root, "Format"))
        ApplyFormatElement(L, doc, format);
    ApplyFilter(L, 0, doc, root);
    if (int32_t out = XmlFirstChild(doc, root, "OtherOut"))
        LogTrace_ApplyOptionLocked(L, LT_OPT_ECHO, AsValue(NumberOf(TextOrEmpty(doc, out))), nullptr);
    if (int32_t flags = XmlFirstChild(doc, root, "OtherOutFlags"))
        L->otherOutFlags = static_cast<uint64_t>(NumberOf(TextOrEmpty(doc, flags)));
    LogTrace_RefreshLevelWords(L);
}

void LogSettings_ApplyModules(tLogTraceHandle* L, const tXmlDocument* doc)
{
    int32_t root = SettingsRoot(doc);
    if (!root)
        return;
    std::string name, idText;
    for (int32_t list = XmlFirstChild(doc, root, "Modules"); list; list = XmlNextSibling(doc, list, "Modules")) {
        for (int32_t mod = XmlFirstChild(doc, list, "Module"); mod; mod = XmlNextSibling(doc, mod, "Module")) {
            if (!XmlAttribute(doc, mod, "Name", name))
                continue;
            if (name.size() > LT_MODULE_NAME_MAX - 1)
                name.resize(LT_MODULE_NAME_MAX - 1);
            uint32_t target = 0;
            bool found = false;
            for (uint32_t id = LT_MODULE_FIRST_NAMED; id <= LT_MODULE_MAX && !found; ++id) {
                const tTraceModule* m = &L->modules[id];
                if (m->name[0] && strncmp(m->name, name.c_str(), LT_MODULE_NAME_MAX) == 0) {
                    target = id;
                    found = true;
                }
            }
            if (!found) {
                if (XmlAttribute(doc, mod, "ID", idText)) {
                    // Ids from 0 (the global module) to 4095; anything else has no entry to set.
                    int64_t id = NumberOf(idText);
                    if (id < 0 || id > LT_MODULE_MAX - 1)
                        continue;
                    target = static_cast<uint32_t>(id);
                    found = true;
                } else if (!name.empty()) {
                    int32_t id = LogTrace_TakeFreeModule(L, name.c_str());
                    if (id == 0)
                        continue;
                    target = static_cast<uint32_t>(id);
                    found = true;
                }
            }
            if (found)
                ApplyFilter(L, target, doc, mod);
        }
    }
    LogTrace_RefreshLevelWords(L);
}

int32_t LogSettings_RunInitCalls(const tXmlDocument* doc)
{
    int32_t first = XmlFirstChild(doc, 0, nullptr);
    int32_t list = first ? XmlFirstChild(doc, first, "InitModules") : 0;
    if (!list)
        return LT_OK;
    std::string name, symbol;
    for (int32_t mod = XmlFirstChild(doc, list, "Module"); mod; mod = XmlNextSibling(doc, mod, "Module")) {
        int32_t nameElement = XmlFirstChild(doc, mod, "Name");
        name = TextOrEmpty(doc, nameElement);
        int32_t function = nameElement ? XmlNextSibling(doc, nameElement, "Function") : 0;
        if (!TextOf(doc, function, symbol) || name.empty())
            continue;
        void* lib = dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!lib)
            continue;
        typedef void (*InitFunc)(tLogTraceInterface*);
        if (void* fn = dlsym(lib, symbol.c_str()))
            reinterpret_cast<InitFunc>(fn)(&g_tGlobalInterface);
        dlclose(lib);
    }
    return LT_OK;
}

namespace {

// A settings document that cannot be used is said on standard error, with the reason. A program's
// own settings (option 16) that cannot be used would leave a logger whose levels nothing has set
// yet at its first table, fatal records only: `L` is then given the levels the shipped settings ask
// for (fatal, error, info), so that the program's errors are still on record. A document sent from
// outside (`L` null) changes nothing. The caller holds the lock.
void ReportUnusable(tLogTraceHandle* L, const char* path, const std::string& why)
{
    bool fallback = L && !L->levelsSet;
    if (fallback)
        LogTrace_ApplyOptionLocked(L, LT_OPT_MODULE_MAX_LEVEL, AsValue(LT_LEVEL_INFO), nullptr);
    if (fallback)
        fprintf(stderr, "praxlog: settings file \"%s\" not used: %s; logging fatal, error and info records into %s\n",
                path, why.c_str(), L->folder);
    else
        fprintf(stderr, "praxlog: settings file \"%s\" not used: %s; the logger keeps its settings\n", path,
                why.c_str());
}

int32_t ReadSettings(const char* path, int32_t capacity, XmlOwnedDocument& doc, std::string& why)
{
    int32_t rc = LogSettings_ReadDocument(path, capacity, doc, &why, kSettingsMaxDepth);
    if (rc == LT_OK && !SettingsRoot(doc.doc())) {
        // Init calls under another root still run; the settings need PRAXLog.
        why = "its root element is not PRAXLog";
    }
    return rc;
}

} // namespace

int32_t LogTrace_ApplySettingsFile(tLogTraceHandle* L, const char* path)
{
    if (!path || !*path)
        return LT_OK;
    int32_t rc;
    std::string why;
    {
        XmlOwnedDocument init;
        rc = ReadSettings(path, kInitCapacity, init, why);
        if (rc != LT_OK) {
            ReportUnusable(L, path, why);
            return rc;
        }
        rc = LogSettings_RunInitCalls(init.doc());
        if (rc != LT_OK)
            return rc;
    }
    XmlOwnedDocument settings;
    why.clear();
    rc = ReadSettings(path, kSettingsCapacity, settings, why);
    if (rc != LT_OK || !why.empty()) {
        ReportUnusable(L, path, why);
        return rc;
    }
    LogSettings_ApplyGlobal(L, settings.doc(), LT_SETTINGS_ALL);
    LogSettings_ApplyModules(L, settings.doc());
    return LT_OK;
}

extern "C" int32_t LogTrace_SetInitCaller(const char* path)
{
    if (!path || !*path)
        return LT_OK;
    tLogTraceHandle* L = static_cast<tLogTraceHandle*>(g_tGlobalInterface.handle);
    XmlOwnedDocument settings;
    std::string why;
    bool haveSettings = ReadSettings(path, kSettingsCapacity, settings, why) == LT_OK && why.empty();
    // The settings are applied under the logger's lock; the init calls run without it, so that an
    // init function may log through the logger it is given.
    if (L && LogLock_Take(&L->lock, LT_LOCK_WAIT_MS)) {
        if (haveSettings)
            LogSettings_ApplyGlobal(L, settings.doc(), LT_SETTINGS_ALL);
        LogLock_Give(&L->lock);
    }
    if (!haveSettings)
        ReportUnusable(nullptr, path, why);
    XmlOwnedDocument init;
    int32_t rc = LogSettings_ReadDocument(path, kInitCapacity, init, nullptr, kSettingsMaxDepth);
    if (rc == LT_OK)
        rc = LogSettings_RunInitCalls(init.doc());
    if (L && haveSettings && LogLock_Take(&L->lock, LT_LOCK_WAIT_MS)) {
        LogSettings_ApplyModules(L, settings.doc());
        LogLock_Give(&L->lock);
    }
    return rc;
}
