// zerc_crash_recorder <work folder> <main | earlier> <midnight> [options]: records a crash plan (CrashPlan.h)
// into <work folder>/storage and stops itself with SIGKILL where the crash harness asks.
//
// Options:
//   --sync <1..3>        synchronous mode FULL, NORMAL or OFF of the day databases
//   --kill <n>           SIGKILL at event n (below): after a database call returns, after a packet's input
//                        returns, inside a close-file callback
//   --kill-before        at event n, before the database call runs instead of after it
//   --kill-recycling     SIGKILL when the recycler has removed the first media file of the older day
//   --kill-packet <i>    SIGKILL after the input of packet i returns (for runs whose events differ from the
//                        run without a kill: an injected fault)
//   --fill-before <i>    before packet i, a filler file in the storage takes every free byte of its file system
//   --fill-leave <n>     but the last n bytes
//   --free-before <i>    before packet i, the filler goes again
//   --file-kb <n>        the largest media file in KiB (the space each recording location keeps in reserve)
//   --pause-packet <i>   after the input of packet i returns, says so and waits for a byte on standard input
//
// Every event is one line on standard output, written with write(2) straight into the pipe, so a kill loses
// none of the lines written before it:
//   e <n> <exec|prep|run|conn|begin|commit|rollback> <SQL text or path, first 400 bytes> (run: a prepared
//                        write run, its text with the values bound to it in place of its parameters)
//   p <n> <packet index> <status hex>
//   c <n> <location> <record start> <record end> <camera start> <camera end> <size> <path>   (ms since 1970)
//   r <n> start | r <n> done          the recycler's date pass around it
//   f <n> <status hex>                the database call of event n failed
//   s full <bytes> | s freed          the filler made (its size) or removed
//   k <n> | k recycling <file>        about to die
//   w <n>                             waiting (--pause-packet)
//   x <exit status>
// The database calls are seen by wrapping the handle's function table of the loaded database module (the
// same table every part of the library calls through); nothing of this is in the library.
#include "CrashPlan.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDayDB.h"
#include "ZercLocation.h"
#include "ZercStorageProvider.h"

#include <sys/inotify.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace {

using recorder_program::Fail;
using recorder_program::MakeDatabases;

TQUERNASO_WORKING_FN g_real;
uint64_t g_event = 0;
uint64_t g_kill = 0;
bool g_killBefore = false;

void Line(const std::string& text)
{
    std::string line = text + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(1, p, left);
        if (n <= 0)
            std::_Exit(3);
        p += n;
        left -= size_t(n);
    }
}

void Die(uint64_t event)
{
    Line("k " + std::to_string(event));
    raise(SIGKILL);
}

// One event: logged, then maybe the kill before the call; the caller calls and then After().
uint64_t Event(const char* kind, const char* text, size_t length)
{
    const uint64_t n = ++g_event;
    std::string detail(text ? text : "", text ? std::min<size_t>(length, 400) : 0);
    for (char& c : detail)
        if (c == '\n' || c == '\r')
            c = ' ';
    Line("e " + std::to_string(n) + " " + kind + " " + detail);
    if (n == g_kill && g_killBefore)
        Die(n);
    return n;
}

QUERNA_STATUS After(uint64_t n, QUERNA_STATUS status)
{
    if (QUERNA_FAILED(status)) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", unsigned(status));
        Line("f " + std::to_string(n) + " " + text);
    }
    if (n == g_kill)
        Die(n);
    return status;
}

QUERNA_STATUS Execute(void* c, const char* sql, size_t length)
{
    const uint64_t n = Event("exec", sql, length);
    return After(n, g_real.pfExecute(c, sql, length));
}
// The texts prepared on each statement and the values bound to them: a write run through a statement is
// logged as the text would read with its values written in.
struct BoundText {
    std::string sql;
    std::map<uint32_t, std::string> values;
};
std::mutex g_boundLock;
std::map<void*, BoundText> g_bound;

QUERNA_STATUS Prepare(void* s, const char* sql, size_t length)
{
    {
        std::lock_guard<std::mutex> lock(g_boundLock);
        g_bound[s] = BoundText{std::string(sql ? sql : "", sql ? length : 0), {}};
    }
    const uint64_t n = Event("prep", sql, length);
    return After(n, g_real.pfPrepareStmt(s, sql, length));
}
QUERNA_STATUS BindParam(void* s, uint32_t index, uint32_t kind, uint32_t reserved, const void* value)
{
    std::string text = "NULL";
    if (value && kind == QUERNA_COL_TEXT) {
        text = "'";
        for (const char* c = static_cast<const char*>(value); *c; ++c)
            text += *c == '\'' ? std::string("''") : std::string(1, *c);
        text += "'";
    } else if (value) {
        int64_t number = 0;
        if (kind == QUERNA_COL_INT16)
            number = *static_cast<const int16_t*>(value);
        else if (kind == QUERNA_COL_INT32)
            number = *static_cast<const int32_t*>(value);
        else
            number = *static_cast<const int64_t*>(value);
        text = std::to_string(number);
    }
    {
        std::lock_guard<std::mutex> lock(g_boundLock);
        g_bound[s].values[index] = text;
    }
    return g_real.pfBindParam(s, index, kind, reserved, value);
}
QUERNA_STATUS RunStmt(void* s)
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_boundLock);
        const BoundText& b = g_bound[s];
        for (size_t i = 0; i < b.sql.size(); ++i) {
            size_t end = i + 1;
            while (b.sql[i] == '?' && end < b.sql.size() && std::isdigit(static_cast<unsigned char>(b.sql[end])))
                ++end;
            const auto value = end > i + 1 ? b.values.find(uint32_t(std::stoul(b.sql.substr(i + 1, end - i - 1))))
                                           : b.values.end();
            if (value == b.values.end()) {
                text += b.sql[i];
                continue;
            }
            text += value->second;
            i = end - 1;
        }
    }
    const size_t start = text.find_first_not_of(' ');
    const std::string head = start == std::string::npos ? std::string() : text.substr(start, 6);
    if (head != "INSERT" && head != "UPDATE" && head != "DELETE")
        return g_real.pfRunStmt(s);
    const uint64_t n = Event("run", text.c_str(), text.size());
    return After(n, g_real.pfRunStmt(s));
}
QUERNA_STATUS Connect(void* c, const char* path, const char* user, const char* password, uint32_t flag)
{
    const uint64_t n = Event("conn", path, path ? std::strlen(path) : 0);
    return After(n, g_real.pfConnect(c, path, user, password, flag));
}
QUERNA_STATUS Begin(void* c)
{
    const uint64_t n = Event("begin", nullptr, 0);
    return After(n, g_real.pfBeginTrans(c));
}
QUERNA_STATUS Commit(void* c)
{
    const uint64_t n = Event("commit", nullptr, 0);
    return After(n, g_real.pfCommit(c));
}
QUERNA_STATUS Rollback(void* c)
{
    const uint64_t n = Event("rollback", nullptr, 0);
    return After(n, g_real.pfRollback(c));
}

std::string Ms(const TZERC_TIMEPOINT& t)
{
    return std::to_string(uint64_t(t.dwSec) * 1000 + t.dwMSec);
}

void OnClose(void* user, const TZERC_FILE_INFO* info)
{
    const uint64_t n = ++g_event;
    Line("c " + std::to_string(n) + " " + std::to_string(reinterpret_cast<uintptr_t>(user)) + " " + Ms(info->tRecordStart) +
         " " + Ms(info->tRecordEnd) + " " + Ms(info->tCameraStart) + " " + Ms(info->tCameraEnd) + " " +
         std::to_string(info->dwFileSize) + " " + info->szPath);
    if (n == g_kill)
        Die(n);
}

int64_t g_now = 0;
int64_t Now()
{
    return g_now;
}

// Waits for the recycler to remove the first media file below `folder`, then dies.
void WatchRecycling(int fd)
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = e->len ? e->name : "";
            if ((e->mask & IN_DELETE) && name.size() > 4 && name.compare(name.size() - 4, 4, ".3gp") == 0) {
                Line("k recycling " + name);
                raise(SIGKILL);
            }
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

// Writes `path` until its file system has no byte left, then gives `leave` bytes back; the size of the
// filler, -1 when it could not be made.
int64_t Fill(const std::string& path, int64_t leave)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    static const std::string block(1 << 16, 'f');
    int64_t total = 0;
    // Smaller and smaller writes take the last partial blocks too.
    for (size_t size = block.size(); size > 0; size /= 4) {
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += n;
        }
    }
    total = std::max<int64_t>(0, total - leave);
    const bool cut = ::ftruncate(fd, off_t(total)) == 0;
    ::fsync(fd);
    ::close(fd);
    return cut ? total : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: zerc_crash_recorder <work folder> <main | earlier> <midnight> [--sync n] "
                             "[--kill n] [--kill-before] [--kill-recycling]\n");
        return 2;
    }
    const std::string work = argv[1], which = argv[2], storage = work + "/storage";
    const int64_t midnight = std::strtoll(argv[3], nullptr, 10);
    uint32_t sync = 0;
    bool killRecycling = false;
    size_t killPacket = SIZE_MAX, fillBefore = SIZE_MAX, freeBefore = SIZE_MAX, pausePacket = SIZE_MAX;
    uint32_t fileKB = 0;
    int64_t fillLeave = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sync" && i + 1 < argc)
            sync = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--kill" && i + 1 < argc)
            g_kill = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--kill-before")
            g_killBefore = true;
        else if (a == "--kill-recycling")
            killRecycling = true;
        else if (a == "--kill-packet" && i + 1 < argc)
            killPacket = size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--fill-before" && i + 1 < argc)
            fillBefore = size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--fill-leave" && i + 1 < argc)
            fillLeave = std::strtoll(argv[++i], nullptr, 10);
        else if (a == "--free-before" && i + 1 < argc)
            freeBefore = size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--pause-packet" && i + 1 < argc)
            pausePacket = size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--file-kb" && i + 1 < argc)
            fileKB = uint32_t(std::strtoul(argv[++i], nullptr, 10));
    }
    crashplan::Plan plan = which == "main" ? crashplan::MainPlan(midnight) : crashplan::EarlierPlan(midnight);
    std::string why;
    if (!crashplan::Build(plan, &why)) {
        std::fprintf(stderr, "missing tool: %s\n", why.c_str());
        return 77;
    }
    if (which == "main")
        crashplan::PlaceRecycle(plan);
    g_now = plan.now;
    KRVN::SDK::Zerc::Utility::SetNowSource(&Now);
    if (std::system(("mkdir -p " + mediatest::Quote(storage)).c_str()) != 0 ||
        (access((work + "/ZercDB").c_str(), F_OK) != 0 && !MakeDatabases(work)))
        return Fail("preparing the work folder", ERR_INVALID_ARG);

    t_zerc_db_handle* db = nullptr;
    ZRESULT sc = recorder_program::InitDatabase(&db);
    if (sc != 0)
        return Fail("Zerc_InitDatabase", sc);
    g_real = db->tDBFunctions;
    db->tDBFunctions.pfExecute = &Execute;
    db->tDBFunctions.pfPrepareStmt = &Prepare;
    if (g_real.pfBindParam)
        db->tDBFunctions.pfBindParam = &BindParam;
    db->tDBFunctions.pfRunStmt = &RunStmt;
    db->tDBFunctions.pfConnect = &Connect;
    db->tDBFunctions.pfBeginTrans = &Begin;
    db->tDBFunctions.pfCommit = &Commit;
    db->tDBFunctions.pfRollback = &Rollback;
    if ((sc = Zerc_SetStoragesDBPath(db, work.c_str())) != 0)
        return Fail("Zerc_SetStoragesDBPath", sc);
    Zerc_ManageStorage(db, eZercStorageAdd, storage.c_str(), nullptr);  // known already after the first run
    db->dwMaxMainVideoFrames = plan.framesPerFile;
    if (fileKB)
        db->dwMaxMediaFileSizeKB = fileKB;
    const std::string filler = storage + "/filler";
    if (sync && (sc = Zerc_SetSyncMode(db, sync)) != 0)
        return Fail("Zerc_SetSyncMode", sc);
    if ((sc = Zerc_SetDBRecordingOption(db, eZercOptMediaReserveTime, plan.reserveSeconds, 0)) != 0 ||
        (sc = Zerc_SetDBRecordingOption(db, eZercOptTimeBaseCycle, 1, 0)) != 0)
        return Fail("Zerc_SetDBRecordingOption", sc);

    std::vector<t_zerc_loc_handle*> locations;
    for (size_t l = 0; l < plan.locations.size(); ++l) {
        TZERC_LOC_OPENOPT open;
        std::memset(&open, 0, sizeof open);
        open.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strncpy(open.szLocation, plan.locations[l].text.c_str(), sizeof open.szLocation - 1);
        std::strncpy(open.szFriendlyName, plan.locations[l].friendly.c_str(), sizeof open.szFriendlyName - 1);
        open.dwFlags = ZERC_LOC_OPEN_RECORDING;
        t_zerc_loc_handle* loc = nullptr;
        if ((sc = Zerc_OpenLocation(db, &loc, &open)) != 0)
            return Fail("Zerc_OpenLocation", sc);
        if ((sc = Zerc_SetLocRecordingOption(loc, eZercLocOptCloseFileCallback, reinterpret_cast<void*>(&OnClose), l)) != 0)
            return Fail("Zerc_SetLocRecordingOption", sc);
        locations.push_back(loc);
    }

    for (size_t i = 0; i < plan.packets.size(); ++i) {
        if (i == fillBefore) {
            const int64_t bytes = Fill(filler, fillLeave);
            if (bytes < 0)
                return Fail("making the filler", ERR_INVALID_ARG);
            Line("s full " + std::to_string(bytes));
        }
        if (i == freeBefore) {
            if (::unlink(filler.c_str()) != 0)
                return Fail("removing the filler", ERR_INVALID_ARG);
            Line("s freed");
        }
        if (i == plan.recycleBefore) {
            int watch = -1;
            if (killRecycling) {
                const std::string old = crashplan::EarlierPlan(midnight).locations[0].folder;
                const std::string folder = storage + "/" +
                                           KRVN::SDK::Zerc::Utility::GetLocalDate(uint32_t(midnight - 3 * 86400 + 43200), 0, 0) +
                                           "/" + old;
                watch = inotify_init1(IN_CLOEXEC);
                if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_DELETE) < 0) {
                    std::fprintf(stderr, "zerc_crash_recorder: cannot watch %s: %s\n", folder.c_str(), std::strerror(errno));
                    return 1;
                }
                std::thread(&WatchRecycling, watch).detach();
            }
            Line("r " + std::to_string(++g_event) + " start");
            db->pStorageProvider->DateBasedRecycle();
            Line("r " + std::to_string(++g_event) + " done");
        }
        const crashplan::Packet& packet = plan.packets[i];
        const crashplan::LocationPlan& loc = plan.locations[packet.location];
        TZERC_TIMEPOINT_TZDS t{};
        t.dwSec = uint32_t(packet.recordMs / 1000);
        t.dwMSec = uint32_t(packet.recordMs % 1000);
        t.nTimeZoneOffset = loc.zone;
        t.bOffsetFormGiven = 1;
        TZERC_REC_PACKET r{};
        r.wSize = ZERC_SIZE_REC_PACKET;
        r.ptPacket = packet.fed->record();
        r.ptRecordTime = &t;
        sc = Zerc_InputOneMediaPacket(locations[packet.location], &r,
                                      packet.video() ? eZercTrackMainVideo : eZercTrackAudio1);
        const uint64_t n = ++g_event;
        char status[16];
        std::snprintf(status, sizeof status, "%llx", (unsigned long long)sc);
        Line("p " + std::to_string(n) + " " + std::to_string(i) + " " + status);
        if (n == g_kill || i == killPacket)
            Die(n);
        if (i == pausePacket) {
            Line("w " + std::to_string(n));
            char go = 0;
            while (::read(0, &go, 1) < 0 && errno == EINTR) {
            }
        }
    }
    ZRESULT closing = ZERC_OK;
    for (t_zerc_loc_handle*& loc : locations)
        if ((sc = Zerc_CloseLocation(&loc)) != 0)
            closing = sc;
    Zerc_ReleaseDatabase(&db);
    Line("x " + std::to_string(closing == ZERC_OK ? 0 : 1));
    return closing == ZERC_OK ? 0 : 1;
}
