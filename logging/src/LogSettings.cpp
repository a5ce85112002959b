// The logger's settings document (root element PRAXLog): folder, file naming and cycle, record
// fields, echo, level tables of module 0 and of single modules, and init calls.
#include "LogSettings.h"
#include "XmlReader.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

namespace {

using praxlog::XmlDocument;
using praxlog::XmlElement;

const size_t kInitCapacity = 10240;
const size_t kSettingsCapacity = 2048;
const size_t kTextMax = 254;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of an element, cut to `max` characters; null for an element that holds child elements.
const std::string* TextOf(const XmlElement* e)
{
    return (e && !e->hasChildElements) ? &e->text : nullptr;
}

std::string Cut(const std::string& text, size_t max)
{
    return text.size() > max ? text.substr(0, max) : text;
}

// Decimal integer with leading blanks skipped; text that is not a number reads as 0.
int64_t NumberOf(const std::string& text)
{
    const char* s = text.c_str();
    while (IsBlank(*s))
        ++s;
    errno = 0;
    long long v = strtoll(s, nullptr, 10);
    return static_cast<int64_t>(v);
}

void* AsValue(int64_t n)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

int32_t WaitAndRead(const char* path, std::string& out)
{
    struct stat st;
    auto ready = [&] { return stat(path, &st) == 0 && st.st_size > 0; };
    for (int i = 0; i < 8 && !ready(); ++i)
        usleep(32000);
    if (!ready()) {
        usleep(32000);
        return LT_ERR_FILE_OPEN;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LT_ERR_FILE_OPEN;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return LT_ERR_FILE_OPEN;
    }
    size_t size = static_cast<size_t>(st.st_size);
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        close(fd);
        return LT_ERR_NO_MEMORY;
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
    return done == size ? LT_OK : LT_ERR_SHORT_READ;
}

int32_t ReadDocument(const char* path, size_t capacity, XmlDocument& doc)
{
    std::string text;
    int32_t rc = WaitAndRead(path, text);
    if (rc != LT_OK)
        return rc;
    try {
        if (!doc.Parse(text.data(), text.size(), capacity))
            return LT_ERR_PARSE;
    } catch (const std::bad_alloc&) {
        return LT_ERR_NO_MEMORY;
    }
    return LT_OK;
}

// ---- level lists --------------------------------------------------------------------------------

void Enable(tTraceModule* m, long level)
{
    LogTrace_SetLevelFlag(m, static_cast<unsigned>(level), 1);
}

long Clamp255(const std::string& piece)
{
    const char* s = piece.c_str();
    while (IsBlank(*s))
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
        while (b < e && IsBlank(piece[b]))
            ++b;
        while (e > b && IsBlank(piece[e - 1]))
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
        if ((c >= '0' && c <= '9') || IsBlank(c)) {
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

void ApplyFilter(tLogTraceHandle* L, uint32_t id, const XmlDocument& doc, const XmlElement* owner)
{
    const XmlElement* filter = doc.FirstChild(owner, "Filter");
    if (!filter)
        return;
    tTraceModule* m = &L->modules[id];
    for (unsigned level = 0; level < 256; ++level)
        LogTrace_SetLevelFlag(m, level, 0);

    bool go = true;
    if (const XmlElement* names = doc.FirstChild(filter, "LogLevelName")) {
        const std::string* t = TextOf(names);
        go = LogSettings_ApplyLevelNames(m, t ? Cut(*t, 510) : std::string());
    }
    if (go) {
        if (const XmlElement* numbers = doc.FirstChild(filter, "LogLevel")) {
            const std::string* t = TextOf(numbers);
            LogSettings_ApplyLevelNumbers(m, t ? Cut(*t, kTextMax) : std::string());
        }
    }
    if (const XmlElement* global = doc.FirstChild(filter, "Global")) {
        if (const std::string* t = TextOf(global)) {
            int64_t follow = NumberOf(Cut(*t, kTextMax));
            LogTrace_ApplyOptionLocked(L, LT_OPT_MODULE_OWN_LEVELS, AsValue(follow == 0 ? 1 : 0),
                                       reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
        }
    }
}

// A number child of `parent`, when present and readable.
bool NumberChild(const XmlDocument& doc, const XmlElement* parent, const char* name, int64_t& out)
{
    const XmlElement* e = doc.FirstChild(parent, name);
    const std::string* t = TextOf(e);
    if (!t)
        return false;
    out = NumberOf(Cut(*t, kTextMax));
    return true;
}

void ApplyFileElement(tLogTraceHandle* L, const XmlDocument& doc, const XmlElement* file)
{
    if (const std::string* t = TextOf(doc.FirstChild(file, "NameBase"))) {
        std::string base = Cut(*t, kTextMax);
        if (base != L->nameBase)
            LogTrace_ApplyOptionLocked(L, LT_OPT_FILE_BASE, const_cast<char*>(base.c_str()), nullptr);
    }
    if (const std::string* t = TextOf(doc.FirstChild(file, "NameExt"))) {
        std::string ext = Cut(*t, kTextMax);
        if (ext != L->nameExt)
            LogTrace_ApplyOptionLocked(L, LT_OPT_FILE_EXT, const_cast<char*>(ext.c_str()), nullptr);
    }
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

void ApplyFormatElement(tLogTraceHandle* L, const XmlDocument& doc, const XmlElement* format)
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
std::string TextOrEmpty(const XmlElement* e, size_t max)
{
    const std::string* t = TextOf(e);
    return t ? Cut(*t, max) : std::string();
}

} // namespace

void LogSettings_ApplyGlobal(tLogTraceHandle* L, const XmlDocument& doc, unsigned parts)
{
    const XmlElement* root = doc.Root();
    if (!root || root->name != "PRAXLog")
        return;
    if (parts & LT_SETTINGS_LOCATION) {
        if (const XmlElement* location = doc.FirstChild(root, "Location")) {
            std::string path = TextOrEmpty(location, kTextMax);
            char prepared[LT_PATH_SIZE];
            if (LogTrace_PrepareFolder(path.c_str(), prepared) == LT_OK && strcmp(prepared, L->folder) != 0)
                LogTrace_ApplyOptionLocked(L, LT_OPT_LOG_FOLDER, prepared, nullptr);
        }
    }
    if (const XmlElement* file = doc.FirstChild(root, "File"))
        ApplyFileElement(L, doc, file);
    if (const XmlElement* format = doc.FirstChild(root, "Format"))
        ApplyFormatElement(L, doc, format);
    ApplyFilter(L, 0, doc, root);
    if (const XmlElement* out = doc.FirstChild(root, "OtherOut"))
        LogTrace_ApplyOptionLocked(L, LT_OPT_ECHO, AsValue(NumberOf(TextOrEmpty(out, kTextMax))), nullptr);
    if (const XmlElement* flags = doc.FirstChild(root, "OtherOutFlags"))
        L->otherOutFlags = static_cast<uint64_t>(NumberOf(TextOrEmpty(flags, kTextMax)));
}

void LogSettings_ApplyModules(tLogTraceHandle* L, const XmlDocument& doc)
{
    const XmlElement* root = doc.Root();
    if (!root || root->name != "PRAXLog")
        return;
    for (const XmlElement* list = doc.FirstChild(root, "Modules"); list; list = doc.NextSibling(list, "Modules")) {
        for (const XmlElement* mod = doc.FirstChild(list, "Module"); mod; mod = doc.NextSibling(mod, "Module")) {
            const std::string* nameAttr = mod->Attribute("Name");
            if (!nameAttr)
                continue;
            std::string name = Cut(*nameAttr, LT_MODULE_NAME_MAX - 1);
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
                if (const std::string* idAttr = mod->Attribute("ID")) {
                    // Ids from 0 (the global module) to 4095; anything else has no entry to set.
                    int64_t id = NumberOf(*idAttr);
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
}

int32_t LogSettings_RunInitCalls(const XmlDocument& doc)
{
    const XmlElement* first = doc.Root();
    const XmlElement* list = doc.FirstChild(first, "InitModules");
    if (!list)
        return LT_OK;
    for (const XmlElement* mod = doc.FirstChild(list, "Module"); mod; mod = doc.NextSibling(mod, "Module")) {
        const XmlElement* nameElement = doc.FirstChild(mod, "Name");
        std::string name = nameElement ? TextOrEmpty(nameElement, kTextMax) : std::string();
        const XmlElement* function = nameElement ? doc.NextSibling(nameElement, "Function") : nullptr;
        const std::string* functionName = TextOf(function);
        if (!functionName || name.empty())
            continue;
        void* lib = dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!lib)
            continue;
        std::string symbol = Cut(*functionName, kTextMax);
        typedef void (*InitFunc)(tLogTraceInterface*);
        if (void* fn = dlsym(lib, symbol.c_str()))
            reinterpret_cast<InitFunc>(fn)(&g_tGlobalInterface);
        dlclose(lib);
    }
    return LT_OK;
}

int32_t LogTrace_ApplySettingsFile(tLogTraceHandle* L, const char* path)
{
    if (!path || !*path)
        return LT_OK;
    int32_t rc;
    {
        XmlDocument doc;
        rc = ReadDocument(path, kInitCapacity, doc);
        if (rc != LT_OK)
            return rc;
        rc = LogSettings_RunInitCalls(doc);
        if (rc != LT_OK)
            return rc;
    }
    XmlDocument doc;
    rc = ReadDocument(path, kSettingsCapacity, doc);
    if (rc != LT_OK)
        return rc;
    LogSettings_ApplyGlobal(L, doc, LT_SETTINGS_ALL);
    LogSettings_ApplyModules(L, doc);
    return LT_OK;
}

extern "C" int32_t LogTrace_SetInitCaller(const char* path)
{
    if (!path || !*path)
        return LT_OK;
    tLogTraceHandle* L = static_cast<tLogTraceHandle*>(g_tGlobalInterface.handle);
    XmlDocument settings;
    bool haveSettings = ReadDocument(path, kSettingsCapacity, settings) == LT_OK;
    // The settings are applied under the logger's lock; the init calls run without it, so that an
    // init function may log through the logger it is given.
    if (L && L->lock && haveSettings && OSSemaphore_Get(L->lock, LT_LOCK_WAIT_MS) == 0) {
        LogSettings_ApplyGlobal(L, settings, LT_SETTINGS_ALL);
        OSSemaphore_Post(L->lock);
    }
    XmlDocument init;
    int32_t rc = ReadDocument(path, kInitCapacity, init);
    if (rc == LT_OK)
        rc = LogSettings_RunInitCalls(init);
    if (L && L->lock && haveSettings && OSSemaphore_Get(L->lock, LT_LOCK_WAIT_MS) == 0) {
        LogSettings_ApplyModules(L, settings);
        OSSemaphore_Post(L->lock);
    }
    return rc;
}
