// Media files of an interval, the location's span and size, the location and date lists, and the
// location settings, over day databases made by the library and filled through SQLite.
#include "QueryTestSupport.h"

#include <map>
#include <set>

namespace zerc_test {
namespace {

class Locations : public QueryFixture {
protected:
    // A media file of `bytes` bytes in the database's folder; its row names it relative to that folder.
    std::string mediaFile(const fs::path& db, const std::string& name, size_t bytes)
    {
        const fs::path file = db.parent_path() / name;
        std::ofstream(file.string(), std::ios::binary) << std::string(bytes, 'x');
        return name;
    }
};

TEST_F(Locations, MediaFilesOfAnIntervalByIdAndByStart)
{
    const fs::path db = makeDB(s2, "2024-03-02");
    const uint32_t t = Sec(2024, 3, 2, 8);
    const uint32_t serial = InsertInterval(db, {t, t + 300});
    InsertInterval(db, {t + 400, t + 500});
    // Rows out of order: the list comes by recorder start.
    InsertMediaFile(db, serial, mediaFile(db, "2.3gp", 10), t + 100, t + 200, 10);
    InsertMediaFile(db, serial, mediaFile(db, "1.3gp", 20), t, t + 100, 20);
    InsertMediaFile(db, serial, "/abs/elsewhere/3.3gp", t + 200, t + 300, 30);
    InsertMediaFile(db, serial + 1, mediaFile(db, "other.3gp", 5), t + 400, t + 500, 5);
    const std::string folder = db.parent_path().string();
    // A row naming a file outside the storage is left out of the list.
    const std::vector<std::string> expected = {folder + "/1.3gp", folder + "/2.3gp"};

    TZERC_MEDIAFILE_QUERY q{};
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = ComposeQWORDIntervalID(2, GetDateDiff("2024-03-02"), serial);
    EXPECT_EQ(mediaFiles(q), expected) << "by id";
    const TZERC_TIMEPOINT start{t, 0};
    q.qwIntervalID = 0;
    q.ptStartTime = &start;
    EXPECT_EQ(mediaFiles(q), expected) << "by start";

    ZRESULT first = 0;
    const TZERC_TIMEPOINT inside{t + 1, 0};
    q.ptStartTime = &inside;
    EXPECT_TRUE(mediaFiles(q, &first).empty());
    EXPECT_EQ(first, E_ZERC_NOT_FOUND) << "a start inside, not at, an interval";
    const TZERC_TIMEPOINT msOff{t, 1};
    q.ptStartTime = &msOff;
    mediaFiles(q, &first);
    EXPECT_EQ(first, E_ZERC_NOT_FOUND) << "milliseconds count";

    // Argument and record checks.
    void* h = nullptr;
    q.ptStartTime = nullptr;
    EXPECT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), ERR_INVALID_ARG);
    q.ptStartTime = &start;
    q.wSize = 23;
    EXPECT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = ComposeQWORDIntervalID(2, 0, serial);
    LogCapture capture;
    EXPECT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), E_ZERC_NOT_FOUND);
    EXPECT_EQ(capture.countPrefix("CMediafileRetriever::Init - GetDB failed: 80431907"), 1u) << capture.dump();
    EXPECT_EQ(h, nullptr);
    q.qwIntervalID = 0;
    ASSERT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), 0);
    TZERC_LOC_MEDIAFILE_INFO r;
    r.wSize = 259;
    EXPECT_EQ(Zerc_GetMediaFileNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_GetMediaFileNext(nullptr, &r), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetMediaFileAbort(h), 0);
    EXPECT_EQ(Zerc_GetMediaFileAbort(nullptr), ERR_INVALID_ARG);
    TZERC_LOC_TIMEINTERVAL_TZDS wrong;
    wrong.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetTimeIntervalNext(h, &wrong), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetMediaFileClose(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetMediaFileClose(&h), 0);
    EXPECT_EQ(h, nullptr);
}

TEST_F(Locations, PathsOfMoreThan256CharactersAreRefusedOneByOne)
{
    const fs::path db = makeDB(s1, "2024-03-02");
    const uint32_t t = Sec(2024, 3, 2, 8);
    const uint32_t serial = InsertInterval(db, {t, t + 300});
    // Names beside the database whose full paths have 256 and 257 characters.
    const std::string folder = db.parent_path().string() + "/";
    const std::string p256 = folder + std::string(256 - folder.size(), 'a');
    const std::string p257 = folder + std::string(257 - folder.size(), 'b');
    InsertMediaFile(db, serial, p256.substr(folder.size()), t, t + 1, 1);
    InsertMediaFile(db, serial, p257.substr(folder.size()), t + 1, t + 2, 1);
    InsertMediaFile(db, serial, "short", t + 2, t + 3, 1);
    TZERC_MEDIAFILE_QUERY q{};
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = ComposeQWORDIntervalID(1, GetDateDiff("2024-03-02"), serial);
    void* h = nullptr;
    ASSERT_EQ(Zerc_GetMediaFileFirst(loc, &q, &h), 0);
    TZERC_LOC_MEDIAFILE_INFO r;
    std::memset(&r, 0x55, sizeof r);
    r.wSize = ZERC_SIZE_MEDIAFILE_RESULT;
    ASSERT_EQ(Zerc_GetMediaFileNext(h, &r), 0);
    EXPECT_EQ(std::string(r.szPath), p256);
    EXPECT_EQ(r.wSize, ZERC_SIZE_MEDIAFILE_RESULT) << "the size field is left";
    EXPECT_EQ(Zerc_GetMediaFileNext(h, &r), E_ZERC_RESULT_PATH_TOO_LONG);
    ASSERT_EQ(Zerc_GetMediaFileNext(h, &r), 0);
    EXPECT_EQ(std::string(r.szPath), folder + "short");
    EXPECT_EQ(Zerc_GetMediaFileNext(h, &r), E_ZERC_NOT_FOUND);
    EXPECT_EQ(Zerc_GetMediaFileClose(&h), 0);
}

TEST_F(Locations, SpanComesFromTheEarliestAndLatestDatesOverBothStorages)
{
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    std::memset(&r, 0x5A, sizeof r);
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetLocationTimeInterval(loc, &r), E_ZERC_NOT_FOUND) << "no day database";

    // Databases without rows: zero points.
    const fs::path a = makeDB(s1, "2024-03-01", "Cam01", 11);
    const fs::path b = makeDB(s2, "2024-03-01");
    ASSERT_EQ(Zerc_GetLocationTimeInterval(loc, &r), 0);
    EXPECT_EQ(r.tStartRecord.dwSec, 0u);
    EXPECT_EQ(r.tEndCamera.dwSec, 0u);
    EXPECT_EQ(r.tEndCamera.bOffsetFormGiven, 0);
    EXPECT_EQ(r.wSize, ZERC_SIZE_TIMEINTERVAL_RESULT);
    EXPECT_EQ(r.dwIntervalSerial, 0x5A5A5A5Au) << "fields other than the points and byte 96 are left";

    // Earliest date: s1 holds serial 5 starting earlier, s2 serial 2 starting later: the smaller serial wins.
    IntervalRow early{Sec(2024, 3, 1, 1), Sec(2024, 3, 1, 2)};
    early.serial = 5;
    early.zone = 44;
    InsertInterval(a, early);
    IntervalRow second{Sec(2024, 3, 1, 3), Sec(2024, 3, 1, 4)};
    second.serial = 2;
    InsertInterval(b, second);
    const fs::path c = makeDB(s2, "2024-03-03");
    InsertInterval(c, {Sec(2024, 3, 3, 1), Sec(2024, 3, 3, 2)});
    IntervalRow live{Sec(2024, 3, 3, 5), Sec(2024, 3, 3, 6)};
    live.recording = 1;
    live.daylight = 3600;
    InsertInterval(c, live);
    std::memset(&r, 0x5A, sizeof r);
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetLocationTimeInterval(loc, &r), 0);
    EXPECT_EQ(r.tStartRecord.dwSec, second.start);
    EXPECT_EQ(r.tStartCamera.dwSec, second.start + 7);
    EXPECT_EQ(r.tEndRecord.dwSec, live.end) << "the stored end, not now";
    EXPECT_EQ(r.tEndCamera.dwSec, live.end + 7);
    EXPECT_EQ(r.tEndRecord.sDaylightSavingOffset, 3600);
    EXPECT_EQ(r.tEndRecord.wDaylightSavingHours, 1);
    EXPECT_EQ(r.tStartRecord.wTimeZoneIndex, 44);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&r)[96], 1) << "the latest interval records";
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&r)[97], 0x5A);

    // Argument checks of the span and the two entries that are not built.
    EXPECT_EQ(Zerc_GetLocationTimeInterval(nullptr, &r), ERR_INVALID_ARG);
    r.wSize = 103;
    EXPECT_EQ(Zerc_GetLocationTimeInterval(loc, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    int out = 0;
    EXPECT_EQ(Zerc_GetTimeIntervalNeighborhood(loc, 1, &out, nullptr), ERR_NOT_IMPLEMENT);
    EXPECT_EQ(Zerc_GetTimeIntervalNeighborhood(loc, 0, &out, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalNeighborhood(loc, 1, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalInfo(loc, 1, &out), ERR_NOT_IMPLEMENT);
    EXPECT_EQ(Zerc_GetTimeIntervalInfo(loc, 1, nullptr), ERR_INVALID_ARG);
    t_zerc_loc_handle wrong = *loc;
    wrong.dwTag = 0x2003;
    EXPECT_EQ(Zerc_GetTimeIntervalInfo(&wrong, 1, &out), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetTimeIntervalNeighborhood(&wrong, 1, &out, &out), ERR_INVALID_HANDLE);
}

TEST_F(Locations, ListNamesEachLocationOnceWithItsFriendlyName)
{
    void* h = nullptr;
    EXPECT_EQ(Zerc_QueryLocationListFirst(handle, &h), E_ZERC_NOT_FOUND) << "no location";
    EXPECT_EQ(h, nullptr);
    makeDB(s1, "2024-03-01", "Cam01", 14, "Old name");
    makeDB(s2, "2024-03-02", "Cam01-Front door", 14, "Front door");
    makeDB(s2, "2024-03-02", "Cam02");  // no friendly name
    makeDB(s1, "1969-12-31", "Cam09");
    fs::create_directories(fs::path(s1) / "2024-03-02" / "Cam03");  // no day database
    fs::create_directories(fs::path(s1) / "not-a-date" / "Cam04");

    ASSERT_EQ(Zerc_QueryLocationListFirst(handle, &h), 0);
    std::map<std::string, std::string> got;
    TZERC_LOCATION_INFO r;
    std::memset(&r, 0x41, sizeof r);
    r.wSize = ZERC_SIZE_LOCATION_INFO;
    ZRESULT sc;
    while ((sc = Zerc_QueryLocationListNext(h, &r)) == ZERC_OK) {
        EXPECT_TRUE(got.emplace(r.szLocation, r.szFriendlyName).second) << r.szLocation;
        EXPECT_EQ(r.wSize, ZERC_SIZE_LOCATION_INFO);
    }
    EXPECT_EQ(sc, E_ZERC_NOT_FOUND);
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"LocCam01", "Front door"}, {"LocCam02", ""}}));
    r.wSize = 1091;
    EXPECT_EQ(Zerc_QueryLocationListNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_QueryLocationListNext(nullptr, &r), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_QueryLocationListClose(&h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Zerc_QueryLocationListClose(&h), 0) << "a NULL handle is nothing to free";
    EXPECT_EQ(Zerc_QueryLocationListClose(nullptr), ERR_INVALID_ARG);
    void* other = loc;
    EXPECT_EQ(Zerc_QueryLocationListClose(&other), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_QueryLocationListFirst(nullptr, &h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_QueryLocationListFirst(handle, nullptr), ERR_INVALID_ARG);
}

TEST_F(Locations, SizeCountsTheFilesOnDiskThatOverlapTheWindow)
{
    const fs::path a = makeDB(s1, "2024-03-01");
    const fs::path b = makeDB(s2, "2024-03-02", "Cam01", 11);
    const uint32_t t1 = Sec(2024, 3, 1, 10), t2 = Sec(2024, 3, 2, 10);
    const uint32_t i1 = InsertInterval(a, {t1, t1 + 300});
    IntervalRow indexForm{t2, t2 + 300};
    indexForm.zone = 44;
    const uint32_t i2 = InsertInterval(b, indexForm);
    InsertMediaFile(a, i1, mediaFile(a, "a1.3gp", 1000), t1, t1 + 100, 999999);
    InsertMediaFile(a, i1, mediaFile(a, "a2.3gp", 200), t1 + 100, t1 + 300, 1);
    InsertMediaFile(b, i2, mediaFile(b, "b1.3gp", 30), t2, t2 + 200, 30);
    InsertMediaFile(b, i2, "gone.3gp", t2 + 200, t2 + 250, 4000);             // missing: counts 0
    InsertMediaFile(b, i2, mediaFile(b, "open.3gp", 7), t2 + 250, 0, 0, true); // no end yet
    struct Case {
        const char* what;
        const uint32_t* start;
        const uint32_t* end;
        uint8_t camera, local;
        uint64_t bytes;
    };
    const uint32_t t1mid = t1 + 50, t1late = t1 + 150, t2start = t2, t2end = t2 + 300, early = t1 - 10;
    const uint32_t localMid = t1 + 3600 + 50, cameraMid = t1 + 7 + 150;
    const Case cases[] = {
        {"no window", nullptr, nullptr, 0, 0, 1230},
        {"first file only", &t1mid, &t1mid, 0, 0, 1000},
        {"second file only", &t1late, &t1late, 0, 0, 200},
        {"second day", &t2start, &t2end, 0, 0, 30},
        {"before everything", nullptr, &early, 0, 0, 0},
        {"local", &localMid, &localMid, 0, 1, 1000},
        {"camera", &cameraMid, &cameraMid, 1, 0, 200},
    };
    for (const Case& c : cases) {
        uint64_t bytes = 12345;
        EXPECT_EQ(Zerc_GetLocationSize(loc, c.start, c.end, c.camera, c.local, &bytes), 0) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
    }
    uint64_t bytes = 0;
    EXPECT_EQ(Zerc_GetLocationSize(nullptr, nullptr, nullptr, 0, 0, &bytes), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetLocationSize(loc, nullptr, nullptr, 0, 0, nullptr), ERR_INVALID_ARG);
    t_zerc_loc_handle wrong = *loc;
    wrong.dwTag = 1;
    EXPECT_EQ(Zerc_GetLocationSize(&wrong, nullptr, nullptr, 0, 0, &bytes), ERR_INVALID_HANDLE);
    t_zerc_loc_handle* nothing = reader("Cam77");
    bytes = 5;
    EXPECT_EQ(Zerc_GetLocationSize(nothing, nullptr, nullptr, 0, 0, &bytes), 0);
    EXPECT_EQ(bytes, 0u);
}

TEST_F(Locations, DatesWithRecordingsAscendingWithTheirDLFlag)
{
    makeDB(s1, "2024-03-01");
    makeDB(s2, "2024-03-01", "Cam01-Front door");  // the same date on the other storage
    const fs::path d2 = makeDB(s2, "2024-03-02");
    fs::create_directories(d2.parent_path() / "DL");
    makeDB(s1, "2024-03-04", "Cam011");  // another location
    makeDB(s1, "2024-03-06");
    fs::create_directories(fs::path(s1) / "2024-03-05" / "Cam01");  // no day database
    struct Case {
        const char* what;
        uint32_t start, end;
        std::vector<std::pair<std::string, int>> expected;
    } cases[] = {
        {"all", Sec(2024, 2, 1), Sec(2024, 4, 1), {{"2024-03-01", 0}, {"2024-03-02", 1}, {"2024-03-06", 0}}},
        // by date, not time: the window's last second on 03-02 still takes that date
        {"dates, not times", Sec(2024, 3, 1, 23, 59), Sec(2024, 3, 2, 0, 0, 1), {{"2024-03-01", 0}, {"2024-03-02", 1}}},
        {"one day", Sec(2024, 3, 6), Sec(2024, 3, 6, 0, 0, 1), {{"2024-03-06", 0}}},
        {"nothing in it", Sec(2024, 3, 3), Sec(2024, 3, 5, 23), {}},
    };
    for (const Case& c : cases) {
        void* h = nullptr;
        ASSERT_EQ(Zerc_QueryDateListFirst(loc, &h, c.start, c.end, 0, 0), 0) << c.what;
        std::vector<std::pair<std::string, int>> got;
        const char* date = nullptr;
        uint8_t dl = 9;
        ZRESULT sc;
        while ((sc = Zerc_QueryDateListNext(h, &date, &dl)) == ZERC_OK)
            got.emplace_back(date, dl);
        EXPECT_EQ(sc, E_ZERC_NOT_FOUND);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(Zerc_QueryDateListClose(&h), 0);
        EXPECT_EQ(h, nullptr);
    }
    void* h = nullptr;
    EXPECT_EQ(Zerc_QueryDateListFirst(loc, &h, 5, 5, 0, 0), ERR_INVALID_ARG) << "start equal to end";
    EXPECT_EQ(Zerc_QueryDateListFirst(loc, &h, 5, 6, 0, 1), ERR_INVALID_ARG) << "option 1";
    EXPECT_EQ(Zerc_QueryDateListFirst(nullptr, &h, 5, 6, 0, 0), ERR_INVALID_ARG);
    void* notNull = &h;
    EXPECT_EQ(Zerc_QueryDateListFirst(loc, &notNull, 5, 6, 0, 0), E_ZERC_NOT_NULL_HANDLE);
    EXPECT_EQ(h, nullptr);
    // Next and Close test the tag: another family's handle is refused.
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
    const char* date = nullptr;
    uint8_t dl = 0;
    EXPECT_EQ(Zerc_QueryDateListNext(h, &date, &dl), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_QueryDateListClose(&h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_QueryDateListNext(h, nullptr, &dl), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
    EXPECT_EQ(Zerc_QueryDateListClose(&h), 0);
    EXPECT_EQ(Zerc_QueryDateListClose(nullptr), ERR_INVALID_ARG);
}

// ---------------------------------------------------------------- settings

TEST_F(Locations, FriendlyNameIsWrittenToTodayAndReadFromTheLatestDate)
{
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 1, buffer, sizeof buffer), E_ZERC_NO_FRIENDLY_NAME);
    char name[] = "Gate";
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 2, name, 0), E_ZERC_NO_TODAY_DB);

    makeDB(s1, "2024-03-01", "Cam01", 14, "Old");
    const fs::path today1 = makeDB(s1, "2024-03-05");
    const fs::path today2 = makeDB(s2, "2024-03-05", "Cam01-Yard");
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 2, name, 0), 0);
    for (const fs::path& db : {today1, today2})
        EXPECT_EQ(Query(db.string(), "SELECT value FROM info WHERE key = 'friendly_name'"),
                  (std::vector<std::vector<std::string>>{{"Gate"}}));
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "Gate");
    // Another handle opened only to read, without a name, does not wipe it.
    t_zerc_loc_handle* second = reader("Cam01");
    std::memset(buffer, 0, sizeof buffer);
    ASSERT_EQ(Zerc_ManageLocSetting(second, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "Gate");

    // Texts that need quoting go through byte-exact.
    char quoted[] = "Bob's \"door\" -- 100%";
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 2, quoted, 0), 0);
    ASSERT_EQ(Zerc_ManageLocSetting(loc, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), quoted);

    // A buffer the name does not fit: refused, buffer untouched (exactly the length leaves no room for NUL).
    for (uint64_t size : {uint64_t(0), uint64_t(5), uint64_t(std::strlen(quoted))}) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Zerc_ManageLocSetting(loc, 1, buffer, size), E_ZERC_NAME_BUFFER_TOO_SMALL) << size;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#')) << size;
    }
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 1, buffer, std::strlen(quoted) + 1), 0);

    std::string tooLong(1025, 'x');
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 2, &tooLong[0], 0), E_ZERC_FRIENDLY_NAME_TOO_LONG);
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 3, buffer, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 1, nullptr, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_ManageLocSetting(nullptr, 1, buffer, 1), ERR_INVALID_ARG);
    t_zerc_loc_handle wrong = *loc;
    wrong.dwTag = 0x2001;
    EXPECT_EQ(Zerc_ManageLocSetting(&wrong, 1, buffer, 1), ERR_INVALID_HANDLE);
}

TEST_F(Locations, IntervalTextsAreSetByIdInTheirOwnDatabaseOrByExactStart)
{
    const fs::path a = makeDB(s1, "2024-03-01");
    const fs::path b = makeDB(s2, "2024-03-02");
    const fs::path c = makeDB(s1, "2024-03-02", "Cam01-x");
    const uint32_t t = Sec(2024, 3, 2, 9);
    InsertInterval(a, {Sec(2024, 3, 1, 9), Sec(2024, 3, 1, 10)});
    const uint32_t serialB = InsertInterval(b, {t, t + 60});
    InsertInterval(b, {t + 100, t + 200});
    InsertInterval(c, {t, t + 60});  // the same start in another database of that date
    auto texts = [&](const fs::path& db) {
        return Query(db.string(), "SELECT intervalserial, IFNULL(name, '-'), IFNULL(status, '-'), IFNULL(meta, '-') "
                                  "FROM timeinterval ORDER BY intervalserial");
    };

    TZERC_TIMEINTERVAL_MANAGEOPT o{};
    o.wSize = ZERC_SIZE_OPTION_RECORD;
    o.qwIntervalID = ComposeQWORDIntervalID(2, GetDateDiff("2024-03-02"), serialB);
    ASSERT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 2, 7), 0);
    const std::string name = "it's -- 100% _x_";
    ASSERT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 1, uint64_t(uintptr_t(name.c_str()))), 0);
    const std::string meta1022(1022, 'm');
    ASSERT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 3, uint64_t(uintptr_t(meta1022.c_str()))), 0);
    const std::string meta1023(1023, 'm');
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 3, uint64_t(uintptr_t(meta1023.c_str()))),
              E_ZERC_INTERVAL_TEXT_TOO_LONG);
    EXPECT_EQ(texts(b), (std::vector<std::vector<std::string>>{{"1", name, "7", meta1022}, {"2", "", "0", ""}}));
    EXPECT_EQ(texts(a), (std::vector<std::vector<std::string>>{{"1", "", "0", ""}}));

    // By start: one database only, the first exact match of the walk.
    const TZERC_TIMEPOINT start{t, 0};
    o.qwIntervalID = 0;
    o.ptStartTime = &start;
    ASSERT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 2, 3), 0);
    const bool inB = texts(b)[0][2] == "3", inC = texts(c)[0][2] == "3";
    EXPECT_NE(inB, inC) << "exactly one of the two intervals starting at that time";
    const TZERC_TIMEPOINT inside{t + 1, 0};
    o.ptStartTime = &inside;
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 2, 3), E_ZERC_NOT_FOUND);

    // The interval read back through the query carries the texts.
    TZERC_TIMEINTERVAL_QUERY q = Query64();
    q.qwIntervalID = ComposeQWORDIntervalID(2, GetDateDiff("2024-03-02"), serialB);
    const auto rows = full(&q);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(rows[0].szName), name);
    EXPECT_EQ(std::string(rows[0].szMeta), meta1022);

    // Refusals.
    o.ptStartTime = &start;
    struct Case {
        const char* what;
        uint16_t size;
        uint64_t id;
        const TZERC_TIMEPOINT* start;
        uint32_t kind;
        uint64_t value;
        ZRESULT expected;
    } cases[] = {
        {"size 23", 23, 0, &start, 2, 1, E_ZERC_INCOMPATIBLE_STRUCT},
        {"neither id nor start", 24, 0, nullptr, 2, 1, E_ZERC_INCOMPATIBLE_STRUCT},
        {"status 0", 24, 0, &start, 2, 0, ERR_INVALID_ARG},
        {"null name", 24, 0, &start, 1, 0, ERR_INVALID_ARG},
        {"kind 4", 24, 0, &start, 4, 1, ERR_INVALID_ARG},
        {"day count 0", 24, ComposeQWORDIntervalID(2, 0, 1), nullptr, 2, 1, E_ZERC_BAD_INTERVAL_ID},
        {"unknown storage", 24, ComposeQWORDIntervalID(9, GetDateDiff("2024-03-02"), 1), nullptr, 2, 1,
         E_ZERC_UNKNOWN_STORAGE_ID},
    };
    for (const Case& k : cases) {
        TZERC_TIMEINTERVAL_MANAGEOPT opt{};
        opt.wSize = k.size;
        opt.qwIntervalID = k.id;
        opt.ptStartTime = k.start;
        EXPECT_EQ(Zerc_ManageTimeintervalSetting(loc, &opt, k.kind, k.value), k.expected) << k.what;
    }
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(loc, nullptr, 2, 1), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(nullptr, &o, 2, 1), ERR_INVALID_ARG);
    t_zerc_loc_handle wrong = *loc;
    wrong.dwTag = 0;
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(&wrong, &o, 2, 1), ERR_INVALID_HANDLE);
}

} // namespace
} // namespace zerc_test
