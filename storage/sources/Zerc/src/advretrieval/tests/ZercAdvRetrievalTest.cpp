// The player's packet reader over real recordings: the recorder test program records a clip; its files
// are then laid out as several intervals over two dates and two storages, one day database in the index
// zone form and one in the seconds form, and read back forwards, backwards, from seek times and interval
// ids, at speeds, key frames only, with a key, and while a recorder of this process is still recording.
#include "QueryTestSupport.h"
#include "TestPaths.h"
#include "RecorderRun.h"
#include "LocationTestSupport.h"
#include "IsomMediaSupport.h"
#include "ZercAdvRetrieval.h"
#include "ZercFrameChecksum.h"
#include "ZercIntervalID.h"
#include "WalkDeadline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace zerc_test {
namespace {

using Pkt = recorder_program::RecordedPkt;
using namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl;

constexpr ZRESULT kDone = E_ZERC_END_OF_SEQUENCE;




// A media file of a recording as its day database row gives it.
struct RealFile {
    fs::path path;
    TZERC_TIMEPOINT camStart{}, camEnd{}, recStart{}, recEnd{};
};

struct Recording : recorder_program::RecordedLocation {
    std::vector<RealFile> files;
    fs::path dayDB;
};

int64_t Ms(const TZERC_TIMEPOINT& t)
{
    return int64_t(t.dwSec) * 1000 + t.dwMSec;
}

TZERC_TIMEPOINT At(int64_t ms)
{
    return {uint32_t(ms / 1000), uint32_t(ms % 1000)};
}

void Record(Recording& r, const char* location, const char* audio, const char* key)
{
    if (!recorder_program::RecordInto(r, location, audio, key, recorder_program::Clocks::camera))
        return;
    for (fs::recursive_directory_iterator it(r.work / "storage"), end; it != end; ++it)
        if (it->path().extension() == ".db")
            r.dayDB = it->path();
    for (const auto& row :
         Query(r.dayDB.string(), "SELECT pathname, startcameratime, startcameratimemsec, endcameratime, "
                                 "endcameratimemsec, startrecordtime, startrecordtimemsec, endrecordtime, "
                                 "endrecordtimemsec FROM mediafilediskmap ORDER BY mfserial")) {
        RealFile f;
        const fs::path p(row[0]);
        f.path = p.has_root_directory() ? p : r.dayDB.parent_path() / p;
        auto u = [&](int i) { return uint32_t(std::stoul(row[size_t(i)])); };
        f.camStart = {u(1), u(2)};
        f.camEnd = {u(3), u(4)};
        f.recStart = {u(5), u(6)};
        f.recEnd = {u(7), u(8)};
        r.files.push_back(f);
    }
}

std::vector<Pkt> Video(const std::vector<Pkt>& all)
{
    return recorder_program::OfTrack(all, 1);
}

// The video packets of one file: camera times within its row.
std::vector<Pkt> VideoOf(const Recording& r, size_t file)
{
    std::vector<Pkt> out;
    for (const Pkt& p : Video(r.fed))
        if (p.Ms() >= Ms(r.files[file].camStart) && p.Ms() <= Ms(r.files[file].camEnd))
            out.push_back(p);
    return out;
}

struct Got {
    Pkt pkt;
    TZERC_ADV_RETRIEVAL_PACKET rec;
};

Pkt FromRecord(const TZERC_ADV_RETRIEVAL_PACKET& r)
{
    return recorder_program::ReadBack(*r.ptPacket, r.tCameraTime.dwSec, r.tCameraTime.dwMSec);
}

// Packets until the first status other than 0 (at most `limit`); the record is fresh for each call.
std::vector<Got> Drain(void* h, ZRESULT* end = nullptr, size_t limit = 100000)
{
    std::vector<Got> out;
    ZRESULT sc = 0;
    while (out.size() < limit) {
        TZERC_ADV_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
        if ((sc = Zerc_AdvRetrievePacketNext(h, &p)) != ZERC_OK)
            break;
        out.push_back({FromRecord(p), p});
    }
    if (end)
        *end = sc;
    return out;
}

std::vector<Pkt> Pkts(const std::vector<Got>& g)
{
    std::vector<Pkt> out;
    for (const Got& x : g)
        out.push_back(x.pkt);
    return out;
}

Recording* gPlain = nullptr;
Recording* gLocked = nullptr;
TempDir* gDirs[2] = {};

class RecordedEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        gDirs[0] = new TempDir;
        gDirs[1] = new TempDir;
        gPlain = new Recording;
        gLocked = new Recording;
        gPlain->work = gDirs[0]->path();
        gLocked->work = gDirs[1]->path();
        Record(*gPlain, "LocCam01", "aac", "");
        Record(*gLocked, "LocCam02", "alaw", "open sesame");
    }
    void TearDown() override
    {
        delete gPlain;
        delete gLocked;
        delete gDirs[0];
        delete gDirs[1];
    }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RecordedEnvironment);

void CheckRecordings()
{
    if (gPlain->rc == 77 || gLocked->rc == 77)
        GTEST_SKIP() << "missing tool: ffmpeg (the recorder program could not make its clip)";
    ASSERT_EQ(gPlain->rc, 0);
    ASSERT_EQ(gLocked->rc, 0);
    ASSERT_EQ(gPlain->files.size(), 3u);
    ASSERT_GE(gLocked->files.size(), 3u);
}

// ---- The store: the recording's files as three intervals over two dates and two storages.
//
//   s1/2024-03-10/Cam01 (index zone form): A 10:00:00.000 files 0 1 2, B 12:00:00.500 file 0
//   s2/2024-03-11/Cam01 (seconds form):    C 09:00:00.000 files 1 2
// Record times run 1:1 with the camera clock inside each interval; camera times are the files' own.
struct Placed {
    size_t file;
    int64_t recStart; // ms
};
struct StoreInterval {
    fs::path db;
    uint32_t serial = 0;
    int64_t recStart = 0, recEnd = 0;
    std::vector<Placed> files;
};

class Store : public QueryFixture {
protected:
    void SetUp() override
    {
        CheckRecordings();
        if (IsSkipped() || HasFatalFailure())
            return;
        QueryFixture::SetUp();
        d1 = makeDB(s1, "2024-03-10", "Cam01", 11);
        d2 = makeDB(s2, "2024-03-11", "Cam01", 14);
        A = place(d1, false, int64_t(Sec(2024, 3, 10, 10)) * 1000, {0, 1, 2});
        B = place(d1, false, int64_t(Sec(2024, 3, 10, 12)) * 1000 + 500, {0});
        C = place(d2, true, int64_t(Sec(2024, 3, 11, 9)) * 1000, {1, 2});
    }
    // `recording`: the interval's row is marked as still being recorded.
    StoreInterval place(const fs::path& db, bool secondsForm, int64_t recStart, const std::vector<size_t>& files,
                        bool recording = false)
    {
        const Recording& r = *gPlain;
        StoreInterval in;
        in.db = db;
        const int64_t cam0 = Ms(r.files[files.front()].camStart);
        const RealFile& last = r.files[files.back()];
        in.recStart = recStart;
        in.recEnd = recStart + Ms(last.camEnd) - cam0;
        const int zone = secondsForm ? 3600 : 44;
        char sql[1024];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                      "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                      "endcameratimemsec, cameratimezone, cameradlsaving, isrecording) "
                      "VALUES(%lld, %lld, %lld, %lld, %d, 0, %u, %u, %u, %u, %d, 0, %d)",
                      (long long)(in.recStart / 1000), (long long)(in.recStart % 1000), (long long)(in.recEnd / 1000),
                      (long long)(in.recEnd % 1000), zone, r.files[files.front()].camStart.dwSec,
                      r.files[files.front()].camStart.dwMSec, last.camEnd.dwSec, last.camEnd.dwMSec, zone,
                      recording ? 1 : 0);
        Exec(db.string(), sql);
        in.serial = uint32_t(std::stoul(Query(db.string(), "SELECT MAX(intervalserial) FROM timeinterval")[0][0]));
        for (size_t k : files) {
            const RealFile& f = r.files[k];
            const int64_t s = recStart + Ms(f.camStart) - cam0, e = recStart + Ms(f.camEnd) - cam0;
            // A bare file name: it opens in the day database's folder.
            const std::string name = std::to_string(in.serial) + "-" + std::to_string(k) + ".mp4";
            fs::create_hard_link(f.path, db.parent_path() / name);
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                          "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                          "endcameratimemsec, filesize) VALUES(%u, '%s', %lld, %lld, %lld, %lld, %u, %u, %u, %u, 1)",
                          in.serial, name.c_str(), (long long)(s / 1000), (long long)(s % 1000), (long long)(e / 1000),
                          (long long)(e % 1000), f.camStart.dwSec, f.camStart.dwMSec, f.camEnd.dwSec, f.camEnd.dwMSec);
            Exec(db.string(), sql);
            in.files.push_back({k, s});
        }
        return in;
    }
    // The video of the intervals in order, with each packet's expected record time.
    std::vector<std::pair<Pkt, int64_t>> expected(const std::vector<const StoreInterval*>& intervals) const
    {
        std::vector<std::pair<Pkt, int64_t>> out;
        for (const StoreInterval* in : intervals)
            for (const Placed& f : in->files)
                for (const Pkt& p : VideoOf(*gPlain, f.file))
                    out.push_back({p, f.recStart + p.Ms() - Ms(gPlain->files[f.file].camStart)});
        return out;
    }
    void* init(bool videoOnly = true)
    {
        void* h = nullptr;
        EXPECT_EQ(Zerc_AdvRetrievePacketInit(loc, &h), 0);
        if (videoOnly) {
            EXPECT_EQ(Zerc_AdvRetrievePacketSetVideoOnly(h, 1), 0);
        }
        handles.push_back(h);
        return h;
    }
    void TearDown() override
    {
        for (void*& h : handles)
            if (h) {
                EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&h), 0);
            }
        if (handle)
            QueryFixture::TearDown();
    }
    uint64_t idOf(const StoreInterval& in)
    {
        CStorageIdPathMap ids(handle);
        uint64_t id = 0;
        EXPECT_EQ(ids.ComposeIntervalID(in.db, in.serial, id), 0);
        return id;
    }

    fs::path d1, d2;
    StoreInterval A, B, C;
    std::vector<void*> handles;
};

TEST_F(Store, ForwardFromInitReadsEveryIntervalAcrossDatesAndStorages)
{
    void* h = init();
    log.clear();
    ZRESULT end = 0;
    const std::vector<Got> got = Drain(h, &end);
    EXPECT_EQ(end, kDone);
    // A walk through every file and off the end of each interval is the normal path: no warning, and
    // the file switches logged at debug level only.
    for (const LogLine& line : log.lines()) {
        EXPECT_FALSE(line.level & G_LOG_LEVEL_WARNING) << line.text;
        if (line.text.rfind("CTimeInterval::NextMediaFile", 0) == 0) {
            EXPECT_EQ(line.level & G_LOG_LEVEL_MASK, G_LOG_LEVEL_DEBUG) << line.text;
        }
    }
    const auto want = expected({&A, &B, &C});
    ASSERT_EQ(got.size(), want.size());
    size_t newIntervals = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].pkt, want[i].first) << "packet " << i;
        ASSERT_EQ(Ms({got[i].rec.tRecordTime.dwSec, got[i].rec.tRecordTime.dwMSec}), want[i].second) << "packet " << i;
        // Both zone forms filled from either database form.
        for (const TZERC_TIMEPOINT_TZDS* t : {&got[i].rec.tRecordTime, &got[i].rec.tCameraTime}) {
            ASSERT_EQ(t->wTimeZoneIndex, 44);
            ASSERT_EQ(t->nTimeZoneOffset, 3600);
            ASSERT_EQ(t->bOffsetFormGiven, 1);
        }
        EXPECT_EQ(got[i].rec.bBeforeSeekPoint, 0);
        EXPECT_EQ(got[i].rec.bEncrypted, 0);
        newIntervals += got[i].rec.bNewInterval;
    }
    EXPECT_EQ(got[0].rec.bNewInterval, 1);
    EXPECT_EQ(got[expected({&A}).size()].rec.bNewInterval, 1) << "B's first packet";
    EXPECT_EQ(newIntervals, 3u);
    // After the end a further call searches again and finds nothing new.
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(h, &p), kDone);
}

TEST_F(Store, DatabasesWeeksApartAreReachedBothWays)
{
    // Days databases weeks before and after: the walk skips the dates that cannot hold the next interval,
    // never one that can.
    const fs::path early = makeDB(s2, "2024-02-01", "Cam01", 14), late = makeDB(s1, "2024-05-01", "Cam01", 11);
    const StoreInterval D = place(early, true, int64_t(Sec(2024, 2, 1, 8)) * 1000, {2});
    const StoreInterval E = place(late, false, int64_t(Sec(2024, 5, 1, 23, 59, 50)) * 1000, {0, 1});
    const auto want = expected({&D, &A, &B, &C, &E});
    void* h = init();
    const std::vector<Got> got = Drain(h);
    ASSERT_EQ(got.size(), want.size());
    size_t fresh = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].pkt, want[i].first) << i;
        fresh += got[i].rec.bNewInterval;
    }
    EXPECT_EQ(fresh, 5u);
    void* back = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(back, 1), 0);
    const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(back, &future, 0), 0);
    std::vector<Pkt> backward = Pkts(Drain(back));
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward.size(), want.size());
    for (size_t i = 0; i < backward.size(); ++i)
        ASSERT_EQ(backward[i], want[i].first) << i;
    // A seek between C and E finds E; backwards from there C.
    const TZERC_TIMEPOINT gap = At(C.recEnd + 86400000LL * 20);
    void* fwd = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(fwd, &gap, 0), 0);
    EXPECT_EQ(Pkts(Drain(fwd, nullptr, 1)).at(0), expected({&E}).front().first);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(fwd, 1), 0);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(fwd, &gap, 0), 0);
    EXPECT_EQ(Pkts(Drain(fwd, nullptr, 1)).at(0), expected({&C}).back().first);
}

TEST_F(Store, ADatabaseChangedBetweenSeeksIsReadAgain)
{
    // The first seek learns that every interval of 2024-03-10 ended before the seek time; then an interval of
    // that date is made to reach past it: the same handle's next seek finds it.
    void* h = init();
    const TZERC_TIMEPOINT t = At(C.recStart + 1500);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    std::vector<Got> got = Drain(h, nullptr, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_GE(Ms({got[0].rec.tRecordTime.dwSec, got[0].rec.tRecordTime.dwMSec}), C.recStart);
    const StoreInterval F = place(d1, false, int64_t(Sec(2024, 3, 10, 23)) * 1000, {0});
    const std::string end = std::to_string(C.recEnd / 1000 + 3600);
    Exec(d1.string(), "UPDATE timeinterval SET endrecordtime = " + end + " WHERE intervalserial = " +
                          std::to_string(F.serial) + "; UPDATE mediafilediskmap SET endrecordtime = " + end +
                          " WHERE intervalserial = " + std::to_string(F.serial));
    // Away from C first: a seek inside the open interval needs no search.
    const TZERC_TIMEPOINT after = At(C.recEnd + 86400000LL * 3);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &after, 0), kDone);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    got = Drain(h, nullptr, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_LT(Ms({got[0].rec.tRecordTime.dwSec, got[0].rec.tRecordTime.dwMSec}), C.recStart) << "F, not C";
}

TEST_F(Store, DayDatabasesMadeAfterTheHandleListedAreFound)
{
    // A handle keeps its list of day databases while the folders stay unchanged. Recordings starting after
    // it listed must still be found: a new date folder on a storage, and a date folder that so far held only
    // another camera's database.
    makeDB(s2, "2024-03-13", "Cam02", 14);
    // Folder times within two seconds of a listing are not trusted; wait so that the kept list is used.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    void* h = init();
    const TZERC_TIMEPOINT t = At(C.recEnd + 1000);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), kDone);
    const StoreInterval H = place(makeDB(s2, "2024-03-13", "Cam01", 14), true,
                                  int64_t(Sec(2024, 3, 13, 9)) * 1000, {1});
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    EXPECT_EQ(Pkts(Drain(h, nullptr, 1)).at(0), expected({&H}).front().first);
    // The storages' folders are old: this list is kept, and only the new date folder shows the change.
    const StoreInterval G = place(makeDB(s1, "2024-03-12", "Cam01", 14), true,
                                  int64_t(Sec(2024, 3, 12, 9)) * 1000, {0});
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    EXPECT_EQ(Pkts(Drain(h, nullptr, 1)).at(0), expected({&G}).front().first);
}

// Rows whose record start the walk cannot page on: a start read back as another time than the one the
// database orders by made the walk meet the same row again and again (NULL: the same file reopened with
// no packets; text: the whole recording from its start, endlessly). Every such row is passed over, once
// logged, forwards, backwards and from a seek, for media-file rows and interval rows.
TEST_F(Store, RowsWithoutAPageableStartArePassedOverAndLoggedOnce)
{
    const std::string inA = std::to_string(A.recStart / 1000 + 1);
    const auto cases = UnpageableStarts(inA);
    const auto want = expected({&A, &B, &C});
    const size_t limit = want.size() * 2 + 10;
    const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
    const TZERC_TIMEPOINT inside = At(A.recStart + 1500);
    for (const bool intervalRow : {false, true}) {
        for (const UnpageableStart& c : cases) {
            SCOPED_TRACE(std::string(intervalRow ? "interval row: " : "media-file row: ") + c.name);
            // A row naming a real file: only its start is wrong. An interval row gets a file row of its own.
            const RealFile& f = gPlain->files[1];
            fs::create_hard_link(f.path, d1.parent_path() / "bad.mp4");
            std::string serial = std::to_string(A.serial), start = c.sec, ms = c.ms;
            if (intervalRow) {
                Exec(d1.string(), "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, "
                                  "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, "
                                  "startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
                                  "cameradlsaving, isrecording) VALUES(" + c.sec + ", " + c.ms + ", " +
                                      std::to_string(C.recEnd / 1000) + ", 0, 44, 0, " +
                                      std::to_string(f.camStart.dwSec) + ", 0, " + std::to_string(f.camEnd.dwSec) +
                                      ", 0, 44, 0, 0)");
                serial = Query(d1.string(), "SELECT MAX(intervalserial) FROM timeinterval")[0][0];
                start = inA;
                ms = "0";
            }
            Exec(d1.string(), "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, "
                              "startrecordtimemsec, endrecordtime, endrecordtimemsec, startcameratime, "
                              "startcameratimemsec, endcameratime, endcameratimemsec, filesize) VALUES(" + serial +
                                  ", 'bad.mp4', " + start + ", " + ms + ", " + std::to_string(A.recEnd / 1000) +
                                  ", 0, " + std::to_string(f.camStart.dwSec) + ", 0, " +
                                  std::to_string(f.camEnd.dwSec) + ", 0, 1)");
            const std::string row = intervalRow ? serial
                                                : Query(d1.string(), "SELECT MAX(mfserial) FROM mediafilediskmap")[0][0];
            LogCapture log;
            void* h = init();
            EndsWithin(std::chrono::seconds(60), "the walk over a row without a pageable start", [&] {
                ZRESULT end = 0;
                const std::vector<Pkt> forward = Pkts(Drain(h, &end, limit));
                EXPECT_EQ(end, kDone);
                ASSERT_EQ(forward.size(), want.size());
                for (size_t i = 0; i < forward.size(); ++i)
                    ASSERT_EQ(forward[i], want[i].first) << i;

                ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(h, 1), 0);
                ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &future, 0), 0);
                std::vector<Pkt> backward = Pkts(Drain(h, &end, limit));
                EXPECT_EQ(end, kDone);
                std::reverse(backward.begin(), backward.end());
                ASSERT_EQ(backward.size(), want.size());
                for (size_t i = 0; i < backward.size(); ++i)
                    ASSERT_EQ(backward[i], want[i].first) << i;

                ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(h, 0), 0);
                ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &inside, 0), 0);
                const std::vector<Got> fromSeek = Drain(h, &end, limit);
                EXPECT_EQ(end, kDone);
                size_t seekStart = 0;
                while (seekStart < want.size() && want[seekStart].second < A.recStart + 1500 - 2000)
                    ++seekStart;
                EXPECT_LE(fromSeek.size(), want.size() - seekStart);
                EXPECT_GE(fromSeek.size(), expected({&B, &C}).size());
            });
            const std::string table = intervalRow ? " timeinterval row " : " mediafilediskmap row ";
            size_t logged = 0;
            for (const auto& l : log.lines())
                logged += l.text.find(table + row + " passed over") != std::string::npos ? 1 : 0;
            EXPECT_EQ(logged, 1u) << log.dump();

            EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&handles.back()), 0);
            handles.pop_back();
            Exec(d1.string(), "DELETE FROM mediafilediskmap WHERE pathname = 'bad.mp4'");
            if (intervalRow)
                Exec(d1.string(), "DELETE FROM timeinterval WHERE intervalserial = " + serial);
            fs::remove(d1.parent_path() / "bad.mp4");
        }
    }
}

// A FIFO in place of a media file (no writer ever opens it): the reader waited in open for ever. It is
// refused as no regular file, logged, and the walk goes on with the next file, both ways.
TEST_F(Store, AFifoInPlaceOfAMediaFileIsPassedOver)
{
    const fs::path file = d1.parent_path() / (std::to_string(A.serial) + "-1.mp4");
    ASSERT_TRUE(fs::remove(file));
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    std::vector<Pkt> want;
    for (const auto& p : expected({&A, &B, &C}))
        want.push_back(p.first);
    const std::vector<Pkt> fifo = VideoOf(*gPlain, 1);
    want.erase(std::search(want.begin(), want.end(), fifo.begin(), fifo.end()),
               std::search(want.begin(), want.end(), fifo.begin(), fifo.end()) + long(fifo.size()));
    LogCapture log;
    EndsWithin(std::chrono::seconds(60), "the walk over a FIFO", [&] {
        ZRESULT end = 0;
        void* h = init();
        EXPECT_EQ(Pkts(Drain(h, &end, want.size() * 2)), want);
        EXPECT_EQ(end, kDone);
        void* back = init();
        ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(back, 1), 0);
        const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
        ASSERT_EQ(Zerc_AdvRetrievePacketSeek(back, &future, 0), 0);
        std::vector<Pkt> backward = Pkts(Drain(back, &end, want.size() * 2));
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, want);
        EXPECT_EQ(end, kDone);
    });
    EXPECT_GE(log.countPrefix("ViewWhileRec_InitParser - " + file.string() + ": not a regular file"), 1u)
        << log.dump();
}

TEST_F(Store, BackwardReturnsTheForwardSequenceReversed)
{
    void* fwd = init();
    const std::vector<Pkt> forward = Pkts(Drain(fwd));
    void* h = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(h, 1), 0);
    const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &future, 0), 0);
    ZRESULT end = 0;
    std::vector<Pkt> backward = Pkts(Drain(h, &end));
    EXPECT_EQ(end, kDone);
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i)
        ASSERT_EQ(backward[i], forward[i]) << "packet " << i;
}

TEST_F(Store, SeeksByTimeLandWhereTheyShould)
{
    const auto all = expected({&A, &B, &C});
    const int64_t zone = 3600 * 1000;
    auto firstAtOrAfter = [&](int64_t rec) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].second >= rec)
                return i;
        return all.size();
    };
    auto lastAtOrBefore = [&](int64_t rec) {
        for (size_t i = all.size(); i-- > 0;)
            if (all[i].second <= rec)
                return i;
        return all.size();
    };
    const int64_t midA = expected({&A})[120].second, midC = expected({&A, &B, &C})[all.size() - 30].second;
    struct Case {
        const char* name;
        int64_t time;
        bool local, backward;
        size_t want; // index into `all`; all.size(): 0x80431A03
    } cases[] = {
        {"forward from 0", 0, false, false, 0},
        {"forward from 0, local", 0, true, false, 0},
        {"mid-interval A", midA, false, false, firstAtOrAfter(midA)},
        {"mid-interval A, local", midA + zone, true, false, firstAtOrAfter(midA)},
        {"between A and B", A.recEnd + 1000, false, false, firstAtOrAfter(B.recStart)},
        {"between B and C (next date)", B.recEnd + 60000, false, false, firstAtOrAfter(C.recStart)},
        {"mid-interval C", midC, false, false, firstAtOrAfter(midC)},
        {"after everything", C.recEnd + 1000, false, false, all.size()},
        {"backward mid-interval A", midA, false, true, lastAtOrBefore(midA)},
        {"backward between A and B", A.recEnd + 1000, false, true, lastAtOrBefore(A.recEnd)},
        {"backward between B and C, local", B.recEnd + 60000 + zone, true, true, lastAtOrBefore(B.recEnd)},
        {"backward before everything", A.recStart - 1000, false, true, all.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* h = init();
        if (c.backward) {
            ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(h, 1), 0);
        }
        const TZERC_TIMEPOINT t = At(c.time);
        const ZRESULT seek = Zerc_AdvRetrievePacketSeek(h, &t, c.local ? 1 : 0);
        ZRESULT end = 0;
        const std::vector<Got> got = Drain(h, &end, 400);
        if (c.want == all.size()) {
            EXPECT_EQ(seek, kDone);
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(end, kDone);
            continue;
        }
        ASSERT_EQ(seek, 0);
        ASSERT_FALSE(got.empty());
        // Forward: packets before the seek mark (from the key frame before it) carry the flag, then the
        // first packet at or after the seek time.
        size_t before = 0;
        while (before < got.size() && got[before].rec.bBeforeSeekPoint)
            ++before;
        for (size_t i = before; i < got.size(); ++i)
            ASSERT_EQ(got[i].rec.bBeforeSeekPoint, 0) << i;
        ASSERT_LT(before, got.size());
        EXPECT_EQ(got[before].pkt, all[c.want].first);
        if (c.backward) {
            EXPECT_EQ(before, 0u);
            for (size_t i = 0; i < got.size() && c.want >= i; ++i)
                ASSERT_EQ(got[i].pkt, all[c.want - i].first) << i;
        } else if (before) {
            EXPECT_TRUE(got[0].pkt.key) << "reading starts at the key frame before the seek point";
            for (size_t i = 0; i < before; ++i)
                EXPECT_LT(Ms({got[i].rec.tRecordTime.dwSec, got[i].rec.tRecordTime.dwMSec}), c.time - (c.local ? zone : 0));
        }
    }
}

TEST_F(Store, RecordReusedKeepsTheSeekFlagAndNewIntervalOnlyOnChange)
{
    void* h = init();
    const auto a = expected({&A});
    const TZERC_TIMEPOINT t = At(a[160].second);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    ASSERT_EQ(Zerc_AdvRetrievePacketNext(h, &p), 0);
    EXPECT_EQ(p.bNewInterval, 0) << "the seek opened the interval, not this call";
    EXPECT_EQ(p.bBeforeSeekPoint, 1);
    size_t n = 1, fresh = 0;
    while (Zerc_AdvRetrievePacketNext(h, &p) == 0) {
        ++n;
        ASSERT_EQ(p.bBeforeSeekPoint, 1) << "the call never clears the flag";
        fresh += p.bNewInterval;
    }
    EXPECT_EQ(fresh, 2u) << "B and C";
    EXPECT_GT(n, 100u);
}

TEST_F(Store, SeekInsideTheFileNeedsNoQueryOutsideTheIntervalQueriesAgain)
{
    void* h = init();
    const auto all = expected({&A, &B, &C});
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    ASSERT_EQ(Zerc_AdvRetrievePacketNext(h, &p), 0);
    // Every statement preparation fails from here on: a seek within the open file still works.
    setenv("QUERNA_SQLITE_FAULT", "#1;prepare@*", 1);
    const TZERC_TIMEPOINT inFile = At(all[60].second);
    EXPECT_EQ(Zerc_AdvRetrievePacketSeek(h, &inFile, 0), 0);
    ZRESULT sc = 0;
    std::vector<Got> got = Drain(h, &sc, 80);
    size_t before = 0;
    while (before < got.size() && got[before].rec.bBeforeSeekPoint)
        ++before;
    ASSERT_LT(before, got.size());
    EXPECT_EQ(got[before].pkt, all[60].first);
    unsetenv("QUERNA_SQLITE_FAULT");
    // A time in another interval drops the current one and finds C by a query from the new time.
    const TZERC_TIMEPOINT inC = At(C.recStart + 2000);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &inC, 0), 0);
    got = Drain(h, &sc, 400);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].rec.bNewInterval, 0) << "the seek opened the interval";
    EXPECT_GE(Ms({got.back().rec.tRecordTime.dwSec, got.back().rec.tRecordTime.dwMSec}), C.recStart + 2000);
    EXPECT_EQ(sc, kDone);
}

TEST_F(Store, SeekIntervalStartsThereAndGoesOnIntoTheNeighbours)
{
    const auto b = expected({&B}), c = expected({&C}), a = expected({&A});
    void* h = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSeekInterval(h, idOf(B)), 0);
    std::vector<Pkt> got = Pkts(Drain(h));
    ASSERT_EQ(got.size(), b.size() + c.size());
    EXPECT_EQ(got.front(), b.front().first);
    EXPECT_EQ(got[b.size()], c.front().first);
    // Backwards: the interval's last packet, then A.
    void* back = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(back, 1), 0);
    ASSERT_EQ(Zerc_AdvRetrievePacketSeekInterval(back, idOf(B)), 0);
    got = Pkts(Drain(back));
    ASSERT_EQ(got.size(), b.size() + a.size());
    EXPECT_EQ(got.front(), b.back().first);
    EXPECT_EQ(got[b.size()], a.back().first);
    // Ids that name nothing.
    const uint32_t day = GetDateDiff("2024-03-10");
    for (uint64_t id : {ComposeQWORDIntervalID(1, day, 0), ComposeQWORDIntervalID(1, 0, B.serial),
                        ComposeQWORDIntervalID(1, day, 999)}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Zerc_AdvRetrievePacketSeekInterval(init(), id), kDone);
    }
}

// A follower at the end of a closed file of an interval still being recorded: the writer has closed that file
// and not yet listed the next one. The follower waits for it (0x80431A09), reads it once it is listed, and
// ends about five seconds later when none comes (a killed writer's leftovers).
struct ClosedFileOfRecordingCase {
    const char* name;
    bool byIntervalId; // found through its id, else by a seek to its start
    bool nextListed;
};

void PrintTo(const ClosedFileOfRecordingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FollowRecordingInterval : public Store, public ::testing::WithParamInterface<ClosedFileOfRecordingCase> {
};

TEST_P(FollowRecordingInterval, WaitsForTheNextFileAfterAClosedOne)
{
    const ClosedFileOfRecordingCase& c = GetParam();
    // After every other interval, so that a follower that gives up finds nothing more.
    const StoreInterval D = place(d2, true, int64_t(Sec(2024, 3, 11, 12)) * 1000, {0}, true);
    void* h = init();
    ASSERT_EQ(Zerc_AdvRetrievePacketSetWaitForStop(h, 1), 0);
    const auto started = std::chrono::steady_clock::now();
    if (c.byIntervalId) {
        ASSERT_EQ(Zerc_AdvRetrievePacketSeekInterval(h, idOf(D)), 0);
    } else {
        const TZERC_TIMEPOINT t = At(D.recStart);
        ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &t, 0), 0);
    }
    ZRESULT end = 0;
    std::vector<Pkt> got = Pkts(Drain(h, &end));
    EXPECT_EQ(end, E_ZERC_ADV_END_OF_DATA) << "the follower ended at the file switch";
    EXPECT_TRUE(got == VideoOf(*gPlain, 0)) << got.size() << " packets";

    std::vector<Pkt> want;
    if (c.nextListed) {
        // The writer lists its next file, still open (no end yet).
        const RealFile& f = gPlain->files[1];
        const int64_t s = D.recStart + Ms(f.camStart) - Ms(gPlain->files[0].camStart);
        const std::string name = std::to_string(D.serial) + "-next.mp4";
        fs::create_hard_link(f.path, d2.parent_path() / name);
        char sql[512];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                      "startcameratime, startcameratimemsec, filesize) VALUES(%u, '%s', %lld, %lld, %u, %u, 1)",
                      D.serial, name.c_str(), (long long)(s / 1000), (long long)(s % 1000), f.camStart.dwSec,
                      f.camStart.dwMSec);
        Exec(d2.string(), sql);
        want = VideoOf(*gPlain, 1);
    }
    got.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (got.size() < want.size() || (!c.nextListed && end == E_ZERC_ADV_END_OF_DATA)) {
        const std::vector<Pkt> more = Pkts(Drain(h, &end));
        got.insert(got.end(), more.begin(), more.end());
        if (end != E_ZERC_ADV_END_OF_DATA || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(got == want) << got.size() << " packets of " << want.size();
    if (!c.nextListed) {
        EXPECT_EQ(end, kDone);
        // The wait began at the end of the file, after `started`.
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        EXPECT_GE(waited, 5000) << "ms: the follower did not wait for a next file";
        EXPECT_LE(waited, 15000) << "ms: the wait ends";
    }
}

INSTANTIATE_TEST_SUITE_P(Store, FollowRecordingInterval,
                         ::testing::Values(ClosedFileOfRecordingCase{"NextFileListed", false, true},
                                           ClosedFileOfRecordingCase{"NoNextFileByItsId", true, false}),
                         [](const ::testing::TestParamInfo<ClosedFileOfRecordingCase>& i) { return i.param.name; });

TEST_F(Store, CallerMistakesGetTheirCodes)
{
    void* h = nullptr;
    EXPECT_EQ(Zerc_AdvRetrievePacketInit(nullptr, &h), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketInit(loc, nullptr), ERR_INVALID_ARG);
    uint32_t wrong[8] = {0x2003};
    EXPECT_EQ(Zerc_AdvRetrievePacketInit(reinterpret_cast<t_zerc_loc_handle*>(wrong), &h), ERR_INVALID_HANDLE);
    h = init();
    void* again = h;
    EXPECT_EQ(Zerc_AdvRetrievePacketInit(loc, &again), E_ZERC_NOT_NULL_HANDLE);
    EXPECT_EQ(log.count("Zerc_AdvRetrievePacketInit - E_ZERC_NOT_NULL_HANDLE"), 1u);

    // Record sizes: nothing written.
    for (uint16_t size : {95, 97}) {
        TZERC_ADV_RETRIEVAL_PACKET p;
        std::memset(&p, 0x5A, sizeof p);
        p.wSize = size;
        const TZERC_ADV_RETRIEVAL_PACKET before = p;
        log.clear();
        EXPECT_EQ(Zerc_AdvRetrievePacketNext(h, &p), E_ZERC_INCOMPATIBLE_STRUCT);
        EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
        EXPECT_TRUE(log.lines().empty());
    }
    TZERC_RETRIEVAL_CI ci{};
    ci.wSize = 47;
    EXPECT_EQ(Zerc_AdvRetrievePacketGetCI(h, &ci), E_ZERC_INCOMPATIBLE_STRUCT);
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(nullptr, &p), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(h, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(wrong, &p), ERR_INVALID_HANDLE);
    EXPECT_EQ(log.count("Zerc_AdvRetrievePacketNext - ERR_INVALID_HANDLE"), 1u);

    // Setters: NULL handle, wrong tag, values.
    for (uint32_t speed : {0u, 3u, 5u, 63u, 65u, 128u, 0xFFFFFFFFu})
        EXPECT_EQ(Zerc_AdvRetrievePacketSetSpeed(h, speed), ERR_INVALID_ARG) << speed;
    for (uint32_t speed : {1u, 2u, 4u, 8u, 16u, 32u, 64u})
        EXPECT_EQ(Zerc_AdvRetrievePacketSetSpeed(h, speed), 0) << speed;
    EXPECT_EQ(Zerc_AdvRetrievePacketSetSpeed(nullptr, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketSetSpeed(wrong, 1), ERR_INVALID_HANDLE);
    using Flag = ZRESULT (*)(void*, uint8_t);
    for (Flag f : {Flag(Zerc_AdvRetrievePacketSetWaitForStop), Flag(Zerc_AdvRetrievePacketSetVideoOnly),
                   Flag(Zerc_AdvRetrievePacketSetIFrameOnly), Flag(Zerc_AdvRetrievePacketSetBackward)}) {
        EXPECT_EQ(f(nullptr, 1), ERR_INVALID_ARG);
        EXPECT_EQ(f(wrong, 1), ERR_INVALID_HANDLE);
    }
    const TZERC_TIMEPOINT t{0, 0};
    EXPECT_EQ(Zerc_AdvRetrievePacketSeek(h, nullptr, 0), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketSeek(nullptr, &t, 0), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketSeek(wrong, &t, 0), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_AdvRetrievePacketSeekInterval(nullptr, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketSeekInterval(wrong, 1), ERR_INVALID_HANDLE);
    const uint8_t key[] = "k";
    log.clear();
    EXPECT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(nullptr, key, 1), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("Zerc_AdvRetrievePacketSetDecryptionKey - invalid handle"), 1u);
    EXPECT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(h, nullptr, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(h, key, 0), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("Zerc_AdvRetrievePacketSetDecryptionKey - invalid key"), 2u);
    EXPECT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(wrong, key, 1), ERR_INVALID_HANDLE);

    // Release: NULL without a log line; wrong tag; then the handle is gone.
    log.clear();
    void* none = nullptr;
    EXPECT_EQ(Zerc_AdvRetrievePacketRelease(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&none), ERR_INVALID_ARG);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    void* bad = wrong;
    EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&bad), ERR_INVALID_HANDLE);
    EXPECT_EQ(bad, static_cast<void*>(wrong));
}

// ---- The recordings themselves (their own stores): speeds, key frames, keys, codec information.
class Recorded : public ::testing::Test {
protected:
    void SetUp() override
    {
        CheckRecordings();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The recording's date counts as today: its interval is read with the still-recording variant.
        const std::string date = gPlain->dayDB.stem().string();
        boost::gregorian::date today;
        ASSERT_TRUE(Utility::ReadDateText(date, today));
        TestToday() = today;
        Utility::SetTodaySource(&TestTodaySource);
    }
    void TearDown() override
    {
        for (void*& h : handles)
            if (h) {
                EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&h), 0);
            }
        for (auto& o : opened) {
            EXPECT_EQ(Zerc_CloseLocation(&o.second.second), 0);
            EXPECT_EQ(Zerc_ReleaseDatabase(&o.second.first), 0);
        }
        Utility::SetTodaySource(nullptr);
    }
    void* init(const Recording& r)
    {
        auto& o = opened[r.location];
        if (!o.second) {
            const TZERC_INIT_DATABASE initRecord = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
            EXPECT_EQ(Zerc_InitDatabase(&o.first, &initRecord), 0);
            EXPECT_EQ(Zerc_SetStoragesDBPath(o.first, r.work.c_str()), 0);
            const TZERC_LOC_OPENOPT open = OpenRecord(r.location.c_str(), "Front door", 0);
            EXPECT_EQ(Zerc_OpenLocation(o.first, &o.second, &open), 0);
        }
        void* h = nullptr;
        EXPECT_EQ(Zerc_AdvRetrievePacketInit(o.second, &h), 0);
        handles.push_back(h);
        return h;
    }
    std::map<std::string, std::pair<t_zerc_db_handle*, t_zerc_loc_handle*>> opened;
    std::vector<void*> handles;
    LogCapture log;
};

std::vector<Pkt> KeyFrames(const std::vector<Pkt>& all)
{
    std::vector<Pkt> out;
    for (const Pkt& p : Video(all))
        if (p.key)
            out.push_back(p);
    return out;
}

TEST_F(Recorded, EveryPacketForwardsAndKeyFramesOnlyBothWays)
{
    // All tracks forwards: the fed packets per track.
    ZRESULT end = 0;
    const std::vector<Pkt> all = Pkts(Drain(init(*gPlain), &end));
    EXPECT_EQ(end, kDone);
    EXPECT_EQ(Video(all), Video(gPlain->fed));
    EXPECT_GT(all.size(), Video(all).size()) << "audio comes too";

    const std::vector<Pkt> keys = KeyFrames(gPlain->fed);
    ASSERT_GE(keys.size(), 3u);
    for (bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        void* h = init(*gPlain);
        ASSERT_EQ(Zerc_AdvRetrievePacketSetIFrameOnly(h, 1), 0);
        if (backward) {
            ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(h, 1), 0);
            const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
            ASSERT_EQ(Zerc_AdvRetrievePacketSeek(h, &future, 0), 0);
        }
        std::vector<Pkt> got = Pkts(Drain(h, &end));
        EXPECT_EQ(end, kDone);
        if (backward)
            std::reverse(got.begin(), got.end());
        EXPECT_EQ(got, keys);
    }
}

TEST_F(Recorded, HighSpeedsHandOutKeyFramesWithTheirJumps)
{
    const std::vector<Pkt> keys = KeyFrames(gPlain->fed);
    struct Case {
        uint32_t speed;
        int64_t jumpMs;
    } cases[] = {{16, 1000}, {32, 2000}, {64, 4000}};
    auto fileOf = [](const Pkt& p) {
        for (size_t f = 0; f < gPlain->files.size(); ++f)
            if (p.Ms() >= Ms(gPlain->files[f].camStart) && p.Ms() <= Ms(gPlain->files[f].camEnd))
                return f;
        return gPlain->files.size();
    };
    auto lastKeyOf = [&](size_t f) {
        int64_t last = 0;
        for (const Pkt& k : keys)
            if (fileOf(k) == f)
                last = k.Ms();
        return last;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        void* h = init(*gPlain);
        ASSERT_EQ(Zerc_AdvRetrievePacketSetSpeed(h, c.speed), 0);
        // A refused speed keeps the one set.
        EXPECT_EQ(Zerc_AdvRetrievePacketSetSpeed(h, 3), ERR_INVALID_ARG);
        ZRESULT end = 0;
        const std::vector<Pkt> got = Pkts(Drain(h, &end));
        EXPECT_EQ(end, kDone);
        ASSERT_FALSE(got.empty());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].key) << i;
            EXPECT_NE(std::find(keys.begin(), keys.end(), got[i]), keys.end()) << i;
            // Inside one file the reader jumps by the speed's step; it ends a file on its last key frame,
            // and the next file starts at its first.
            if (i && fileOf(got[i]) == fileOf(got[i - 1]) && got[i].Ms() != lastKeyOf(fileOf(got[i]))) {
                EXPECT_GE(got[i].Ms() - got[i - 1].Ms(), c.jumpMs) << i << " " << got[i] << " after " << got[i - 1];
            }
        }
        EXPECT_LT(got.size(), keys.size());
    }
}

TEST_F(Recorded, EncryptedRecordingNeedsItsKeyAtAnyTime)
{
    const std::vector<Pkt> video = Video(gLocked->fed);
    const uint8_t* key = reinterpret_cast<const uint8_t*>("open sesame");
    // Without a key: each call refuses one packet and the next reads on.
    void* h = init(*gLocked);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetVideoOnly(h, 1), 0);
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Zerc_AdvRetrievePacketNext(h, &p), E_ZERC_DECRYPT_PACKET);
    EXPECT_GE(log.countPrefix("RetrievePacket - encrypted file without key"), 3u);
    // The key reaches the open file at once: the next packet is the fourth.
    ASSERT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(h, key, 11), 0);
    ASSERT_EQ(Zerc_AdvRetrievePacketNext(h, &p), 0);
    EXPECT_EQ(FromRecord(p), video[3]);
    EXPECT_EQ(p.bEncrypted, 1);
    // A refused key leaves the one set.
    EXPECT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(h, key, 0), ERR_INVALID_ARG);
    ZRESULT end = 0;
    const std::vector<Got> rest = Drain(h, &end);
    EXPECT_EQ(end, kDone);
    ASSERT_EQ(rest.size(), video.size() - 4);
    EXPECT_EQ(rest.back().pkt, video.back());

    // A wrong key: the checksum refuses every packet.
    void* wrong = init(*gLocked);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(wrong, reinterpret_cast<const uint8_t*>("nope"), 4), 0);
    log.clear();
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(wrong, &p), E_ZERC_DECRYPT_PACKET);
    EXPECT_EQ(log.count("RetrievePacket - ZercAuthenticator::VerifyChecksum failed: 8043f108"), 1u) << log.dump();
}

TEST_F(Recorded, CodecInformationOfTheFileTheNextPacketComesFrom)
{
    for (const Recording* r : {gPlain, gLocked}) {
        SCOPED_TRACE(r->location);
        void* h = init(*r);
        TZERC_RETRIEVAL_CI ci{};
        ci.wSize = ZERC_SIZE_ADV_CODEC_INFO;
        ASSERT_EQ(Zerc_AdvRetrievePacketGetCI(h, &ci), 0);
        EXPECT_NE(ci.pbyVideoCI, nullptr);
        EXPECT_GT(ci.dwVideoCILen, 0u);
        EXPECT_GT(ci.wWidth, 0);
        EXPECT_GT(ci.wHeight, 0);
        EXPECT_NE(ci.dwVideoFourCC, 0u);
        EXPECT_NE(ci.dwAudioFourCC, 0u);
        // GetCI hands out no packet: the first packet follows.
        if (r == gLocked) {
            ASSERT_EQ(Zerc_AdvRetrievePacketSetDecryptionKey(h, reinterpret_cast<const uint8_t*>("open sesame"), 11), 0);
        }
        TZERC_ADV_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
        ASSERT_EQ(Zerc_AdvRetrievePacketNext(h, &p), 0);
        EXPECT_EQ(p.bNewInterval, 0) << "GetCI opened the interval";
    }
}

TEST_F(Recorded, DamagedFilesFailAndReadingGoesOn)
{
    // A copy of the recording: the middle file removed under the reader, or cut in half before.
    struct Case {
        const char* name;
        bool during;
    } cases[] = {{"removed while reading", true}, {"truncated before", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir copyDir;
        Recording copy = *gPlain;
        copy.work = copyDir.path();
        copy.location = "LocCam01";
        ASSERT_EQ(std::system(("cp -a " + mediatest::Quote(gPlain->work.string()) + "/. " +
                               mediatest::Quote(copy.work.string()))
                                  .c_str()),
                  0);
        const fs::path middle = copy.work / fs::relative(gPlain->files[1].path, gPlain->work);
        // The storages database names the original folder: point it at the copy.
        Exec((copy.work / "ZercDB" / "storages.db").string(),
             "UPDATE storage SET path = REPLACE(path, '" + gPlain->work.string() + "', '" + copy.work.string() + "')");
        if (!c.during)
            fs::resize_file(middle, fs::file_size(middle) / 2);
        opened.clear();
        void* h = init(copy);
        ASSERT_EQ(Zerc_AdvRetrievePacketSetVideoOnly(h, 1), 0);
        std::vector<Pkt> got;
        std::set<int64_t> seen;
        ZRESULT sc = 0;
        int failures = 0;
        for (int calls = 0; calls < 2000; ++calls) {
            TZERC_ADV_RETRIEVAL_PACKET p{};
            p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
            sc = Zerc_AdvRetrievePacketNext(h, &p);
            if (sc == kDone)
                break;
            if (sc != ZERC_OK) {
                EXPECT_EQ(sc, E_ZERC_READ_PACKET);
                ++failures;
                continue;
            }
            got.push_back(FromRecord(p));
            EXPECT_TRUE(seen.insert(got.back().Ms()).second) << "handed out twice: " << got.back();
            if (c.during && got.size() == 10)
                fs::remove(middle);
        }
        EXPECT_EQ(sc, kDone);
        // The first and the last file come whole.
        const std::vector<Pkt> first = VideoOf(*gPlain, 0), last = VideoOf(*gPlain, 2);
        ASSERT_GE(got.size(), first.size() + last.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin()));
        EXPECT_TRUE(std::equal(last.rbegin(), last.rend(), got.rbegin()));
        for (auto& o : opened) {
            EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&handles.back()), 0);
            handles.pop_back();
            EXPECT_EQ(Zerc_CloseLocation(&o.second.second), 0);
            EXPECT_EQ(Zerc_ReleaseDatabase(&o.second.first), 0);
        }
        opened.clear();
    }
}

TEST_F(Recorded, RecorderKilledWhileFollowedEndsEveryPacketOnce)
{
    // The recorder program loops its clip until it is killed with SIGKILL; a reader follows its live file
    // with wait-for-stop, then a fresh reader reads what the killed recorder left, still marked recording.
    TempDir work;
    Recording r;
    r.work = work.path();
    r.location = "LocCam09";
    const std::string program = ZERC_RECORDER, out = (r.work / "recorder.out").string(), folder = r.work.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()),
                    const_cast<char*>("LocCam09"), const_cast<char*>("100"), const_cast<char*>("250"), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back("ZERC_RECORDER_LOOPS=100000");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // However the case ends, the recorder does not outlive it (it would go on writing into the next
    // case's folders).
    struct Reap {
        pid_t& pid;
        ~Reap()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reap{pid};
    auto loops = [&] {
        std::ifstream in(out);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.compare(0, 5, "loop ") == 0;
        return n;
    };
    const auto started = std::chrono::steady_clock::now();
    while (loops() < 2 && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(loops(), 2) << "the recorder program did not get going";
    // The recorder renames and replaces files while the folder is walked: an entry gone under the walk is
    // passed over (the error-code form), and the walk is tried again until the day database is seen.
    fs::path dayDB;
    boost::gregorian::date today;
    while (dayDB.empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        boost::system::error_code ec;
        for (fs::recursive_directory_iterator it(r.work / "storage", ec), end; !ec && it != end; it.increment(ec))
            if (boost::gregorian::date d; it->path().extension() == ".db" && Utility::ReadDateText(it->path().stem().string(), d)) {
                dayDB = it->path();
                today = d;
            }
    }
    ASSERT_FALSE(dayDB.empty()) << "no day database under " << (r.work / "storage");
    TestToday() = today;

    void* h = init(r);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetVideoOnly(h, 1), 0);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetWaitForStop(h, 1), 0);
    std::vector<int64_t> got;
    bool killed = false;
    ZRESULT sc = 0;
    auto last = std::chrono::steady_clock::now();
    // The follower ends about 5 s after the last packet; the loop gives it longer than the 15 s the check
    // below allows, so that a slow machine fails on that bound and not on the loop giving up first.
    while (std::chrono::steady_clock::now() - last < std::chrono::seconds(20)) {
        TZERC_ADV_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
        sc = Zerc_AdvRetrievePacketNext(h, &p);
        if (sc == ZERC_OK) {
            got.push_back(int64_t(p.tCameraTime.dwSec) * 1000 + p.tCameraTime.dwMSec);
            last = std::chrono::steady_clock::now();
        } else if (sc == E_ZERC_ADV_END_OF_DATA) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            break;
        }
        if (!killed && (got.size() > 600 || loops() >= 6)) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = 0;
            killed = true;
        }
    }
    EXPECT_TRUE(killed);
    EXPECT_EQ(sc, kDone);
    EXPECT_LE(std::chrono::steady_clock::now() - last, std::chrono::seconds(15)) << "the wait ends";
    ASSERT_GT(got.size(), 200u);
    for (size_t i = 1; i < got.size(); ++i)
        ASSERT_LT(got[i - 1], got[i]) << "packet " << i << " handed out twice or out of order";

    // What the killed recorder left (its interval still marked recording): every packet once, then the end,
    // and the interval is not found again.
    void* after = init(r);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetVideoOnly(after, 1), 0);
    std::vector<int64_t> again;
    for (const Got& g : Drain(after, &sc, 5000))
        again.push_back(g.pkt.Ms());
    EXPECT_EQ(sc, kDone);
    ASSERT_GE(again.size(), got.size() - 5);
    for (size_t i = 1; i < again.size(); ++i)
        ASSERT_LT(again[i - 1], again[i]) << "packet " << i;
    TZERC_ADV_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(after, &p), kDone);
    EXPECT_EQ(Zerc_AdvRetrievePacketNext(after, &p), kDone);
}

// ---- Pure rules: the clock mapping, the video-only track selection and the checksum walk.
TEST(AdvRules, RecordTimeMapsLinearlyOverTheFile)
{
    struct Case {
        const char* name;
        TZERC_TIMEPOINT recStart, camStart;
        double recLen, camLen;
        TZERC_TIMEPOINT packet, want;
    } cases[] = {
        {"equal clocks", {1000, 0}, {5000, 0}, 100000, 100000, {5012, 345}, {1012, 345}},
        {"camera 1 % fast", {1000, 0}, {5000, 0}, 100000, 101000, {5050, 500}, {1050, 0}},
        {"open file borrows", {200, 100}, {100, 700}, 100, -100700, {101, 500}, {200, 900}},
        {"packet before the camera start", {200, 100}, {100, 700}, 0, 0, {100, 600}, {200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TZERC_TIMEPOINT got = MapRecordTime(c.recStart, c.camStart, c.recLen, c.camLen, c.packet.dwSec,
                                                  c.packet.dwMSec);
        EXPECT_EQ(got.dwSec, c.want.dwSec);
        EXPECT_EQ(got.dwMSec, c.want.dwMSec);
    }
}

// A closed-file reader that only knows its track slots and which are enabled.
class SlotReader final : public AVReader {
public:
    explicit SlotReader(std::vector<uint32_t> slots) : slots(std::move(slots)), enabled(this->slots.size(), true) {}
    void Release() override {}
    uint32_t GetStreamFlags() override { return 0; }
    uint32_t GetCreationTime() override { return 0; }
    int64_t GetDuration() override { return 0; }
    uint32_t GetTrackCount() override { return uint32_t(slots.size()); }
    uint32_t GetTrackFourCC(uint32_t) override { return 0; }
    uint32_t GetTrackCodec(uint32_t) override { return 0; }
    uint32_t GetTrackNumber(uint32_t t) override { return slots[t]; }
    uint32_t GetTrackSampleCount(uint32_t) override { return 0; }
    int64_t GetTrackDuration(uint32_t) override { return 0; }
    uint32_t GetTrackWidth(uint32_t) override { return 0; }
    uint32_t GetTrackHeight(uint32_t) override { return 0; }
    uint32_t GetCodecConfig(uint32_t, uint8_t**, uint32_t*) override { return 1; }
    uint32_t GetProprietaryBox(uint32_t, uint8_t**, uint32_t*) override { return 1; }
    uint32_t GetNextPacket(_TMediaDataPacketInfoV3**) override { return 0x6001; }
    uint32_t GetPreviousPacket(_TMediaDataPacketInfoV3**) override { return 0x6001; }
    void RemoveTrack(uint32_t) override {}
    uint32_t SeekPercent(uint32_t) override { return 0; }
    uint32_t SeekPercentExact(uint32_t) override { return 0; }
    void Seek(uint32_t, uint32_t) override {}
    void SeekExact(uint32_t, uint32_t) override {}
    void SetSpeedLevel(uint32_t) override {}
    void SetKeyFramesOnly(bool) override {}
    void SetAuthenticityText(const char*) override {}
    void DisableTrack(uint32_t t) override { enabled[t] = false; }
    void EnableTrack(uint32_t t) override { enabled[t] = true; }
    bool IsTrackEncrypted(uint32_t) override { return false; }
    uint32_t GetTrackKeyId(uint32_t, uint8_t**, uint32_t*) override { return 1; }
    uint32_t SetTrackKey(uint32_t, const uint8_t*, int32_t) override { return 0; }

    std::vector<uint32_t> slots;
    std::vector<bool> enabled;
};

TEST(AdvRules, VideoOnlyOffEnablesEveryTrackItDisabled)
{
    SlotReader r({0, 1, 8, 5});
    ApplyVideoOnlyToReader(&r, true);
    EXPECT_EQ(r.enabled, (std::vector<bool>{true, false, false, true}));
    ApplyVideoOnlyToReader(&r, false);
    EXPECT_EQ(r.enabled, (std::vector<bool>{true, true, true, true}));
}

TEST(AdvRules, ChecksumWalkRefusesShortAndMalformedEntries)
{
    static uint8_t frame[] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::vector<uint8_t> extension;
        ZRESULT want;
    } cases[] = {
        {"header only", {0, 0, 0, 0}, E_ZERC_CHECKSUM_ENTRY},
        {"checksum entry of length 5", {0, 0, 0, 7, 'o', 5, 1, 2, 3, 4, 5}, E_ZERC_CHECKSUM_ENTRY},
        {"length byte 0x80", {0, 0, 0, 6, 'x', 0x80, 'o', 4, 1, 2, 3, 4}, E_ZERC_CHECKSUM_ENTRY},
        {"length byte 0x85", {0, 0, 0, 6, 'x', 0x85, 0, 0, 0, 0, 0, 1}, E_ZERC_CHECKSUM_ENTRY},
        {"entry running past the end", {0, 0, 0, 4, 'x', 0x82, 0xFF, 0xFF}, E_ZERC_CHECKSUM_ENTRY},
        {"zero checksum", {0, 0, 0, 6, 'o', 4, 0, 0, 0, 0}, E_ZERC_CHECKSUM_ENTRY},
        {"wrong checksum after a long-form entry", {0, 0, 0, 9, 'x', 0x81, 1, 9, 'o', 4, 1, 0, 0, 0},
         E_ZERC_CHECKSUM_MISMATCH},
        {"shorter than the header", {0, 0, 0}, E_ZERC_AUTH_NO_EXTENSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> e = c.extension;
        _TMediaDataPacketInfoV3 p{};
        p.buffer = frame;
        p.payloadLength = sizeof frame;
        p.codec = 0x100;
        p.extensionData = e.data();
        p.extensionLength = uint32_t(e.size());
        EXPECT_EQ(ZercAuthenticator().VerifyChecksum(&p), c.want);
    }
}

// ---- Following a recording of this process that is still being written.
class Live : public StillRecording {
protected:
    void TearDown() override
    {
        for (void*& h : handles)
            if (h) {
                EXPECT_EQ(Zerc_AdvRetrievePacketRelease(&h), 0);
            }
        StillRecording::TearDown();
    }
    void* init(t_zerc_loc_handle* at)
    {
        void* h = nullptr;
        EXPECT_EQ(Zerc_AdvRetrievePacketInit(at, &h), 0);
        handles.push_back(h);
        return h;
    }
    std::vector<void*> handles;
};

TEST_F(Live, LiveIntervalEndsOnceAndWaitsOnlyWhenAsked)
{
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    std::vector<Pkt> fed;
    const std::vector<mediatest::Fed*> all = feed.Interleaved();
    // The first 200 frames now (two closed files and the head of the open one), the rest later.
    size_t n = 0;
    auto feedUpTo = [&](size_t upTo) {
        for (; n < upTo && n < all.size(); ++n) {
            mediatest::Fed* f = all[n];
            if (input(f->record(), eZercTrackMainVideo) != ZERC_OK)
                continue;
            fed.push_back(recorder_program::FedVideo(*f));
        }
    };
    feedUpTo(220);
    ASSERT_EQ(closed.size(), 2u);
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01", "Front door", 0);
    t_zerc_loc_handle* reader = nullptr;
    ASSERT_EQ(Zerc_OpenLocation(handle, &reader, &o), 0);

    // Without wait-for-stop the live interval ends at its last data and is not found again: no packet twice.
    void* h = init(reader);
    ZRESULT end = 0;
    std::vector<Pkt> got = Pkts(Drain(h, &end, 2000));
    EXPECT_EQ(end, kDone);
    ASSERT_GE(got.size(), 200u);
    ASSERT_LE(got.size(), fed.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], fed[i]) << i;
    for (int i = 0; i < 3; ++i) {
        TZERC_ADV_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
        EXPECT_EQ(Zerc_AdvRetrievePacketNext(h, &p), kDone) << "the live interval came back";
    }
    // Backwards the same interval is found as before.
    void* back = init(reader);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetBackward(back, 1), 0);
    const TZERC_TIMEPOINT future{0xFFFFFF00u, 0};
    ASSERT_EQ(Zerc_AdvRetrievePacketSeek(back, &future, 0), 0);
    std::vector<Pkt> backward = Pkts(Drain(back, &end, 1000));
    EXPECT_EQ(end, kDone);
    EXPECT_GE(backward.size(), 200u);
    std::reverse(backward.begin(), backward.end());
    for (size_t i = 0; i < backward.size() && i < fed.size(); ++i)
        ASSERT_EQ(backward[i], fed[i]) << i;

    // With wait-for-stop: 0x80431A09 while nothing new comes; what the recorder writes meanwhile is read on;
    // five seconds after the last data the file is left.
    void* follow = init(reader);
    ASSERT_EQ(Zerc_AdvRetrievePacketSetWaitForStop(follow, 1), 0);
    got = Pkts(Drain(follow, &end));
    EXPECT_EQ(end, E_ZERC_ADV_END_OF_DATA);
    const size_t early = got.size();
    feedUpTo(all.size());
    auto waitStart = std::chrono::steady_clock::now();
    do {
        const std::vector<Pkt> more = Pkts(Drain(follow, &end));
        if (!more.empty())
            waitStart = std::chrono::steady_clock::now();
        got.insert(got.end(), more.begin(), more.end());
        if (end == E_ZERC_ADV_END_OF_DATA)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (end == E_ZERC_ADV_END_OF_DATA && std::chrono::steady_clock::now() - waitStart < std::chrono::seconds(8));
    EXPECT_EQ(end, kDone);
    const auto waited = std::chrono::steady_clock::now() - waitStart;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LE(waited, std::chrono::seconds(15)) << "the wait ends";
    ASSERT_LE(got.size(), fed.size());
    EXPECT_GE(got.size(), early);
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], fed[i]) << i;
    std::cerr << "followed " << early << " then " << got.size() << " of " << fed.size() << "\n";
    EXPECT_EQ(Zerc_CloseLocation(&reader), 0);
}

} // namespace
} // namespace zerc_test
