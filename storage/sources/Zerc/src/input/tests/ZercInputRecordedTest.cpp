// A recording made through the recording interface on storage A is listed with the media-file
// information entries and brought into storage B (same file system: hard links) and storage C (a tmpfs:
// copies); the plain retrieval then reads the same packets from all three.
#include "InputTestSupport.h"
#include "TestPaths.h"
#include "ZercLocation.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>

namespace zerc_test {
namespace {

const bool g_privateMounts = PrivateMounts();

struct Packet {
    uint32_t codec, camSec, camMs, recSec, recMs;
    std::string payload;
    bool operator==(const Packet& o) const
    {
        return codec == o.codec && camSec == o.camSec && camMs == o.camMs && recSec == o.recSec && recMs == o.recMs &&
               payload == o.payload;
    }
};

int RunRecorder(const fs::path& work)
{
    return recorder_program::RunProgram(ZERC_RECORDER, {work.string(), "LocCam01", "100", "250"},
                                        (work / "recorder.out").string());
}

// A database handle whose storages.db (in `work`) lists `storage` only.
t_zerc_db_handle* OpenStorage(const fs::path& work, const fs::path& storage)
{
    EXPECT_TRUE(MakeDatabases(work));
    const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
    t_zerc_db_handle* db = nullptr;
    EXPECT_EQ(Zerc_InitDatabase(&db, &init), 0);
    EXPECT_EQ(Zerc_SetStoragesDBPath(db, work.c_str()), 0);
    fs::create_directories(storage);
    EXPECT_EQ(Zerc_ManageStorage(db, eZercStorageAdd, storage.c_str(), nullptr), 0);
    return db;
}

std::vector<TZERC_FILE_INFO> ListFiles(t_zerc_db_handle* db)
{
    TZERC_MEDIAFILE_INFO_QUERY q{};
    q.wSize = ZERC_SIZE_RETRIEVE_FILE_FIRST;
    std::strcpy(q.szLocation, "LocCam01");
    void* w = nullptr;
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoFirst(db, &w, &q), 0);
    std::vector<TZERC_FILE_INFO> files;
    TZERC_FILE_INFO info{};
    info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
    while (Zerc_RetrieveMediaFileInfoNext(w, &info) == 0)
        files.push_back(info);
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&w), 0);
    return files;
}

std::vector<Packet> ReadPackets(t_zerc_db_handle* db)
{
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(o.szLocation, "LocCam01");
    t_zerc_loc_handle* loc = nullptr;
    EXPECT_EQ(Zerc_OpenLocation(db, &loc, &o), 0);
    TZERC_RETRIEVAL_QUERY q{};
    q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
    q.dwMode = 1;
    q.dwTrackMask = 0xFFFFFFFFu;
    t_zerc_retrieval_handle* h = nullptr;
    std::vector<Packet> out;
    EXPECT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    while (h && Zerc_RetrievePacketNext(h, &p) == 0) {
        const _TMediaDataPacketInfoV3* m = p.ptPacket;
        out.push_back({m->codec, p.dwCameraSec, p.dwCameraMSec, p.dwRecordSec, p.dwRecordMSec,
                       std::string(reinterpret_cast<const char*>(m->buffer + m->headerLength), m->payloadLength)});
    }
    if (h) {
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
    }
    EXPECT_EQ(Zerc_CloseLocation(&loc), 0);
    return out;
}

TEST(InputRecorded, ImportedIntoTwoStoragesReadsBackTheSamePackets)
{
    if (!g_privateMounts)
        GTEST_SKIP() << "needs root: tmpfs mounts in a private mount namespace";
    TempDir a, b, c;
    Mounts mounts;
    ASSERT_TRUE(mounts.tmpfs(c.path() / "storage", 256 << 20));
    const int rc = RunRecorder(a.path());
    if (rc == 77)
        GTEST_SKIP() << "missing tool: ffmpeg (the recorder program could not make its clip)";
    ASSERT_EQ(rc, 0);
    LogCapture log;
    t_zerc_db_handle* dbA = OpenStorage(a.path(), a.path() / "storage");
    const std::vector<TZERC_FILE_INFO> files = ListFiles(dbA);
    ASSERT_GE(files.size(), 3u);
    // "Today" is the recording's date folder, as the readers see it.
    const std::string date = fs::path(files[0].szPath).parent_path().parent_path().filename().string();
    boost::gregorian::date today;
    ASSERT_TRUE(Utility::ReadDateText(date, today));
    TestToday() = today;
    Utility::SetTodaySource(&TestTodaySource);
    const std::vector<Packet> fromA = ReadPackets(dbA);
    ASSERT_GT(fromA.size(), 100u);

    for (const TempDir* target : {&b, &c}) {
        const bool copies = target == &c;
        SCOPED_TRACE(copies ? "tmpfs" : "same file system");
        t_zerc_db_handle* db = OpenStorage(target->path(), target->path() / "storage");
        void* h = nullptr;
        const TZERC_INPUTFILE_OPT o = InputOption("LocCam01", (target->path() / "storage").string(), "Front door");
        ASSERT_EQ(Zerc_InputFileFirst(db, &h, &o), 0);
        for (const TZERC_FILE_INFO& f : files)
            EXPECT_EQ(Zerc_InputFileNext(h, &f), 0) << f.szPath;
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        const std::vector<TZERC_FILE_INFO> imported = ListFiles(db);
        ASSERT_EQ(imported.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(fs::path(imported[i].szPath).parent_path().filename(), "Cam01-Front door");
            EXPECT_EQ(imported[i].dwFileSize, files[i].dwFileSize);
            EXPECT_EQ(imported[i].tRecordStart.dwSec, files[i].tRecordStart.dwSec);
            EXPECT_EQ(imported[i].tCameraEnd.dwMSec, files[i].tCameraEnd.dwMSec);
            const struct stat from = StatOf(files[i].szPath), to = StatOf(imported[i].szPath);
            if (copies) {
                EXPECT_NE(from.st_dev, to.st_dev);
                EXPECT_EQ(ReadBytes(imported[i].szPath), ReadBytes(files[i].szPath));
            } else {
                EXPECT_EQ(from.st_ino, to.st_ino);
                EXPECT_EQ(to.st_nlink, 2u);
            }
        }
        // The recorder's one interval stays one interval.
        EXPECT_EQ(Query((target->path() / "storage" / date / "Cam01-Front door" / (date + ".db")).string(),
                        "SELECT COUNT(*) FROM timeinterval"),
                  (std::vector<std::vector<std::string>>{{"1"}}));
        const std::vector<Packet> read = ReadPackets(db);
        ASSERT_EQ(read.size(), fromA.size());
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_TRUE(read[i] == fromA[i]) << "packet " << i;
        EXPECT_EQ(Zerc_ReleaseDatabase(&db), 0);
    }
    Utility::SetTodaySource(nullptr);
    EXPECT_EQ(Zerc_ReleaseDatabase(&dbA), 0);
}

} // namespace
} // namespace zerc_test
