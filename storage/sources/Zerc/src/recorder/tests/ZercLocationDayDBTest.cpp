// The day-database side of a recording location: the metadata day database made from its template, a
// location letting go of everything at once, and the periodic storage check moving recording off a storage
// whose free space has fallen to its reserve.
#include "LocationTestSupport.h"
#include "ReaderTestSupport.h"
#include "ZercDiskSpace.h"
#include "ZercMetaDayDB.h"

#include <fstream>
#include <iterator>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

const bool g_privateMounts = PrivateMounts();

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> v;
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        v.push_back(it->path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// ---------------------------------------------------------------- metadata day database

class MetaDayDB : public Location {
protected:
    fs::path templatePath() const { return dir.path() / "ZercDB" / "dbtemplate.meta"; }
};

TEST_F(MetaDayDB, MadeFromTheTemplateOnceThenLeftAsItIs)
{
    fs::path meta;
    ASSERT_EQ(InitAvailableMetaDB(handle, "Cam01", "Front door", "2024-03-05", meta), 0);
    const fs::path folder = fs::path(storage) / "2024-03-05" / "Cam01-Front door";
    EXPECT_EQ(meta, folder / "2024-03-05.meta");
    ASSERT_TRUE(fs::is_regular_file(meta));
    EXPECT_EQ(ReadBytes(meta), ReadBytes(templatePath()));
    EXPECT_EQ(Query(meta.string(), "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"2024-03-05.meta"}));  // nothing left of the copy

    // What the metadata input wrote stays: a second call neither copies nor touches it.
    Query(meta.string(), "CREATE TABLE written(x)");
    fs::path again;
    ASSERT_EQ(InitAvailableMetaDB(handle, "Cam01", "Front door", "2024-03-05", again), 0);
    EXPECT_EQ(again, meta);
    EXPECT_EQ(Query(meta.string(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'written'")[0][0], "1");
}

TEST_F(MetaDayDB, InitMetaDBCases)
{
    const fs::path folder = root("day");
    const std::string existing = "not looked at";
    std::ofstream((folder / "existing.meta").string()) << existing;
    const struct {
        const char* what;
        fs::path path;
        bool withTemplate;
        ZRESULT status;
        bool fileAfter;
    } cases[] = {
        {"existing file, no template", folder / "existing.meta", false, ZERC_OK, true},
        {"missing file, template", folder / "new.meta", true, ZERC_OK, true},
        {"missing template", folder / "none.meta", false, E_ZERC_TEMPLATE_MISSING, false},
        {"folder missing", folder / "gone" / "x.meta", true, E_ZERC_FILE_COPY, false},
    };
    const std::string templateBytes = ReadBytes(templatePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withTemplate)
            std::ofstream(templatePath().string(), std::ios::binary) << templateBytes;
        else
            fs::remove(templatePath());
        EXPECT_EQ(InitMetaDB(handle, c.path), c.status);
        EXPECT_EQ(fs::exists(c.path), c.fileAfter);
    }
    EXPECT_EQ(ReadBytes(folder / "existing.meta"), existing);
    EXPECT_EQ(ReadBytes(folder / "new.meta"), templateBytes);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"existing.meta", "new.meta"}));
    EXPECT_EQ(log.countPrefix("InitMetaDB - " + templatePath().string() + " is not exist"), 1u);
    EXPECT_EQ(log.countPrefix("InitMetaDB - copy " + templatePath().string() + " to "), 1u);
}

// Storages are other volumes than the folder of the template: the copy crosses file systems.
TEST_F(MetaDayDB, CopiedOntoAnotherFileSystem)
{
    char pattern[] = "/dev/shm/zerc_meta_XXXXXX";
    if (!mkdtemp(pattern))
        GTEST_SKIP() << "missing tool: a tmpfs at /dev/shm";
    const fs::path other = pattern;
    const fs::path meta = other / "2024-03-05.meta";
    const ZRESULT sc = InitMetaDB(handle, meta);
    const std::string copied = ReadBytes(meta), expected = ReadBytes(templatePath());
    const std::vector<std::string> names = Names(other);
    fs::remove_all(other);
    EXPECT_EQ(sc, ZERC_OK) << log.dump();
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(names, std::vector<std::string>{"2024-03-05.meta"});
}

// The date names the file: only YYYY-MM-DD of a calendar day is taken, at once and without a folder made.
TEST_F(MetaDayDB, DateTextsOfAnotherFormAreRefused)
{
    for (const char* date : {"2024/03/05", "2024.03.05", "2024-3-05x", "../../../x", "2024-02-30", "", "2024-03-05/.."}) {
        fs::path meta = "untouched";
        EXPECT_EQ(InitAvailableMetaDB(handle, "Cam01", "Front door", date, meta), ERR_INVALID_ARG) << date;
        EXPECT_EQ(meta, fs::path("untouched")) << date;
    }
    EXPECT_TRUE(Names(storage).empty());
}

TEST_F(MetaDayDB, NoStorageGivesNoProperStorage)
{
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, storage.c_str(), nullptr), 0);
    fs::path meta;
    EXPECT_EQ(InitAvailableMetaDB(handle, "Cam01", "Front door", "2024-03-05", meta), E_ZERC_NO_PROPER_STORAGE);
    EXPECT_EQ(log.count("InitAvailableMetaDB - no proper storage"), 1u);
}

// ---------------------------------------------------------------- letting go of everything

// A recording location's close is logged as a message; a handle opened only to read, which readers
// open and close at every look, logs nothing above debug level.
TEST_F(Location, OnlyARecordingLocationsCloseIsAMessage)
{
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "reading");
        const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01", "Front door", recording ? ZERC_LOC_OPEN_RECORDING : 0);
        t_zerc_loc_handle* h = nullptr;
        ASSERT_EQ(Zerc_OpenLocation(handle, &h, &o), 0);
        LogCapture log;
        ASSERT_EQ(Zerc_CloseLocation(&h), 0);
        size_t messages = 0;
        for (const LogLine& l : log.lines())
            messages += (l.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE
                                    | G_LOG_LEVEL_INFO)) != 0;
        if (recording)
            EXPECT_GE(messages, 1u) << log.dump();
        else
            EXPECT_EQ(messages, 0u) << log.dump();
    }
}

TEST_F(Location, CloseAllEndsWhatIsOpenAndTheNextKeyFrameConnectsAgain)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    CLocationImpl& recorder = *loc->pLocationImpl;
    mediatest::Feed feed(QuietCameraStart());
    auto packet = [&](uint64_t at, bool key) {
        mediatest::Fed& f = feed.Add(0, "h264", key, at, {0, 0, 0, 1, uint8_t(key ? 0x65 : 0x41), 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    };
    int released = 0;
    static char stand;  // a metadata connection stand-in: only its release is watched
    auto metaConnection = [&] {
        return std::shared_ptr<sqlite3>(reinterpret_cast<sqlite3*>(&stand), [&](sqlite3*) { ++released; });
    };

    ASSERT_EQ(packet(0, true), 0);
    ASSERT_EQ(packet(40, false), 0);
    recorder.MetaConnection() = metaConnection();
    recorder.CloseAll();
    EXPECT_FALSE(recorder.HasDayConnection());
    EXPECT_FALSE(recorder.MetaConnection());
    EXPECT_EQ(released, 1);
    recorder.CloseAll();  // nothing open: nothing more happens
    EXPECT_EQ(closed.size(), 1u);

    EXPECT_EQ(packet(80, false), S_ZERC_PACKET_IGNORED);  // no interval until the next key frame
    ASSERT_EQ(packet(120, true), 0);
    EXPECT_TRUE(recorder.HasDayConnection());
    ASSERT_EQ(packet(160, false), 0);
    recorder.MetaConnection() = metaConnection();
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(released, 2);  // closing the location lets it go as well

    const uint32_t sec = feed.Interleaved()[0]->sec;
    EXPECT_EQ(dbRows(sec, "SELECT isrecording, endrecordtimemsec - startrecordtimemsec FROM timeinterval ORDER BY intervalserial"),
              (std::vector<std::vector<std::string>>{{"0", "40"}, {"0", "40"}}));
    EXPECT_EQ(dbRows(sec, "SELECT COUNT(*) FROM mediafilediskmap WHERE endrecordtime IS NOT NULL")[0][0], "2");
    EXPECT_EQ(closed.size(), 2u);
}

// ---------------------------------------------------------------- the storage check

// Free space as the library sees it: every volume roomy but the one under `full`, which has nothing left.
std::string g_full;
void SpaceStandIn(const fs::path& path, Utility::DiskSpace& space, boost::system::error_code& error)
{
    error.clear();
    const std::string p = path.string();
    const bool full = !g_full.empty() && p.compare(0, g_full.size(), g_full) == 0;
    space.capacity = uint64_t(1) << 40;
    space.free = space.available = full ? 0 : uint64_t(1) << 39;
}

// The fixture clip recorded over two storages; after 60 packets the free space of the one in use falls to
// its reserve. The next due storage check (every 10 s of record time) closes the file and the interval, and
// the same key frame records on the other storage: every packet is taken, no failure is reported, every
// closed file keeps its row and its size, and the files of both storages read back as the whole clip.
class StorageCheck : public Location {
protected:
    void TearDown() override
    {
        Utility::SetDiskSpaceSource(nullptr);
        g_full.clear();
        Location::TearDown();
    }
    void record(mediatest::Feed& feed, const fs::path& a, const fs::path& b,
                const std::function<void(const fs::path&)>& fill)
    {
        openLocation();
        const std::string date = Utility::GetLocalDate(feed.Interleaved()[0]->sec - 3600, 3600, 0);
        fs::path first;
        size_t n = 0;
        for (mediatest::Fed* f : feed.Interleaved()) {
            ASSERT_EQ(input(f->record(), eZercTrackMainVideo), ZERC_OK) << "packet " << n;
            if (first.empty())
                first = fs::exists(a / date) ? a : b;
            if (++n == 60)
                fill(first);
        }
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        const fs::path second = first == a ? b : a;

        std::vector<readertest::Got> got;
        size_t reported = 0;
        for (const fs::path& storageRoot : {first, second}) {
            SCOPED_TRACE(storageRoot.string());
            const fs::path folder = storageRoot / date / "Cam01-Front door";
            const std::string db = (folder / (date + ".db")).string();
            const auto rows = Query(db, "SELECT pathname, filesize FROM mediafilediskmap ORDER BY mfserial");
            ASSERT_FALSE(rows.empty());
            for (const auto& row : rows) {
                EXPECT_EQ(row[1], std::to_string(fs::file_size(folder / row[0]))) << row[0];
                auto reader = readertest::Open((folder / row[0]).string());
                ASSERT_TRUE(reader) << row[0];
                for (readertest::Got& g : readertest::ReadAll(reader.get()))
                    got.push_back(std::move(g));
            }
            for (const ClosedFile& c : closed)
                reported += fs::path(c.path).parent_path() == folder;
            EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM timeinterval WHERE isrecording = 0")[0][0], "1");
            EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
        }
        EXPECT_EQ(reported, closed.size());
        readertest::ExpectStreams(got, feed, true, true);
        EXPECT_EQ(log.countPrefix("ZERC_StorageProvider_aux_GetStorageStatus - path: " + first.string()), 1u);
    }
};

TEST_F(StorageCheck, FreeSpaceAtTheReserve)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 400, &why))
        GTEST_SKIP() << "missing tool: " << why;
    const std::string second = root("s2");
    ASSERT_EQ(add(second), 0);
    Utility::SetDiskSpaceSource(&SpaceStandIn);
    handle->dwMaxMainVideoFrames = 100;
    record(feed, storage, second, [](const fs::path& first) { g_full = first.string(); });
}

// The same on two small tmpfs volumes, each keeping a reserve of 6 MiB; a filler leaves 5 MiB of the one in
// use, room enough for what is recorded there until the check.
class StorageCheckTmpfs : public StorageCheck {
protected:
    uint32_t flags() const override { return 0; }  // reserves as set per storage
};

TEST_F(StorageCheckTmpfs, FillerLeavesLessThanTheReserve)
{
    if (!g_privateMounts)
        GTEST_SKIP() << "needs root: a private mount namespace for tmpfs";
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 400, &why))
        GTEST_SKIP() << "missing tool: " << why;
    Mounts mounts;
    const fs::path t1 = root("t1"), t2 = root("t2");
    ASSERT_TRUE(mounts.tmpfs(t1, 32 << 20) && mounts.tmpfs(t2, 32 << 20));
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, storage.c_str(), nullptr), 0);
    for (const fs::path& t : {t1, t2}) {
        ASSERT_EQ(add(t.string()), 0);
        ASSERT_EQ(Zerc_SetDBRecordingOption(handle, eZercOptReserveSizeKB, uint64_t(uintptr_t(t.c_str())), 6 << 10), 0);
    }
    handle->dwMaxMediaFileSizeKB = 1024;
    record(feed, t1, t2, [](const fs::path& first) {
        std::ofstream filler((first / "filler").string(), std::ios::binary);
        filler << std::string(fs::space(first).available - (5 << 20), 'f');
    });
}

} // namespace
