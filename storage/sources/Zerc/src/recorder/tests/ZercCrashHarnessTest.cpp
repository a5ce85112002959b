// Crash harness of the recorder: the recorder program (ZercCrashRecorder.cpp) records the crash plan
// (CrashPlan.h: three locations in camera zones UTC-10, UTC+10 and UTC+5:30, recorder clocks ahead of and
// behind their cameras, gaps between stretches, one stretch across its local midnight, a recycler pass over
// an older day)
// and stops itself with SIGKILL at a point the test names. The run is deterministic: a first run without a
// kill lists every event (database call, packet, close-file callback), and each kill point is the number of
// one event of that list, so "inside the close callback of a rotation" is hit every time, not by chance.
// After the kill the host's start-up recovers the storage, and then:
//   - every file the recorder reported closed had its row's end and size written before the report;
//   - every interval closed before the kill is there with its exact start and end; the interval open at the
//     kill starts exactly and ends within one frame of the newest video packet its files hold;
//   - every media-file row has an end, and its end (both clocks) is the newest video packet of its part of
//     the file; the last row of a file holds the file's size; every packet on file lies inside a row;
//   - every packet the recorder reported written reads back byte-equal and in order, up to the packets the
//     file writer still held in memory at the kill (its last chunk, at most 1.5 s);
//   - the other contents of the storage are as they were (the older day may be recycled);
//   - recording resumes: a new interval starts after the old end, in new files.
// The work folders live on the build tree's file system (not in memory): every kill point with the
// synchronous mode NORMAL, one point of each kind with FULL and with OFF. The fault mode has the
// fault-injecting database module fail one statement (a file row's end at a rotation, a gap's interval end,
// the new day's interval at midnight), and the recorder is killed 3 s later: the refused packets are
// reported, the intervals split there, and nothing reported written is lost. The disk-full mode records onto
// a small ext4 file system of its own (a loop device in the process's private mount namespace; it needs root
// and skips with "needs root: " elsewhere) that a filler fills for 2 s around a midnight, leaving 64 KiB:
// the refused packets are reported, nothing reported written is lost but the file writer's chunk in memory
// when its write failed, rows and intervals end where their files do, and recording resumes after the
// filler goes. The power-cut mode records onto an ext4 file system of its own (needs root likewise) and, at
// the kill, takes what its disk holds without a sync (the loop device's image file, copied): every row
// committed before the cut, and every row the recovery writes after it, describes what its file holds.
//
// Mutations that this harness fails (each applied by hand to the library, the 20 kill points of the
// synchronous mode NORMAL run once; runs failed of runs made):
//   rows.clear() after reading the open rows in recovery               20 of 20
//   the end update of a closed file's row skipped                       20 of 20
//   recovery of the newest date folder only                             20 of 20
//   recovery without the recorder-camera offset (end record = camera)   20 of 20
//   the recycler keeping the machine's today instead of the held dates  20 of 20
// and with a power cut (the points of PowerCutSyncNormal, 8 then 9 with the gap's end):
//   a closed media file not synced before its row's end and size       8 of 8 ("size in its row 468969, on disk 0")
//   a gap's interval end committed before its frames reach the file    1 of 9 ("packets reported written not in
//                                                                       the file")
//
// Random kill points (any event of the list, or the recycler's removal): CrashSoak (ctest
// zerc_crash_soak_test, labelled slow and soak), 200 runs; `--seed N` repeats a set, `--runs N` changes their
// number, `--sync N` the mode.
#include "CrashPlan.h"
#include "LocationTestSupport.h"
#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"
#include "ZercStorageLock.h"
#include "CrashHarnessPaths.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

using namespace zerc_test;

namespace {

// Made before any thread starts: the disk-full mode mounts its storage there, out of the host's sight.
const bool g_privateMounts = PrivateMounts();

using Rows = std::vector<std::vector<std::string>>;

// One line of the recorder's event log.
struct LogLine {
    char type = 0;      // e p c f r s k x
    uint64_t n = 0;     // event number
    std::string kind;   // e: exec prep run conn ...; r: start done
    std::string text;   // e: SQL or path; c: path
    size_t packet = 0;  // p
    uint32_t status = 0;
    size_t location = 0;  // c
    int64_t rs = 0, re = 0, cs = 0, ce = 0;
    uint64_t size = 0;
};

struct RunLog {
    std::vector<LogLine> lines;
    bool killed = false;       // died of SIGKILL
    bool killLine = false;     // and said so first
    int exitStatus = -1;
};

struct KillPoint {
    std::string name;
    uint64_t event = 0;  // 0: none (or the recycler's removal)
    bool before = false;
    bool recycling = false;
    size_t packet = SIZE_MAX;  // after this packet instead of an event
    std::vector<std::string> env{};  // of the recorder program: a fault to inject
    std::vector<std::string> args{};  // more options of the recorder program
};

// The work folders of this process, below the build tree: tests running side by side keep apart.
fs::path WorkRoot()
{
    static const fs::path root = fs::path(ZERC_CRASH_WORK_ROOT) / std::to_string(getpid());
    return root;
}

std::vector<LogLine> ParseLines(const std::string& all)
{
    std::vector<LogLine> out;
    std::istringstream in(all);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2)
            continue;
        LogLine l;
        l.type = line[0];
        std::istringstream w(line.substr(2));
        if (l.type == 'e') {
            w >> l.n >> l.kind;
            std::getline(w, l.text);
            if (!l.text.empty() && l.text[0] == ' ')
                l.text.erase(0, 1);
        } else if (l.type == 'p') {
            std::string status;
            w >> l.n >> l.packet >> status;
            l.status = uint32_t(std::strtoul(status.c_str(), nullptr, 16));
        } else if (l.type == 'c') {
            w >> l.n >> l.location >> l.rs >> l.re >> l.cs >> l.ce >> l.size;
            std::getline(w, l.text);
            if (!l.text.empty() && l.text[0] == ' ')
                l.text.erase(0, 1);
        } else if (l.type == 'r') {
            w >> l.n >> l.kind;
        } else if (l.type == 'f') {
            std::string status;
            w >> l.n >> status;
            l.status = uint32_t(std::strtoul(status.c_str(), nullptr, 16));
        } else if (l.type == 'k' || l.type == 'x' || l.type == 's') {
            w >> l.kind;
        }
        out.push_back(l);
    }
    return out;
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// `onPause` runs when the recorder says it waits (--pause-packet), with its pid; the recorder goes on after it.
RunLog RunRecorder(const fs::path& work, const char* which, int64_t midnight, int sync, const KillPoint& kill,
                   const std::vector<std::string>& env = {}, const std::function<void(pid_t)>& onPause = {})
{
    RunLog run;
    int out[2], in[2];
    if (pipe(out) != 0)
        return run;
    if (pipe(in) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    std::vector<std::string> args = {ZERC_CRASH_RECORDER, work.string(), which, std::to_string(midnight)};
    if (sync)
        args.insert(args.end(), {"--sync", std::to_string(sync)});
    if (kill.event)
        args.insert(args.end(), {"--kill", std::to_string(kill.event)});
    if (kill.before)
        args.push_back("--kill-before");
    if (kill.recycling)
        args.push_back("--kill-recycling");
    if (kill.packet != SIZE_MAX)
        args.insert(args.end(), {"--kill-packet", std::to_string(kill.packet)});
    args.insert(args.end(), kill.args.begin(), kill.args.end());
    const std::string errors = (work / "recorder.log").string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        close(out[0]);
        close(out[1]);
        close(in[0]);
        close(in[1]);
        if (std::FILE* e = std::fopen(errors.c_str(), "a"))
            dup2(fileno(e), 2);
        for (const std::string& kv : env)
            putenv(strdup(kv.c_str()));
        for (const std::string& kv : kill.env)
            putenv(strdup(kv.c_str()));
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    std::string all;
    char buffer[65536];
    bool paused = false;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        all.append(buffer, size_t(n));
        if (!paused && all.find("\nw ") != std::string::npos) {
            paused = true;
            if (onPause)
                onPause(pid);
            while (write(in[1], "g", 1) < 0 && errno == EINTR) {
            }
        }
    }
    close(in[1]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.lines = ParseLines(all);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const LogLine& l : run.lines)
        run.killLine = run.killLine || l.type == 'k';
    return run;
}

// Files below a folder: relative path -> content.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    // The storage's lock file names the process holding it: the host's start-up takes it over from the
    // recorder, and it is the one file outside the locations that changes.
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (fs::is_regular_file(it->path()) && it->path() != root / ZERC_STORAGE_LOCK_FILE)
            files[fs::relative(it->path(), root).string()] = Slurp(it->path());
    return files;
}

std::vector<readertest::Got> ReadGrowing(const fs::path& path)
{
    std::vector<readertest::Got> got;
    void* h = nullptr;
    if (ViewWhileRec_InitParser(&h, path.c_str()) != 0)
        return got;
    for (int i = 0; i < 100000; ++i) {
        _TMediaDataPacketInfoV3* p = nullptr;
        if (ViewWhileRec_OutputRawPacket(h, &p) != 0 || !p)
            break;
        got.push_back(readertest::Take(p, 0));
    }
    ViewWhileRec_ReleaseParser(&h);
    return got;
}

// A media file's packets: the finished-file reader when it has its index, else the growing-file reader.
std::vector<readertest::Got> ReadMedia(const fs::path& path, bool& finished)
{
    auto reader = readertest::Open(path.string());
    finished = bool(reader);
    if (reader)
        return readertest::ReadAll(reader.get());
    return ReadGrowing(path);
}

// A number of a query's answer; -1 for NULL or anything else that is no number.
int64_t Num(const std::string& text)
{
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return text.empty() || *end ? -1 : v;
}

int64_t TimeMs(const readertest::Got& g)
{
    return int64_t(g.sec) * 1000 + g.ms;
}

std::string DateOf(int64_t recordMs, int32_t zone)
{
    return KRVN::SDK::Zerc::Utility::GetLocalDate(uint32_t(recordMs / 1000), zone, 0);
}

// The largest media file of the disk-full mode, in KiB: the space each recording location keeps free stays
// small beside its disk.
constexpr uint32_t kSmallFileKB = 2048;

// What the product makes of the reported packets of one location: intervals of video packets, a new one
// after a gap of 20 s on either clock, at a key frame of another local date, or after refused packets.
struct Group {
    std::string date;
    std::vector<const crashplan::Packet*> video;
    bool cut = false;  // packets after it were refused
};

std::vector<Group> Groups(const crashplan::Plan& plan, size_t location, const std::set<size_t>& written,
                          const std::set<size_t>& refused)
{
    std::vector<Group> groups;
    const crashplan::LocationPlan& loc = plan.locations[location];
    const crashplan::Packet* last = nullptr;
    bool broken = false;
    for (size_t i = 0; i < plan.packets.size(); ++i) {
        const crashplan::Packet& p = plan.packets[i];
        if (p.location != location || !p.video())
            continue;
        broken = broken || refused.count(i);
        if (!written.count(i))
            continue;
        const std::string date = DateOf(p.recordMs, loc.zone);
        const bool gap = last && (p.cameraMs - last->cameraMs >= 20000 || p.recordMs - last->recordMs >= 20000);
        if (!last || gap || broken || (p.fed->key && date != groups.back().date)) {
            if (broken && !groups.empty())
                groups.back().cut = true;
            groups.push_back({date, {}});
        }
        broken = false;
        groups.back().video.push_back(&p);
        last = &p;
    }
    return groups;
}

struct Harness {
    fs::path root;     // below the build tree
    int64_t midnight = 0;
    int sync = 2;
    std::vector<std::string> env;
    // A full disk: the file writer's chunk in memory when a write failed is lost with it (at most 1.5 s
    // before the refused packet, as at a kill), and an interval cut there ends at its newest frame on file.
    bool diskFull = false;
    // Made on the copied work folder before the run (a storage of its own); false: the run is not made.
    std::function<bool(const fs::path& work)> prepareWork;
    // A power cut at the kill point, made as soon as the recorder died: the storage is replaced by what its
    // disk held then (nothing that was not synced); false: the run is not checked further.
    std::function<bool(const fs::path& work)> cutPower;
    RunLog last;  // of the latest run
    crashplan::Plan plan;
    fs::path base;     // the storage as the earlier runs left it
    std::vector<LogLine> reference;  // the events of a run without a kill

    std::string date(int days) const { return DateOf((midnight + days * 86400 + 43200) * 1000, 0); }

    // The earlier recordings and the run without a kill, made once for every test of the process (the
    // events of a run do not depend on the synchronous mode).
    struct Prepared {
        bool done = false;
        int64_t midnight = 0;
        std::vector<LogLine> reference;
        ~Prepared()
        {
            boost::system::error_code ec;
            fs::remove_all(WorkRoot() / "base", ec);
            if (fs::is_empty(WorkRoot(), ec))
                fs::remove(WorkRoot(), ec);
        }
    };
    static Prepared& Shared()
    {
        static Prepared prepared;
        return prepared;
    }

    void Prepare()
    {
        std::string why;
        Prepared& shared = Shared();
        midnight = shared.done ? shared.midnight : crashplan::MidnightBefore(int64_t(time(nullptr)));
        plan = crashplan::MainPlan(midnight);
        ASSERT_TRUE(crashplan::Build(plan, &why)) << why;
        crashplan::PlaceRecycle(plan);
        base = WorkRoot() / "base";
        if (shared.done) {
            reference = shared.reference;
            return;
        }
        fs::remove_all(base);
        fs::create_directories(base);
        const RunLog earlier = RunRecorder(base, "earlier", midnight, sync, {}, env);
        ASSERT_EQ(earlier.exitStatus, 0) << Slurp(base / "recorder.log").substr(0, 2000);
        const fs::path work = WorkRoot() / "reference";
        Copy(work);
        const RunLog run = RunRecorder(work, "main", midnight, sync, {}, env);
        ASSERT_EQ(run.exitStatus, 0);
        reference = run.lines;
        // The plan does what it is for: the older day is recycled, nothing else is.
        EXPECT_FALSE(fs::exists(work / "storage" / date(-3))) << "the older day was not recycled";
        EXPECT_TRUE(fs::exists(work / "storage" / date(1) / "Cam03-West gate"));
        for (const auto& folder : {date(-1) + "/Cam01-North gate", date(0) + "/Cam01-North gate", date(0) + "/Cam02-South gate",
                                   date(0) + "/Cam04-East gate"})
            EXPECT_TRUE(fs::exists(work / "storage" / folder)) << folder;
        if (::testing::Test::HasFailure())
            return;
        fs::remove_all(work);
        shared.midnight = midnight;
        shared.reference = reference;
        shared.done = true;
    }

    void Copy(const fs::path& work) const
    {
        fs::remove_all(work);
        ASSERT_EQ(std::system(("cp -a " + mediatest::Quote(base.string()) + " " + mediatest::Quote(work.string())).c_str()), 0);
    }

    // ---- kill points, found in the reference run's events

    size_t Find(size_t from, const std::function<bool(const LogLine&)>& what) const
    {
        for (size_t i = from; i < reference.size(); ++i)
            if (what(reference[i]))
                return i;
        return SIZE_MAX;
    }
    // A statement that writes: a text run as it is, or a prepared write run with its values.
    static bool Write(const LogLine& l) { return l.type == 'e' && (l.kind == "exec" || l.kind == "run"); }
    static bool Exec(const LogLine& l, const char* text) { return Write(l) && l.text.find(text) != std::string::npos; }

    std::vector<KillPoint> ExactPoints() const
    {
        std::vector<KillPoint> points;
        auto add = [&](const std::string& name, size_t at, bool before = false) {
            if (at < reference.size())
                points.push_back({name, reference[at].n, before, false});
            else
                ADD_FAILURE() << "kill point not found in the reference run: " << name;
        };
        const int64_t t0 = (midnight + 10 * 3600 - 40) * 1000;
        auto packetAt = [&](int64_t recordMs) {
            return Find(0, [&](const LogLine& l) { return l.type == 'p' && plan.packets[l.packet].recordMs >= recordMs; });
        };
        const size_t recycled = Find(0, [](const LogLine& l) { return l.type == 'r' && l.kind == "done"; });
        add("after a packet, both locations inside a file", packetAt(t0 + 9000));
        add("after a packet of the last stretch", packetAt(t0 + 84000));
        // A close callback of a location after the recycler's pass whose next statement is the interval's end:
        // running (isrecording = 1) at a rotation, final (isrecording = 0) at a gap.
        auto closeBefore = [&](size_t location, const char* mark) {
            for (size_t at = recycled;;) {
                at = Find(at + 1, [&](const LogLine& l) { return l.type == 'c' && l.location == location; });
                if (at == SIZE_MAX)
                    return at;
                const size_t next = Find(at + 1, [](const LogLine& l) { return Write(l); });
                if (next != SIZE_MAX && Exec(reference[next], "UPDATE timeinterval") && Exec(reference[next], mark))
                    return at;
            }
        };
        const size_t rotation = closeBefore(0, "isrecording = 1");
        if (rotation != SIZE_MAX) {
            size_t row = rotation;
            while (row > 0 && !Exec(reference[row], "UPDATE mediafilediskmap SET endrecordtime"))
                --row;
            add("rotation: file finished, its row's end not written", row, true);
            add("rotation: file row closed, close callback not yet", row);
            add("rotation: inside the close callback", rotation);
            const size_t end = Find(rotation, [](const LogLine& l) { return Exec(l, "UPDATE timeinterval"); });
            add("rotation: interval's running end written", end);
            const size_t insert = Find(rotation, [](const LogLine& l) { return Exec(l, "INSERT INTO mediafilediskmap"); });
            add("rotation: new file row inserted, not committed", insert);
            add("rotation: new file named in its row, nothing in it",
                Find(insert, [](const LogLine& l) { return Exec(l, "SET pathname"); }));
        } else {
            ADD_FAILURE() << "no rotation in the reference run";
        }
        add("second location's rotation: inside the close callback", closeBefore(1, "isrecording = 1"));
        const size_t gap = closeBefore(0, "isrecording = 0");
        if (gap != SIZE_MAX) {
            add("gap: interval closing, its end not written yet", gap + 1, true);
            add("gap: interval end written, next interval not opened", gap + 1);
            // The next interval's row names the file going on; its first frame is in the writer's memory.
            const size_t next = Find(gap + 1, [](const LogLine& l) { return Exec(l, "INSERT INTO mediafilediskmap"); });
            add("gap: next interval's row on the same file, no frame of it on file",
                next == SIZE_MAX ? next : Find(next, [](const LogLine& l) { return l.type == 'p'; }));
        } else {
            ADD_FAILURE() << "no gap in the reference run";
        }
        const size_t gap2 = closeBefore(1, "isrecording = 0");
        add("second location's gap: interval closing, its end not written yet", gap2 == SIZE_MAX ? gap2 : gap2 + 1, true);
        // The first location's local midnight: the connection to its new day database.
        const std::string newDay = "/" + date(0) + "/Cam01-North gate/";
        const size_t connect = Find(recycled, [&](const LogLine& l) {
            return l.type == 'e' && l.kind == "conn" && l.text.find(newDay) != std::string::npos;
        });
        if (connect != SIZE_MAX) {
            size_t close = connect;
            while (close > 0 && reference[close].type != 'c')
                --close;
            add("midnight: inside the close callback of the old day's file", close);
            add("midnight: old day's interval end written", close + 1);
            // The day database is made from the template first, then written on a connection of its own.
            add("midnight: new day database made, nothing written in it", connect, true);
            const size_t recording = Find(connect + 1, [&](const LogLine& l) {
                return l.type == 'e' && l.kind == "conn" && l.text.find(newDay) != std::string::npos;
            });
            add("midnight: new day database ready, no interval yet", recording);
            add("midnight: new day's interval inserted, not committed",
                Find(connect, [](const LogLine& l) { return Exec(l, "INSERT INTO timeinterval"); }));
            add("midnight: after the first packet of the new day",
                Find(connect, [](const LogLine& l) { return l.type == 'p'; }));
        } else {
            ADD_FAILURE() << "no day change in the reference run";
        }
        size_t last = reference.size();
        while (last > 0 && reference[last - 1].type != 'p')
            --last;
        add("after the last packet, before the locations are closed", last - 1);
        points.push_back({"recycler: older day's database and first file removed", 0, false, true});
        return points;
    }

    // ---- one run

    void Run(const KillPoint& kill, const std::string& workName)
    {
        SCOPED_TRACE("kill point: " + kill.name + " (event " + std::to_string(kill.event) + (kill.before ? ", before" : "") +
                     ")");
        const fs::path work = root / workName;
        Copy(work);
        if (prepareWork && !prepareWork(work))
            return;
        const fs::path storage = work / "storage";
        const auto before = Snapshot(storage);
        const RunLog& run = last = RunRecorder(work, "main", midnight, sync, kill, env);
        ASSERT_TRUE(run.killed && run.killLine) << "the recorder was not killed at its point (exit " << run.exitStatus
                                                << ")";
        if (cutPower && !cutPower(work)) {
            ADD_FAILURE() << "the power cut was not made";
            return;
        }
        // Reported written, per location and stream, in order; closes reported.
        std::set<size_t> written, refused;
        std::vector<const LogLine*> closes;
        std::set<uint64_t> failedCalls;
        const LogLine* rowEnd = nullptr;  // the latest end update of a file row
        for (const LogLine& l : run.lines) {
            if (l.type == 'p')
                (l.status == 0 ? written : refused).insert(l.packet);
            if (l.type == 'f')
                failedCalls.insert(l.n);
            if (l.type == 'e' && l.text.find("UPDATE mediafilediskmap SET endrecordtime") != std::string::npos)
                rowEnd = &l;
            // A close whose row update failed is reported all the same: its row gets its end at the recovery.
            if (l.type == 'c' && !(rowEnd && failedCalls.count(rowEnd->n)))
                closes.push_back(&l);
        }
        if (!kill.env.empty()) {
            EXPECT_FALSE(refused.empty()) << "no packet was refused";
            EXPECT_FALSE(failedCalls.empty()) << "the fault was not met";
        }

        // Before the recovery: the row of every file reported closed holds its end and size. After a power
        // cut, after the recovery: a day database in journal mode DELETE commits when its journal's name
        // goes, and that name can come back with the power (SQLite syncs the folder only in its mode
        // EXTRA), taking the newest commit back; the recovery then finds the closed file on the disk, synced
        // before the commit, and writes the same end and size. A row closed at an interval's end while its
        // file goes on is not the file's: the file is neither closed nor synced then.
        auto reportedCloses = [&](const char* when) {
            for (const LogLine* c : closes) {
                if (cutPower && !c->size)
                    continue;
                const fs::path file(c->text), db = file.parent_path() / (file.parent_path().parent_path().filename().string() + ".db");
                const Rows row = Query(db.string(), "SELECT endrecordtime * 1000 + endrecordtimemsec, endcameratime * 1000 + "
                                                    "endcameratimemsec, filesize FROM mediafilediskmap WHERE pathname = '" +
                                                        file.filename().string() + "' AND startrecordtime * 1000 + "
                                                        "startrecordtimemsec = " + std::to_string(c->rs));
                ASSERT_EQ(row.size(), 1u) << "reported closed: " << file << " (" << when << ")";
                // A row closed at an interval's end while its file goes on reports size 0; the file's close later
                // gives it the size.
                EXPECT_EQ(row[0], (std::vector<std::string>{std::to_string(c->re), std::to_string(c->ce),
                                                            c->size ? std::to_string(c->size) : row[0][2]}))
                    << "row of the file reported closed: " << file << " (" << when << ")";
            }
        };
        if (cutPower)
            CheckCommittedRows(storage, written, "before the recovery");
        else
            reportedCloses("before the recovery");
        if (::testing::Test::HasFatalFailure())
            return;

        // The host's start-up.
        TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
        t_zerc_db_handle* handle = nullptr;
        ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
        if (diskFull)
            handle->dwMaxMediaFileSizeKB = kSmallFileKB;  // the space a recording location keeps free
        ASSERT_EQ(Zerc_SetStoragesDBPath(handle, work.c_str()), 0);
        Zerc_ManageStorage(handle, eZercStorageAdd, storage.c_str(), nullptr);  // known already
        ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, storage.c_str(), nullptr), 0);

        // Nothing outside the locations changed; the older day only went away (or partly, at a kill there).
        const auto after = Snapshot(storage);
        for (const auto& f : before) {
            const bool olderDay = f.first.compare(0, date(-3).size(), date(-3)) == 0;
            const auto now = after.find(f.first);
            if (now == after.end())
                EXPECT_TRUE(olderDay) << "removed: " << f.first;
            else
                EXPECT_TRUE(now->second == f.second) << "changed: " << f.first;
        }
        std::set<std::string> ours;
        for (const auto& loc : plan.locations)
            for (const std::string& d : {date(-1), date(0)})
                ours.insert(d + "/" + loc.folder + "/");
        for (const auto& f : after) {
            bool inside = before.count(f.first) != 0;
            for (const std::string& prefix : ours)
                inside = inside || f.first.compare(0, prefix.size(), prefix) == 0;
            EXPECT_TRUE(inside) << "made outside the locations: " << f.first;
        }

        // After a power cut the packets of the files still being written are gone as far as they were not
        // synced: what the rows describe, recovered ones too, is what must be there.
        if (cutPower) {
            reportedCloses("after the recovery");
            CheckCommittedRows(storage, written, "after the recovery");
        } else
            for (size_t l = 0; l < plan.locations.size(); ++l)
                CheckLocation(l, storage, written, refused);

        Resume(handle, storage, run);
        ASSERT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        boost::system::error_code ec;  // a mount point stays until its owner takes it down
        if (!::testing::Test::HasFailure())
            fs::remove_all(work, ec);
    }

    // Every row with an end (the ones committed before the kill, or written by the recovery) describes what
    // its file holds: the file's size in its last row is the size on disk, and every video packet reported
    // written inside the row's camera times reads back byte-equal from the file.
    void CheckCommittedRows(const fs::path& storage, const std::set<size_t>& written, const std::string& when)
    {
        SCOPED_TRACE(when);
        for (size_t l = 0; l < plan.locations.size(); ++l) {
            const crashplan::LocationPlan& loc = plan.locations[l];
            for (const std::string& d : {date(-1), date(0)}) {
                const fs::path folder = storage / d / loc.folder, db = folder / (d + ".db");
                if (!fs::exists(db))
                    continue;
                EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << db;
                const Rows rows = Query(db.string(), "SELECT mfserial, pathname, startcameratime * 1000 + "
                                                     "startcameratimemsec, endcameratime * 1000 + endcameratimemsec, "
                                                     "filesize FROM mediafilediskmap WHERE endcameratime IS NOT NULL "
                                                     "ORDER BY mfserial");
                std::map<std::string, int64_t> sizeOf;  // the size in a file's rows (its last one holds it)
                for (const auto& r : rows)
                    sizeOf[r[1]] = std::max(sizeOf[r[1]], Num(r[4]));
                std::map<std::string, std::map<int64_t, readertest::Got>> videoOf;
                for (const auto& f : sizeOf) {
                    const fs::path file = folder / f.first;
                    boost::system::error_code ec;
                    const uintmax_t onDisk = fs::file_size(file, ec);
                    EXPECT_FALSE(ec) << loc.text << ": " << file << " of a committed row is missing";
                    // A file going on (its rows ended by a gap's interval end) has no size in them yet; what
                    // those rows name must be on the disk all the same.
                    if (f.second > 0) {
                        EXPECT_EQ(int64_t(onDisk), f.second) << loc.text << ": " << file << ": size in its row "
                                                             << f.second << ", on disk " << onDisk;
                    }
                    bool finished = false;
                    for (const readertest::Got& g : ReadMedia(file, finished))
                        if (g.codec == MEDIA_CODEC_H264)
                            videoOf[f.first].emplace(TimeMs(g), g);
                }
                for (const auto& r : rows) {
                    const int64_t start = Num(r[2]), end = Num(r[3]);
                    size_t expected = 0, found = 0;
                    for (size_t i : written) {
                        const crashplan::Packet& p = plan.packets[i];
                        if (p.location != l || !p.video() || p.cameraMs < start || p.cameraMs > end)
                            continue;
                        ++expected;
                        const auto& video = videoOf[r[1]];
                        const auto at = video.find(p.cameraMs);
                        if (at == video.end())
                            continue;
                        ++found;
                        readertest::ExpectSame(at->second, *p.fed, r[1] + " packet at " + std::to_string(p.cameraMs));
                    }
                    EXPECT_GT(expected, 0u) << loc.text << ": row " << r[0] << " of " << r[1] << " holds no packet";
                    EXPECT_EQ(found, expected) << loc.text << ": row " << r[0] << " of " << r[1] << " (" << start
                                               << " to " << end << "): packets reported written not in the file";
                }
            }
        }
    }

    void CheckLocation(size_t l, const fs::path& storage, const std::set<size_t>& written, const std::set<size_t>& refused)
    {
        const crashplan::LocationPlan& loc = plan.locations[l];
        SCOPED_TRACE(loc.text);
        const std::vector<Group> groups = Groups(plan, l, written, refused);
        // Reported written, per stream.
        std::map<uint32_t, std::vector<const crashplan::Packet*>> reported;
        for (size_t i = 0; i < plan.packets.size(); ++i)
            if (plan.packets[i].location == l && written.count(i))
                reported[plan.packets[i].fed->stream].push_back(&plan.packets[i]);

        struct FileContent {
            fs::path path;
            std::vector<readertest::Got> packets;
            int64_t first = 0;
        };
        std::vector<FileContent> files;
        struct Interval {
            int64_t start, end;
        };
        std::map<std::string, std::vector<Interval>> intervalsByDate;
        for (const std::string& d : {date(-1), date(0)}) {
            const fs::path folder = storage / d / loc.folder, db = folder / (d + ".db");
            if (!fs::exists(db))
                continue;
            EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << db;
            EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM mediafilediskmap WHERE endrecordtime IS NULL OR "
                                         "endcameratime IS NULL OR filesize IS NULL"),
                      (Rows{{"0"}}))
                << db;
            EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM timeinterval WHERE isrecording <> 0"), (Rows{{"0"}})) << db;
            const Rows intervals = Query(db.string(), "SELECT intervalserial, startrecordtime * 1000 + startrecordtimemsec, "
                                                      "endrecordtime * 1000 + endrecordtimemsec FROM timeinterval ORDER BY 2");
            std::map<std::string, Interval> bySerial;
            for (size_t k = 1; k < intervals.size(); ++k)
                EXPECT_GT(Num(intervals[k][1]), Num(intervals[k - 1][2])) << "interval " << intervals[k][0] << " of " << d
                                                                          << " starts before the end of the one before";
            for (const auto& r : intervals) {
                intervalsByDate[d].push_back({Num(r[1]), Num(r[2])});
                bySerial[r[0]] = {Num(r[1]), Num(r[2])};
            }
            const Rows rows = Query(db.string(), "SELECT mfserial, intervalserial, pathname, startcameratime * 1000 + "
                                                 "startcameratimemsec, endcameratime * 1000 + endcameratimemsec, "
                                                 "startrecordtime * 1000 + startrecordtimemsec, endrecordtime * 1000 + "
                                                 "endrecordtimemsec, filesize FROM mediafilediskmap ORDER BY mfserial");
            std::map<std::string, std::vector<const std::vector<std::string>*>> rowsOf;
            for (const auto& r : rows)
                rowsOf[r[2]].push_back(&r);
            for (fs::directory_iterator it(folder), end; it != end; ++it) {
                if (it->path().extension() != ".3gp")
                    continue;
                const std::string name = it->path().filename().string();
                bool finished = false;
                FileContent content{it->path(), ReadMedia(it->path(), finished), 0};
                std::vector<int64_t> video;
                for (const readertest::Got& g : content.packets)
                    if (g.codec == MEDIA_CODEC_H264)
                        video.push_back(TimeMs(g));
                if (!content.packets.empty())
                    content.first = TimeMs(content.packets.front());
                if (video.empty()) {
                    // A file the kill left without a complete frame: a row may not name it any more.
                    if (!content.packets.empty())
                        files.push_back(content);
                    continue;
                }
                const auto& its = rowsOf[name];
                ASSERT_FALSE(its.empty()) << "a file with recorded frames has no row: " << name;
                EXPECT_EQ(its.back()->at(7), std::to_string(fs::file_size(it->path()))) << "size in the last row of " << name;
                for (size_t k = 0; k < its.size(); ++k) {
                    const auto& r = *its[k];
                    const int64_t start = Num(r[3]);
                    const int64_t limit = k + 1 < its.size() ? Num(its[k + 1]->at(3)) : INT64_MAX;
                    int64_t last = -1;
                    for (int64_t v : video)
                        if (v >= start && v < limit)
                            last = v;
                    EXPECT_EQ(Num(r[4]), last) << "camera end of row " << r[0] << " of " << name;
                    EXPECT_EQ(Num(r[6]), last + loc.recordOffsetMs) << "record end of row " << r[0] << " of " << name;
                    const auto iv = bySerial.find(r[1]);
                    ASSERT_TRUE(iv != bySerial.end()) << "row " << r[0] << " of " << name << " has no interval";
                    EXPECT_LE(iv->second.start, Num(r[5])) << "row " << r[0] << " starts before its interval";
                    EXPECT_GE(iv->second.end, Num(r[6])) << "row " << r[0] << " ends after its interval";
                }
                EXPECT_GE(video.front(), Num(its.front()->at(3))) << "frames before the first row of " << name;
                files.push_back(content);
            }
        }

        // Intervals: the closed ones exact, the open one (the location's last) to its newest frame on file.
        std::vector<int64_t> onFile;
        for (const FileContent& f : files)
            for (const readertest::Got& g : f.packets)
                if (g.codec == MEDIA_CODEC_H264)
                    onFile.push_back(TimeMs(g));
        std::sort(onFile.begin(), onFile.end());
        size_t matched = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            const Group& group = groups[g];
            const int64_t start = group.video.front()->recordMs;
            // An interval cut by a full disk ends where its file does, as the open one.
            const bool open = g + 1 == groups.size() || (diskFull && group.cut);
            const auto& list = intervalsByDate[group.date];
            const auto it = std::find_if(list.begin(), list.end(), [&](const Interval& i) { return i.start == start; });
            int64_t lastOnFile = -1;
            for (int64_t v : onFile)
                if (v >= group.video.front()->cameraMs && v <= group.video.back()->cameraMs)
                    lastOnFile = v;
            if (open && lastOnFile < 0)
                continue;  // nothing of it reached the file
            ASSERT_TRUE(it != list.end()) << "interval from " << start << " (" << group.date << ") is missing";
            ++matched;
            if (!open) {
                EXPECT_EQ(it->end, group.video.back()->recordMs) << "end of the closed interval from " << start;
            } else {
                const int64_t expected = lastOnFile + loc.recordOffsetMs;
                EXPECT_LE(std::llabs(it->end - expected), 40) << "end of the open interval from " << start << ": "
                                                              << it->end << ", newest frame on file " << expected;
            }
        }
        size_t total = 0;
        for (const auto& d : intervalsByDate)
            total += d.second.size();
        EXPECT_EQ(total, matched) << "intervals that no recording made";

        // Byte-equal read back, in order, of everything reported written but the writer's last chunk.
        std::sort(files.begin(), files.end(), [](const FileContent& a, const FileContent& b) { return a.first < b.first; });
        std::vector<int64_t> refusedAt;
        for (size_t i : refused)
            if (plan.packets[i].location == l)
                refusedAt.push_back(plan.packets[i].recordMs);
        auto lostWithTheDisk = [&](const crashplan::Packet& p) {
            for (int64_t r : refusedAt)
                if (p.recordMs < r && r - p.recordMs <= 1500)
                    return true;
            return false;
        };
        std::map<uint32_t, size_t> read;
        for (const FileContent& f : files) {
            for (const readertest::Got& g : f.packets) {
                const uint32_t stream = g.codec == MEDIA_CODEC_H264 ? 0 : 1;
                const auto& list = reported[stream];
                while (diskFull && read[stream] < list.size() && list[read[stream]]->cameraMs != TimeMs(g) &&
                       lostWithTheDisk(*list[read[stream]]))
                    ++read[stream];
                const size_t i = read[stream]++;
                ASSERT_LT(i, reported[stream].size()) << "more on file than reported: " << f.path;
                readertest::ExpectSame(g, *reported[stream][i]->fed,
                                       f.path.filename().string() + " stream " + std::to_string(stream) + " packet " +
                                           std::to_string(i));
                if (::testing::Test::HasFailure())
                    return;
            }
        }
        for (uint32_t stream : {0u, 1u}) {
            const auto& list = reported[stream];
            if (read[stream] >= list.size())
                continue;
            EXPECT_LE(list.back()->cameraMs - list[read[stream]]->cameraMs, 1500)
                << "stream " << stream << ": " << list.size() - read[stream] << " reported packets not on file";
        }
    }

    // Recording after the restart: each location records again 25 s after its last packet; a new interval
    // starts after the old end, in a new file with a higher serial, and the files already there stay.
    void Resume(t_zerc_db_handle* handle, const fs::path& storage, const RunLog& run)
    {
        std::map<size_t, int64_t> lastCamera;
        for (const LogLine& l : run.lines)
            if (l.type == 'p')
                lastCamera[plan.packets[l.packet].location] = plan.packets[l.packet].cameraMs;
        const auto files = Snapshot(storage);
        for (size_t l = 0; l < plan.locations.size(); ++l) {
            if (!lastCamera.count(l))
                continue;
            const crashplan::LocationPlan& loc = plan.locations[l];
            const int64_t startCamera = lastCamera[l] / 1000 * 1000 + 25000;
            const std::string d = DateOf(startCamera + loc.recordOffsetMs, loc.zone);
            const fs::path db = storage / d / loc.folder / (d + ".db");
            int64_t oldEnd = -1;
            int64_t oldSerial = 0;
            if (fs::exists(db)) {
                const Rows r = Query(db.string(), "SELECT IFNULL(MAX(endrecordtime * 1000 + endrecordtimemsec), -1), "
                                                  "(SELECT IFNULL(MAX(mfserial), 0) FROM mediafilediskmap) FROM timeinterval");
                oldEnd = Num(r[0][0]);
                oldSerial = Num(r[0][1]);
            }
            const TZERC_LOC_OPENOPT o = OpenRecord(loc.text.c_str(), loc.friendly.c_str());
            t_zerc_loc_handle* h = nullptr;
            ASSERT_EQ(Zerc_OpenLocation(handle, &h, &o), 0);
            mediatest::Feed more(uint32_t(startCamera / 1000));
            std::string why;
            ASSERT_TRUE(more.AddVideo(0, mediatest::Clip::H264, false, 30, &why)) << why;
            for (mediatest::Fed* f : more.Interleaved()) {
                _TMediaDataPacketInfoV3* p = f->record();
                p->utcSeconds = f->sec;
                p->localSeconds = uint32_t(int64_t(f->sec) + loc.zone);
                p->zoneOffset = uint32_t(loc.zone);
                const int64_t recordMs = int64_t(f->TimeMs()) + loc.recordOffsetMs;
                TZERC_TIMEPOINT_TZDS t{};
                t.dwSec = uint32_t(recordMs / 1000);
                t.dwMSec = uint32_t(recordMs % 1000);
                t.nTimeZoneOffset = loc.zone;
                t.bOffsetFormGiven = 1;
                TZERC_REC_PACKET r{};
                r.wSize = ZERC_SIZE_REC_PACKET;
                r.ptPacket = p;
                r.ptRecordTime = &t;
                EXPECT_EQ(Zerc_InputOneMediaPacket(h, &r, eZercTrackMainVideo), 0);
            }
            ASSERT_EQ(Zerc_CloseLocation(&h), 0);
            const Rows r = Query(db.string(), "SELECT MIN(startrecordtime * 1000 + startrecordtimemsec), COUNT(*) FROM "
                                              "timeinterval WHERE startrecordtime * 1000 + startrecordtimemsec > " +
                                                  std::to_string(oldEnd));
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0][1], "1") << loc.text << ": one new interval after the old end " << oldEnd;
            EXPECT_EQ(r[0][0], std::to_string(startCamera + loc.recordOffsetMs)) << loc.text;
            const Rows serial = Query(db.string(), "SELECT MIN(mfserial) FROM mediafilediskmap WHERE startrecordtime * 1000 "
                                                   "+ startrecordtimemsec >= " + std::to_string(startCamera + loc.recordOffsetMs));
            EXPECT_GT(Num(serial[0][0]), oldSerial) << loc.text;
        }
        for (const auto& f : files) {
            const fs::path p = storage / f.first;
            if (p.extension() == ".3gp") {
                EXPECT_TRUE(Slurp(p) == f.second) << "changed by the recording after the restart: " << f.first;
            }
        }
    }
};

// Failures so far, to tell which run of a test failed.
class FailureCounter : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            ++count;
    }
    int count = 0;
};

int FailureCount()
{
    static FailureCounter* counter = [] {
        auto* c = new FailureCounter;
        ::testing::UnitTest::GetInstance()->listeners().Append(c);  // owned by the listener list
        return c;
    }();
    return counter->count;
}

bool HaveClips(std::string& why)
{
    mediatest::Feed probe(1000);
    return probe.AddVideo(0, mediatest::Clip::H264, false, 25, &why) && probe.AddAudio(1, mediatest::Clip::AAC, 1, &why);
}

// Syncs the whole file system of `path`.
bool SyncFileSystem(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// Every kill point (or the ones whose names hold one of `only`), one run each; the count of failed runs is
// printed at the end ("kill runs failed: 3 of 20").
// With a power cut, each run records onto an ext4 file system of its own (an image file on a loop device in
// the process's private mount namespace; it needs root). At the kill the image file is copied as the loop
// device left it, without a sync: what the file system had not synced is not in the copy, as after a power
// cut. The copy is mounted in place of the storage (its journal replayed) for the checks and the recovery.
void ExactPoints(int sync, const std::vector<std::string>& only = {}, bool powerCut = false)
{
    std::string why;
    if (!HaveClips(why))
        GTEST_SKIP() << why;
    if (powerCut && (!PrivateMounts() || access("/dev/loop-control", R_OK | W_OK) != 0))
        GTEST_SKIP() << "needs root: loop devices and a private mount namespace";
    Harness h;
    h.root = WorkRoot() / ((powerCut ? "cut" : "sync") + std::to_string(sync));
    h.sync = sync;
    fs::create_directories(h.root);
    h.Prepare();
    if (::testing::Test::HasFatalFailure())
        return;
    std::unique_ptr<Mounts> mounts;
    if (powerCut) {
        h.prepareWork = [&](const fs::path& work) {
            mounts.reset(new Mounts);
            const fs::path storage = work / "storage", copied = work / "storage.copied";
            fs::rename(storage, copied);
            // Room for the recording and the space each of its locations keeps free (a largest file each).
            if (!mounts->ext4(work / "disk.img", storage, uint64_t(256) << 20, &why))
                return false;
            // What the earlier runs left is on the disk before the recording starts.
            return std::system(("cp -a " + mediatest::Quote((copied / ".").string()) + " " +
                                mediatest::Quote(storage.string()) + " && rm -rf " + mediatest::Quote(copied.string()))
                                   .c_str()) == 0 &&
                   SyncFileSystem(storage);
        };
        h.cutPower = [&](const fs::path& work) {
            const fs::path storage = work / "storage";
            if (std::system(("cp --sparse=always " + mediatest::Quote((work / "disk.img").string()) + " " +
                             mediatest::Quote((work / "cut.img").string())).c_str()) != 0)
                return false;
            return mounts->unmount(storage) && mounts->mountImage(work / "cut.img", storage, &why);
        };
    }
    size_t runs = 0, failed = 0;
    for (const KillPoint& point : h.ExactPoints()) {
        bool chosen = only.empty();
        for (const std::string& part : only)
            chosen = chosen || point.name.find(part) != std::string::npos;
        if (!chosen)
            continue;
        const std::string name = "run" + std::to_string(runs++);
        const int failures = FailureCount();
        h.Run(point, name);
        if (powerCut) {
            mounts.reset();
            if (!why.empty()) {
                // Only a machine that cannot mount skips; a mount that fails for another reason is a failure.
                if (why.rfind("needs root: ", 0) == 0 || why.rfind("missing tool: ", 0) == 0)
                    GTEST_SKIP() << why;
                FAIL() << why;
            }
            boost::system::error_code ec;
            for (const char* image : {"disk.img", "cut.img"})
                fs::remove(h.root / name / image, ec);
        }
        if (FailureCount() != failures) {
            ++failed;
            std::printf("failed at kill point: %s (work folder kept: %s)\n", point.name.c_str(), (h.root / name).c_str());
        }
    }
    std::printf("kill runs failed: %zu of %zu\n", failed, runs);
    if (!::testing::Test::HasFailure())
        fs::remove_all(h.root);
}

const std::vector<std::string> kOnePerKind = {"both locations inside a file", "rotation: inside the close callback",
                                              "gap: interval closing", "midnight: new day database made",
                                              "recycler: older day", "rotation: file row closed"};
#ifdef ZERC_CRASH_FEW_POINTS
// Under the sanitizers every run costs several times more: one point of each kind with NORMAL, two with the
// other modes (the build without them runs them all).
const std::vector<std::string> kEveryPoint = kOnePerKind;
const std::vector<std::string> kOtherModes = {"rotation: inside the close callback", "midnight: new day database made"};
#else
const std::vector<std::string> kEveryPoint;
const std::vector<std::string> kOtherModes = kOnePerKind;
#endif

// Every kill point in the mode most installations run.
TEST(CrashHarness, ExactKillPointsSyncNormal)
{
    ExactPoints(2, kEveryPoint);
}

// The other two modes: one point of each kind.
TEST(CrashHarness, ExactKillPointsSyncFull)
{
    ExactPoints(1, kOtherModes);
}

TEST(CrashHarness, ExactKillPointsSyncOff)
{
    ExactPoints(3, kOtherModes);
}

// A second process on the storage while the recorder records: the recorder (process A) waits after a
// packet of its first stretch, when every location has a file open; this process (B) starts on the same
// storage as the host's start-up does. B's recovery is refused with E_ZERC_STORAGE_IN_USE and one log line
// naming A's pid. A then records to its end and loses nothing: it accepts every packet the run without a
// pause accepts, and the checks of the kill runs hold (rows, intervals, every packet reported written read
// back byte-equal). Once A has ended, B's recovery goes through and changes nothing.
TEST(CrashHarness, SecondProcessRecoveryWhileRecording)
{
    std::string why;
    if (!HaveClips(why))
        GTEST_SKIP() << why;
    Harness h;
    h.root = WorkRoot() / "second";
    fs::create_directories(h.root);
    h.Prepare();
    if (::testing::Test::HasFatalFailure())
        return;
    const fs::path work = h.root / "run", storage = work / "storage";
    h.Copy(work);
    const int64_t t0 = (h.midnight + 10 * 3600 - 40) * 1000;
    size_t pause = 0;
    while (pause < h.plan.packets.size() && h.plan.packets[pause].recordMs < t0 + 9000)
        ++pause;
    KillPoint point;
    point.args = {"--pause-packet", std::to_string(pause)};
    ZRESULT recovery = ZERC_OK;
    size_t named = 0;
    std::string lines;
    pid_t recorder = 0;
    const RunLog run = RunRecorder(work, "main", h.midnight, h.sync, point, h.env, [&](pid_t a) {
        recorder = a;
        zerc_test::LogCapture log;
        const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
        t_zerc_db_handle* b = nullptr;
        if (Zerc_InitDatabase(&b, &init) != 0)
            return;
        Zerc_SetStoragesDBPath(b, work.c_str());
        Zerc_ManageStorage(b, eZercStorageAdd, storage.c_str(), nullptr);  // known already
        recovery = Zerc_ManageStorage(b, eZercStorageRecovery, storage.c_str(), nullptr);
        named = log.countPrefix("CStorageLocks::Take - storage " + fs::absolute(storage).lexically_normal().string() +
                                " is in use by process " + std::to_string(a) + " ");
        lines = log.dump();
        Zerc_ReleaseDatabase(&b);
    });
    ASSERT_NE(recorder, 0) << "the recorder never waited";
    EXPECT_EQ(recovery, E_ZERC_STORAGE_IN_USE) << "a second process recovered a storage being recorded";
    EXPECT_EQ(named, 1u) << "no log line naming the recorder's pid " << recorder << ":\n" << lines;
    ASSERT_EQ(run.exitStatus, 0) << Slurp(work / "recorder.log").substr(0, 2000);

    std::map<size_t, uint32_t> status, reference;
    for (const LogLine& l : run.lines)
        if (l.type == 'p')
            status[l.packet] = l.status;
    for (const LogLine& l : h.reference)
        if (l.type == 'p')
            reference[l.packet] = l.status;
    EXPECT_EQ(status, reference) << "the packets' statuses differ from the run without a second process";
    std::set<size_t> written, refused;
    for (const auto& p : status)
        (p.second == 0 ? written : refused).insert(p.first);
    const auto before = Snapshot(storage);
    TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
    t_zerc_db_handle* b = nullptr;
    ASSERT_EQ(Zerc_InitDatabase(&b, &init), 0);
    ASSERT_EQ(Zerc_SetStoragesDBPath(b, work.c_str()), 0);
    Zerc_ManageStorage(b, eZercStorageAdd, storage.c_str(), nullptr);
    EXPECT_EQ(Zerc_ManageStorage(b, eZercStorageRecovery, storage.c_str(), nullptr), 0);
    ASSERT_EQ(Zerc_ReleaseDatabase(&b), 0);
    const auto after = Snapshot(storage);
    for (const auto& f : after) {
        const auto was = before.find(f.first);
        EXPECT_TRUE(was != before.end() && was->second == f.second) << "changed by the recovery: " << f.first;
    }
    for (size_t l = 0; l < h.plan.locations.size(); ++l)
        h.CheckLocation(l, storage, written, refused);
    if (!::testing::Test::HasFailure())
        fs::remove_all(h.root);
}

// Power cuts at one point of each kind, in both modes that promise what a commit holds survives one: every
// row committed before the cut (and every row the recovery then writes) describes what its file holds. Also
// right after a gap's interval end, its file going on: the frames its rows name are on the disk.
std::vector<std::string> PowerCutPoints()
{
    std::vector<std::string> points = kOnePerKind;
    points.push_back("gap: interval end written");
    return points;
}

TEST(CrashHarness, PowerCutSyncNormal)
{
    ExactPoints(2, PowerCutPoints(), true);
}

TEST(CrashHarness, PowerCutSyncFull)
{
    ExactPoints(1, PowerCutPoints(), true);
}

// Fault mode: the fault-injecting database module fails one statement of the run (a file row's end at a
// rotation, a gap's interval end, the new day's interval at midnight). The recorder refuses that packet,
// sets the day database aside and goes on with the next key frame; 3 s later it is killed. Nothing it
// reported written is lost, and the intervals split where packets were refused.
TEST(CrashHarness, FailedStatementThenKill)
{
    std::string why;
    if (!HaveClips(why))
        GTEST_SKIP() << why;
    Harness h;
    h.root = WorkRoot() / "fault";
    fs::create_directories(h.root);
    h.Prepare();
    if (::testing::Test::HasFatalFailure())
        return;
    const char* const kStatements[] = {"rotation: file row closed", "gap: interval end written",
                                       "midnight: new day's interval inserted"};
    size_t runs = 0;
    for (const KillPoint& at : h.ExactPoints()) {
        bool chosen = false;
        for (const char* name : kStatements)
            chosen = chosen || at.name.find(name) != std::string::npos;
        if (!chosen)
            continue;
        const size_t line = h.Find(0, [&](const LogLine& l) { return l.type == 'e' && l.n == at.event; });
        ASSERT_NE(line, SIZE_MAX) << at.name;
        // The statement's own times make its text unique in the run.
        const std::string& text = h.reference[line].text;
        const size_t values = text.find("VALUES");
        const std::string unique = values != std::string::npos ? text.substr(values, 48) : text.substr(0, 96);
        const size_t next = h.Find(line, [](const LogLine& l) { return l.type == 'p'; });
        ASSERT_NE(next, SIZE_MAX) << at.name;
        const int64_t killAt = h.plan.packets[h.reference[next].packet].recordMs + 3000;
        KillPoint fault;
        fault.name = "failed statement at " + at.name + ", killed 3 s later";
        for (size_t i = 0; i < h.plan.packets.size() && fault.packet == SIZE_MAX; ++i)
            if (h.plan.packets[i].recordMs >= killAt)
                fault.packet = i;
        fault.env = {std::string("LD_LIBRARY_PATH=") + ZERC_QUERNA_FAULT_DIR, "QUERNA_SQLITE_FAULT=sql~" + unique};
        h.Run(fault, "fault" + std::to_string(runs++));
    }
    EXPECT_EQ(runs, sizeof kStatements / sizeof kStatements[0]);
    if (!::testing::Test::HasFailure())
        fs::remove_all(h.root);
}

// Disk-full mode: the storage is a small ext4 file system of its own on a loop device. For 2 s of recording
// around the first location's local midnight a filler takes every free byte of it but 64 KiB, then goes; the
// recorder runs on for 6 s and is killed. The refused packets are reported with a failure status;
// nothing reported written is lost but the file writer's chunk in memory when its write failed (as at a
// kill); every location recording in the window records again from its first key frame after the space
// came back, the first one into the folder of its new day; and the intervals after the gap start after the
// end of the ones before.
TEST(CrashHarness, DiskFullThenFreed)
{
    std::string why;
    if (!HaveClips(why))
        GTEST_SKIP() << why;
    // Told before the earlier recordings are made; the mount itself says why it failed in more detail.
    if (!PrivateMounts() || access("/dev/loop-control", R_OK | W_OK) != 0)
        GTEST_SKIP() << "needs root: a loop device and a private mount namespace";
    Harness h;
    h.root = WorkRoot() / "diskfull";
    h.diskFull = true;
    h.sync = 3;  // every sync through the loop device costs one of the file under it: the modes have their runs
    fs::create_directories(h.root);
    h.Prepare();
    if (::testing::Test::HasFatalFailure())
        return;
    const int64_t t0 = (h.midnight + 10 * 3600 - 40) * 1000;
    auto packetAt = [&](int64_t recordMs) {
        size_t i = 0;
        while (i < h.plan.packets.size() && h.plan.packets[i].recordMs < recordMs)
            ++i;
        return i;
    };
    // The first location's new day starts at its key frame 40.25 s after T0 (recorder clock).
    const size_t fill = packetAt(t0 + 39000), freed = packetAt(t0 + 41000);
    KillPoint point;
    point.name = "disk full from 39 s to 41 s, killed at 47 s";
    point.packet = packetAt(t0 + 47000);
    // 64 KiB stay free: enough for some rows, not for a chunk of media.
    point.args = {"--fill-before", std::to_string(fill), "--fill-leave", "65536", "--free-before", std::to_string(freed),
                  "--file-kb", std::to_string(kSmallFileKB)};
    {
        Mounts mounts;
        h.prepareWork = [&](const fs::path& work) {
            const fs::path storage = work / "storage", copied = work / "storage.copied";
            fs::rename(storage, copied);
            // Room for the recording and, after it, the free space each recording location keeps.
            if (!mounts.ext4(h.root / "storage.img", storage, uint64_t(64) << 20, &why))
                return false;
            return std::system(("cp -a " + mediatest::Quote((copied / ".").string()) + " " +
                                mediatest::Quote(storage.string()) + " && rm -rf " + mediatest::Quote(copied.string()))
                                   .c_str()) == 0;
        };
        h.Run(point, "run");
    }
    if (!why.empty()) {
        boost::system::error_code ec;
        fs::remove_all(h.root, ec);
        // Only a machine that cannot mount skips; a mount that fails for another reason is a failure.
        if (why.rfind("needs root: ", 0) == 0 || why.rfind("missing tool: ", 0) == 0)
            GTEST_SKIP() << why;
        FAIL() << why;
    }
    const RunLog& run = h.last;
    ASSERT_FALSE(run.lines.empty());
    std::map<std::string, std::string> space;
    for (const LogLine& l : run.lines)
        if (l.type == 's')
            space[l.kind] = l.kind;
    EXPECT_EQ(space.size(), 2u) << "the filler was not made and removed";
    // Per location: refused packets inside the window, and everything from the first key frame after it.
    std::map<size_t, uint32_t> status;
    for (const LogLine& l : run.lines)
        if (l.type == 'p')
            status[l.packet] = l.status;
    std::set<size_t> failedIn, resumed;
    for (size_t l = 0; l < h.plan.locations.size(); ++l) {
        const std::string& name = h.plan.locations[l].text;
        bool recording = false, after = false;
        for (size_t i = fill; i < h.plan.packets.size(); ++i) {
            const crashplan::Packet& p = h.plan.packets[i];
            if (p.location != l)
                continue;
            if (i < freed) {
                recording = true;
                if (ZERC_FAILED(ZRESULT(status[i])))
                    failedIn.insert(l);
                continue;
            }
            after = after || (p.video() && p.fed->key);
            if (after && recording) {
                EXPECT_EQ(status[i], 0u) << name << ": packet " << i << " after the space came back";
                resumed.insert(l);
            }
        }
        if (recording) {
            EXPECT_TRUE(failedIn.count(l)) << name << ": no packet refused with a failure while the disk was full";
            EXPECT_TRUE(resumed.count(l)) << name << ": nothing recorded after the space came back";
        }
    }
    EXPECT_TRUE(failedIn.count(0)) << "the first location did not record in the window";
    size_t refused = 0;
    for (const auto& s : status)
        refused += s.second != 0;
    std::printf("disk full before packet %zu, freed before packet %zu: %zu packets refused\n", fill, freed, refused);
    if (!::testing::Test::HasFailure())
        fs::remove_all(h.root);
}

// The soak: random events of the reference run (and now and then the recycler's removal) as kill points.
uint64_t Argument(const char* name, uint64_t fallback)
{
    const std::vector<std::string> args = ::testing::internal::GetArgvs();
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return std::strtoull(args[i + 1].c_str(), nullptr, 10);
    return fallback;
}

TEST(CrashSoak, DISABLED_RandomKillPoints)
{
    std::string why;
    if (!HaveClips(why))
        GTEST_SKIP() << why;
    const unsigned seed = unsigned(Argument("--seed", std::random_device{}()));
    const uint64_t runs = Argument("--runs", 200);
    std::mt19937 random(seed);
    Harness h;
    h.root = WorkRoot() / "soak";
    h.sync = int(Argument("--sync", 2));
    fs::create_directories(h.root);
    h.Prepare();
    if (::testing::Test::HasFatalFailure())
        return;
    uint64_t events = 0;
    for (const LogLine& l : h.reference)
        events = std::max(events, l.n);
    ASSERT_GT(events, 100u);
    uint64_t failed = 0;
    for (uint64_t r = 0; r < runs; ++r) {
        KillPoint kill;
        if (random() % 25 == 0) {
            kill = {"random: the recycler's removal", 0, false, true};
        } else {
            // Events up to the first close are of no use: the harness needs a closed file.
            kill.event = std::uniform_int_distribution<uint64_t>(events / 10, events - 1)(random);
            kill.before = random() % 2 == 0;
            kill.name = "random event";
        }
        const int failures = FailureCount();
        h.Run(kill, "soak" + std::to_string(r));
        if (FailureCount() != failures) {
            ++failed;
            std::printf("run %llu failed (%s, event %llu%s); repeat with --seed %u\n", (unsigned long long)r,
                        kill.name.c_str(), (unsigned long long)kill.event, kill.before ? ", before" : "", seed);
        }
    }
    std::printf("kill runs failed: %llu of %llu (seed %u)\n", (unsigned long long)failed, (unsigned long long)runs, seed);
}

}  // namespace
