// Interval and media-file rows of several day databases made with the schema.
#include "ProviderTestSupport.h"
#include "ZercRecordLists.h"

#include <fstream>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Query texts for the two row lists, used on real day databases by all tests here. This one lists
// the record times before the camera times and ends at the table name, so that a test can append
// its own WHERE. The lists are gathered over several databases, sorted by start time and added to
// what the caller's vector already holds.
const std::string kIntervals =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, recordtimezone, "
    "recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
    "cameradlsaving, isrecording FROM timeinterval";
// The last column is worked out in SQL: a file without an end camera time counts as still
// recording and gives '1', as other.3gp does below.
const std::string kMediaFiles =
    "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
    "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize, CASE WHEN endcameratime IS "
    "NULL THEN '1' ELSE '0' END FROM mediafilediskmap";

class RecordLists : public HandleFixture {
protected:
    // A day database made with the schema; offsetForm stamps it as storing zones in seconds.
    fs::path dayDB(const std::string& date, const std::string& folder, bool offsetForm)
    {
        const fs::path p = dir.path() / "s" / date / folder / (date + ".db");
        fs::create_directories(p.parent_path());
        EXPECT_EQ(CreateSQLiteDB(handle, p), 0);
        // Without this row the same two columns are read as a zone index and daylight hours, with
        // it as offsets in seconds.
        if (offsetForm)
            Exec(p.string(), "INSERT INTO info(key, value) VALUES('zerc_version_major', '12')");
        return p;
    }
    // All other times follow from start: the record ends 60 seconds later, and the camera runs one
    // second behind with 5 and 6 milliseconds. Start 1000 thus gives a camera end of 1061 seconds
    // and 6 milliseconds. Zone and daylight go into both the record and the camera columns.
    void interval(const fs::path& db, int start, int msec, int zone, int daylight, int recording = 0)
    {
        Exec(db.string(), "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, "
                          "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, "
                          "endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, isrecording) VALUES(" +
                              std::to_string(start) + ", " + std::to_string(msec) + ", " + std::to_string(start + 60) +
                              ", 0, " + std::to_string(zone) + ", " + std::to_string(daylight) + ", " +
                              std::to_string(start + 1) + ", 5, " + std::to_string(start + 61) + ", 6, " +
                              std::to_string(zone) + ", " + std::to_string(daylight) + ", " + std::to_string(recording) +
                              ")");
    }
    const TQUERNASO_WORKING_FN* fn() const { return &handle->tDBFunctions; }
};

TEST_F(RecordLists, ZoneFormsAndOrder)
{
    const fs::path indexForm = dayDB("2024-03-01", "Cam1", false);
    const fs::path offsetForm = dayDB("2024-03-02", "Cam1", true);
    // Zone 32 with 1 daylight hour in the index form must come back as 14400 and 3600 seconds, on
    // all four time points.
    interval(indexForm, 1000, 500, 32, 1);
    interval(offsetForm, 1000, 200, -18000, 0, 1);
    interval(offsetForm, 900, 0, -18000, 0);
    std::vector<tZercQueryTimeIntervalInfo> list;
    // The last argument asks for ascending order. Sorting spans the databases: 900.000 and
    // 1000.200 from the second one come before 1000.500 from the first.
    ASSERT_EQ(GetIntervalList(fn(), {indexForm, offsetForm}, kIntervals, kIntervals, list, true), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].startRecord.dwSec, 900u);
    EXPECT_EQ(list[1].startRecord.dwMSec, 200u);
    EXPECT_EQ(list[2].startRecord.dwMSec, 500u);
    const tZercQueryTimeIntervalInfo& idx = list[2];
    EXPECT_EQ(idx.database, indexForm.string());
    for (const TZERC_TIMEPOINT_TZDS* p : {&idx.startRecord, &idx.endRecord, &idx.startCamera, &idx.endCamera}) {
        EXPECT_EQ(p->nTimeZoneOffset, 14400);
        EXPECT_EQ(p->sDaylightSavingOffset, 3600);
        EXPECT_EQ(p->wTimeZoneIndex, 32);
        EXPECT_EQ(p->bOffsetFormGiven, 1);
    }
    EXPECT_EQ(idx.endCamera.dwSec, 1061u);
    EXPECT_EQ(idx.endCamera.dwMSec, 6u);
    const tZercQueryTimeIntervalInfo& off = list[1];
    // In the offset form the index is derived from the seconds: -18000 gives index 68.
    EXPECT_EQ(off.startCamera.wTimeZoneIndex, 68);
    EXPECT_EQ(off.startCamera.wDaylightSavingHours, 0);
    EXPECT_EQ(off.startCamera.nTimeZoneOffset, -18000);
    EXPECT_EQ(off.isRecording, 1);
    EXPECT_NE(off.intervalSerial, 0u);
    // The list fills in the serial and the database but leaves the interval id at 0.
    EXPECT_EQ(off.intervalID, 0u);

    // Rows already in the list take part; descending order by seconds, then milliseconds.
    tZercQueryTimeIntervalInfo earlier;
    // At 1000.900 this entry is later than every stored row, so it must lead the descending list,
    // followed by 1000.500, 1000.200 and 900.000.
    earlier.startRecord.dwSec = 1000;
    earlier.startRecord.dwMSec = 900;
    std::vector<tZercQueryTimeIntervalInfo> mixed{earlier};
    ASSERT_EQ(GetIntervalList(fn(), {indexForm, offsetForm}, kIntervals, kIntervals, mixed, false), 0);
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[0].startRecord.dwMSec, 900u);
    EXPECT_EQ(mixed[3].startRecord.dwSec, 900u);
    // A missing database is passed over. The result depends on the list as a whole: with an entry
    // already in it the call succeeds, and only an empty list gives E_ZERC_NOT_FOUND.
    std::vector<tZercQueryTimeIntervalInfo> kept{earlier};
    EXPECT_EQ(GetIntervalList(fn(), {dir.path() / "none.db"}, kIntervals, kIntervals, kept, true), 0);
    std::vector<tZercQueryTimeIntervalInfo> none;
    EXPECT_EQ(GetIntervalList(fn(), {dir.path() / "none.db"}, kIntervals, kIntervals, none, true), E_ZERC_NOT_FOUND);
}

TEST_F(RecordLists, TodaysDatabaseUsesItsOwnText)
{
    const fs::path today = dayDB("2024-03-05", "Cam1", true);
    const fs::path other = dayDB("2024-03-04", "Cam1", true);
    for (const fs::path& db : {today, other}) {
        // Both databases get the same two rows, one recording at 100 and one finished at 200, so
        // the row that comes back shows which query text was used.
        interval(db, 100, 0, 0, 0, 1);
        interval(db, 200, 0, 0, 0, 0);
    }
    std::vector<tZercQueryTimeIntervalInfo> list;
    // The first text is for today's database and the second for all other days. Today's yields its
    // row at 100 and the other its row at 200, which also fixes their order.
    ASSERT_EQ(GetIntervalList(fn(), {today, other}, kIntervals + " WHERE isrecording = 1",
                              kIntervals + " WHERE isrecording = 0", list, true),
              0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].database, today.string());
    EXPECT_EQ(list[0].isRecording, 1);
    EXPECT_EQ(list[1].database, other.string());
    EXPECT_EQ(list[1].isRecording, 0);
    // Today is 2024-03-05 in these tests, whatever day they run on.
    EXPECT_TRUE(IsToday("2024-03-05"));
    EXPECT_FALSE(IsToday("2024-03-04"));
}

TEST_F(RecordLists, MediaFiles)
{
    const fs::path db = dayDB("2024-03-05", "Cam1", true);
    // Six rows go in and two may come out. The others have an absolute path, a path that climbs
    // out of the folder with "..", NULL and an empty name.
    Exec(db.string(), "INSERT INTO mediafilediskmap(pathname, startrecordtime, startrecordtimemsec, endrecordtime, "
                      "endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
                      "filesize) VALUES('clip.3gp', 10, 2, 20, 0, 11, 0, 21, 0, 4096), "
                      "('other.3gp', 10, 1, 20, 0, 11, 0, NULL, NULL, 1), ('/etc/passwd', 10, 0, 20, 0, 11, 0, 21, "
                      "0, 1), ('../../../x.3gp', 10, 0, 20, 0, 11, 0, 21, 0, 1), "
                      "(NULL, 5, 0, 6, 0, 5, 0, 6, 0, 1), ('', 5, 0, 6, 0, 5, 0, 6, 0, 1)");
    // A file that is no database comes first in the list below and must not keep the rows of the
    // next one from being read.
    std::ofstream((dir.path() / "s" / "junk.db").string()) << "not a database at all, just bytes";
    std::vector<t_retrival_file_result_V2> list;
    ASSERT_EQ(GetMediaFileList(fn(), {dir.path() / "s" / "junk.db", db}, kMediaFiles, list, true), 0);
    ASSERT_EQ(list.size(), 2u) << "rows naming files outside the storage are left out";
    // The stored name is relative to the folder of its day database. Both files start at second
    // 10, so the milliseconds decide: other.3gp with 1 comes before clip.3gp with 2.
    EXPECT_EQ(list[0].path, (db.parent_path() / "other.3gp").string());
    EXPECT_EQ(list[0].isRecording, 1u);
    EXPECT_EQ(list[1].path, (db.parent_path() / "clip.3gp").string());
    EXPECT_EQ(list[1].isRecording, 0u);
    EXPECT_EQ(list[1].fileSize, 4096u);
    EXPECT_EQ(list[1].endCamera.dwSec, 21u);
    EXPECT_EQ(log.count("GetMediaFileList - MediaFile PathName or pszIsRecording is NULL"), 2u) << log.dump();
    // The list is not emptied between calls, so the same two rows are added again and make four,
    // now in descending order with clip.3gp in front.
    ASSERT_EQ(GetMediaFileList(fn(), {db}, kMediaFiles, list, false), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].startRecord.dwMSec, 2u);
    std::vector<t_retrival_file_result_V2> none;
    EXPECT_EQ(GetMediaFileList(fn(), {dir.path() / "none.db"}, kMediaFiles, none, true), E_ZERC_NOT_FOUND);
}

} // namespace
