// The player's packet reader over the query benchmark's store (2023, dates alternating between 2
// storages, 64 locations per date folder, 100 intervals a day with 5 media-file rows each), whose media
// rows name hard links of one short recording: seek plus first packet over random times, and the cost of
// one interval step, as the number of day databases grows. Peer in the same run: the same "next interval"
// query (LIMIT 1) on one SQLite database holding all rows with an index on the start columns, then the
// media-file row (both statements prepared once and bound per seek), then libavformat opening the file
// and reading its first packet.
//
//   zerc_adv_retrieval_bench [seeks per size, default 1000]
#include "BenchPairs.h"
#include "BenchRecording.h"
#include "TestPaths.h"
#include "LibavPeer.h"
#include "ZercAdmin.h"
#include "ZercAdvRetrieval.h"
#include "ZercDBHandle.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <spawn.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = boost::filesystem;
namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;

namespace {

constexpr int kLocations = 64, kIntervals = 100, kFiles = 5;
const gr::date kFirstDay(2023, 1, 1);
// The recording: 250 frames 40 ms apart from this camera time.
constexpr uint32_t kCamStart = 1700000000u, kCamEndMs = 9960u;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

uint32_t DayStart(int day)
{
    return uint32_t(((kFirstDay + gr::days(day)) - gr::date(1970, 1, 1)).days() * 86400);
}

bool Run(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, error ? error : "");
        std::exit(1);
    }
}

// One day's rows: intervals of 600 s every 864 s, five media rows of 120 s each naming `path`, camera
// times those of the recording.
void FillDay(sqlite3* db, int day, const std::string& path)
{
    sqlite3_stmt* iv = nullptr;
    sqlite3_stmt* mf = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                       "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                       "endcameratimemsec, cameratimezone, cameradlsaving, isrecording, name, status, meta) "
                       "VALUES(?1, 0, ?2, 0, 3600, 0, ?3, 0, ?4, ?5, 3600, 0, 0, '', 0, '')",
                       -1, &iv, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                       "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                       "endcameratimemsec, filesize) VALUES(?1, ?2, ?3, 0, ?4, 0, ?5, 0, ?6, ?7, 1000000)",
                       -1, &mf, nullptr);
    Exec(db, "BEGIN");
    const uint32_t base = DayStart(day);
    for (int k = 0; k < kIntervals; ++k) {
        const uint32_t start = base + uint32_t(k) * 864, end = start + 600;
        sqlite3_bind_int64(iv, 1, start);
        sqlite3_bind_int64(iv, 2, end);
        sqlite3_bind_int64(iv, 3, kCamStart);
        sqlite3_bind_int64(iv, 4, kCamStart + kCamEndMs / 1000);
        sqlite3_bind_int64(iv, 5, kCamEndMs % 1000);
        sqlite3_step(iv);
        sqlite3_reset(iv);
        const int64_t serial = sqlite3_last_insert_rowid(db);
        for (int f = 0; f < kFiles; ++f) {
            sqlite3_bind_int64(mf, 1, serial);
            sqlite3_bind_text(mf, 2, path.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(mf, 3, start + f * 120);
            sqlite3_bind_int64(mf, 4, start + f * 120 + 120);
            sqlite3_bind_int64(mf, 5, kCamStart);
            sqlite3_bind_int64(mf, 6, kCamStart + kCamEndMs / 1000);
            sqlite3_bind_int64(mf, 7, kCamEndMs % 1000);
            sqlite3_step(mf);
            sqlite3_reset(mf);
        }
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(iv);
    sqlite3_finalize(mf);
}

double Pct(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The peer: next interval by one indexed query, its first media row, libavformat open + first packet. The
// media row is found by the library's own reach (a file that ends at the seek time is still the interval's,
// as the interval is: a seek to an interval's very end lands on its last file). Its
// two statements are prepared once, before any clock starts, and bound and reset per seek, as SQLite
// documents for a repeated query (the library keeps its statements prepared as well).
class PeerSeeker
{
public:
    explicit PeerSeeker(sqlite3* db)
    {
        if (sqlite3_prepare_v2(db,
                               "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                               "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, "
                               "startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, "
                               "isrecording FROM timeinterval WHERE "
                               "(endrecordtime > ?1 OR (endrecordtime = ?1 AND endrecordtimemsec >= 0)) "
                               "ORDER BY startrecordtime ASC, startrecordtimemsec ASC LIMIT 1",
                               -1, &interval_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "SELECT mfserial, pathname FROM mediafilediskmap WHERE intervalserial = ?1 AND "
                               "(endrecordtime > ?2 OR (endrecordtime = ?2 AND endrecordtimemsec >= 0) OR "
                               "endcameratime IS NULL) ORDER BY startrecordtime ASC LIMIT 1",
                               -1, &file_, nullptr) != SQLITE_OK)
            benchpairs::Fail("one-table statement: " + std::string(sqlite3_errmsg(db)));
    }
    ~PeerSeeker()
    {
        sqlite3_finalize(interval_);
        sqlite3_finalize(file_);
    }
    PeerSeeker(const PeerSeeker&) = delete;
    PeerSeeker& operator=(const PeerSeeker&) = delete;

    bool Seek(uint32_t t, double& queryMs, double& totalMs);

private:
    sqlite3_stmt* interval_ = nullptr;
    sqlite3_stmt* file_ = nullptr;
};

bool PeerSeeker::Seek(uint32_t t, double& queryMs, double& totalMs)
{
    const auto t0 = Clock::now();
    sqlite3_bind_int64(interval_, 1, t);
    const bool found = sqlite3_step(interval_) == SQLITE_ROW;
    const int64_t serial = found ? sqlite3_column_int64(interval_, 0) : 0;
    sqlite3_reset(interval_);
    if (!found)
        return false;
    sqlite3_bind_int64(file_, 1, serial);
    sqlite3_bind_int64(file_, 2, t);
    std::string path;
    if (sqlite3_step(file_) == SQLITE_ROW)
        path = reinterpret_cast<const char*>(sqlite3_column_text(file_, 1));
    sqlite3_reset(file_);
    queryMs = Ms(t0, Clock::now());
    AVFormatContext* ctx = nullptr;
    bool ok = !path.empty() && avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) == 0;
    if (ok) {
        AVPacket* pkt = av_packet_alloc();
        ok = av_read_frame(ctx, pkt) == 0;
        av_packet_free(&pkt);
        avformat_close_input(&ctx);
    }
    totalMs = Ms(t0, Clock::now());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const int seeks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    char pattern[] = "/var/tmp/zerc_adv_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    if (!Run(ZERC_MAKE_DATABASES, {base.string()})) {
        std::fprintf(stderr, "set-up program failed\n");
        return 1;
    }
    const std::string recording = (base / "recording.mp4").string();
    if (!benchpeer::MakeRecording(recording, nullptr, 250)) {
        std::fprintf(stderr, "could not make the recording\n");
        return 1;
    }
    t_zerc_db_handle* handle = nullptr;
    TZERC_INIT_DATABASE init{};
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, base.c_str()) != 0)
        return 1;
    const fs::path roots[2] = {base / "s1", base / "s2"};
    for (const fs::path& r : roots) {
        fs::create_directories(r);
        if (Zerc_ManageStorage(handle, eZercStorageAdd, r.c_str(), nullptr) != 0)
            return 1;
    }
    const fs::path empty = base / "empty.db";
    Utility::CreateSQLiteDB(handle, empty);
    sqlite3* peer = nullptr;
    sqlite3_open((base / "one-table.db").c_str(), &peer);
    Exec(peer, "CREATE TABLE timeinterval(intervalserial INTEGER PRIMARY KEY AUTOINCREMENT, startrecordtime NUMERIC, "
               "startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone NUMERIC, "
               "recorddlsaving NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, "
               "endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, isrecording NUMERIC, "
               "name TEXT, status NUMERIC, meta TEXT)");
    Exec(peer, "CREATE TABLE mediafilediskmap(mfserial INTEGER PRIMARY KEY AUTOINCREMENT, intervalserial NUMERIC, "
               "pathname TEXT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, "
               "endrecordtimemsec NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime "
               "NUMERIC, endcameratimemsec NUMERIC, filesize NUMERIC)");
    Exec(peer, "CREATE INDEX idx_peer_start ON timeinterval(startrecordtime, startrecordtimemsec)");
    Exec(peer, "CREATE INDEX idx_peer_end ON timeinterval(endrecordtime)");
    Exec(peer, "CREATE INDEX idx_peer_media ON mediafilediskmap(intervalserial)");

    TZERC_LOC_OPENOPT open{};
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocCam00");
    t_zerc_loc_handle* loc = nullptr;
    if (Zerc_OpenLocation(handle, &loc, &open) != 0)
        return 1;

    std::printf("store: dates on 2 storages x %d locations, %d intervals a day, %d media rows each naming one "
                "10 s recording; %d random seeks per size\n",
                kLocations, kIntervals, kFiles, seeks);
    std::printf("%6s | %-34s | %-34s | %-22s | %6s %6s | %s\n", "day dbs", "zerc seek / +first packet p50 p99 ms",
                "peer query / +first packet p50 p99 ms", "interval step p50 p99", "ratio", "ratio", "per db ms");
    std::mt19937 random(20231);
    int built = 0;
    bool goal = true;
    for (int days : {30, 120, 365}) {
        for (; built < days; ++built) {
            const std::string date = Utility::DateText(kFirstDay + gr::days(built));
            const fs::path root = roots[built % 2] / date;
            const fs::path dir = root / "Cam00";
            fs::create_directories(dir);
            const fs::path db = dir / (date + ".db");
            fs::copy_file(empty, db);
            fs::create_hard_link(recording, dir / "rec.mp4");
            sqlite3* h = nullptr;
            sqlite3_open(db.c_str(), &h);
            Exec(h, "INSERT INTO info VALUES('zerc_version_major', '14')");
            FillDay(h, built, "rec.mp4");
            sqlite3_close(h);
            FillDay(peer, built, (dir / "rec.mp4").string());
            for (int l = 1; l < kLocations; ++l) {
                char name[16];
                std::snprintf(name, sizeof name, "Cam%02d", l);
                fs::create_directories(root / name);
                fs::create_hard_link(empty, root / name / (date + ".db"));
            }
        }
        // Past days of a store in service were written long ago. The reader trusts its listing of the date
        // folders only once their times are 2 s old and lists them afresh for each seek before that: a tree
        // written a moment ago would be measured as if every date were being recorded into. Not timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        std::uniform_int_distribution<uint32_t> at(DayStart(0), DayStart(days) - 900);
        std::vector<double> seek, first, peerQuery, peerFirst, step;
        void* h = nullptr;
        Zerc_AdvRetrievePacketInit(loc, &h);
        Zerc_AdvRetrievePacketSetVideoOnly(h, 1);
        PeerSeeker peerSeeker(peer);
        for (int i = 0; i < seeks; ++i) {
            const TZERC_TIMEPOINT t{at(random), 0};
            const auto t0 = Clock::now();
            const ZRESULT s = Zerc_AdvRetrievePacketSeek(h, &t, 0);
            const auto t1 = Clock::now();
            TZERC_ADV_RETRIEVAL_PACKET p{};
            p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
            const ZRESULT n = Zerc_AdvRetrievePacketNext(h, &p);
            const auto t2 = Clock::now();
            // Every seek lands inside the recorded year: a seek that finds no packet is a failed side, and
            // its time is not a figure.
            if (s != 0 || n != 0) {
                char why[96];
                std::snprintf(why, sizeof why, "the library's seek to %u failed: seek %x next %x", t.dwSec,
                              unsigned(s), unsigned(n));
                benchpairs::Fail(why);
            }
            seek.push_back(Ms(t0, t1));
            first.push_back(Ms(t0, t2));
            double q = 0, total = 0;
            // Every seek lands inside the recorded year: a peer seek that finds nothing is a broken peer.
            if (!peerSeeker.Seek(t.dwSec, q, total))
                benchpairs::Fail("the peer's seek to " + std::to_string(t.dwSec) + " found no packet");
            peerQuery.push_back(q);
            peerFirst.push_back(total);
        }
        // One interval step: forwards from the end of a random interval's last file to the next interval.
        for (int i = 0; i < std::max(1, seeks / 10); ++i) {
            const int day = int(random() % uint32_t(days));
            const uint32_t start = DayStart(day) + uint32_t(random() % kIntervals) * 864;
            const TZERC_TIMEPOINT t{start + 599, 0};
            Zerc_AdvRetrievePacketSeek(h, &t, 0);
            TZERC_ADV_RETRIEVAL_PACKET p{};
            p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
            for (;;) {
                const auto t0 = Clock::now();
                if (Zerc_AdvRetrievePacketNext(h, &p) != 0)
                    break;
                if (p.bNewInterval) {
                    step.push_back(Ms(t0, Clock::now()));
                    break;
                }
            }
        }
        Zerc_AdvRetrievePacketRelease(&h);
        const double r50 = Pct(first, 0.5) / std::max(Pct(peerFirst, 0.5), 1e-6);
        const double r99 = Pct(first, 0.99) / std::max(Pct(peerFirst, 0.99), 1e-6);
        goal = goal && r50 <= 3.0 && r99 <= 3.0 && Pct(first, 0.99) < 100.0;
        std::printf("%6d | %7.2f %7.2f / %7.2f %7.2f | %7.2f %7.2f / %7.2f %7.2f | %9.2f %9.2f | %6.2f %6.2f | %.4f%s\n",
                    days, Pct(seek, 0.5), Pct(seek, 0.99), Pct(first, 0.5), Pct(first, 0.99), Pct(peerQuery, 0.5),
                    Pct(peerQuery, 0.99), Pct(peerFirst, 0.5), Pct(peerFirst, 0.99), Pct(step, 0.5), Pct(step, 0.99),
                    r50, r99, Pct(seek, 0.5) / days, "");
        // The reader learns once, for the database handle, how far each date's intervals reach; until then a
        // forward seek reads every earlier date the store gained since the last size. That is the tail of
        // the first seeks of each size, and with few seeks it is the p99.
        std::printf("       first seek after the store grew: %.2f ms; the slowest of the rest: %.2f ms\n", first.front(),
                    *std::max_element(first.begin() + 1, first.end()));
        std::fflush(stdout);
    }
    std::printf("goal (seek to first packet within 3 x the peer at p50 and p99, p99 under 100 ms): %s\n",
                goal ? "met" : "not met");
    Zerc_CloseLocation(&loc);
    Zerc_ReleaseDatabase(&handle);
    sqlite3_close(peer);
    fs::remove_all(base);
    return 0;
}
