// Backup of real recordings: two locations (and a small third one) recorded through the recording
// interface with events, exported over a span or around their events, imported into the disc folders of
// a backup target, and played back from a disc with a second database handle like the source.
#include "LocationTestSupport.h"
#include "RecorderRun.h"
#include "IsomMediaSupport.h"
#include "ZercBackup.h"
#include "ZercEvent.h"
#include "ZercQuickBackup.h"
#include "ZercRetrieval.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <ctime>
#include <map>
#include <memory>
#include <tuple>

namespace zerc_test {
namespace {

using namespace KRVN::ZERC;
using isomtest::Bytes;

// tmpfs targets are mounted in a private mount namespace, made before any thread starts.
const bool g_privateMounts = PrivateMounts();

using isomtest::PictureUnits;
using Pkt = recorder_program::RecordedPkt;

// Turns a lent packet into a value that can be compared later. The times come as arguments because
// retrieval and export packets store them in different fields; the payload is copied, so the
// result outlives the packet.
Pkt FromPacket(const _TMediaDataPacketInfoV3* p, uint32_t camSec, uint32_t camMs, uint32_t recSec, uint32_t recMs)
{
    Pkt out;
    // Codec numbers below 0xFF count as video (track 1), the others as audio (track 2).
    out.track = p->codec < 0xFF ? 1 : 2;
    out.camSec = camSec;
    out.camMs = camMs;
    out.recSec = recSec;
    out.recMs = recMs;
    // Only video packets can be key frames here; frame type 0 marks them.
    out.key = out.track == 1 && p->frameType == 0;
    const uint8_t* payload = p->buffer + p->headerLength;
    // Video is split into its picture units for the comparison, audio is kept byte for byte.
    out.units = out.track == 1 ? PictureUnits(payload, p->payloadLength) : Bytes(payload, payload + p->payloadLength);
    return out;
}

using recorder_program::OfTrack;

// Every packet of a location through the plain retrieval, forwards, optionally over a window.
std::vector<Pkt> ReadBack(t_zerc_db_handle* db, const std::string& location, const TZERC_TIMEPOINT* start = nullptr,
                          TZERC_TIMEPOINT length = {0, 0}, std::vector<uint8_t>* jsru = nullptr)
{
    // A null start with length 0.0 reads the whole location. A location that does not open fails
    // the expectation and gives an empty list.
    std::vector<Pkt> out;
    const TZERC_LOC_OPENOPT open = OpenRecord(location.c_str(), "", 0);
    t_zerc_loc_handle* loc = nullptr;
    EXPECT_EQ(Zerc_OpenLocation(db, &loc, &open), 0) << location;
    if (!loc)
        return out;
    TZERC_RETRIEVAL_QUERY q{};
    q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
    q.dwMode = 1;
    q.dwTrackMask = 0xFFFFFFFFu;
    q.ptStart = start;
    q.dwLengthSec = length.dwSec;
    q.dwLengthMSec = length.dwMSec;
    t_zerc_retrieval_handle* h = nullptr;
    // A window without packets may already fail here; the caller then gets an empty list instead
    // of an error.
    if (Zerc_RetrievePacketFirst(loc, &q, &h, nullptr) == 0) {
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        while (Zerc_RetrievePacketNext(h, &p) == 0) {
            // Copied at once, because the next call reuses p.
            out.push_back(FromPacket(p.ptPacket, p.dwCameraSec, p.dwCameraMSec, p.dwRecordSec, p.dwRecordMSec));
            // Keeps the first rules text met and ignores later ones.
            if (jsru && p.pbyJsRu && jsru->empty())
                jsru->assign(p.pbyJsRu, p.pbyJsRu + p.dwJsRuLen);
        }
        Zerc_RetrievePacketClose(&h);
    }
    Zerc_CloseLocation(&loc);
    return out;
}

// A second handle with the disc folder as its storage, as a user would open a backup to play it; its
// own databases in a fresh folder.
t_zerc_db_handle* OpenDisc(const fs::path& disc)
{
    // The folders of the opened discs stay until the process ends, because the returned handle
    // keeps its databases there. The caller releases the handle itself.
    static std::vector<std::unique_ptr<TempDir>> work;
    work.push_back(std::make_unique<TempDir>());
    EXPECT_TRUE(MakeDatabases(work.back()->path()));
    const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
    t_zerc_db_handle* db = nullptr;
    EXPECT_EQ(Zerc_InitDatabase(&db, &init), 0);
    EXPECT_EQ(Zerc_SetStoragesDBPath(db, work.back()->path().c_str()), 0);
    EXPECT_EQ(Zerc_ManageStorage(db, eZercStorageAdd, disc.c_str(), nullptr), 0);
    return db;
}

std::vector<fs::path> MediaFiles(const fs::path& root)
{
    std::vector<fs::path> out;
    // A disc that was not made yet counts as having no files.
    if (!fs::exists(root))
        return out;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (it->path().extension() == ".3gp")
            out.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes results comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// Counts with an outside tool, independent of the library's own reader. A file the tool cannot
// read gives an empty text, which strtoul turns into 0, so the sum comes out too small and the
// test notices.
size_t ProbedVideoPackets(const fs::path& root)
{
    size_t n = 0;
    for (const fs::path& f : MediaFiles(root))
        n += size_t(std::strtoul(isomtest::RunCmd("ffprobe -v error -count_packets -select_streams v -show_entries "
                                                  "stream=nb_read_packets -of csv=p=0 " + isomtest::Quote(f.string()))
                                     .c_str(),
                                 nullptr, 10));
    return n;
}

// Number 1 gives "DISC_001", the folder name of the first disc.
std::string DiscName(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "DISC_%03u", n);
    return text;
}

// Writes the second as UTC text in the form the exporter takes: 0 gives "1970-01-01 00:00:00".
std::string TimeText(uint32_t sec)
{
    const time_t t = time_t(sec);
    struct tm tm {};
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// One call of the exporter's status callback, kept for checks after the run.
struct Code {
    int status;
    std::string text;
    uint64_t value;
};

// Everything one export run gave. newSegment runs parallel to packets by index, and so does
// imported when a sink was passed.
struct Export {
    std::vector<Code> codes;
    std::vector<std::pair<std::string, Pkt>> packets;
    std::vector<uint8_t> newSegment;
    std::vector<long long> imported;
    long long init = 0, end = 0;
};

void OnExport(void* user, long, const char* text, e_export_status status, void* data, void* second)
{
    // The second data pointer is expected to be null for all codes.
    EXPECT_EQ(second, nullptr);
    uint64_t value = 0;
    // The type behind `data` depends on the status: 64 bits of size at the begin of a location, 8
    // bits of percentage for progress, and a null pointer otherwise.
    if (status == eExportLocationBegin)
        value = *static_cast<uint64_t*>(data);
    else if (status == eExportProgress)
        value = *static_cast<uint8_t*>(data);
    else
        EXPECT_EQ(data, nullptr);
    static_cast<Export*>(user)->codes.push_back({int(status), text, value});
}

// Counts the codes that match in both status and text, so "ALL" and the single locations are kept
// apart.
size_t CountCode(const Export& e, int status, const std::string& text)
{
    return size_t(std::count_if(e.codes.begin(), e.codes.end(),
                                [&](const Code& c) { return c.status == status && c.text == text; }));
}

// Exports every packet, each handed to `sink` (when given) while it is valid.
Export RunExport(CExporter& exporter, t_zerc_db_handle* db, const std::vector<t_zerc_export_init_info_v2>& entries,
                 TEXPORT_EVENT_COND* condition = nullptr,
                 const std::function<long long(t_export_packet&)>& sink = nullptr)
{
    Export e;
    e.init = exporter.Init(db, entries, condition, &OnExport, &e);
    // After a refused init there are no packets, and `end` keeps its 0.
    if (e.init != 0)
        return e;
    t_export_packet p;
    // The status that ended the loop stays in e.end, so a test can tell the normal end from an
    // error.
    while ((e.end = exporter.GetPacket(&p)) == 0) {
        // A name may fill all 64 characters without a terminator, so its length is bounded.
        const std::string name(p.szLocation, strnlen(p.szLocation, 64));
        e.packets.push_back({name, FromPacket(p.ptPacket, p.tCameraTime.dwSec, p.tCameraTime.dwMSec,
                                              p.tRecordTime.dwSec, p.tRecordTime.dwMSec)});
        e.newSegment.push_back(p.bNewSegment);
        // The sink has to run inside the loop: the packet is lent and the next GetPacket replaces
        // it.
        if (sink)
            e.imported.push_back(sink(p));
    }
    return e;
}

// Picks one location's packets and keeps their order.
std::vector<Pkt> Of(const Export& e, const std::string& location)
{
    std::vector<Pkt> out;
    for (const auto& p : e.packets)
        if (p.first == location)
            out.push_back(p.second);
    return out;
}

// The source: "LocCamA" (1080p, 8 Mbit/s, with AAC, events), "LocCamB" (640x360 with AAC) and the small
// "LocCamC" (two seconds of 640x360 video), recorded at once into one storage, files of 100 frames.
class Backup : public ::testing::Test {
protected:
    // The recordings are made once and shared by all tests of the suite. A test that changes them
    // has to undo that or work on a SourceCopy.
    static void SetUpTestSuite()
    {
        src = new Source;
        src->Make();
    }
    static void TearDownTestSuite()
    {
        delete src;
        src = nullptr;
    }
    void SetUp() override
    {
        // A text in `why` means that the media could not be made, which skips the test; a
        // recording that broke off for another reason leaves ok false and fails it.
        if (!src->why.empty())
            GTEST_SKIP() << src->why;
        ASSERT_TRUE(src->ok);
        // The library takes its "today" from the test, so the date matches the recorded day even
        // if the tests run past midnight.
        Utility::SetTodaySource(&TestTodaySource);
        TestToday() = src->today;
    }
    void TearDown() override { Utility::SetTodaySource(nullptr); }

    // The recorded source with its folder, its database handle and the packets it plays back,
    // which the tests use as the expected content.
    struct Source {
        TempDir dir;
        t_zerc_db_handle* db = nullptr;
        bool ok = false;
        std::string why;
        uint32_t recStart = 0;  // record-clock (UTC) second of the first packet
        boost::gregorian::date today;
        std::map<std::string, std::vector<Pkt>> read;  // every packet as the source plays it

        ~Source()
        {
            // Released in the destructor body, so before the member `dir` goes away.
            if (db)
                Zerc_ReleaseDatabase(&db);
        }
        // The ASSERT lines only leave this method; `ok` then stays false and SetUp fails the
        // tests.
        void Make()
        {
            const uint32_t camera = QuietCameraStart();
            // The record clock runs one hour behind the camera clock, which is why the tests add
            // 3600 to get local time.
            recStart = camera - 3600;
            ASSERT_TRUE(Utility::ReadDateText(Utility::GetLocalDate(recStart, 3600, 0), today));
            Utility::SetTodaySource(&TestTodaySource);
            TestToday() = today;
            ASSERT_TRUE(MakeDatabases(dir.path()));
            const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
            ASSERT_EQ(Zerc_InitDatabase(&db, &init), 0);
            ASSERT_EQ(Zerc_SetStoragesDBPath(db, dir.path().c_str()), 0);
            fs::create_directories(dir.path() / "storage");
            ASSERT_EQ(Zerc_ManageStorage(db, eZercStorageAdd, (dir.path() / "storage").c_str(), nullptr), 0);
            // 250 frames at 0.04 s make files of 100, 100 and 50 frames, starting at about +0, +4
            // and +8 s. The spans of the quick backup tests are chosen around these borders.
            db->dwMaxMainVideoFrames = 100;

            struct Loc {
                const char* name;
                mediatest::Clip clip;
                size_t units;
                bool audio;
            };
            for (const Loc& l : {Loc{"LocCamA", mediatest::Clip::H264Hd, 250, true},
                                 Loc{"LocCamB", mediatest::Clip::H264, 250, true},
                                 Loc{"LocCamC", mediatest::Clip::H264, 50, false}}) {
                mediatest::Feed feed(camera);
                // Audio gets the same length as the video: 250 units of 0.04 s are 10 s.
                if (!feed.AddVideo(0, l.clip, false, l.units, &why) ||
                    (l.audio && !feed.AddAudio(1, mediatest::Clip::AAC, double(l.units) * 0.04, &why))) {
                    // Whatever kept the feed from being made is given the same prefix, so the
                    // tests are skipped with a reason.
                    if (why.compare(0, 14, "missing tool: ") != 0)
                        why = "missing tool: " + why;
                    return;
                }
                const TZERC_LOC_OPENOPT open = OpenRecord(l.name);
                t_zerc_loc_handle* loc = nullptr;
                ASSERT_EQ(Zerc_OpenLocation(db, &loc, &open), 0);
                for (mediatest::Fed* f : feed.Interleaved()) {
                    _TMediaDataPacketInfoV3* p = f->record();
                    // Gives the packet to the recorder with the record time one hour behind the
                    // camera time.
                    const recorder_program::HourBehindRecord rHb(p);
                    ASSERT_EQ(Zerc_InputOneMediaPacket(loc, &rHb.record, f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1),
                              0);
                }
                if (std::string(l.name) == "LocCamA") {
                    // Types 7 at +2 s and +3 s (windows of one second each side overlap), 9 at +8 s.
                    for (const auto& e : {std::make_pair(7u, 2u), std::make_pair(7u, 3u), std::make_pair(9u, 8u)}) {
                        // Half a second is added to the offsets, so the events lie at +2.5, +3.5
                        // and +8.5 s.
                        TZERC_TIMEPOINT_TZDS rec{}, cam{};
                        rec.dwSec = recStart + e.second;
                        rec.dwMSec = 500;
                        rec.nTimeZoneOffset = 3600;
                        rec.bOffsetFormGiven = 1;
                        cam = rec;
                        // The camera time of an event is an hour ahead, like that of the packets.
                        cam.dwSec += 3600;
                        ASSERT_EQ(Zerc_InputOneEvent(loc, &rec, &cam, e.first, "motion"), 0);
                    }
                }
                // Closed before the read back, so the last file is finished as well.
                ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
                read[l.name] = ReadBack(db, l.name);
                ASSERT_FALSE(read[l.name].empty());
            }
            // Reached only when all three locations were recorded and read back.
            ok = true;
        }
    };

    // Offsets count in seconds from the first packet. The default of -10 to +30 covers the whole
    // ten-second recording; the sum is made in 64 bits so that a negative offset does not wrap.
    t_zerc_export_init_info_v2 Entry(const std::string& location, int32_t from = -10, int32_t to = 30) const
    {
        return {location, TimeText(uint32_t(int64_t(src->recStart) + from)),
                TimeText(uint32_t(int64_t(src->recStart) + to)), 0};
    }

    static Source* src;
    // A new, empty target folder for each test, unlike the shared source.
    TempDir target;
    LogCapture log;
};
Backup::Source* Backup::src = nullptr;

void ExpectSame(const std::vector<Pkt>& got, const std::vector<Pkt>& want, const std::string& what)
{
    // Tracks are compared one by one, since the order between audio and video packets is not part
    // of the check. The sizes come first, so the loop stays inside both lists.
    for (uint32_t track : {1u, 2u}) {
        const std::vector<Pkt> g = OfTrack(got, track), w = OfTrack(want, track);
        ASSERT_EQ(g.size(), w.size()) << what << " track " << track;
        for (size_t i = 0; i < g.size(); ++i)
            ASSERT_EQ(g[i], w[i]) << what << " track " << track << " packet " << i;
    }
}

TEST_F(Backup, RoundTripOfTwoLocationsOntoOneDisc)
{
    CExporter exporter;
    CImporter importer;
    std::map<std::string, std::string> names{{"LocCamA", "Hall"}, {"LocCamB", "Yard"}};
    // The import writes inside its target only, whatever folder the process works in.
    TempWorkingDir elsewhere;
    fs::create_directory(elsewhere.path() / "ZercDB");
    // Drops the lines of the set-up, so that the warnings checked below come from this run alone.
    log.clear();
    // A split size of 0 means one disc, whatever the amount of data.
    ASSERT_EQ(importer.Init(target.path().string(), "", nullptr, nullptr, names, 0), 0);
    const Export e = RunExport(exporter, src->db, {Entry("LocCamA"), Entry("LocCamB")}, nullptr,
                               [&](t_export_packet& p) { return importer.InputPacket(&p); });
    // The importer must not leave anything in the working directory, although a folder with that
    // name is there.
    EXPECT_TRUE(fs::is_empty(elsewhere.path() / "ZercDB"));
    for (const LogLine& line : log.lines())
        EXPECT_FALSE(line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) << log.dump();
    ASSERT_EQ(e.init, 0);
    EXPECT_EQ(e.end, E_ZERC_EXPORT_NOTHING);
    // Asking again after the end gives the same answer.
    t_export_packet p;
    EXPECT_EQ(exporter.GetPacket(&p), E_ZERC_EXPORT_NOTHING);
    for (size_t i = 0; i < e.imported.size(); ++i)
        ASSERT_EQ(e.imported[i], 0) << "packet " << i;

    // B is handed out whole before A; each location as the source plays it.
    const std::vector<Pkt> a = Of(e, "LocCamA"), b = Of(e, "LocCamB");
    // Shows that no packet came under a third name.
    ASSERT_EQ(a.size() + b.size(), e.packets.size());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(e.packets.front().first, "LocCamB");
    EXPECT_EQ(e.packets.back().first, "LocCamA");
    EXPECT_EQ(e.packets[b.size()].first, "LocCamA");
    ExpectSame(a, src->read["LocCamA"], "exported A");
    ExpectSame(b, src->read["LocCamB"], "exported B");

    // Codes: 1 for both at Init, then 3 and 2 for B, then for A; percentages of "ALL" rise to at most 100.
    std::vector<std::pair<int, std::string>> perLocation;
    // Starts below 0 so that a first percentage of 0 also counts as a rise.
    int last = -1;
    for (const Code& c : e.codes) {
        if (c.text == "ALL") {
            EXPECT_EQ(c.status, eExportProgress);
            EXPECT_GT(int(c.value), last);
            EXPECT_LE(c.value, 100u);
            last = int(c.value);
        } else {
            perLocation.push_back({c.status, c.text});
        }
    }
    EXPECT_GT(last, 0);
    const std::vector<std::pair<int, std::string>> want{{1, "LocCamA"}, {1, "LocCamB"}, {3, "LocCamB"},
                                                        {2, "LocCamB"}, {3, "LocCamA"}, {2, "LocCamA"}};
    EXPECT_EQ(perLocation, want);
    // The total must equal the sum of the sizes announced when each location began.
    unsigned long long total = 0, current = 0, sizes = 0;
    EXPECT_EQ(exporter.GetTotalSize(&total), 0);
    EXPECT_EQ(exporter.GetCurrentSize(&current), 0);
    for (const Code& c : e.codes)
        if (c.status == 1) {
            EXPECT_GT(c.value, 0u);
            sizes += c.value;
        }
    EXPECT_EQ(total, sizes);
    EXPECT_GT(current, 0u);
    // The times come back as the same text that was passed in; an unknown location gives an empty
    // text.
    EXPECT_EQ(exporter.GetStartTime("LocCamB"), Entry("LocCamB").start);
    EXPECT_EQ(exporter.GetEndTime("LocCamA"), Entry("LocCamA").end);
    EXPECT_EQ(exporter.GetStartTime("LocCamZ"), "");

    // One disc; a second handle plays both back like the source, with the friendly names in the folders.
    std::string path;
    EXPECT_EQ(importer.GetPath(path), 0);
    EXPECT_EQ(path, target.path().string());
    // The import has to be released before the disc is opened by another handle, so that its files
    // are complete.
    EXPECT_EQ(importer.Release(), 0);
    EXPECT_TRUE(fs::is_directory(target.path() / "DISC_001"));
    EXPECT_FALSE(fs::exists(target.path() / "DISC_002"));
    t_zerc_db_handle* disc = OpenDisc(target.path() / "DISC_001");
    ExpectSame(ReadBack(disc, "LocCamA"), src->read["LocCamA"], "disc A");
    ExpectSame(ReadBack(disc, "LocCamB"), src->read["LocCamB"], "disc B");
    Zerc_ReleaseDatabase(&disc);
    // The folder name is the location name without "Loc", a dash and the friendly name.
    bool hall = false, yard = false;
    for (const fs::path& f : MediaFiles(target.path())) {
        hall = hall || f.parent_path().filename() == "CamA-Hall";
        yard = yard || f.parent_path().filename() == "CamB-Yard";
    }
    EXPECT_TRUE(hall && yard);
    if (!isomtest::HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffprobe";
    // The packet count found in the files must match the video of both locations, with nothing
    // lost or written twice.
    EXPECT_EQ(ProbedVideoPackets(target.path()),
              OfTrack(src->read["LocCamA"], 1).size() + OfTrack(src->read["LocCamB"], 1).size());
}

// Runs a table of exports through one scheme: the init status, the codes other than overall
// progress, and then the behaviour around Release. The cases without data end with a single code 4
// for "ALL".
TEST_F(Backup, ExporterRefusesAndSkipsWhatHasNoData)
{
    struct Case {
        const char* what;
        std::vector<t_zerc_export_init_info_v2> entries;
        std::vector<uint32_t> types;  // with an event condition when not empty
        long long init;
        std::vector<std::pair<int, std::string>> codes;  // codes other than progress of "ALL"
    };
    const uint32_t base = src->recStart;
    // One type more than a condition may hold; the init must refuse it before any code is sent.
    std::vector<uint32_t> many(65, 7u);
    // The recording lies at 0 to +10 s, so a span of -4000 to -3000 holds nothing, and type 8 was
    // not among the recorded events 7 and 9.
    const std::vector<Case> cases = {
        {"empty list", {}, {}, E_ZERC_EXPORT_NOTHING, {{4, "ALL"}}},
        {"nothing in the span", {Entry("LocCamB", -4000, -3000)}, {}, E_ZERC_EXPORT_NOTHING, {{4, "ALL"}}},
        {"one location empty, the other not", {Entry("LocCamA", -4000, -3000), Entry("LocCamC")}, {}, 0,
         {{1, "LocCamC"}, {3, "LocCamC"}, {2, "LocCamC"}}},
        {"no event of the types", {Entry("LocCamA"), Entry("LocCamB")}, {8}, E_ZERC_EXPORT_NOTHING, {{4, "ALL"}}},
        {"65 event types", {Entry("LocCamA")}, many, ERR_INVALID_ARG, {}},
        {"unreadable start", {{"LocCamA", "yesterday noon", TimeText(base), 0}}, {}, ERR_INVALID_ARG, {}},
        {"unreadable end", {{"LocCamA", TimeText(base), "2024-13-45 99:00:00", 0}}, {}, ERR_INVALID_ARG, {}},
        {"location that cannot be opened", {Entry("Lo")}, {}, E_ZERC_EXPORT_SETUP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExporter exporter;
        TEXPORT_EVENT_COND condition;
        condition.before = condition.after = 1;
        condition.types = c.types;
        // The condition is passed only for rows that name event types; the others export by time
        // alone.
        const Export e = RunExport(exporter, src->db, c.entries, c.types.empty() ? nullptr : &condition);
        EXPECT_EQ(e.init, c.init);
        std::vector<std::pair<int, std::string>> codes;
        // Progress of "ALL" is left out here because it has a check of its own below.
        for (const Code& code : e.codes)
            if (!(code.status == 3 && code.text == "ALL"))
                codes.push_back({code.status, code.text});
        EXPECT_EQ(codes, c.codes);
        // A total under one MiB (the small location) never reports a percentage of "ALL".
        EXPECT_EQ(CountCode(e, 3, "ALL"), 0u);
        // The implementation stays until Release: a second Init is refused.
        EXPECT_EQ(exporter.Init(src->db, c.entries, nullptr, nullptr, nullptr), -1);
        t_export_packet p;
        // A refused init must leave the exporter answering "nothing" instead of delivering
        // packets.
        if (c.init != 0) {
            EXPECT_EQ(exporter.GetPacket(&p), E_ZERC_EXPORT_NOTHING);
        }
        // The first Release succeeds, the second finds nothing to release, and the object then
        // answers like one that was not set up.
        EXPECT_EQ(exporter.Release(), 0);
        EXPECT_EQ(exporter.Release(), -1);
        EXPECT_EQ(exporter.GetPacket(&p), -1);
        EXPECT_EQ(exporter.GetStartTime("LocCamA"), "");
    }

    // The array form: a null array or count 0, and records that are all invalid.
    CExporter exporter;
    Export e;
    // The cast picks the array overload; a bare nullptr would be ambiguous.
    EXPECT_EQ(exporter.Init(src->db, static_cast<const t_zerc_export_init_info_v3*>(nullptr), 1, nullptr, &OnExport, &e),
              ERR_INVALID_ARG);
    t_zerc_export_init_info_v3 v3[3];
    // Three valid records are built first and then spoiled one at a time, so each has exactly one
    // fault.
    std::memset(v3, 0, sizeof v3);
    for (auto& r : v3) {
        r.wSize = ZERC_SIZE_EXPORT_INIT_V3;
        std::strcpy(r.szLocation, "LocCamA");
        std::strcpy(r.szStart, TimeText(base).c_str());
        std::strcpy(r.szEnd, TimeText(base + 5).c_str());
    }
    EXPECT_EQ(exporter.Init(src->db, v3, 0, nullptr, &OnExport, &e), ERR_INVALID_ARG);
    // The faults are a wrong record size, a location name without a terminator and an end time
    // without a terminator.
    v3[0].wSize = 133;
    std::memset(v3[1].szLocation, 'x', sizeof v3[1].szLocation);
    std::memset(v3[2].szEnd, '1', sizeof v3[2].szEnd);
    // Invalid records are skipped one by one; with none left the result is the same as for an
    // empty list.
    EXPECT_EQ(exporter.Init(src->db, v3, 3, nullptr, &OnExport, &e), E_ZERC_EXPORT_NOTHING);
    EXPECT_EQ(CountCode(e, 4, "ALL"), 1u);
    EXPECT_EQ(exporter.Release(), 0);
    // A null database handle: nothing opens, and GetPacket says the exporter is not set up.
    EXPECT_EQ(exporter.Init(nullptr, std::vector<t_zerc_export_init_info>{}, nullptr, nullptr, nullptr),
              E_ZERC_EXPORT_NOTHING);
    t_export_packet p;
    EXPECT_EQ(exporter.GetPacket(&p), E_ZERC_EXPORT_NOT_SET_UP);
    // Starts at 1 so that the check shows the call really writes the 0.
    unsigned long long size = 1;
    EXPECT_EQ(exporter.GetTotalSize(&size), 0);
    EXPECT_EQ(size, 0u);
}

// Compares an event export with plain reads of the merged windows. Without merging, the packets
// between +2.5 and +3.5 s would come twice.
TEST_F(Backup, OverlappingEventWindowsDeliverEachPacketOnce)
{
    CExporter exporter;
    TEXPORT_EVENT_COND condition;
    condition.before = 1;
    condition.after = 1;
    condition.types = {7, 9, 0x10007};  // only the low 16 bits count
    const Export e = RunExport(exporter, src->db, {Entry("LocCamA"), Entry("LocCamB")}, &condition);
    ASSERT_EQ(e.init, 0);
    EXPECT_EQ(e.end, E_ZERC_EXPORT_NOTHING);
    EXPECT_EQ(CountCode(e, 1, "LocCamB"), 0u);  // B has no such event
    EXPECT_EQ(CountCode(e, 1, "LocCamA"), 1u);
    EXPECT_EQ(CountCode(e, 2, "LocCamA"), 1u);

    // Events at +2.5 s and +3.5 s merge into one stretch (+1.5 .. +4.5), +8.5 s gives +7.5 .. +9.5.
    const uint32_t base = src->recStart;
    std::vector<Pkt> want;
    std::vector<size_t> stretchStarts;
    // Pairs of start second and length: 1.5 s plus 3 s gives +1.5 to +4.5, and 7.5 s plus 2 s
    // gives +7.5 to +9.5.
    for (const auto& w : {std::make_pair(1u, 3u), std::make_pair(7u, 2u)}) {
        const TZERC_TIMEPOINT start{base + w.first, 500};
        const std::vector<Pkt> part = ReadBack(src->db, "LocCamA", &start, {w.second, 0});
        ASSERT_FALSE(part.empty());
        // The size before the insert is the index of the first packet of this stretch, which must
        // carry the new-segment flag.
        stretchStarts.push_back(want.size());
        want.insert(want.end(), part.begin(), part.end());
    }
    const std::vector<Pkt> got = Of(e, "LocCamA");
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "packet " << i;
    // Each packet once, and the new-segment flag at the start of each stretch.
    std::vector<size_t> starts;
    // Only location A is exported here, so the indexes of the flags match those of `want`.
    for (size_t i = 0; i < e.newSegment.size(); ++i)
        if (e.newSegment[i])
            starts.push_back(i);
    EXPECT_EQ(starts, stretchStarts);
}

// Packets of the exporter made by hand: codec bits without a track, a 64-character name, no table.
TEST_F(Backup, ImporterRefusesUnknownKindsAndKeepsCopiesOfLentPackets)
{
    CImporter importer;
    t_friendly_name_info names[2];
    std::memset(names, 0, sizeof names);
    names[0].wSize = ZERC_SIZE_FRIENDLY_NAME_INFO;
    std::strcpy(names[0].szLocation, "LocCamB");
    std::strcpy(names[0].szFriendlyName, "Yard");
    names[1] = names[0];
    names[1].wSize = 1;  // skipped
    // A null target and a name count of 0 are both refused, and the importer stays free for the
    // valid init below.
    EXPECT_EQ(importer.Init(nullptr, "", nullptr, nullptr, names, 2, 0), ERR_INVALID_ARG);
    EXPECT_EQ(importer.Init(target.path().c_str(), "", nullptr, nullptr, names, 0, 0), ERR_INVALID_ARG);
    // Before a successful init the calls answer -1.
    EXPECT_EQ(importer.InputPacket(nullptr), -1);
    EXPECT_EQ(importer.SetJsonRulesResponse("LocCamB", "{}"), -1);
    EXPECT_EQ(importer.Init(target.path().c_str(), "", nullptr, nullptr, names, 2, 0), 0);
    // A second init without a release is refused.
    EXPECT_EQ(importer.Init(target.path().c_str(), "", nullptr, nullptr, names, 2, 0), -1);
    unsigned long long size = 0;
    EXPECT_EQ(importer.GetSplitSize(&size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(importer.GetSplitSize(nullptr), ERR_INVALID_ARG);
    // The minimum disc size does not depend on an instance: it is read from the class.
    EXPECT_EQ(CImporter::GetMinDiskSize(&size), 0);
    EXPECT_EQ(size, 102400u);
    EXPECT_EQ(CImporter::GetMinDiskSize(nullptr), ERR_INVALID_ARG);
    // A rules response needs a known location and a text that is not empty.
    EXPECT_EQ(importer.SetJsonRulesResponse("LocCamZ", "{}"), E_ZERC_IMPORT_LOCATION);
    EXPECT_EQ(importer.SetJsonRulesResponse("LocCamB", ""), ERR_INVALID_ARG);
    EXPECT_EQ(importer.SetJsonRulesResponse("LocCamB", "{\"r\":1}"), 0);

    // 3 + 61 characters fill the 64-character field completely, so no terminator fits.
    const std::string longName = "Loc" + std::string(61, 'n');
    CExporter exporter;
    std::vector<long long> statuses;
    const Export e = RunExport(exporter, src->db, {Entry("LocCamB")}, nullptr, [&](t_export_packet& p) {
        // Codec bits without a track are refused before anything is written.
        _TMediaDataPacketInfoV3 odd = *p.ptPacket;
        // The packet info and the export packet are both copied, so the change of codec does not
        // reach the packet that is imported below.
        t_export_packet bad = p;
        bad.ptPacket = &odd;
        for (uint32_t codec : {255u, 65280u, 0x80000u}) {
            odd.codec = codec;
            EXPECT_EQ(importer.InputPacket(&bad), E_ZERC_IMPORT_PACKET_KIND);
        }
        // The same packet under a 64-character name, lent without a function table.
        _TMediaDataPacketInfoV3 lent = *p.ptPacket;
        // Without a function table the importer has no calls for holding on to the packet, so it
        // must copy what it needs before this sink returns.
        lent.functionTable = nullptr;
        t_export_packet copy = p;
        copy.ptPacket = &lent;
        std::memset(copy.szLocation, 0, sizeof copy.szLocation);
        std::memcpy(copy.szLocation, longName.data(), 64);
        // Collected and compared after the run, in step with e.imported.
        statuses.push_back(importer.InputPacket(&copy));
        // The same packet goes in a second time under its own name, so the disc ends up with two
        // locations of equal content.
        return importer.InputPacket(&p);
    });
    ASSERT_EQ(e.init, 0);
    for (size_t i = 0; i < e.imported.size(); ++i) {
        ASSERT_EQ(e.imported[i], 0) << i;
        ASSERT_EQ(statuses[i], 0) << i;
    }
    // Met through InputPacket: a rules response is now accepted for it.
    EXPECT_EQ(importer.SetJsonRulesResponse(longName, "{}"), 0);
    EXPECT_EQ(importer.Release(), 0);

    // Both locations must play back like the source, the long name included.
    t_zerc_db_handle* disc = OpenDisc(target.path() / "DISC_001");
    std::vector<uint8_t> jsru;
    ExpectSame(ReadBack(disc, "LocCamB", nullptr, {0, 0}, &jsru), src->read["LocCamB"], "disc B");
    // The rules text set before the first packet comes back with the recording.
    EXPECT_EQ(std::string(jsru.begin(), jsru.end()), "{\"r\":1}");
    ExpectSame(ReadBack(disc, longName), src->read["LocCamB"], "disc, long name");
    Zerc_ReleaseDatabase(&disc);
}

// Imports one location over several discs, then walks the discs in order and follows which part of
// the source video each one holds.
TEST_F(Backup, SplitCarriesTheLastKeyFrameOntoTheNextDisc)
{
    CImporter importer;
    std::map<std::string, std::string> names;  // A is first met through InputPacket
    // 3 MiB. Ten seconds at about 8 Mbit/s are roughly 10 MB, so more than one disc is needed.
    const unsigned long long split = 3u << 20;
    ASSERT_EQ(importer.Init(target.path().string(), "", nullptr, nullptr, names, split), 0);
    // The name list was empty, so the location is unknown until its first packet has been put in.
    EXPECT_EQ(importer.SetJsonRulesResponse("LocCamA", "{}"), E_ZERC_IMPORT_LOCATION);
    CExporter exporter;
    bool jsonSet = false;
    const Export e = RunExport(exporter, src->db, {Entry("LocCamA")}, nullptr, [&](t_export_packet& p) {
        const long long sc = importer.InputPacket(&p);
        // Done once, right after the first packet, when the location has just been opened.
        if (!jsonSet) {
            // Already open on disc 1: the response reaches the files of the next disc.
            EXPECT_EQ(importer.SetJsonRulesResponse("LocCamA", "{\"disc\":2}"), 0);
            jsonSet = true;
        }
        return sc;
    });
    ASSERT_EQ(e.init, 0);
    for (long long sc : e.imported)
        ASSERT_EQ(sc, 0);
    std::string path;
    EXPECT_EQ(importer.GetPath(path), 0);
    EXPECT_EQ(path, target.path().string());
    unsigned long long size = 0;
    EXPECT_EQ(importer.GetSplitSize(&size), 0);
    EXPECT_EQ(size, split);
    EXPECT_EQ(importer.Release(), 0);
    ASSERT_TRUE(fs::exists(target.path() / "DISC_002"));

    // Disc by disc: each later disc starts with a key frame that an earlier disc already holds, and holds
    // every video packet after it; audio is never written twice.
    const std::vector<Pkt> video = OfTrack(src->read["LocCamA"], 1), audio = OfTrack(src->read["LocCamA"], 2);
    std::vector<Pkt> audioAll;
    // One past the last source video packet found on the discs so far.
    size_t videoEnd = 0;
    std::vector<uint8_t> jsru;
    for (uint32_t n = 1; fs::exists(target.path() / DiscName(n)); ++n) {
        SCOPED_TRACE(DiscName(n));
        t_zerc_db_handle* disc = OpenDisc(target.path() / DiscName(n));
        std::vector<uint8_t> box;
        const std::vector<Pkt> got = ReadBack(disc, "LocCamA", nullptr, {0, 0}, &box);
        Zerc_ReleaseDatabase(&disc);
        // The files of disc 1 were begun before the rules text was set, so they carry none.
        if (n == 1) {
            EXPECT_TRUE(box.empty());
        }
        if (n == 2)
            jsru = box;
        const std::vector<Pkt> v = OfTrack(got, 1), a = OfTrack(got, 2);
        audioAll.insert(audioAll.end(), a.begin(), a.end());
        ASSERT_FALSE(v.empty());
        // Index in the source of the first video packet on this disc; the first disc starts at 0.
        size_t from = 0;
        if (n > 1) {
            ASSERT_TRUE(v.front().key);
            from = size_t(std::find(video.begin(), video.end(), v.front()) - video.begin());
            // The first packet must be one that an earlier disc already holds: the repeated key
            // frame.
            ASSERT_LT(from, videoEnd);
            // It must also be the last key frame before the change. If key frames stood at 0, 25
            // and 50 and the discs so far ended before 60, this disc would have to start at 50.
            for (size_t k = from + 1; k < videoEnd; ++k)
                ASSERT_FALSE(video[k].key) << "a later key frame " << k << " was left behind";
        }
        // Bounds the comparison below, so a disc with surplus packets fails instead of reading
        // past the source.
        ASSERT_LE(from + v.size(), video.size());
        for (size_t k = 0; k < v.size(); ++k)
            ASSERT_EQ(v[k], video[from + k]) << "video " << k;
        // The next disc is measured against the new end; after the last disc it must equal the
        // size of the source video.
        videoEnd = from + v.size();
    }
    EXPECT_EQ(videoEnd, video.size());
    // Audio is simply strung together: a packet written on two discs would make the sum too long.
    ExpectSame(audioAll, audio, "audio over all discs");
    // The text set while disc 1 was open is found on disc 2.
    EXPECT_EQ(std::string(jsru.begin(), jsru.end()), "{\"disc\":2}");
}

// Tries the target check on folders that hold an earlier backup, on a plain file, on folders yet
// to be made and on a name that is not valid UTF-8.
TEST_F(Backup, TargetCheck)
{
    const fs::path t = target.path();
    // A file with the backup's name and the ending .dif or .db is enough to make the folder count
    // as used.
    fs::create_directories(t / "withdif");
    std::ofstream(t / "withdif" / "backup.dif").put('x');
    fs::create_directories(t / "withdb");
    std::ofstream(t / "withdb" / "backup.db").put('x');
    std::ofstream(t / "file").put('x');
    struct Case {
        fs::path path;
        std::string name;
        long long want;
    };
    for (const Case& c : {Case{t / "withdif", "backup", E_ZERC_IMPORT_CHECK_0E},
                          Case{t / "withdb", "backup", E_ZERC_IMPORT_CHECK_0E},
                          Case{t / "file", "backup", E_ZERC_STORAGE_NOT_FOLDER},
                          Case{t / "new" / "deeper", "backup", 0}, Case{t / "sub", "inner/backup", 0},
                          Case{t / "bad", std::string("\xff\xfe"), E_ZERC_IMPORT_CHECK_0B}}) {
        SCOPED_TRACE(c.path.string() + " " + c.name);
        // Counts all entries below the target, so that a refused check can be shown to have left
        // nothing behind.
        const size_t before = std::distance(fs::recursive_directory_iterator(t), fs::recursive_directory_iterator());
        // The string form and the pointer form must agree. For accepted paths the second call also
        // meets the folder made by the first.
        EXPECT_EQ(CImporter::Check(c.path.string(), c.name), c.want);
        EXPECT_EQ(CImporter::Check(c.path.c_str(), c.name.c_str()), c.want);
        if (c.want != 0) {
            const size_t after = std::distance(fs::recursive_directory_iterator(t), fs::recursive_directory_iterator());
            EXPECT_EQ(after, before);
        } else {
            // An accepted path is created by the check and stays, but empty.
            EXPECT_TRUE(fs::is_empty(c.path));  // the probe and its folder are gone
        }
    }
    EXPECT_EQ(CImporter::Check(nullptr, "x"), ERR_INVALID_ARG);
    EXPECT_EQ(CImporter::Check(t.c_str(), nullptr), ERR_INVALID_ARG);
    // Texts longer than the fields are refused: 513 characters for the path, 257 for the name.
    EXPECT_EQ(CImporter::Check(std::string(513, 'a').c_str(), "x"), ERR_INVALID_ARG);
    EXPECT_EQ(CImporter::Check(t.c_str(), std::string(257, 'a').c_str()), ERR_INVALID_ARG);
    // Texts are UTF-8 also under the C locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The locale belongs to the whole process, so the old one was copied first and is put back
    // below, before other tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(CImporter::Check((t / "Sicherung-\xc3\xa4\xc3\xb6").string(), "\xe5\x82\x99\xe4\xbb\xbd"), 0);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(fs::is_directory(t / "Sicherung-\xc3\xa4\xc3\xb6"));
    // Here the shorter LocB is greater than LocAA, and at equal length LocA is greater than LocB.
    // A name is not greater than itself, as a strict order for sorting requires.
    EXPECT_TRUE(LocNameGreater("LocB", "LocAA"));
    EXPECT_TRUE(LocNameGreater("LocA", "LocB"));
    EXPECT_FALSE(LocNameGreater("LocB", "LocB"));
}

// ---- quick backup

struct QuickRun {
    // What the two callbacks of a quick backup record. It is their user pointer, so it has to stay
    // in place until the run has returned.
    fs::path target;
    void* handle = nullptr;
    size_t abortAt = 0;  // the status call that aborts (0: none)
    std::vector<long> percent;
    // The status call comes before its file is copied, so entry n shows the result of the n files
    // before it.
    std::vector<std::map<std::string, size_t>> seen;  // media files per location folder at each status call
    std::vector<std::pair<std::string, uint32_t>> failed;
};

// Counts by the name of the folder the files lie in; the same location on two discs would be added
// up, so some tests pass a single disc.
std::map<std::string, size_t> FilesPerFolder(const fs::path& root)
{
    std::map<std::string, size_t> out;
    for (const fs::path& f : MediaFiles(root))
        ++out[f.parent_path().filename().string()];
    return out;
}

void OnQuickStatus(void* user, long percent)
{
    QuickRun* q = static_cast<QuickRun*>(user);
    q->percent.push_back(percent);
    // Looks at the target in the middle of the run, which shows the order of the files from
    // outside.
    q->seen.push_back(FilesPerFolder(q->target));
    // The entry was added above, so abortAt = 1 means the first call. The abort comes from the
    // thread that runs Start, which has to work without a deadlock.
    if (q->abortAt && q->percent.size() == q->abortAt) {
        EXPECT_EQ(Zerc_AbortQuickBackup(q->handle), 0);
    }
}

void OnQuickFailed(void* user, const char* path, uint32_t status)
{
    // Path and code are copied, since the path text belongs to the caller.
    static_cast<QuickRun*>(user)->failed.push_back({path, status});
}

// The records are zeroed first, so names shorter than the fields are terminated.
std::vector<TZERC_QUICKBACKUP_LOC> QuickLocs(const std::vector<std::pair<std::string, std::string>>& names)
{
    std::vector<TZERC_QUICKBACKUP_LOC> out(names.size());
    std::memset(out.data(), 0, out.size() * sizeof out[0]);
    for (size_t i = 0; i < names.size(); ++i) {
        std::strncpy(out[i].szLocation, names[i].first.c_str(), 64);
        std::strncpy(out[i].szFriendlyName, names[i].second.c_str(), 1024);
    }
    return out;
}

// The spans are given as whole local seconds. The record points into `locs`, so that vector must
// live until the init call has returned.
TZERC_QUICKBACKUP_INIT QuickInit(const fs::path& target, const std::vector<TZERC_QUICKBACKUP_LOC>& locs,
                                 uint32_t fromLocal, uint32_t toLocal, uint64_t split = 0)
{
    TZERC_QUICKBACKUP_INIT init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_QUICK_BACKUP;
    init.dwLocCount = uint32_t(locs.size());
    init.ptLocs = locs.data();
    // One byte less than the field: the zeroed last byte remains as the terminator.
    std::strncpy(init.szTargetPath, target.c_str(), sizeof init.szTargetPath - 1);
    init.tStart = {fromLocal, 0};
    init.tEnd = {toLocal, 0};
    init.qwSplitSize = split;
    return init;
}

// Runs a whole quick backup; its status, the result record in `result`.
ZRESULT RunQuick(t_zerc_db_handle* db, const TZERC_QUICKBACKUP_INIT& init, QuickRun& run,
                 TZERC_QUICKBACKUP_RESULT& result)
{
    // Set before the start, as the status callback reads the target folder.
    run.target = init.szTargetPath;
    // A refused init returns here with run.handle still null and `result` untouched.
    ZRESULT sc = Zerc_InitQuickBackup(db, &run.handle, &init);
    if (sc != 0)
        return sc;
    EXPECT_EQ(Zerc_SetQuickBackupStatusCallback(run.handle, &OnQuickStatus, &run), 0);
    EXPECT_EQ(Zerc_SetQuickBackupFailedCallback(run.handle, &OnQuickFailed, &run), 0);
    std::memset(&result, 0, sizeof result);
    result.wSize = ZERC_SIZE_QUICKBACKUP_RESULT;
    // The handle stays open in `run` for further checks; releasing it is left to the caller.
    sc = Zerc_StartQuickBackup(run.handle, &result);
    return sc;
}

// Start and length of 0.0 set no bounds, so this lists the finished files of a location as the
// library sees them, in time order.
std::vector<RetrieveFile::t_retrival_file_result> SourceFiles(t_zerc_db_handle* db, const std::string& folder)
{
    std::vector<RetrieveFile::t_retrival_file_result> out;
    RetrieveFile::CFileRetriever walker(db, folder, {0, 0}, {0, 0}, false, false, false);
    RetrieveFile::t_retrival_file_result f;
    while (walker.Next(f) == 0)
        out.push_back(f);
    return out;
}

ino_t Inode(const fs::path& p)
{
    struct stat st {};
    // Returns 0 for a path that cannot be read. Two paths with the same number on one file system
    // are the same file.
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Covers all three ways of copying in one run and checks the link, the position and the played
// content.
TEST_F(Backup, QuickBackupLinksWholeFilesAndCopiesTheSpanOfEdgeFiles)
{
    // Local span +2 s .. +9 s: each location's first file crosses the start, its second lies inside,
    // its third crosses the end.
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    QuickRun run;
    TZERC_QUICKBACKUP_RESULT result;
    ASSERT_EQ(RunQuick(src->db, QuickInit(target.path(), locs, local + 2, local + 9), run, result), 0) << log.dump();
    EXPECT_TRUE(run.failed.empty());
    // Six files, so the calls give n * 100 / 6 without the fraction.
    EXPECT_EQ(run.percent, (std::vector<long>{16, 33, 50, 66, 83, 100}));
    // The last file (B's third, crossing the end) leaves the span's end as the position, with its zone.
    EXPECT_EQ(result.tPosition.dwSec, local + 9);
    EXPECT_EQ(result.tPosition.nTimeZoneOffset, 3600);
    EXPECT_FALSE(fs::exists(target.path() / "DISC_002"));

    const fs::path disc = target.path() / "DISC_001";
    t_zerc_db_handle* play = OpenDisc(disc);
    for (const char* name : {"LocCamA", "LocCamB"}) {
        SCOPED_TRACE(name);
        // The source walk names folders without "Loc", hence the substr.
        const auto files = SourceFiles(src->db, std::string(name).substr(3));
        ASSERT_EQ(files.size(), 3u);
        // The whole file is the source file itself, linked.
        bool linked = false;
        // A hard link shares its inode with the source, and files[1] is the one that lies inside
        // the span.
        for (const fs::path& f : MediaFiles(disc))
            linked = linked || Inode(f) == Inode(files[1].pathname);
        EXPECT_TRUE(linked);
        // Played back, the disc holds the span's packets and nothing else.
        const TZERC_TIMEPOINT from{src->recStart + 2, 0};
        // ReadBack takes record-clock times, so the hour is not added here: +2 s with a length of
        // 7 s is the same stretch as the local span.
        ExpectSame(ReadBack(play, name), ReadBack(src->db, name, &from, {7, 0}), "span");
    }
    Zerc_ReleaseDatabase(&play);
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&run.handle), 0);
    EXPECT_EQ(run.handle, nullptr);
}

// Uses the picture of the target at each status call to follow the order, then aborts at the
// fourth file and tries to start again.
TEST_F(Backup, QuickBackupTakesTheOldestFileFirstAndStopsForGoodOnAbort)
{
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    QuickRun run;
    // The fourth call comes before B's second file, in the order A1, B1, A2, B2.
    run.abortAt = 4;
    TZERC_QUICKBACKUP_RESULT result;
    ASSERT_EQ(RunQuick(src->db, QuickInit(target.path(), locs, local - 10, local + 30), run, result),
              E_ZERC_USER_ABORT);
    // Files of both locations start at the same moments: A's (earlier in the list) goes first.
    ASSERT_EQ(run.seen.size(), 4u);
    const std::vector<std::map<std::string, size_t>> order{
        {}, {{"CamA-Hall", 1}}, {{"CamA-Hall", 1}, {"CamB-Yard", 1}}, {{"CamA-Hall", 2}, {"CamB-Yard", 1}}};
    // The first picture is empty and the fourth shows three files, as B's second file is still to
    // come.
    EXPECT_EQ(run.seen, order);
    // The abort did not cut off the running file: B has its second one too.
    EXPECT_EQ(FilesPerFolder(target.path()), (std::map<std::string, size_t>{{"CamA-Hall", 2}, {"CamB-Yard", 2}}));
    // The file begun when the abort came was finished: its record start is the position.
    const auto files = SourceFiles(src->db, "CamB");
    EXPECT_EQ(result.tPosition.dwSec, files[1].record.tStart.dwSec);
    EXPECT_EQ(result.tPosition.dwMSec, files[1].record.tStart.dwMSec);
    // The flag is never cleared.
    result.tPosition = {};
    // A new start sees the raised flag before it takes a file.
    EXPECT_EQ(Zerc_StartQuickBackup(run.handle, &result), E_ZERC_USER_ABORT);
    // No further status call came, so the second start did not touch another file.
    EXPECT_EQ(run.seen.size(), 4u);
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&run.handle), 0);
}

// Each case spoils one field of an otherwise valid init record; afterwards the null, wrong-tag and
// wrong-size handling of the other calls is checked on one valid handle.
TEST_F(Backup, QuickBackupRefusesBadArguments)
{
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}});
    // The first name is good and the second is not, so the whole list has to be checked.
    const auto badName = QuickLocs({{"LocCamA", ""}, {"LocCam-X", ""}});
    // Only the three prefix characters, so no name is left after them.
    const auto shortName = QuickLocs({{"Loc", ""}});
    struct Case {
        const char* what;
        std::function<void(TZERC_QUICKBACKUP_INIT&)> change;
        ZRESULT want;
    };
    const std::vector<Case> cases = {
        {"size", [](TZERC_QUICKBACKUP_INIT& i) { i.wSize = 559; }, E_ZERC_INCOMPATIBLE_STRUCT},
        {"no locations", [](TZERC_QUICKBACKUP_INIT& i) { i.dwLocCount = 0; }, E_ZERC_BACKUP_FIELD_EMPTY},
        {"null array", [](TZERC_QUICKBACKUP_INIT& i) { i.ptLocs = nullptr; }, E_ZERC_BACKUP_FIELD_EMPTY},
        {"missing target", [&](TZERC_QUICKBACKUP_INIT& i) { std::strcpy(i.szTargetPath, (target.path() / "no").c_str()); },
         E_ZERC_BACKUP_TARGET},
        {"target is a file", [&](TZERC_QUICKBACKUP_INIT& i) {
             // The file is made inside the case, when the change is applied.
             std::ofstream(target.path() / "f").put('x');
             std::strcpy(i.szTargetPath, (target.path() / "f").c_str());
         }, E_ZERC_BACKUP_TARGET},
        {"location name with '-'", [&](TZERC_QUICKBACKUP_INIT& i) { i.ptLocs = badName.data(); i.dwLocCount = 2; },
         ERR_INVALID_ARG},
        {"location name empty", [&](TZERC_QUICKBACKUP_INIT& i) { i.ptLocs = shortName.data(); i.dwLocCount = 1; },
         ERR_INVALID_ARG},
        {"nothing in the span", [&](TZERC_QUICKBACKUP_INIT& i) { i.tStart = {local - 4000, 0}; i.tEnd = {local - 3000, 0}; },
         E_ZERC_BACKUP_SETUP_04},
        {"split 1", [](TZERC_QUICKBACKUP_INIT& i) { i.qwSplitSize = 1; }, E_ZERC_BACKUP_SETUP_05},
        {"split just too small", [](TZERC_QUICKBACKUP_INIT& i) { i.qwSplitSize = 0x65FFFFF; }, E_ZERC_BACKUP_SETUP_05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since the change would otherwise carry over to the next one.
        TZERC_QUICKBACKUP_INIT init = QuickInit(target.path(), locs, local - 10, local + 30);
        c.change(init);
        void* h = nullptr;
        EXPECT_EQ(Zerc_InitQuickBackup(src->db, &h, &init), c.want);
        // A refused init must not leave a half-made handle behind.
        EXPECT_EQ(h, nullptr);
    }
    // 0x6600000 is the smallest split size taken; the last table case is one byte below it.
    TZERC_QUICKBACKUP_INIT init = QuickInit(target.path(), locs, local - 10, local + 30, 0x6600000);
    void* h = nullptr;
    EXPECT_EQ(Zerc_InitQuickBackup(nullptr, &h, &init), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InitQuickBackup(src->db, nullptr, &init), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InitQuickBackup(src->db, &h, nullptr), ERR_INVALID_ARG);
    // A block of memory with another tag in its first word; it has to be seen as no database
    // without anything else being used.
    uint32_t notADatabase[64] = {0x2002};
    EXPECT_EQ(Zerc_InitQuickBackup(reinterpret_cast<t_zerc_db_handle*>(notADatabase), &h, &init), ERR_INVALID_HANDLE);
    // Any non-null value will do: it must be refused because the handle slot is in use.
    void* taken = &h;
    EXPECT_EQ(Zerc_InitQuickBackup(src->db, &taken, &init), E_ZERC_NOT_NULL_HANDLE);
    ASSERT_EQ(Zerc_InitQuickBackup(src->db, &h, &init), 0);

    TZERC_QUICKBACKUP_RESULT result{};
    // A wrong size is noticed before the handle is used.
    result.wSize = 23;
    EXPECT_EQ(Zerc_StartQuickBackup(h, &result), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_StartQuickBackup(h, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_StartQuickBackup(nullptr, &result), ERR_INVALID_ARG);
    // Readable memory with a foreign tag in the first word, as the calls read the tag before they
    // refuse the handle.
    uint32_t other[4] = {0x2006};
    result.wSize = ZERC_SIZE_QUICKBACKUP_RESULT;
    EXPECT_EQ(Zerc_StartQuickBackup(other, &result), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_AbortQuickBackup(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AbortQuickBackup(other), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_SetQuickBackupStatusCallback(h, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_SetQuickBackupStatusCallback(other, &OnQuickStatus, nullptr), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_SetQuickBackupFailedCallback(nullptr, &OnQuickFailed, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_SetQuickBackupFailedCallback(other, &OnQuickFailed, nullptr), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_ReleaseQuickBackup(nullptr), ERR_INVALID_ARG);
    // A pointer to a null handle differs from a null pointer: the first is an invalid handle, the
    // second an invalid argument.
    void* none = nullptr;
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&none), ERR_INVALID_HANDLE);
    void* wrong = other;
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&wrong), ERR_INVALID_HANDLE);
    // Without callbacks the run completes; a second run finds nothing left and keeps the position.
    EXPECT_EQ(Zerc_StartQuickBackup(h, &result), 0);
    const TZERC_TIMEPOINT_TZDS reached = result.tPosition;
    EXPECT_NE(reached.dwSec, 0u);
    EXPECT_EQ(Zerc_StartQuickBackup(h, &result), 0);
    // The position is kept in the handle, so the run without files still returns it.
    EXPECT_EQ(result.tPosition.dwSec, reached.dwSec);
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&h), 0);
    EXPECT_EQ(h, nullptr);
    // Exactly one of the starts above used a foreign tag, and it wrote one line.
    EXPECT_EQ(log.count("ZERC_StartQuickBackup - ERR_INVALID_HANDLE"), 1u);
}

// A second database over a copy of the source storage, for changes the source must not see.
struct SourceCopy {
    TempDir dir;
    t_zerc_db_handle* db = nullptr;
    explicit SourceCopy(const fs::path& from)
    {
        EXPECT_TRUE(MakeDatabases(dir.path()));
        // Copies the storage with its attributes, so the day databases and media files look like
        // the source's.
        EXPECT_EQ(std::system(("cp -a " + isomtest::Quote((from / "storage").string()) + " " +
                               isomtest::Quote(dir.path().string()))
                                  .c_str()),
                  0);
        // The rows hold absolute paths. Without the replacement the copied databases would still
        // name the source's files, and a test that removes a file would hit the shared source.
        for (fs::recursive_directory_iterator it(dir.path() / "storage"), end; it != end; ++it)
            if (it->path().extension() == ".db")
                Exec(it->path().string(), "UPDATE mediafilediskmap SET pathname = replace(pathname, '" +
                                              (from / "storage").string() + "', '" +
                                              (dir.path() / "storage").string() + "')");
        const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
        EXPECT_EQ(Zerc_InitDatabase(&db, &init), 0);
        EXPECT_EQ(Zerc_SetStoragesDBPath(db, dir.path().c_str()), 0);
        EXPECT_EQ(Zerc_ManageStorage(db, eZercStorageAdd, (dir.path() / "storage").c_str(), nullptr), 0);
    }
    ~SourceCopy()
    {
        // Runs before `dir` is removed, as members go after the destructor body.
        if (db)
            Zerc_ReleaseDatabase(&db);
    }
    // Forwards to the free function; the qualified name keeps it from calling itself.
    void Exec(const std::string& db, const std::string& sql) { zerc_test::Exec(db, sql); }
    // Runs one statement on each day database of the copy, so it covers all locations at once.
    void ExecAll(const std::string& sql)
    {
        for (fs::recursive_directory_iterator it(dir.path() / "storage"), end; it != end; ++it)
            if (it->path().extension() == ".db")
                Exec(it->path().string(), sql);
    }
};

// Trace: A1, B1 and A2 bring disc 1 to 60 MiB, above the threshold of 51 MiB. On disc 2, B2 fails
// and adds nothing, and A3 and B3 reach 40 MiB, so no third disc is made.
TEST_F(Backup, QuickBackupChangesDiscAtTheThresholdAndGoesOnAfterAFailedFile)
{
    // Rows that say 20 MiB per file: the third file brings the disc to 60 MiB, past 0x6600000 - 0x3300000.
    SourceCopy copy(src->dir.path());
    // 20971520 is 20 MiB. The backup counts the size in the rows, so the real files can stay
    // small.
    copy.ExecAll("UPDATE mediafilediskmap SET filesize = 20971520");
    const auto bFiles = SourceFiles(copy.db, "CamB");
    ASSERT_EQ(bFiles.size(), 3u);
    // The row stays while its file is gone, so the walk still lists it and the copy fails.
    fs::remove(bFiles[1].pathname);
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    QuickRun run;
    TZERC_QUICKBACKUP_RESULT result;
    // A single failed file does not change the status of the whole run.
    ASSERT_EQ(RunQuick(copy.db, QuickInit(target.path(), locs, local - 10, local + 30, 0x6600000), run, result), 0);
    ASSERT_EQ(run.failed.size(), 1u);
    EXPECT_EQ(run.failed[0].first, bFiles[1].pathname);
    // The value of the fixed code that Start hands to the failed callback, independent of the
    // actual error.
    EXPECT_EQ(run.failed[0].second, 0x80431c06u);
    EXPECT_EQ(FilesPerFolder(target.path() / "DISC_001"),
              (std::map<std::string, size_t>{{"CamA-Hall", 2}, {"CamB-Yard", 1}}));
    EXPECT_EQ(FilesPerFolder(target.path() / "DISC_002"),
              (std::map<std::string, size_t>{{"CamA-Hall", 1}, {"CamB-Yard", 1}}));
    EXPECT_FALSE(fs::exists(target.path() / "DISC_003"));
    // Each disc plays its part of A back.
    std::vector<Pkt> a;
    // The discs are read in order, so stringing their packets together gives the time order of the
    // source.
    for (const char* d : {"DISC_001", "DISC_002"}) {
        t_zerc_db_handle* play = OpenDisc(target.path() / d);
        const std::vector<Pkt> part = ReadBack(play, "LocCamA");
        a.insert(a.end(), part.begin(), part.end());
        Zerc_ReleaseDatabase(&play);
    }
    ExpectSame(a, src->read["LocCamA"], "A over two discs");
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&run.handle), 0);
}

// 150 frames with a limit of 100 per file leave one finished file and one still open while the
// backup runs.
TEST_F(Backup, QuickBackupSkipsAFileStillBeingRecorded)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    ASSERT_TRUE(feed.AddVideo(0, mediatest::Clip::H264, false, 150, &why)) << why;
    const TZERC_LOC_OPENOPT open = OpenRecord("LocCamD");
    t_zerc_loc_handle* loc = nullptr;
    // Records into the shared source under a name of its own, which the other tests do not read.
    ASSERT_EQ(Zerc_OpenLocation(src->db, &loc, &open), 0);
    uint32_t first = 0;
    for (mediatest::Fed* f : feed.Interleaved()) {
        _TMediaDataPacketInfoV3* p = f->record();
        // Local second of the first packet, from which the span is made.
        first = first ? first : p->localSeconds;
        const recorder_program::HourBehindRecord rHb(p);
        ASSERT_EQ(Zerc_InputOneMediaPacket(loc, &rHb.record, eZercTrackMainVideo), 0);
    }
    const auto locs = QuickLocs({{"LocCamD", ""}});
    QuickRun run;
    TZERC_QUICKBACKUP_RESULT result;
    EXPECT_EQ(RunQuick(src->db, QuickInit(target.path(), locs, first - 10, first + 30), run, result), 0);
    // No friendly name was given, so the folder name has no dash.
    EXPECT_EQ(FilesPerFolder(target.path()), (std::map<std::string, size_t>{{"CamD", 1}}));
    // The open file is left out of the total as well: the single file is 100 percent.
    EXPECT_EQ(run.percent, std::vector<long>{100});
    Zerc_ReleaseQuickBackup(&run.handle);
    // Closed only after the backup, so the second file was being recorded all the time.
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
}

// A day database brought in from elsewhere whose rows name files outside the storage: neither the file
// walk nor the quick backup reads or copies them, and the backup folder holds nothing of them.
TEST_F(Backup, QuickBackupRefusesRowsNamingFilesOutsideTheStorage)
{
    const fs::path storage = src->dir.path() / "storage";
    fs::path camC;
    // Finds the folder of the small location by the start of its name; its parent folder is the
    // day.
    for (fs::recursive_directory_iterator it(storage), end; it != end; ++it)
        if (it->path().filename().string().compare(0, 5, "CamC-") == 0)
            camC = it->path();
    ASSERT_FALSE(camC.empty());
    // The day folder's name is also the name of the databases in it.
    const std::string date = camC.parent_path().filename().string();
    const fs::path crafted = camC.parent_path() / "CamX-Crafted";
    // Removes the made-up entries at the end of the scope, also when an ASSERT leaves the test
    // early, because the source is shared.
    struct Remove {
        fs::path path;
        ~Remove() { fs::remove_all(path); }
    } cleanup{crafted};
    fs::create_directories(crafted);
    // Only the database is copied; the new location has no media files of its own.
    fs::copy_file(camC / (date + ".db"), crafted / (date + ".db"));
    // A playable file beside the storage, which a copy that trusted the rows would take.
    const fs::path outside = src->dir.path() / "outside.3gp";
    struct Remove cleanupOutside{outside};
    fs::copy_file(MediaFiles(camC).front(), outside);
    const std::vector<std::string> names = {"/etc/passwd", "../../x", "../../../outside.3gp", outside.string()};
    // The rows are addressed by serial number, in ascending order.
    const auto serials = zerc_test::Query((crafted / (date + ".db")).string(), "SELECT mfserial FROM mediafilediskmap ORDER BY 1");
    ASSERT_GE(serials.size(), 1u);
    // The first row gets the first name, which is the one the log check at the end looks for;
    // further rows would take the other names in turn.
    for (size_t i = 0; i < serials.size(); ++i)
        zerc_test::Exec((crafted / (date + ".db")).string(), "UPDATE mediafilediskmap SET pathname = " +
                                                      Utility::QuoteSQLText(names[i % names.size()]) +
                                                      " WHERE mfserial = " + serials[i][0]);

    // The walk must drop the rows instead of returning their paths.
    EXPECT_TRUE(SourceFiles(src->db, "CamX").empty());
    const uint32_t local = src->recStart + 3600;
    QuickRun run;
    TZERC_QUICKBACKUP_RESULT result;
    // The status is not checked: what counts is the content of the target, whether the init is
    // refused or the run ends without files.
    RunQuick(src->db, QuickInit(target.path(), QuickLocs({{"LocCamX", "Crafted"}}), local - 10, local + 30), run,
             result);
    for (fs::recursive_directory_iterator it(target.path()), end; it != end; ++it) {
        if (!fs::is_regular_file(it->path()))
            continue;
        // Equal inodes would mean that a file was linked in; the extension check below also
        // catches a copy.
        EXPECT_NE(Inode(it->path()), Inode("/etc/passwd")) << it->path();
        EXPECT_NE(Inode(it->path()), Inode(outside)) << it->path();
        EXPECT_NE(it->path().extension(), ".3gp") << it->path();
    }
    // The refusal must be logged with the database and the path from the row.
    EXPECT_GE(log.countPrefix("ResolveRowMediaPath - DB: " + (crafted / (date + ".db")).string() + " row path: /etc/passwd"),
              1u)
        << log.dump();
    // Null when the init was refused, and then there is nothing to release.
    if (run.handle)
        Zerc_ReleaseQuickBackup(&run.handle);
}

// Runs the same backup onto two memory file systems: a large one, where links cannot work and
// copies are made, and one too small for the data.
TEST_F(Backup, QuickBackupCopiesOntoAnotherFileSystemAndReportsAFullOne)
{
    Mounts mounts;
    const fs::path big = target.path() / "big", small = target.path() / "small";
    // Mounting needs rights that a normal test run does not have, so the test is then skipped.
    if (!mounts.tmpfs(big, 128u << 20) || !mounts.tmpfs(small, 2u << 20))
        GTEST_SKIP() << "needs root: tmpfs targets in a private mount namespace";
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    {
        QuickRun run;
        TZERC_QUICKBACKUP_RESULT result;
        // Leaves only the lines of this run for the warning check.
        log.clear();
        ASSERT_EQ(RunQuick(src->db, QuickInit(big, locs, local - 10, local + 30), run, result), 0);
        EXPECT_TRUE(run.failed.empty());
        // Copying where a link cannot reach is the normal path: no warning.
        for (const LogLine& line : log.lines())
            EXPECT_FALSE(line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) << log.dump();
        // Copies, byte for byte: the disc file ends in the source file's name after its serial.
        for (const char* folder : {"CamA", "CamB"}) {
            for (const auto& f : SourceFiles(src->db, folder)) {
                const std::string name = fs::path(f.pathname).filename().string();
                // The part from the first underscore on; what stands before it is the serial,
                // which may differ on the disc.
                const std::string tail = name.substr(name.find('_'));
                size_t found = 0;
                for (const fs::path& d : MediaFiles(big))
                    if (d.parent_path().filename().string().compare(0, 4, folder) == 0 &&
                        d.filename().string().size() > tail.size() &&
                        d.filename().string().compare(d.filename().string().size() - tail.size(), tail.size(), tail) == 0) {
                        // Counts the disc files that fit this source file by folder and name tail;
                        // there must be exactly one.
                        ++found;
                        // Checks for a separate file and not a link, then for equal bytes.
                        EXPECT_NE(Inode(d), Inode(f.pathname));
                        EXPECT_TRUE(isomtest::ReadFile(d.string()) == isomtest::ReadFile(f.pathname)) << d;
                    }
                EXPECT_EQ(found, 1u) << f.pathname;
            }
        }
        t_zerc_db_handle* play = OpenDisc(big / "DISC_001");
        ExpectSame(ReadBack(play, "LocCamA"), src->read["LocCamA"], "A on tmpfs");
        ExpectSame(ReadBack(play, "LocCamB"), src->read["LocCamB"], "B on tmpfs");
        Zerc_ReleaseDatabase(&play);
        Zerc_ReleaseQuickBackup(&run.handle);
    }
    {
        // Two MiB: A's 1080p files do not fit; each failure is reported and the run goes on.
        QuickRun run;
        TZERC_QUICKBACKUP_RESULT result;
        const ZRESULT sc = RunQuick(src->db, QuickInit(small, locs, local - 10, local + 30), run, result);
        // Failed files leave the run itself successful, even when the target has no room.
        EXPECT_EQ(sc, 0) << log.dump();
        // All six files were tried: the first failure did not stop the loop.
        EXPECT_EQ(run.percent.size(), 6u);
        EXPECT_FALSE(run.failed.empty());
        for (const auto& f : run.failed)
            EXPECT_EQ(f.second, 0x80431c06u);
        Zerc_ReleaseQuickBackup(&run.handle);
    }
}

// Database files opened through this VFS (the default once installed) kill the process right after their
// first write once `armed`: a commit whose journal is complete and whose database pages are only partly
// written, as a crash inside a commit leaves them.
namespace killonwrite {
// A copy of the default VFS with its own open function. The tables are globals, since SQLite keeps
// pointers to them for as long as files are open.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;
sqlite3_io_methods g_methods;
// The original method table, remembered at the first main database opened; Write passes its calls
// on through it.
const sqlite3_io_methods* g_realMethods = nullptr;
std::atomic<bool> armed{false};

int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
{
    // The write is done first, so one piece of the commit has reached the file when the process
    // dies.
    const int rc = g_realMethods->xWrite(file, data, size, offset);
    if (armed.load())
        ::kill(::getpid(), SIGKILL);
    return rc;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // The real VFS is passed on instead of the wrapper.
    const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
    // Only main database files are changed. Journals keep their normal methods, so a journal is
    // written in full before the first database page kills the process.
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
        if (!g_realMethods) {
            g_realMethods = file->pMethods;
            // A full copy in which only the write function differs, so reading, locking and
            // syncing work as before.
            g_methods = *file->pMethods;
            g_methods.xWrite = &Write;
        }
        // A file with another method table is left alone, because Write would forward to the wrong
        // functions.
        if (file->pMethods == g_realMethods)
            file->pMethods = &g_methods;
    }
    return rc;
}

void Install()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "zerc-test-kill-on-write";
    g_vfs.xOpen = &Open;
    // The 1 makes it the default, so databases opened from now on use it; connections that are
    // already open keep the old one.
    sqlite3_vfs_register(&g_vfs, 1);
}
} // namespace killonwrite

// The media file names a day database's rows list, in serial order.
std::vector<std::string> RowNames(const fs::path& db)
{
    std::vector<std::string> out;
    for (const auto& row : zerc_test::Query(db.string(), "SELECT pathname FROM mediafilediskmap ORDER BY mfserial"))
        out.push_back(row[0]);
    return out;
}

std::vector<fs::path> Journals(const fs::path& root)
{
    std::vector<fs::path> out;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
        const std::string name = it->path().filename().string();
        // The ending has 8 characters, and the name must be longer than the ending itself.
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0)
            out.push_back(it->path());
    }
    return out;
}

// Files are backed up A1 B1 A2 B2 A3 B3, each committed on its own. A run killed before a file, or inside
// that file's commit, leaves every file before it with its rows, and databases that open whole; a run
// that ends leaves no journal beside its databases.
TEST_F(Backup, QuickBackupKilledPartWayKeepsTheFilesBeforeAndAnEndedOneLeavesNoJournal)
{
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    struct Case {
        // One way for the run to end, with the rows that must be left in each location's database.
        const char* what;
        size_t killAt;       // the status call (before that file) that kills, 0: none
        bool insideCommit;   // killed at that file's first database write instead
        size_t rowsA, rowsB;
        const char* hot;     // the folder whose journal the kill leaves to be rolled back
    };
    // Call 4 stands before B2, after A1, B1 and A2, which leaves two rows for A and one for B.
    // Call 5 stands before A3, which leaves two and two.
    const std::vector<Case> cases = {
        {"killed before B2", 4, false, 2, 1, ""},
        {"killed inside B2's commit", 4, true, 2, 1, "CamB-Yard"},
        {"killed inside A3's commit", 5, true, 2, 2, "CamA-Hall"},
        {"ended", 0, false, 3, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir into;
        // The backup runs in a child process, so it can be killed while the test goes on and looks
        // at what is left.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Installed in the child only; the parent reads the databases later with the normal
            // VFS.
            killonwrite::Install();
            QuickRun run;
            run.target = into.path();
            void* h = nullptr;
            TZERC_QUICKBACKUP_INIT init = QuickInit(into.path(), locs, local - 10, local + 30);
            if (Zerc_InitQuickBackup(src->db, &h, &init) != 0)
                _exit(2);
            // The callback is a lambda without captures, because it has to become a plain function
            // pointer; its state therefore lives in statics.
            static size_t calls = 0;
            static const Case* now = nullptr;
            calls = 0;
            now = &c;
            Zerc_SetQuickBackupStatusCallback(h, [](void*, long) {
                // Counting starts at 1, so a killAt of 0 is never met and the run ends normally.
                if (++calls != now->killAt)
                    return;
                // Arms the VFS instead of killing at once: the process then dies at the next write
                // to a database, inside the commit of this file.
                if (now->insideCommit)
                    killonwrite::armed = true;
                else
                    ::kill(::getpid(), SIGKILL);
            }, nullptr);
            TZERC_QUICKBACKUP_RESULT result{};
            result.wSize = ZERC_SIZE_QUICKBACKUP_RESULT;
            const ZRESULT sc = Zerc_StartQuickBackup(h, &result);
            Zerc_ReleaseQuickBackup(&h);
            // Different exit codes tell a failed init (2) from a failed run (3).
            _exit(sc == 0 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.killAt) {
            // A child that ended by itself would mean the kill point was not reached.
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            // After a normal end the databases are closed and their journals gone.
            EXPECT_EQ(Journals(into.path()), std::vector<fs::path>{});
        }
        const fs::path disc = into.path() / "DISC_001";
        for (const auto& folder : {std::make_pair(std::string("CamA-Hall"), c.rowsA),
                                   std::make_pair(std::string("CamB-Yard"), c.rowsB)}) {
            SCOPED_TRACE(folder.first);
            fs::path db;
            // The path is disc, day, location folder, and then a database named after the day.
            for (fs::directory_iterator it(disc), end; it != end; ++it)
                if (fs::exists(it->path() / folder.first))
                    db = it->path() / folder.first / (it->path().filename().string() + ".db");
            ASSERT_TRUE(fs::exists(db));
            const fs::path journal = db.string() + "-journal";
            // This must be looked at before the queries below, since opening the database rolls
            // the journal back and removes the evidence.
            if (folder.first == c.hot) {
                // The killed commit left its journal whole: the next open must roll the file's rows back.
                std::ifstream in(journal.string(), std::ios::binary);
                char first = 0;
                ASSERT_TRUE(in.get(first)) << journal;
                // SQLite treats a journal whose header was zeroed as finished, so a first byte
                // other than 0 shows one still to be rolled back.
                EXPECT_NE(first, 0);
            }
            // This first open does the rollback, and the check then reads the database as a whole.
            EXPECT_EQ(zerc_test::Query(db.string(), "PRAGMA integrity_check"),
                      (std::vector<std::vector<std::string>>{{"ok"}}));
            const std::vector<std::string> rows = RowNames(db);
            // The file whose commit was cut off must have no row, and the ones before it must all
            // be there.
            EXPECT_EQ(rows.size(), folder.second);
            for (const std::string& name : rows)
                EXPECT_TRUE(fs::exists(db.parent_path() / name)) << name;
            // The timeline rows end where the last kept file ends.
            EXPECT_EQ(zerc_test::Query(db.string(), "SELECT COUNT(*) FROM timeinterval WHERE isrecording <> 0"),
                      (std::vector<std::vector<std::string>>{{"0"}}));
        }
    }
}

// Mixes linked and partly copied files in the same day database, the case in which the saver's
// open database would block the recording location.
TEST_F(Backup, QuickBackupLetsGoOfItsDatabaseForTheCopyOfAnEdgeFile)
{
    // Local span -10 s .. +9 s: the first two files of each location are linked into a day database the
    // backup made (and holds), the third crosses the end and is copied packet by packet into that same
    // database through a recording location.
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    QuickRun run;
    TZERC_QUICKBACKUP_RESULT result;
    // A steady clock, so a change of the system time does not disturb the measurement.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunQuick(src->db, QuickInit(target.path(), locs, local - 10, local + 9), run, result), 0) << log.dump();
    // A copy that waited for the held database would have waited out the busy timeout first.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(run.failed.empty());
    // The last file crosses the span's end, so the end itself is the position.
    EXPECT_EQ(result.tPosition.dwSec, local + 9);
    EXPECT_EQ(Journals(target.path()), std::vector<fs::path>{});
    t_zerc_db_handle* play = OpenDisc(target.path() / "DISC_001");
    for (const char* name : {"LocCamA", "LocCamB"}) {
        SCOPED_TRACE(name);
        const TZERC_TIMEPOINT from{src->recStart, 0};
        // Nothing was recorded before +0 s, so reading the source from its first second for 9 s
        // covers the whole span.
        ExpectSame(ReadBack(play, name), ReadBack(src->db, name, &from, {9, 0}), "span");
    }
    Zerc_ReleaseDatabase(&play);
    EXPECT_EQ(Zerc_ReleaseQuickBackup(&run.handle), 0);
}

// Every file below a folder with its size and a hash of its bytes.
std::map<std::string, std::pair<uintmax_t, size_t>> Fingerprint(const fs::path& root)
{
    std::map<std::string, std::pair<uintmax_t, size_t>> out;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (fs::is_regular_file(it->path())) {
            // The whole file is read, so a change of content is seen even when the size stays the
            // same.
            const Bytes b = isomtest::ReadFile(it->path().string());
            out[it->path().string()] = {fs::file_size(it->path()),
                                        std::hash<std::string>()(std::string(b.begin(), b.end()))};
        }
    return out;
}

// Kills an import or a quick backup after a short delay, compares the source with its fingerprint
// and then runs the same job once to its end in a new folder.
TEST_F(Backup, KilledImportOrQuickBackupLeavesTheSourceAndARerunSucceeds)
{
    // Covers databases, media files and anything that may be left beside them, by path.
    const auto before = Fingerprint(src->dir.path() / "storage");
    const uint32_t local = src->recStart + 3600;
    const auto locs = QuickLocs({{"LocCamA", "Hall"}, {"LocCamB", "Yard"}});
    // One whole import (export of both, split 4 MiB) or quick backup into `into`; 0 when all went well.
    const auto runOnce = [&](bool quick, const fs::path& into) -> int {
        if (quick) {
            // The quick backup refuses a target that does not exist, so the folder is made first.
            fs::create_directories(into);
            QuickRun run;
            TZERC_QUICKBACKUP_RESULT result;
            const ZRESULT sc = RunQuick(src->db, QuickInit(into, locs, local - 10, local + 30), run, result);
            Zerc_ReleaseQuickBackup(&run.handle);
            // A run that reported failed files does not count as a success here, although its
            // status is 0.
            return sc == 0 && run.failed.empty() ? 0 : 1;
        }
        CImporter importer;
        std::map<std::string, std::string> names{{"LocCamA", "Hall"}, {"LocCamB", "Yard"}};
        // 4 MiB per disc, so the import may also be hit during a change of disc.
        if (importer.Init(into.string(), "", nullptr, nullptr, names, 4u << 20) != 0)
            return 1;
        CExporter exporter;
        int failed = 0;
        const Export e = RunExport(exporter, src->db, {Entry("LocCamA"), Entry("LocCamB")}, nullptr,
                                   [&](t_export_packet& p) {
                                       const long long sc = importer.InputPacket(&p);
                                       // Adds one for each packet that was refused; the sink still
                                       // returns the status for the export record.
                                       failed += sc != 0;
                                       return sc;
                                   });
        return e.init == 0 && e.end == E_ZERC_EXPORT_NOTHING && failed == 0 ? 0 : 1;
    };
    for (bool quick : {false, true}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(quick ? "quick backup" : "import") + " seed " + std::to_string(seed));
            // A fixed seed gives the same delay in each run of the test, which helps to repeat a
            // failure.
            std::mt19937 rng(seed);
            // 30 to 179 ms for the quick backup and 30 to 929 ms for the import.
            const unsigned delayMs = 30 + rng() % (quick ? 150 : 900);
            TempDir killed;
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The job is repeated in new folders, so the child is still at work when the
                // signal comes, however fast one pass is.
                for (int i = 0; i < 1000; ++i)
                    runOnce(quick, killed.path() / std::to_string(i));
                _exit(0);
            }
            usleep(delayMs * 1000);
            ASSERT_EQ(kill(pid, SIGKILL), 0);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // A child that had run out of work would have exited normally and shown nothing.
            EXPECT_TRUE(WIFSIGNALED(status));
            // Same set of files, same sizes and same hashes as before the child started.
            EXPECT_TRUE(Fingerprint(src->dir.path() / "storage") == before);
            TempDir fresh;
            // Uses the parent's own handle on the source, so it also shows that the killed reader
            // left no lock behind that stops another one.
            ASSERT_EQ(runOnce(quick, fresh.path()), 0);
            size_t video = 0;
            for (uint32_t n = 1; fs::exists(fresh.path() / DiscName(n)); ++n) {
                t_zerc_db_handle* play = OpenDisc(fresh.path() / DiscName(n));
                // Sums the video over all discs there are; a quick backup is not split here and
                // has one.
                video += OfTrack(ReadBack(play, "LocCamB"), 1).size();
                Zerc_ReleaseDatabase(&play);
            }
            // Each disc after the first repeats the video since the last key frame.
            EXPECT_GE(video, OfTrack(src->read["LocCamB"], 1).size());
        }
    }
}

} // namespace
} // namespace zerc_test
