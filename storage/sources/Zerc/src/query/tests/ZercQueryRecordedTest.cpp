// The queries over recordings made the real way: by the recorder test program (finished recording) and
// by a recorder in this process that is still recording while the queries run.
#include "LocationTestSupport.h"
#include "TestPaths.h"
#include "ZercQuery.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>

#include <fstream>
#include <map>
#include <sstream>

namespace zerc_test {
namespace {

std::vector<std::string> Paths(t_zerc_loc_handle* loc, const TZERC_MEDIAFILE_QUERY& q)
{
    std::vector<std::string> out;
    void* h = nullptr;
    EXPECT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), 0);
    TZERC_LOC_MEDIAFILE_INFO r;
    r.wSize = ZERC_SIZE_MEDIAFILE_RESULT;
    while (h && Zerc_GetMediaFileNext(h, &r) == ZERC_OK)
        out.push_back(r.szPath);
    Zerc_GetMediaFileClose(&h);
    return out;
}

std::vector<TZERC_LOC_TIMEINTERVAL_TZDS> All(t_zerc_loc_handle* loc)
{
    std::vector<TZERC_LOC_TIMEINTERVAL_TZDS> out;
    void* h = nullptr;
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; h && Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        out.push_back(r);
    Zerc_GetTimeIntervalClose(&h);
    return out;
}

// Runs the recorder test program on `work`; its output lines land in `lines`. 77: a tool is missing.
int RunRecorder(const fs::path& work, std::vector<std::string>& lines)
{
    const std::string out = (work / "recorder.out").string();
    const int rc = recorder_program::RunProgram(ZERC_RECORDER, {work.string(), "LocCam01", "100", "250"}, out);
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return rc;
}

class Recorded : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (loc) {
            EXPECT_EQ(Zerc_CloseLocation(&loc), 0);
        }
        if (handle) {
            EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        }
        Utility::SetTodaySource(nullptr);
    }
    TempDir dir;
    t_zerc_db_handle* handle = nullptr;
    t_zerc_loc_handle* loc = nullptr;
};

TEST_F(Recorded, FinishedRecordingOfTheRecorderProgramAnswersEveryQuery)
{
    std::vector<std::string> lines;
    const int rc = RunRecorder(dir.path(), lines);
    if (rc == 77)
        GTEST_SKIP() << "missing tool: ffmpeg (the recorder program could not make its clip)";
    ASSERT_EQ(rc, 0);
    std::vector<std::string> closed;
    uint64_t closedBytes = 0;
    for (const std::string& line : lines) {
        if (line.compare(0, 7, "closed ") != 0)
            continue;
        // "closed <path> <start> <end> <size>": the path may hold blanks, the three numbers do not.
        std::string path = line.substr(7);
        for (int field = 0; field < 2; ++field)
            path.erase(path.rfind(' '));
        const size_t cut = path.rfind(' ');
        const uint64_t size = std::strtoull(line.substr(line.rfind(' ') + 1).c_str(), nullptr, 10);
        path.erase(cut);
        closed.push_back(path);
        closedBytes += fs::file_size(path);
        EXPECT_EQ(size, fs::file_size(path));
    }
    ASSERT_GE(closed.size(), 3u);
    // "Today" is the recording's date folder.
    const std::string date = fs::path(closed[0]).parent_path().parent_path().filename().string();
    boost::gregorian::date today;
    ASSERT_TRUE(Utility::ReadDateText(date, today));
    TestToday() = today;
    Utility::SetTodaySource(&TestTodaySource);

    const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
    ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
    ASSERT_EQ(Zerc_SetStoragesDBPath(handle, dir.path().c_str()), 0);
    TZERC_LOC_OPENOPT o = OpenRecord("LocCam01", "Front door", 0);
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);

    const auto intervals = All(loc);
    ASSERT_EQ(intervals.size(), 1u);
    const TZERC_LOC_TIMEINTERVAL_TZDS& i = intervals[0];
    EXPECT_EQ(i.wIsRecording, 0);
    EXPECT_EQ(i.tStartRecord.nTimeZoneOffset, 3600);
    EXPECT_EQ(i.qwIntervalID, ComposeQWORDIntervalID(1, GetDateDiff(date), i.dwIntervalSerial));

    TZERC_MEDIAFILE_QUERY q{};
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = i.qwIntervalID;
    EXPECT_EQ(Paths(loc, q), closed) << "by id: the files the recorder closed, in order";
    const TZERC_TIMEPOINT start{i.tStartRecord.dwSec, i.tStartRecord.dwMSec};
    q.qwIntervalID = 0;
    q.ptStartTime = &start;
    EXPECT_EQ(Paths(loc, q), closed) << "by start";

    TZERC_LOC_TIMEINTERVAL_TZDS span;
    span.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetLocationTimeInterval(loc, &span), 0);
    EXPECT_EQ(std::memcmp(&span.tStartRecord, &i.tStartRecord, 80), 0);

    uint64_t bytes = 0;
    ASSERT_EQ(Zerc_GetLocationSize(loc, nullptr, nullptr, 0, 0, &bytes), 0);
    EXPECT_EQ(bytes, closedBytes);
    const uint32_t from = i.tStartRecord.dwSec, to = i.tEndRecord.dwSec;
    ASSERT_EQ(Zerc_GetLocationSize(loc, &from, &to, 0, 0, &bytes), 0);
    EXPECT_EQ(bytes, closedBytes);

    char name[64] = {};
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 1, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), "Front door");
    void* list = nullptr;
    ASSERT_EQ(Zerc_QueryLocationListFirst(handle, &list), 0);
    TZERC_LOCATION_INFO entry;
    entry.wSize = ZERC_SIZE_LOCATION_INFO;
    ASSERT_EQ(Zerc_QueryLocationListNext(list, &entry), 0);
    EXPECT_EQ(std::string(entry.szLocation), "LocCam01");
    EXPECT_EQ(std::string(entry.szFriendlyName), "Front door");
    EXPECT_EQ(Zerc_QueryLocationListNext(list, &entry), E_ZERC_NOT_FOUND);
    EXPECT_EQ(Zerc_QueryLocationListClose(&list), 0);

    void* dates = nullptr;
    ASSERT_EQ(Zerc_QueryDateListFirst(loc, &dates, from - 86400, to + 86400, 0, 0), 0);
    const char* text = nullptr;
    uint8_t dl = 9;
    ASSERT_EQ(Zerc_QueryDateListNext(dates, &text, &dl), 0);
    EXPECT_EQ(std::string(text), date);
    EXPECT_EQ(Zerc_QueryDateListNext(dates, &text, &dl), E_ZERC_NOT_FOUND);
    EXPECT_EQ(Zerc_QueryDateListClose(&dates), 0);
}

TEST_F(StillRecording, OpenIntervalEndsNowListsItsOpenFileLastAndTakesANewFriendlyName)
{
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    // No day database of today yet: refused, but the recorder takes the name for the one it makes.
    char gate[] = "Gate";
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 2, gate, 0), E_ZERC_NO_TODAY_DB);
    for (mediatest::Fed* f : feed.Interleaved())
        input(f->record(), eZercTrackMainVideo);
    ASSERT_GE(closed.size(), 2u);

    const auto intervals = All(loc);
    ASSERT_EQ(intervals.size(), 1u);
    const TZERC_LOC_TIMEINTERVAL_TZDS& i = intervals[0];
    EXPECT_EQ(i.wIsRecording, 1);
    const uint32_t now = uint32_t(time(nullptr));
    EXPECT_LE(i.tEndRecord.dwSec, now);
    EXPECT_GE(i.tEndRecord.dwSec + 2, now) << "a recording interval ends now";
    EXPECT_EQ(int64_t(i.tEndCamera.dwSec) - int64_t(i.tEndRecord.dwSec),
              int64_t(i.tStartCamera.dwSec) - int64_t(i.tStartRecord.dwSec))
        << "its camera end moves by the same amount";

    TZERC_LOC_TIMEINTERVAL_TZDS span;
    span.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetLocationTimeInterval(loc, &span), 0);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&span)[96], 1);
    EXPECT_LT(span.tEndRecord.dwSec + 60, now) << "the span ends where the row ends";

    TZERC_MEDIAFILE_QUERY q{};
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = i.qwIntervalID;
    FetchMediaFileByTimeInterval::CMediafileRetriever retriever(loc);
    ASSERT_EQ(retriever.Init(&q), 0);
    std::vector<Utility::t_retrival_file_result_V2> rows;
    for (Utility::t_retrival_file_result_V2 row; retriever.Next(row) == ZERC_OK;)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), closed.size() + 1);
    for (size_t n = 0; n < closed.size(); ++n) {
        EXPECT_EQ(rows[n].path, closed[n].path);
        EXPECT_EQ(rows[n].isRecording, 0u);
    }
    EXPECT_EQ(rows.back().isRecording, 1u) << "the open file comes last";
    EXPECT_TRUE(fs::exists(rows.back().path));

    uint64_t bytes = 0, closedBytes = 0;
    for (const ClosedFile& c : closed)
        closedBytes += fs::file_size(c.path);
    ASSERT_EQ(Zerc_GetLocationSize(loc, nullptr, nullptr, 0, 0, &bytes), 0);
    EXPECT_EQ(bytes, closedBytes) << "the open file has no end yet";

    char name[16] = {};
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 1, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), "Gate");
}

} // namespace
} // namespace zerc_test
