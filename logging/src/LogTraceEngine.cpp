// The logger engine: creation and release, the check / output protocol, the option setter, the
// choice of the start file, rotation and the XML record format.
#include "LogTraceHandle.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <pthread.h>

#include <memory>
#include <new>

namespace {

// ---- small helpers ------------------------------------------------------------------------------

inline uint8_t LoadFlag(const uint8_t* p)
{
    return __atomic_load_n(p, __ATOMIC_RELAXED);
}

inline void StoreFlag(uint8_t* p, uint8_t v)
{
    __atomic_store_n(p, v, __ATOMIC_RELAXED);
}

inline uint64_t AsNumber(void* value)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
}

inline uint8_t AsByte(void* value)
{
    return static_cast<uint8_t>(reinterpret_cast<uintptr_t>(value) & 0xFF);
}

const char* LevelName(uint32_t level)
{
    return level <= 6 ? g_pszLogLevelName[level] : g_pszLogLevelName[0];
}

// Appending writer over a fixed buffer; never writes past `end` (the last byte stays for a NUL).
struct Out {
    char* p;
    char* end;

    void Put(const char* s, size_t n)
    {
        size_t room = static_cast<size_t>(end - p);
        if (n > room)
            n = room;
        memcpy(p, s, n);
        p += n;
    }
    void Put(const char* s) { Put(s, strlen(s)); }
    void Char(char c)
    {
        if (p < end)
            *p++ = c;
    }
    // Decimal with at least `width` digits (zero padded), sign first.
    void Dec(int64_t v, int width)
    {
        char tmp[24];
        int n = 0;
        uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        while (n < width)
            tmp[n++] = '0';
        if (v < 0)
            Char('-');
        while (n)
            Char(tmp[--n]);
    }
    void Hex(uint64_t v, int width, bool lower)
    {
        const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
        char tmp[20];
        int n = 0;
        do {
            tmp[n++] = digits[v & 0xF];
            v >>= 4;
        } while (v);
        while (n < width)
            tmp[n++] = '0';
        while (n)
            Char(tmp[--n]);
    }
    // Text with the three markup characters of XML written as entities. A text too long for the
    // buffer is cut, never inside an entity, so that `reserve` bytes stay for the closing tags.
    void Escaped(const char* s, size_t reserve)
    {
        char* const fullEnd = end;
        end = static_cast<size_t>(end - p) > reserve ? end - reserve : p;
        while (*s && p < end) {
            size_t plain = strcspn(s, "&<>");
            Put(s, plain);
            s += plain;
            const char* entity = *s == '&' ? "&amp;" : *s == '<' ? "&lt;" : *s == '>' ? "&gt;" : nullptr;
            if (!entity)
                break;
            size_t n = strlen(entity);
            if (static_cast<size_t>(end - p) < n)
                break;
            Put(entity, n);
            ++s;
        }
        end = fullEnd;
    }
};

// Room kept behind a header field's text for the tags that close the header:
// "</FILE><LINE>", the line number, "</LINE></HEAD><CONT>".
const size_t kHeaderTailReserve = 64;

// Escapes `n` bytes of `s` into `dst` (room for 5 × n bytes); returns the length written.
size_t EscapeInto(char* dst, const char* s, size_t n)
{
    char* d = dst;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c == '&') {
            memcpy(d, "&amp;", 5);
            d += 5;
        } else if (c == '<') {
            memcpy(d, "&lt;", 4);
            d += 4;
        } else if (c == '>') {
            memcpy(d, "&gt;", 4);
            d += 4;
        } else {
            *d++ = c;
        }
    }
    return static_cast<size_t>(d - dst);
}

// Whether the first n bytes hold "&", "<" or ">". Eight bytes at a time: a byte equal to one of
// them becomes zero after the exclusive or, and (x - 0x01..) & ~x & 0x80.. finds zero bytes.
bool HasMarkup(const char* s, size_t n)
{
    const uint64_t ones = 0x0101010101010101ULL;
    const uint64_t highs = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, s + i, 8);
        uint64_t lt = w ^ (ones * '<');
        uint64_t gt = w ^ (ones * '>');
        uint64_t amp = w ^ (ones * '&');
        if ((((lt - ones) & ~lt) | ((gt - ones) & ~gt) | ((amp - ones) & ~amp)) & highs)
            return true;
    }
    for (; i < n; ++i)
        if (s[i] == '<' || s[i] == '>' || s[i] == '&')
            return true;
    return false;
}

const char* ShortFile(const char* file, bool withPath)
{
    if (withPath)
        return file;
    const char* slash = strrchr(file, '/');
    return slash ? slash + 1 : file;
}

inline uint32_t ThreadLow32()
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self())));
}

// ---- files --------------------------------------------------------------------------------------

bool WriteAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Returns once a full buffer that another thread writes outside the lock is in the file.
void WaitForFullBuffer(tLogTraceHandle* L)
{
    pthread_mutex_lock(&L->writeGate);
    pthread_mutex_unlock(&L->writeGate);
}

// Writes out what the buffer holds, after any full buffer still on its way. On failure the
// buffered bytes are dropped.
bool FlushFile(tLogTraceHandle* L)
{
    WaitForFullBuffer(L);
    bool ok = WriteAll(L->fileFd, L->fill, L->fileUsed);
    L->fileUsed = 0;
    return ok;
}

// The buffer is full: it is handed to this record's output step, to be written once the lock is
// given back, and the other buffer (whose write has finished by then) is filled next.
void HandOffFullBuffer(tLogTraceHandle* L)
{
    pthread_mutex_lock(&L->writeGate);
    L->fullPending = 1;
    L->fullData = L->fill;
    L->fullSize = L->fileUsed;
    L->fullFd = L->fileFd;
    L->fill = L->fill == L->fileBuffer ? L->spareBuffer : L->fileBuffer;
    L->fileUsed = 0;
}

inline void AppendToFile(tLogTraceHandle* L, const char* data, size_t n)
{
    memcpy(L->fill + L->fileUsed, data, n);
    L->fileUsed += n;
}

void CloseCurrentFile(tLogTraceHandle* L)
{
    if (L->fileOpen) {
        if (L->recordsInFile > 0) {
            if (L->fileUsed + 8 > sizeof(L->fileBuffer))
                FlushFile(L);
            AppendToFile(L, "</Logs>\n", 8);
        }
        FlushFile(L);
        close(L->fileFd);
        L->fileOpen = 0;
        L->fileFd = -1;
    }
    L->fileUsed = 0;
}

// Closes the current file and forgets the sequence, so that the next record chooses its file again.
void ForgetFile(tLogTraceHandle* L)
{
    CloseCurrentFile(L);
    L->sequenceChosen = 0;
}

// Copies `s` into `out` with the shell wildcard characters quoted, so that a folder or name that
// holds them is matched literally.
void AppendGlobLiteral(Out& out, const char* s)
{
    for (; *s; ++s) {
        if (*s == '*' || *s == '?' || *s == '[' || *s == ']' || *s == '\\')
            out.Char('\\');
        out.Char(*s);
    }
}

// Reads the sequence number from a name "<base>_<N>[-x].<ext>"; 0 when it is not one.
uint64_t SequenceOfName(const char* name, const char* base)
{
    size_t baseLen = strlen(base);
    if (strncmp(name, base, baseLen) != 0 || name[baseLen] != '_')
        return 0;
    char rest[LT_PATH_SIZE];
    strncpy(rest, name + baseLen + 1, sizeof(rest) - 1);
    rest[sizeof(rest) - 1] = '\0';
    char* dot = strrchr(rest, '.');
    if (dot)
        *dot = '\0';
    char* dash = strrchr(rest, '-');
    if (dash)
        *dash = '\0';
    if (rest[0] == '\0' || strlen(rest) > 18)
        return 0;
    uint64_t n = 0;
    for (const char* c = rest; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        n = n * 10 + static_cast<uint64_t>(*c - '0');
    }
    return n;
}

void ChooseSequence(tLogTraceHandle* L)
{
    CloseCurrentFile(L);
    L->sequence = 1;
    L->recordsInFile = 0;

    char pattern[LT_PATH_SIZE * 2 + 32];
    Out out{pattern, pattern + sizeof(pattern) - 1};
    AppendGlobLiteral(out, L->folder);
    AppendGlobLiteral(out, L->nameBase);
    out.Put("_*.");
    AppendGlobLiteral(out, L->nameExt);
    *out.p = '\0';

    struct _finddata_t data;
    intptr_t h = _findfirst(pattern, &data);
    if (h != -1) {
        uint64_t largest = 0;
        uint64_t oldestSeq = 0;
        int64_t oldestTime = 0;
        do {
            uint64_t n = SequenceOfName(data.name, L->nameBase);
            if (n == 0)
                continue;
            if (n > largest)
                largest = n;
            if (n <= L->maxSequence && (oldestSeq == 0 || data.time_write < oldestTime)) {
                oldestSeq = n;
                oldestTime = data.time_write;
            }
        } while (_findnext(h, &data) == 0);
        _findclose(h);
        if (largest < L->maxSequence)
            L->sequence = largest + 1;
        else
            L->sequence = oldestSeq ? oldestSeq : 1;
    }
    L->sequenceChosen = 1;
}

// Opens the current sequence's file, emptying it. The folder must belong to this process's user
// and must not be writable by others.
bool OpenCurrentFile(tLogTraceHandle* L)
{
    Out path{L->filePath, L->filePath + sizeof(L->filePath) - 1};
    path.Put(L->folder);
    path.Put(L->nameBase);
    path.Char('_');
    path.Dec(static_cast<int64_t>(L->sequence), 1);
    path.Char('.');
    path.Put(L->nameExt);
    *path.p = '\0';

    int dirFd = open(L->folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    struct stat st;
    if (fstat(dirFd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & S_IWOTH)) {
        close(dirFd);
        return false;
    }
    const char* name = L->filePath + strlen(L->folder);
    // The name is emptied by replacing it with a new file: whatever it was (an old log, a link
    // planted in its place) is only unlinked, never written through, and no old content has to
    // be freed block by block as truncation would.
    unlinkat(dirFd, name, 0);
    int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    close(dirFd);
    if (fd < 0)
        return false;
    L->fileFd = fd;
    L->fileOpen = 1;
    L->fileUsed = 0;
    AppendToFile(L, "<Logs>\n", 7);
    return true;
}

// A log file whose name was removed (its folder deleted, say) would swallow records unseen: once
// per second the writer looks, and starts over with a fresh open when the name is gone.
void CheckFileStillLinked(tLogTraceHandle* L)
{
    if (!L->fileOpen)
        return;
    struct stat st;
    if (fstat(L->fileFd, &st) == 0 && st.st_nlink == 0) {
        WaitForFullBuffer(L);
        close(L->fileFd);
        L->fileOpen = 0;
        L->fileFd = -1;
        L->fileUsed = 0;
        L->recordsInFile = 0;
    }
}

// ---- record composition -------------------------------------------------------------------------

void UpdateDateText(tLogTraceHandle* L, time_t sec)
{
    if (sec == L->cachedSecond && L->cachedForm == L->dtFormat)
        return;
    if (sec != L->cachedSecond) {
        localtime_r(&sec, &L->cachedTm);
        CheckFileStillLinked(L);
    }
    L->cachedSecond = sec;
    L->cachedForm = L->dtFormat;
    const struct tm& t = L->cachedTm;
    Out o{L->dtText, L->dtText + sizeof(L->dtText) - 1};
    switch (L->dtFormat) {
    case 1:
        o.Dec(t.tm_year + 1900, 4), o.Char('/'), o.Dec(t.tm_mon + 1, 2), o.Char('/'), o.Dec(t.tm_mday, 2);
        o.Char(' '), o.Dec(t.tm_hour, 2), o.Char(':'), o.Dec(t.tm_min, 2), o.Char(':'), o.Dec(t.tm_sec, 2);
        break;
    case 2:
        o.Dec((t.tm_year + 1900) % 100, 2), o.Char('/'), o.Dec(t.tm_mon + 1, 2), o.Char('/'), o.Dec(t.tm_mday, 2);
        o.Char(' '), o.Dec(t.tm_hour, 2), o.Char(':'), o.Dec(t.tm_min, 2), o.Char(':'), o.Dec(t.tm_sec, 2);
        break;
    case 3:
        o.Dec(t.tm_hour, 2), o.Char(':'), o.Dec(t.tm_min, 2), o.Char(':'), o.Dec(t.tm_sec, 2);
        break;
    case 4:
        o.Dec(static_cast<int32_t>(sec), 10);
        break;
    default:
        break;
    }
    L->dtLen = static_cast<size_t>(o.p - L->dtText);
}

void ComposeHeader(tLogTraceHandle* L, int ms, Out& o)
{
    uint64_t word = L->chkWord;
    uint32_t level = static_cast<uint32_t>(word & 0xFF);
    uint32_t mid = static_cast<uint32_t>((word >> 8) & 0x1FFF);
    o.Put("<HEAD>", 6);
    if (L->dtFormat != 0) {
        o.Put("<DT>", 4);
        o.Put(L->dtText, L->dtLen);
        if (!L->hideMs) {
            o.Char('.');
            o.Dec(ms, 3);
        }
        o.Put("</DT>", 5);
    }
    if (!L->hideLL) {
        o.Put("<LL>", 4);
        o.Hex(level % 255, 2, false);
        o.Put("</LL>", 5);
    }
    if (!L->hideLN) {
        o.Put("<LN>", 4);
        o.Put(LevelName(level));
        o.Put("</LN>", 5);
    }
    if (L->showPid) {
        o.Put("<PID>", 5);
        o.Hex(static_cast<uint32_t>(getpid()), 8, false);
        o.Put("</PID>", 6);
    }
    if (!L->hideTid) {
        o.Put("<TID>", 5);
        o.Hex(ThreadLow32(), 8, false);
        o.Put("</TID>", 6);
    }
    o.Put("<MID>", 5);
    o.Dec(mid, 4);
    o.Put("</MID>", 6);
    if (mid >= LT_MODULE_FIRST_NAMED && mid <= LT_MODULE_MAX) {
        o.Put("<MNAME>", 7);
        o.Escaped(L->modules[mid].name, kHeaderTailReserve);
        o.Put("</MNAME>", 8);
    }
    if (!L->hideGid) {
        o.Put("<GID>0x", 7);
        o.Hex(reinterpret_cast<uintptr_t>(L->chkGid), 1, true);
        o.Put("</GID>", 6);
    }
    if (L->chkFile) {
        o.Put("<FILE>", 6);
        o.Escaped(ShortFile(L->chkFile, L->fileWithPath), kHeaderTailReserve);
        o.Put("</FILE><LINE>", 13);
        o.Dec(L->chkLine, 1);
        o.Put("</LINE>", 7);
    }
    o.Put("</HEAD><CONT>", 13);
}

void WriteEcho(tLogTraceHandle* L, const struct timespec& now, const char* msg, size_t msgLen)
{
    struct tm t;
    time_t sec = now.tv_sec;
    localtime_r(&sec, &t);
    // The line, line feed included, is at most 10239 characters: the text stops at 10238.
    Out o{L->echo, L->echo + LT_BUFFER_SIZE - 2};
    o.Dec(t.tm_mday, 2), o.Char(' '), o.Dec(t.tm_hour, 2), o.Char(':'), o.Dec(t.tm_min, 2), o.Char(':');
    o.Dec(t.tm_sec, 2), o.Char('.'), o.Dec(now.tv_nsec / 1000000, 3);
    o.Put(" [");
    char tidText[16];
    snprintf(tidText, sizeof(tidText), "%05d", static_cast<int32_t>(ThreadLow32()));
    o.Put(tidText);
    o.Put("] ");
    uint32_t mid = static_cast<uint32_t>((L->chkWord >> 8) & 0x1FFF);
    if (L->otherOutFlags & 1) {
        o.Char('[');
        if (mid >= LT_MODULE_FIRST_NAMED && mid <= LT_MODULE_MAX)
            o.Put(L->modules[mid].name);
        o.Char(']');
    }
    if ((L->otherOutFlags & 2) && L->chkFile) {
        o.Char('[');
        o.Put(ShortFile(L->chkFile, L->fileWithPath));
        o.Char(':');
        o.Dec(L->chkLine, 1);
        o.Char(']');
    }
    o.Put(msg, msgLen);
    if (o.p[-1] != '\n')
        *o.p++ = '\n';
    size_t len = static_cast<size_t>(o.p - L->echo);
    if (L->otherOut & 1)
        fwrite(L->echo, 1, len, stdout);
    if (L->otherOut & 2)
        fwrite(L->echo, 1, len, stderr);
}

// Room for a record's message and header, one per writing thread. Composed in the logger's own two
// buffers, they would be pulled over from the previous writer's core for every record (six cache
// lines or more inside the lock); a thread's own room stays in its core's cache.
struct RecordRoom {
    char message[LT_BUFFER_SIZE];
    char header[LT_BUFFER_SIZE];
};

// This thread's room, made at its first record; null when it cannot be had (the logger's buffers,
// guarded by its lock like the rest of the record, serve then).
RecordRoom* ThreadRoom()
{
    static thread_local std::unique_ptr<RecordRoom> room;
    static thread_local bool tried = false;
    if (!room && !tried) {
        tried = true;
        room.reset(new (std::nothrow) RecordRoom);
    }
    return room.get();
}

// The output step; the caller holds the lock and releases it afterwards.
int32_t WriteRecord(tLogTraceHandle* L, const char* format, va_list args)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int ms = static_cast<int>(now.tv_nsec / 1000000);

    RecordRoom* room = ThreadRoom();
    char* const message = room ? room->message : L->message;
    char* const headerText = room ? room->header : L->header;

    int32_t result = LT_OK;
    size_t msgLen = 0;
    if (format) {
        int n = vsnprintf(message, LT_MESSAGE_MAX + 1, format, args);
        if (n < 0) {
            // The arguments could not be formatted: the record is still written, with an empty text.
            message[0] = '\0';
            result = LT_ERR_FILE_WRITE;
        } else {
            msgLen = static_cast<size_t>(n) > LT_MESSAGE_MAX ? LT_MESSAGE_MAX : static_cast<size_t>(n);
        }
    } else {
        message[0] = '\0';
    }

    if (L->otherOut & 3)
        WriteEcho(L, now, message, msgLen);

    if (!L->sequenceChosen)
        ChooseSequence(L);

    UpdateDateText(L, now.tv_sec);
    Out header{headerText, headerText + LT_BUFFER_SIZE - 1};
    ComposeHeader(L, ms, header);

    if (L->recordsInFile >= L->maxOperPerFile) {
        CloseCurrentFile(L);
        L->recordsInFile = 0;
        L->sequence = (L->sequence % L->maxSequence) + 1;
    }
    if (!L->fileOpen) {
        L->recordsInFile = 0;
        if (!OpenCurrentFile(L))
            return LT_ERR_FILE_OPEN;
    }

    // Fatal and error records go to the disk at once: they are what a crash must not take with it.
    const uint32_t level = static_cast<uint32_t>(L->chkWord & 0xFF);
    const bool writeThrough = L->flushEachTime || L->writeThrough || level == LT_LEVEL_FATAL || level == LT_LEVEL_ERROR;
    bool ok = true;
    size_t headerLen = static_cast<size_t>(header.p - headerText);
    bool escape = HasMarkup(message, msgLen);
    size_t need = 6 + headerLen + (escape ? msgLen * 5 : msgLen) + 14;
    if (L->fileUsed + need > sizeof(L->fileBuffer)) {
        // A record written through must not hand its buffer off: it writes the buffer itself.
        if (writeThrough)
            ok = FlushFile(L);
        else
            HandOffFullBuffer(L);
    }
    AppendToFile(L, "<Log>\n", 6);
    ++L->recordsInFile;
    AppendToFile(L, headerText, headerLen);
    if (escape)
        L->fileUsed += EscapeInto(L->fill + L->fileUsed, message, msgLen);
    else
        AppendToFile(L, message, msgLen);
    AppendToFile(L, "</CONT></Log>\n", 14);
    if (writeThrough)
        ok = FlushFile(L) && ok;
    else if (!L->flushArmed)
        LogTrace_ArmFlush(L, static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(ms));
    if (!ok)
        return LT_ERR_FILE_WRITE;
    return result;
}

// ---- levels and modules -------------------------------------------------------------------------

void RebuildLevels(tTraceModule* m)
{
    uint64_t maxLevel = m->maxLevel > 255 ? 255 : m->maxLevel;
    for (unsigned i = 0; i < 256; ++i) {
        uint8_t on = m->exactLevel ? (i == maxLevel) : (i >= 1 && i <= maxLevel);
        StoreFlag(&m->levels[i], on);
    }
}

void ResetNamedModule(tTraceModule* m, uint32_t id, const char* name)
{
    for (unsigned i = 0; i < 256; ++i)
        StoreFlag(&m->levels[i], 0);
    StoreFlag(&m->levels[1], 1);
    StoreFlag(&m->ownLevels, 0);
    m->maxLevel = 1;
    m->exactLevel = 0;
    m->id = id;
    strncpy(m->name, name, LT_MODULE_NAME_MAX);
    m->name[LT_MODULE_NAME_MAX] = '\0';
}

int32_t TakeFreeModule(tLogTraceHandle* L, const char* name)
{
    for (uint32_t id = LT_MODULE_FIRST_NAMED; id <= LT_MODULE_MAX; ++id) {
        tTraceModule* m = &L->modules[id];
        if (!m->name[0]) {
            ResetNamedModule(m, id, name);
            LogTrace_RefreshLevelWords(L);
            return static_cast<int32_t>(id);
        }
    }
    return 0;
}

int32_t RegisterModule(tLogTraceHandle* L, const char* name)
{
    for (uint32_t id = LT_MODULE_FIRST_NAMED; id <= LT_MODULE_MAX; ++id) {
        const tTraceModule* m = &L->modules[id];
        if (m->name[0] && strncmp(name, m->name, strlen(m->name)) == 0)
            return static_cast<int32_t>(id);
    }
    return TakeFreeModule(L, name);
}

// ---- entry points -------------------------------------------------------------------------------

inline tLogTraceHandle* AsLogger(void* handle)
{
    return static_cast<tLogTraceHandle*>(handle);
}

inline uintptr_t ThisThread()
{
    return reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self()));
}

// The check step's look at a settings document left pending by a live reconfiguration: it is read
// again in full, init calls included, under the lock. False when the lock was not had in time.
bool ApplyPendingSettings(tLogTraceHandle* L)
{
    if (!LogLock_Take(&L->lock, LT_LOCK_WAIT_MS))
        return false;
    // Another thread may have applied it while this one waited.
    if (L->pendingSettings[0]) {
        char path[sizeof(L->pendingSettings)];
        memcpy(path, L->pendingSettings, sizeof(path));
        LogTrace_ApplySettingsFile(L, path);
        LogTrace_SetPendingSettings(L, "");
    }
    LogLock_Give(&L->lock);
    return true;
}

int32_t Check(void* handle, uint64_t word, void* gid, const char* file, int32_t line)
{
    tLogTraceHandle* L = AsLogger(handle);
    if (!L)
        return LT_ERR_NO_HANDLE;
    uint32_t mid = static_cast<uint32_t>((word >> 8) & 0x1FFF);
    // The table has 4097 entries: a larger id has no levels and is never written.
    if (mid > LT_MODULE_MAX)
        return LT_ERR_LEVEL_OFF;
    const tTraceModule* m = &L->modules[mid];
    if (!LoadFlag(&m->ownLevels))
        m = &L->modules[0];
    if (LoadFlag(reinterpret_cast<const uint8_t*>(&L->pendingSettings[0])))
        if (!ApplyPendingSettings(L))
            return LT_ERR_LOCK_TIMEOUT;
    if (!LoadFlag(&m->levels[word & 0xFF]))
        return LT_ERR_LEVEL_OFF;
    if (!LogLock_Take(&L->lock, LT_LOCK_WAIT_MS))
        return LT_ERR_LOCK_TIMEOUT;
    __atomic_store_n(&L->lockHolder, ThisThread(), __ATOMIC_RELAXED);
    L->chkWord = word;
    L->chkGid = gid;
    L->chkFile = file;
    L->chkLine = line;
    return LT_OK;
}

int32_t OutputV(void* handle, const char* format, va_list args)
{
    tLogTraceHandle* L = AsLogger(handle);
    if (!L)
        return LT_ERR_NO_HANDLE;
    // Only the thread whose check passed holds the lock and the record buffers; an output without
    // that check must neither write over them nor give away the lock of another thread.
    if (__atomic_load_n(&L->lockHolder, __ATOMIC_RELAXED) != ThisThread())
        return LT_ERR_NO_HANDLE;
    int32_t rc = WriteRecord(L, format, args);
    bool full = L->fullPending;
    const char* data = L->fullData;
    size_t size = L->fullSize;
    int fd = L->fullFd;
    L->fullPending = 0;
    __atomic_store_n(&L->lockHolder, 0, __ATOMIC_RELAXED);
    LogLock_Give(&L->lock);
    if (full) {
        // The file stays open and this buffer untouched until the gate opens (see HandOffFullBuffer).
        if (!WriteAll(fd, data, size) && rc == LT_OK)
            rc = LT_ERR_FILE_WRITE;
        pthread_mutex_unlock(&L->writeGate);
    }
    return rc;
}

int32_t CheckAndWrite(void* handle, uint64_t word, void* gid, const char* file, int32_t line,
                      const char* format, va_list args)
{
    int32_t rc = Check(handle, word, gid, file, line);
    if (rc == LT_ERR_LEVEL_OFF)
        return LT_OK;
    if (rc != LT_OK)
        return rc;
    return OutputV(handle, format, args);
}

extern "C" {

int32_t LT_LogTrace(void* h, uint64_t word, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t rc = CheckAndWrite(h, word, nullptr, nullptr, 0, format, args);
    va_end(args);
    return rc;
}

int32_t LT_LogTraceFileLine(void* h, uint64_t word, const char* file, int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t rc = CheckAndWrite(h, word, nullptr, file, line, format, args);
    va_end(args);
    return rc;
}

int32_t LT_LogTraceVaList(void* h, uint64_t word, const char* format, va_list args)
{
    return CheckAndWrite(h, word, nullptr, nullptr, 0, format, args);
}

int32_t LT_LogTraceVaListFileLine(void* h, uint64_t word, const char* file, int32_t line, const char* format,
                                  va_list args)
{
    return CheckAndWrite(h, word, nullptr, file, line, format, args);
}

int32_t LT_LogTraceGID(void* h, uint64_t word, void* gid, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t rc = CheckAndWrite(h, word, gid, nullptr, 0, format, args);
    va_end(args);
    return rc;
}

int32_t LT_LogTraceFileLineGID(void* h, uint64_t word, void* gid, const char* file, int32_t line,
                               const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t rc = CheckAndWrite(h, word, gid, file, line, format, args);
    va_end(args);
    return rc;
}

int32_t LT_LogTraceVaListGID(void* h, uint64_t word, void* gid, const char* format, va_list args)
{
    return CheckAndWrite(h, word, gid, nullptr, 0, format, args);
}

int32_t LT_LogTraceVaListFileLineGID(void* h, uint64_t word, void* gid, const char* file, int32_t line,
                                     const char* format, va_list args)
{
    return CheckAndWrite(h, word, gid, file, line, format, args);
}

int32_t LT_LogTraceChk(void* h, uint64_t word, void* gid, const char* file, int32_t line)
{
    return Check(h, word, gid, file, line);
}

int32_t LT_LogTraceOutput(void* h, const char* format, va_list args)
{
    return OutputV(h, format, args);
}

char* LT_LogTraceFormatBinary(void* h, const void* bytes, int64_t count, char* text, uint64_t flags)
{
    static char empty[1] = {'\0'};
    tLogTraceHandle* L = AsLogger(h);
    if (!L || !bytes || !text || count < 1)
        return empty;
    const char* digits = L->lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    char* p = text;
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0 && (flags & 1))
            *p++ = ' ';
        *p++ = digits[b[i] >> 4];
        *p++ = digits[b[i] & 0xF];
    }
    *p = '\0';
    return text;
}

} // extern "C"

// A file name is made of the folder, the base and the extension: a base or extension with a path
// separator or ".." in it would put the log file somewhere else. Such a name is refused, and said.
bool AcceptFileName(const char* what, const char* name, const char* current)
{
    if (!strchr(name, '/') && !strchr(name, '\\') && !strstr(name, ".."))
        return true;
    fprintf(stderr, "praxlog: file %s \"%s\" refused (a name must not hold \"/\", \"\\\\\" or \"..\"); the "
                    "log files keep the name \"%s\"\n", what, name, current);
    return false;
}

// Applies one option; the caller holds the lock.
void ApplyOption(tLogTraceHandle* L, int32_t option, void* value, void* extra)
{
    switch (option) {
    case LT_OPT_FILE_BASE:
        if (value && AcceptFileName("name base", static_cast<const char*>(value), L->nameBase)) {
            strncpy(L->nameBase, static_cast<const char*>(value), sizeof(L->nameBase) - 1);
            L->nameBase[sizeof(L->nameBase) - 1] = '\0';
            ForgetFile(L);
        }
        break;
    case LT_OPT_FILE_EXT:
        if (value && AcceptFileName("name extension", static_cast<const char*>(value), L->nameExt)) {
            strncpy(L->nameExt, static_cast<const char*>(value), sizeof(L->nameExt) - 1);
            L->nameExt[sizeof(L->nameExt) - 1] = '\0';
            ForgetFile(L);
        }
        break;
    case LT_OPT_MAX_SEQUENCE: {
        // Every file change divides by MaxSequence: a value below 1 is refused.
        int64_t n = static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
        if (n < 1)
            break;
        bool lower = static_cast<uint64_t>(n) < L->maxSequence;
        L->maxSequence = static_cast<uint64_t>(n);
        if (lower)
            ForgetFile(L);
        break;
    }
    case LT_OPT_MAX_OPER_PER_FILE: {
        uint64_t n = AsNumber(value);
        L->maxOperPerFile = n < 100 ? 100 : n;
        break;
    }
    case LT_OPT_DT_FORMAT: {
        uint64_t n = AsNumber(value);
        L->dtFormat = n >= 5 ? 1 : n;
        break;
    }
    case LT_OPT_SHOW_MS: L->hideMs = value == nullptr; break;
    case LT_OPT_SHOW_PID: L->showPid = value != nullptr; break;
    case LT_OPT_SHOW_TID: L->hideTid = value == nullptr; break;
    case LT_OPT_RESERVED_9: L->option9 = AsByte(value); break;
    case LT_OPT_RESERVED_10: L->option10 = AsNumber(value); break;
    case LT_OPT_RESERVED_11: L->option11 = AsByte(value); break;
    case LT_OPT_RESERVED_12: {
        uint64_t n = AsNumber(value);
        L->option12 = n == 0 ? 1 : (n > 1024 ? 1024 : n);
        break;
    }
    case LT_OPT_SHOW_LEVEL: L->hideLL = value == nullptr; break;
    case LT_OPT_FULL_PATH: L->fileWithPath = value != nullptr; break;
    case LT_OPT_LOWER_HEX: L->lowerHex = value != nullptr; break;
    case LT_OPT_SETTINGS_FILE:
        if (value)
            LogTrace_ApplySettingsFile(L, static_cast<const char*>(value));
        break;

    case LT_OPT_LOG_FOLDER: {
        char prepared[LT_PATH_SIZE];
        if (LogTrace_PrepareFolder(static_cast<const char*>(value), prepared) == LT_OK) {
            memcpy(L->folder, prepared, sizeof(L->folder));
            ForgetFile(L);
        }
        break;
    }
    case LT_OPT_ECHO: L->otherOut = AsNumber(value); break;
    case LT_OPT_REGISTER_MODULE:
        if (value) {
            int32_t id = RegisterModule(L, static_cast<const char*>(value));
            if (extra)
                *static_cast<int32_t*>(extra) = id;
        }
        break;
    case LT_OPT_SHOW_GID: L->hideGid = value == nullptr; break;
    case LT_OPT_SHOW_LINE: L->hideLN = value == nullptr; break;
    case LT_OPT_GET_LOG_FOLDER:
        if (value)
            strncpy(static_cast<char*>(value), L->folder, static_cast<size_t>(AsNumber(extra)));
        break;
    case LT_OPT_GET_LOG_FOLDER_LEN:
        if (value)
            *static_cast<uint32_t*>(value) = static_cast<uint32_t>(strlen(L->folder));
        break;
    case LT_OPT_MAX_BACKUP_FILES: L->maxBackupFiles = AsNumber(value); break;
    case LT_OPT_ENABLE_BACKUP: L->enableBackup = AsByte(value); break;
    case LT_OPT_FLUSH_EACH_TIME: L->flushEachTime = value != nullptr; break;
    case LT_OPT_MODULE_MAX_LEVEL:
    case LT_OPT_MODULE_EXACT_LEVEL:
    case LT_OPT_MODULE_OWN_LEVELS: {
        uint64_t mid = AsNumber(extra);
        if (mid > LT_MODULE_MAX)
            break;
        tTraceModule* m = &L->modules[mid];
        if (mid == 0 && option != LT_OPT_MODULE_OWN_LEVELS)
            L->levelsSet = 1;
        if (option == LT_OPT_MODULE_MAX_LEVEL) {
            uint64_t level = AsNumber(value);
            m->maxLevel = level > 255 ? 255 : level;
            RebuildLevels(m);
        } else if (option == LT_OPT_MODULE_EXACT_LEVEL) {
            m->exactLevel = AsByte(value);
            RebuildLevels(m);
        } else if (mid != 0) {
            StoreFlag(&m->ownLevels, AsByte(value));
        }
        LogTrace_RefreshLevelWords(L);
        break;
    }
    default:
        break;
    }
}

extern "C" int32_t LT_SetLogOption(void* h, int32_t option, void* value, void* extra)
{
    tLogTraceHandle* L = AsLogger(h);
    if (!L)
        return LT_ERR_NO_HANDLE;
    if (!LogLock_Take(&L->lock, LT_LOCK_WAIT_MS))
        return LT_ERR_LOCK_TIMEOUT;
    ApplyOption(L, option, value, extra);
    LogLock_Give(&L->lock);
    return LT_OK;
}

void ClearRecord(tLogTraceInterface* r)
{
    memset(r, 0, sizeof(*r));
}

void FillEntries(tLogTraceInterface* r)
{
    r->LT_LogTrace = LT_LogTrace;
    r->LT_LogTraceFileLine = LT_LogTraceFileLine;
    r->LT_LogTraceVaList = LT_LogTraceVaList;
    r->LT_LogTraceVaListFileLine = LT_LogTraceVaListFileLine;
    r->LT_LogTraceFormatBinary = LT_LogTraceFormatBinary;
    r->LT_SetLogOption = LT_SetLogOption;
    r->LT_LogTraceGID = LT_LogTraceGID;
    r->LT_LogTraceFileLineGID = LT_LogTraceFileLineGID;
    r->LT_LogTraceVaListGID = LT_LogTraceVaListGID;
    r->LT_LogTraceVaListFileLineGID = LT_LogTraceVaListFileLineGID;
    r->LT_LogTraceChk = LT_LogTraceChk;
    r->LT_LogTraceOutput = LT_LogTraceOutput;
}

} // namespace

void LogTrace_ApplyOptionLocked(tLogTraceHandle* logger, int32_t option, void* value, void* extra)
{
    ApplyOption(logger, option, value, extra);
}

bool LogTrace_FlushLocked(tLogTraceHandle* logger)
{
    if (!logger->fileOpen || logger->fileUsed == 0)
        return true;
    return FlushFile(logger);
}

void LogTrace_SetPendingSettings(tLogTraceHandle* logger, const char* path)
{
    // The first byte is stored last: a check step that sees it set finds the whole path behind it
    // once it has the lock.
    size_t len = strnlen(path, sizeof(logger->pendingSettings) - 1);
    if (len > 0) {
        memcpy(logger->pendingSettings + 1, path + 1, len - 1);
        logger->pendingSettings[len] = '\0';
    }
    __atomic_store_n(&logger->pendingSettings[0], len > 0 ? path[0] : '\0', __ATOMIC_RELEASE);
    LogTrace_RefreshLevelWords(logger);
}

int32_t LogTrace_TakeFreeModule(tLogTraceHandle* logger, const char* name)
{
    return TakeFreeModule(logger, name);
}

void LogTrace_SetLevelFlag(tTraceModule* module, unsigned level, uint8_t on)
{
    StoreFlag(&module->levels[level & 0xFF], on);
}

extern "C" const tLogTraceLevelWords* LogTrace_GetLevelWords(void* handle)
{
    return handle ? &static_cast<tLogTraceHandle*>(handle)->levelWords : nullptr;
}

void LogTrace_RefreshLevelWords(tLogTraceHandle* L)
{
    // 4097 words of 64 flags: a few hundred microseconds, paid when levels change, not per record.
    auto wordOf = [](const tTraceModule* m) {
        uint64_t word = 0;
        for (unsigned level = 0; level < 64; ++level)
            if (LoadFlag(&m->levels[level]))
                word |= uint64_t(1) << level;
        return word;
    };
    // Clients that test the words first must come to the check step while a settings document waits.
    const bool pending = L->pendingSettings[0] != '\0';
    const uint64_t global = wordOf(&L->modules[0]);
    for (uint32_t id = 0; id < LT_MODULE_COUNT; ++id) {
        const tTraceModule* m = &L->modules[id];
        const uint64_t word = pending ? ~uint64_t(0) : id == 0 ? global : LoadFlag(&m->ownLevels) ? wordOf(m) : global;
        __atomic_store_n(&L->levelWords.pass[id], word, __ATOMIC_RELAXED);
    }
}


int32_t LogTrace_PrepareFolder(const char* folder, char out[LT_PATH_SIZE])
{
    char path[LT_PATH_SIZE];
    if (!folder || !*folder) {
        if (!getcwd(path, LT_FOLDER_MAX + 1))
            return LT_ERR_GETCWD;
    } else {
        if (strlen(folder) > LT_FOLDER_MAX)
            return LT_ERR_PATH_TOO_LONG;
        strcpy(path, folder);
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        size_t len = strlen(path);
        for (size_t i = 1; i < len; ++i) {
            if (path[i] == '/' || path[i] == '\\') {
                char c = path[i];
                path[i] = '\0';
                mkdir(path, 0777);
                path[i] = c;
            }
        }
        mkdir(path, 0777);
        if (stat(path, &st) != 0)
            return LT_ERR_MKDIR;
    }
    if (!S_ISDIR(st.st_mode))
        return LT_ERR_MKDIR;
    size_t len = strlen(path);
    if (len == 0 || path[len - 1] != '/') {
        path[len++] = '/';
        path[len] = '\0';
    }
    memcpy(out, path, len + 1);
    return LT_OK;
}

extern "C" int32_t LogTrace_Init(const char* folder, tLogTraceInterface* record)
{
    if (record)
        ClearRecord(record);
    if (!folder || !record)
        return LT_ERR_NULL_ARG;
    char prepared[LT_PATH_SIZE];
    int32_t rc = LogTrace_PrepareFolder(folder, prepared);
    if (rc != LT_OK)
        return rc;
    FillEntries(record);

    static_assert(sizeof(tLogTraceHandle) % alignof(tLogTraceHandle) == 0, "aligned_alloc takes whole alignments");
    tLogTraceHandle* L = static_cast<tLogTraceHandle*>(aligned_alloc(alignof(tLogTraceHandle), sizeof(tLogTraceHandle)));
    if (!L)
        return LT_ERR_NO_MEMORY;
    memset(static_cast<void*>(L), 0, sizeof(*L));   // every field starts at zero, the lock free
    strcpy(L->nameBase, "praxlog");
    strcpy(L->nameExt, "log");
    memcpy(L->folder, prepared, sizeof(L->folder));
    L->fileFd = -1;
    L->sequence = 1;
    L->maxSequence = 5;
    L->maxOperPerFile = 10240;
    L->dtFormat = 1;
    L->option10 = 4;
    L->option12 = 16;
    L->maxBackupFiles = 180;
    L->cachedSecond = static_cast<time_t>(-1);
    L->fill = L->fileBuffer;
    pthread_mutex_init(&L->writeGate, nullptr);
    for (uint32_t id = 0; id < LT_MODULE_COUNT; ++id) {
        tTraceModule* m = &L->modules[id];
        m->id = id;
        if (id < LT_MODULE_FIRST_NAMED) {
            m->maxLevel = 1;
            m->levels[1] = 1;
        }
    }
    LogTrace_RefreshLevelWords(L);
    OSThread_KeyCreate();
    if (!LogTrace_RegisterLogger(L))
        L->writeThrough = 1;
    record->handle = L;
    return LT_OK;
}

int32_t LogTrace_ReleaseEx(tLogTraceInterface* record, int force)
{
    if (!record || !record->handle)
        return LT_ERR_NULL_ARG;
    if (record == &g_tGlobalInterface && !force)
        return LT_OK;
    tLogTraceHandle* L = AsLogger(record->handle);
    LogTrace_UnregisterLogger(L);
    CloseCurrentFile(L);
    pthread_mutex_destroy(&L->writeGate);
    free(L);
    ClearRecord(record);
    return LT_OK;
}

extern "C" int32_t LogTrace_Release(tLogTraceInterface* record)
{
    return LogTrace_ReleaseEx(record, 0);
}
