// The interval queries over day databases made by the library and filled through SQLite: three dates on
// two storages, one database of each zone form, today's database set through the today source.
#include "QueryTestSupport.h"
#include "ZercDaySpans.h"
#include "ZercStorageCache.h"
#include "WalkDeadline.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

namespace zerc_test {
namespace {

// 2024-03-01 (s1, index form), 2024-03-02 (s1 and s2), 2024-03-05 = today (s2).
class Intervals : public QueryFixture {
protected:
    void SetUp() override
    {
        QueryFixture::SetUp();
        d1 = makeDB(s1, "2024-03-01", "Cam01", 11);
        d2a = makeDB(s1, "2024-03-02", "Cam01-Front door");
        d2b = makeDB(s2, "2024-03-02");
        d3 = makeDB(s2, "2024-03-05");
        IntervalRow early{Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 11)};
        early.zone = 44;   // index form: 44 = +3600
        early.daylight = 1; // one hour
        InsertInterval(d1, early);
        IntervalRow late{Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 0, 20)};
        late.zone = 44;
        InsertInterval(d1, late);
        InsertInterval(d2a, {Sec(2024, 3, 2, 12), Sec(2024, 3, 2, 13)});
        InsertInterval(d2b, {Sec(2024, 3, 2, 8), Sec(2024, 3, 2, 9)});
        IntervalRow dst{Sec(2024, 3, 2, 14), Sec(2024, 3, 2, 15)};
        dst.daylight = 3600;
        InsertInterval(d2b, dst);
        InsertInterval(d3, {Sec(2024, 3, 5, 6), Sec(2024, 3, 5, 7)});
        InsertInterval(d3, {Sec(2024, 3, 5, 9), Sec(2024, 3, 5, 10)});
    }
    fs::path d1, d2a, d2b, d3;
};

TEST_F(Intervals, WindowsSelectOverlappingIntervalsInAscendingOrder)
{
    const uint32_t all[] = {Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 8), Sec(2024, 3, 2, 12),
                            Sec(2024, 3, 2, 14), Sec(2024, 3, 5, 6), Sec(2024, 3, 5, 9)};
    struct Case {
        const char* what;
        TZERC_OPER_BOUNDARY window;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"end seconds 0 reads to the end", Window(Sec(2024, 3, 2, 13, 30), 0), {all[4], all[5], all[6]}},
        {"one hour", Window(Sec(2024, 3, 2, 8, 30), Sec(2024, 3, 2, 9, 30)), {all[2]}},
        {"began before midnight", Window(Sec(2024, 3, 2, 0, 10), Sec(2024, 3, 2, 1)), {all[1]}},
        {"touching ends count", Window(Sec(2024, 3, 2, 9), Sec(2024, 3, 2, 12)), {all[2], all[3]}},
        // an end before the start: intervals covering the whole stretch between them
        {"end before start", Window(Sec(2024, 3, 2, 12, 40), Sec(2024, 3, 2, 12, 10)), {all[3]}},
        {"end before start, none covers", Window(Sec(2024, 3, 2, 14, 10), Sec(2024, 3, 2, 12, 10)), {}},
        // local wall clock: the row's own zone (+3600, +3600 dst for the 14:00 one) shifts it
        {"local window", Window(Sec(2024, 3, 2, 9, 10), Sec(2024, 3, 2, 9, 20), false, true), {all[2]}},
        {"local window with daylight saving", Window(Sec(2024, 3, 2, 16, 10), Sec(2024, 3, 2, 16, 20), false, true), {all[4]}},
        // camera clock = record clock + 7 s
        {"camera window", Window(Sec(2024, 3, 2, 9, 0, 3), Sec(2024, 3, 2, 9, 0, 5), true), {all[2]}},
        {"camera window past the camera end", Window(Sec(2024, 3, 2, 9, 0, 8), Sec(2024, 3, 2, 9, 0, 9), true), {}},
    };
    std::vector<uint32_t> everything(std::begin(all), std::end(all));
    EXPECT_EQ(starts(nullptr), everything) << "no window";
    for (const Case& c : cases) {
        ZRESULT first = -1;
        const std::vector<uint32_t> got = starts(&c.window, &first);
        if (c.expected.empty() && first == E_ZERC_NOT_FOUND)
            continue;  // no day database in the listed range at all
        EXPECT_EQ(first, 0) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(Intervals, BothZoneFormsFillAllFourPointsAndIdsNameStorageDayAndSerial)
{
    const auto rows = intervals(nullptr);
    ASSERT_EQ(rows.size(), 7u);
    struct Expect {
        size_t row;
        uint16_t index, hours;
        int32_t zone;
        int16_t daylight;
    } expects[] = {{0, 44, 1, 3600, 3600}, {1, 44, 0, 3600, 0}, {4, 44, 1, 3600, 3600}, {2, 44, 0, 3600, 0}};
    for (const Expect& e : expects) {
        const TZERC_LOC_TIMEINTERVAL_TZDS& r = rows[e.row];
        for (const TZERC_TIMEPOINT_TZDS* p : {&r.tStartRecord, &r.tEndRecord, &r.tStartCamera, &r.tEndCamera}) {
            EXPECT_EQ(p->wTimeZoneIndex, e.index) << e.row;
            EXPECT_EQ(p->wDaylightSavingHours, e.hours) << e.row;
            EXPECT_EQ(p->nTimeZoneOffset, e.zone) << e.row;
            EXPECT_EQ(p->sDaylightSavingOffset, e.daylight) << e.row;
            EXPECT_EQ(p->bOffsetFormGiven, 1) << e.row;
            EXPECT_EQ(p->byReserved, 0) << e.row;
        }
        EXPECT_EQ(r.tStartCamera.dwSec, r.tStartRecord.dwSec + 7);
        EXPECT_EQ(r.wSize, 0) << "a successful Next writes the whole record";
    }
    // Ids: storage 1 or 2, days since 1970, serial; zero padding.
    const uint32_t day1 = GetDateDiff("2024-03-01"), day2 = GetDateDiff("2024-03-02");
    EXPECT_EQ(rows[0].qwIntervalID, ComposeQWORDIntervalID(1, day1, 1));
    EXPECT_EQ(rows[1].qwIntervalID, ComposeQWORDIntervalID(1, day1, 2));
    EXPECT_EQ(rows[2].qwIntervalID, ComposeQWORDIntervalID(2, day2, 1));
    EXPECT_EQ(rows[3].qwIntervalID, ComposeQWORDIntervalID(1, day2, 1));
    for (const auto& r : rows) {
        EXPECT_EQ(r.qwIntervalID & 0xFFFFFFFFu, r.dwIntervalSerial);
        EXPECT_EQ(r.wIsRecording, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.byReserved), 6), std::string(6, '\0'));
    }

    // A storage that leaves storages.db after First: its rows still come, with id 0.
    void* h = nullptr;
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
    Exec(storagesDB(), "DELETE FROM storage WHERE id = 1");
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetTimeIntervalNext(h, &r), 0);
    EXPECT_EQ(r.qwIntervalID, 0u);
    EXPECT_EQ(r.dwIntervalSerial, 1u);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
}

TEST_F(Intervals, RecordingIntervalEndsNowAndTodaysNewIntervalsComeOnceAtTheEnd)
{
    IntervalRow live{Sec(2024, 3, 5, 11), Sec(2024, 3, 5, 11, 5)};
    live.recording = 1;
    InsertInterval(d3, live);
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 5, 0), 0);
    void* h = nullptr;
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, &w, &h), 0);
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetTimeIntervalNext(h, &r), 0);
    EXPECT_EQ(r.tStartRecord.dwSec, Sec(2024, 3, 5, 6));

    // Next without storing the size again.
    LogCapture capture;
    EXPECT_EQ(Zerc_GetTimeIntervalNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(capture.count("ZERC_GetTimeIntervalNext - E_ZERC_INCOMPATIBLE_STRUCT"), 1u) << capture.dump();
    EXPECT_EQ(Zerc_GetTimeIntervalAbort(h), 0);

    // Recorded meanwhile: one later than everything, one earlier than what was handed out.
    InsertInterval(d3, {Sec(2024, 3, 5, 20), Sec(2024, 3, 5, 21)});
    InsertInterval(d3, {Sec(2024, 3, 5, 1), Sec(2024, 3, 5, 2)});
    std::vector<uint32_t> rest;
    for (;;) {
        r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
        const ZRESULT sc = Zerc_GetTimeIntervalNext(h, &r);
        if (sc != ZERC_OK) {
            EXPECT_EQ(sc, E_ZERC_NOT_FOUND);
            break;
        }
        rest.push_back(r.tStartRecord.dwSec);
        if (r.wIsRecording) {
            const uint32_t now = uint32_t(time(nullptr));
            EXPECT_GE(r.tEndRecord.dwSec + 2, now);
            EXPECT_LE(r.tEndRecord.dwSec, now);
            EXPECT_EQ(r.tEndCamera.dwSec - r.tEndRecord.dwSec, 7u) << "camera end moves by the same amount";
        }
    }
    EXPECT_EQ(rest, (std::vector<uint32_t>{Sec(2024, 3, 5, 9), Sec(2024, 3, 5, 11), Sec(2024, 3, 5, 20)}));
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetTimeIntervalNext(h, &r), E_ZERC_NOT_FOUND);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
}

TEST_F(Intervals, EntriesRefuseBadArgumentsWithoutMakingHandles)
{
    const TZERC_OPER_BOUNDARY none = Window(Sec(2023, 1, 1), Sec(2023, 1, 2));
    TZERC_OPER_BOUNDARY bad = Window(1, 2);
    bad.wSize = 23;
    void* h = nullptr;
    void* notNull = &h;
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(loc, &none, &h), E_ZERC_NOT_FOUND);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(nullptr, nullptr, &h), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(loc, &bad, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &notNull), E_ZERC_NOT_NULL_HANDLE);
    t_zerc_loc_handle wrong = *loc;
    wrong.dwTag = 0x2003;
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(&wrong, nullptr, &h), ERR_INVALID_HANDLE);
    wrong.dwTag = ZERC_TAG_LOCATION;
    EXPECT_EQ(h, nullptr);

    // Handles of another family are refused by every entry of both interval families.
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
    TZERC_LOC_TIMEINTERVAL_INFO info;
    info.wSize = ZERC_SIZE_FULL_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetFullTimeIntervalNext(h, &info), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetFullTimeIntervalAbort(h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetFullTimeIntervalClose(&h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetMediaFileAbort(h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetTimeIntervalNext(h, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalAbort(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(nullptr), ERR_INVALID_ARG);
    void* nothing = nullptr;
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&nothing), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
    EXPECT_EQ(h, nullptr);
}

// Rows stored out of their start order (an interval written late, say after a repair) still come in
// start order within a date and across its two storages, in both query forms.
TEST_F(Intervals, RowsStoredOutOfOrderComeInStartOrder)
{
    IntervalRow late{Sec(2024, 3, 2, 10), Sec(2024, 3, 2, 10, 30)};
    late.name = "late";
    InsertInterval(d2a, late);
    IntervalRow earliest{Sec(2024, 3, 2, 0, 30), Sec(2024, 3, 2, 0, 40)};
    earliest.name = "earliest";
    InsertInterval(d2b, earliest);
    const std::vector<uint32_t> expected = {Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 0, 30), Sec(2024, 3, 2, 8),
                                            Sec(2024, 3, 2, 10), Sec(2024, 3, 2, 12), Sec(2024, 3, 2, 14)};
    const TZERC_OPER_BOUNDARY day = Window(Sec(2024, 3, 2), Sec(2024, 3, 3));
    EXPECT_EQ(starts(&day), expected);
    TZERC_TIMEINTERVAL_QUERY q = Query64();
    q.ptBoundary = &day;
    std::vector<uint32_t> got;
    for (const auto& r : full(&q))
        got.push_back(r.tStartRecord.dwSec);
    EXPECT_EQ(got, expected);
}

// Interval rows whose record start the walk cannot page on: a start read back as another time than the
// one the database orders by made the walk over today's database meet the row again and again. Every such
// row is passed over and logged once, by both query families, with the cases of the player's reader.
TEST_F(Intervals, RowsWithoutAPageableStartArePassedOverAndLoggedOnce)
{
    const std::string inToday = std::to_string(Sec(2024, 3, 5, 8));
    const auto cases = UnpageableStarts(inToday);
    const std::vector<uint32_t> everything = {Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 8),
                                              Sec(2024, 3, 2, 12),  Sec(2024, 3, 2, 14),    Sec(2024, 3, 5, 6),
                                              Sec(2024, 3, 5, 9)};
    for (const UnpageableStart& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(d3.string(), InsertUnpageableInterval(c, std::to_string(Sec(2024, 3, 5, 8, 30))));
        const std::string serial = Query(d3.string(), "SELECT MAX(intervalserial) FROM timeinterval")[0][0];
        LogCapture log;
        EndsWithin(std::chrono::seconds(60), "the interval query over a row without a pageable start", [&] {
            EXPECT_EQ(starts(nullptr), everything);
            TZERC_TIMEINTERVAL_QUERY q = Query64();
            std::vector<uint32_t> got;
            for (const auto& r : full(&q))
                got.push_back(r.tStartRecord.dwSec);
            EXPECT_EQ(got, everything);
        });
        // Each query handle logs the row once.
        size_t logged = 0;
        for (const auto& l : log.lines())
            logged += l.text.find(" timeinterval row " + serial + " passed over") != std::string::npos ? 1 : 0;
        EXPECT_EQ(logged, 2u) << log.dump();
        Exec(d3.string(), "DELETE FROM timeinterval WHERE intervalserial = " + serial);
    }
}

// ---------------------------------------------------------------- with texts

TEST_F(Intervals, TextFiltersMatchLiterallyAndOnlyThemselves)
{
    const fs::path db = makeDB(s1, "2024-02-20");
    const char* names[] = {"a'b", "100%", "a_b", "x--y", "axb", "1000", "A'B", "back\\slash", "plain"};
    uint32_t t = Sec(2024, 2, 20, 1);
    for (const char* n : names) {
        IntervalRow row{t, t + 60};
        row.name = n;
        row.meta = std::string("m:") + n;
        row.status = uint32_t(std::strlen(n));
        InsertInterval(db, row);
        t += 120;
    }
    const TZERC_OPER_BOUNDARY day = Window(Sec(2024, 2, 20), Sec(2024, 2, 21));
    struct Case {
        const char* name;
        uint8_t nameContains;
        uint32_t status;
        const char* meta;
        uint8_t metaContains;
        std::set<std::string> expected;
    } cases[] = {
        {"a'b", 0, 0, nullptr, 0, {"a'b"}},
        {"'", 1, 0, nullptr, 0, {"a'b", "A'B"}},
        {"%", 1, 0, nullptr, 0, {"100%"}},
        {"_", 1, 0, nullptr, 0, {"a_b"}},
        {"--", 1, 0, nullptr, 0, {"x--y"}},
        {"\\", 1, 0, nullptr, 0, {"back\\slash"}},
        {"' OR 1=1 --", 0, 0, nullptr, 0, {}},
        {"x", 1, 0, nullptr, 0, {"x--y", "axb"}},
        {"", 0, 4, nullptr, 0, {"100%", "x--y", "1000"}},
        {nullptr, 0, 0, "m:a_b", 0, {"a_b"}},
        {nullptr, 0, 0, "%", 1, {"100%"}},
        // LIKE folds ASCII case: a contains filter finds "A'B" for "a", as users of a search box expect.
        {"a", 1, 3, "m:a", 1, {"a'b", "a_b", "axb", "A'B"}},
        {nullptr, 0, 0, nullptr, 0, {"a'b", "100%", "a_b", "x--y", "axb", "1000", "A'B", "back\\slash", "plain"}},
    };
    // Each kind of query twice, the second time in the reverse order: the latest kinds' statements are
    // then asked again while still kept, the earlier ones after being dropped.
    std::vector<const Case*> order;
    for (const Case& c : cases)
        order.push_back(&c);
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
        order.push_back(&*it);
    for (const Case* asked : order) {
        const Case& c = *asked;
        TZERC_TIMEINTERVAL_QUERY q = Query64();
        q.ptBoundary = &day;
        q.pszName = c.name;
        q.bNameContains = c.nameContains;
        q.dwStatus = c.status;
        q.pszMeta = c.meta;
        q.bMetaContains = c.metaContains;
        std::set<std::string> got;
        ZRESULT first = -1;
        for (const auto& r : full(&q, &first)) {
            const std::string name(r.szName, strnlen(r.szName, sizeof r.szName));
            got.insert(name);
            EXPECT_EQ(std::string(r.szMeta), "m:" + name) << "texts come back byte-exact";
            EXPECT_EQ(r.dwStatus, name.size());
        }
        EXPECT_EQ(first, 0) << (c.name ? c.name : "(null)");
        EXPECT_EQ(got, c.expected) << (c.name ? c.name : "(null)") << " / " << (c.meta ? c.meta : "(null)");
    }
}

TEST_F(Intervals, ByIdOneIntervalWithLongTextsAndGoneIdsFail)
{
    IntervalRow longOne{Sec(2024, 3, 2, 16), Sec(2024, 3, 2, 17)};
    longOne.name = std::string(1024, 'n');
    longOne.meta = std::string(1030, 'm');
    longOne.status = 9;
    const uint32_t serial = InsertInterval(d2b, longOne);
    const uint64_t id = ComposeQWORDIntervalID(2, GetDateDiff("2024-03-02"), serial);

    TZERC_TIMEINTERVAL_QUERY q = Query64();
    q.qwIntervalID = id;
    auto rows = full(&q);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].qwIntervalID, id);
    EXPECT_EQ(std::string(rows[0].szName, 1024), longOne.name) << "no terminating NUL at 1,024 characters";
    EXPECT_EQ(std::string(rows[0].szMeta, 1024), std::string(1024, 'm')) << "cut to 1,024";
    EXPECT_EQ(rows[0].dwStatus, 9u);
    EXPECT_EQ(rows[0].tStartRecord.dwSec, longOne.start);
    EXPECT_EQ(rows[0].wSize, 0);

    // An id with a filter that the interval does not pass, a gone interval, a window without databases.
    q.dwStatus = 8;
    ZRESULT first = 0;
    EXPECT_TRUE(full(&q, &first).empty());
    EXPECT_EQ(first, E_ZERC_NOT_FOUND);
    q.dwStatus = 0;
    const TZERC_OPER_BOUNDARY empty = Window(Sec(2020, 1, 1), Sec(2020, 1, 2));
    q.ptBoundary = &empty;
    full(&q, &first);
    EXPECT_EQ(first, E_ZERC_NOT_FOUND) << "the window's date range holds no database";
    q.ptBoundary = nullptr;
    Exec(d2b.string(), "DELETE FROM timeinterval WHERE intervalserial = " + std::to_string(serial));
    full(&q, &first);
    EXPECT_EQ(first, E_ZERC_NOT_FOUND) << "deleted interval";
    q.qwIntervalID = ComposeQWORDIntervalID(2, 0, serial);
    full(&q, &first);
    EXPECT_EQ(first, E_ZERC_BAD_INTERVAL_ID);

    // The unfiltered walk gives what the plain one gives, ids included.
    const auto plain = intervals(nullptr);
    rows = full(nullptr);
    ASSERT_EQ(rows.size(), plain.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].qwIntervalID, plain[i].qwIntervalID);
        EXPECT_EQ(std::memcmp(&rows[i].tStartRecord, &plain[i].tStartRecord, 80), 0);
    }

    // Record and handle checks.
    void* h = nullptr;
    TZERC_TIMEINTERVAL_QUERY bad = Query64();
    bad.wSize = 63;
    EXPECT_EQ(Zerc_GetFullTimeIntervalFirst(loc, &bad, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    TZERC_OPER_BOUNDARY badWindow = Window(1, 2);
    badWindow.wSize = 25;
    bad = Query64();
    bad.ptBoundary = &badWindow;
    EXPECT_EQ(Zerc_GetFullTimeIntervalFirst(loc, &bad, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    ASSERT_EQ(Zerc_GetFullTimeIntervalFirst(loc, nullptr, &h), 0);
    TZERC_LOC_TIMEINTERVAL_INFO r;
    r.wSize = 2159;
    EXPECT_EQ(Zerc_GetFullTimeIntervalNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(r.wSize, 2159) << "a failing Next leaves the record";
    TZERC_LOC_TIMEINTERVAL_TZDS plainRecord;
    plainRecord.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetTimeIntervalNext(h, &plainRecord), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetFullTimeIntervalAbort(h), 0);
    EXPECT_EQ(Zerc_GetFullTimeIntervalAbort(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetFullTimeIntervalClose(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetFullTimeIntervalClose(&h), 0);
    EXPECT_EQ(h, nullptr);
}

// ---------------------------------------------------------------- quiet walks

// Standard error of this process while it lives, into a file; read() answers what was written.
class StderrToFile {
public:
    explicit StderrToFile(const std::string& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = dup(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        ::close(fd);
    }
    ~StderrToFile() { restore(); }
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    std::string read()
    {
        restore();
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    int m_saved = -1;
};

TEST_F(Intervals, DatesMissingOnOneStorageAreNormalAndLogNothing)
{
    // Dates on one storage only, as recordings alternate between them.
    InsertInterval(makeDB(s1, "2024-02-27"), {Sec(2024, 2, 27, 5), Sec(2024, 2, 27, 6)});
    InsertInterval(makeDB(s2, "2024-02-28"), {Sec(2024, 2, 28, 5), Sec(2024, 2, 28, 6)});
    InsertInterval(makeDB(s1, "2024-02-29"), {Sec(2024, 2, 29, 5), Sec(2024, 2, 29, 6)});
    // Day windows walk the dates storage by storage; the year window lists the roots and then looks at
    // today's folder on each storage.
    std::vector<TZERC_OPER_BOUNDARY> windows;
    for (uint32_t day = Sec(2024, 2, 26); day <= Sec(2024, 3, 6); day += 86400)
        windows.push_back(Window(day, day + 86400));
    windows.push_back(Window(Sec(2024, 1, 1), Sec(2025, 1, 1)));
    size_t rows = 0;
    auto queryAll = [&] {
        for (const TZERC_OPER_BOUNDARY& w : windows) {
            rows += starts(&w).size();
            TZERC_TIMEINTERVAL_QUERY q = Query64();
            q.ptBoundary = &w;
            rows += full(&q).size();
        }
    };

    // Through GLib's own handler, as a program without a log handler of its own has it.
    {
        const guint id = g_log_set_handler("zerc", G_LOG_LEVEL_MASK, g_log_default_handler, nullptr);
        StderrToFile err((dir.path() / "stderr.txt").string());
        queryAll();
        const std::string written = err.read();
        g_log_remove_handler("zerc", id);
        EXPECT_EQ(written.size(), 0u) << written.substr(0, 400);
    }
    // The day windows find 0, 1, 1, 1, 2, 4, 0, 0, 2, 0 rows (the late interval of 03-01 reaches into
    // 03-02), the year all 10; each once plain and once with texts.
    EXPECT_EQ(rows, 2u * (11 + 10));

    // However many queries, no warning.
    log.clear();
    for (int i = 0; i < 3; ++i)
        queryAll();
    size_t warnings = 0;
    for (const LogLine& l : log.lines())
        warnings += (l.level & G_LOG_LEVEL_WARNING) ? 1 : 0;
    EXPECT_EQ(warnings, 0u) << log.dump();
}

// ---------------------------------------------------------------- kept connections

TEST_F(Intervals, DatabasesRebuiltRecycledOrSetAsideBetweenQueriesGiveTheirNewRowsOnly)
{
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 1), Sec(2024, 3, 3));
    const std::vector<uint32_t> before{Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 8),
                                       Sec(2024, 3, 2, 12), Sec(2024, 3, 2, 14)};
    ASSERT_EQ(starts(&w), before);
    ASSERT_EQ(starts(&w), before) << "read again through the kept connections";

    // 2024-03-02 on s2 rebuilt: a fresh file with other rows renamed over the day database.
    const fs::path fresh = fs::path(dir.path()) / "fresh" / "2024-03-02.db";
    fs::create_directories(fresh.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, fresh), 0);
    InsertInterval(fresh, {Sec(2024, 3, 2, 18), Sec(2024, 3, 2, 19)});
    fs::rename(fresh, d2b);
    EXPECT_EQ(starts(&w), (std::vector<uint32_t>{Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 23, 50), Sec(2024, 3, 2, 12),
                                                 Sec(2024, 3, 2, 18)}));
    // 2024-03-02 on s1 recycled (its date folder removed), 2024-03-01 set aside under another name.
    fs::remove_all(fs::path(s1) / "2024-03-02");
    fs::rename(d1, d1.string() + ".bad");
    EXPECT_EQ(starts(&w), (std::vector<uint32_t>{Sec(2024, 3, 2, 18)}));
    TZERC_TIMEINTERVAL_QUERY q = Query64();
    q.ptBoundary = &w;
    EXPECT_EQ(full(&q).size(), 1u);
}

// ---------------------------------------------------------------- databases passed over by their span

// Spans and storage rows are relied on only once the files' times are older than the settle time; the
// handle's 3 s is shortened here so that the tests need not wait for it.
constexpr std::chrono::milliseconds kShortSettle(40);

void Settle()
{
    std::this_thread::sleep_for(kShortSettle * 4);
}

// The databases a query read (opened or taken from the kept connections) and its start times.
std::pair<uint64_t, std::vector<uint32_t>> ReadAndStarts(t_zerc_loc_handle* loc, const TZERC_OPER_BOUNDARY& w)
{
    std::pair<uint64_t, std::vector<uint32_t>> out;
    void* h = nullptr;
    if (Zerc_GetTimeIntervalFirst(loc, &w, &h) != ZERC_OK)
        return out;
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        out.second.push_back(r.tStartRecord.dwSec);
    out.first = static_cast<CTimeIntervalRetriever*>(h)->Walk().Opens();
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
    return out;
}

TEST_F(Intervals, DatabasesPassedOverByTheirSpanGiveTheSameRowsOnEveryClock)
{
    // A database with a damaged end (a text, which compares above every number) is read every time.
    const fs::path odd = makeDB(s1, "2024-02-27");
    InsertInterval(odd, {Sec(2024, 2, 27, 3), Sec(2024, 2, 27, 4)});
    Exec(odd.string(), "UPDATE timeinterval SET endrecordtime = 'later'");
    // The zones reach across midnight: the index-form database of 03-01 (+2 hours local) holds an
    // interval that ends at 02:20 local on 03-02.
    struct Case {
        const char* what;
        TZERC_OPER_BOUNDARY window;
    } cases[] = {
        {"UTC, in a day", Window(Sec(2024, 3, 2, 12, 30), Sec(2024, 3, 2, 12, 40))},
        {"UTC, across midnight", Window(Sec(2024, 3, 1, 23, 55), Sec(2024, 3, 2, 0, 5))},
        {"UTC, a day with no interval", Window(Sec(2024, 3, 3, 10), Sec(2024, 3, 3, 11))},
        {"UTC, on an end second", Window(Sec(2024, 3, 2, 13), Sec(2024, 3, 2, 13, 30))},
        {"UTC, end before start", Window(Sec(2024, 3, 2, 12, 50), Sec(2024, 3, 2, 12, 10))},
        {"local, reached by the zone only", Window(Sec(2024, 3, 2, 1), Sec(2024, 3, 2, 1, 10), false, true)},
        {"local, daylight saving in seconds", Window(Sec(2024, 3, 2, 16, 10), Sec(2024, 3, 2, 16, 20), false, true)},
        {"camera clock", Window(Sec(2024, 3, 2, 9, 0, 3), Sec(2024, 3, 2, 9, 0, 5), true)},
        {"camera clock, local", Window(Sec(2024, 3, 2, 10), Sec(2024, 3, 2, 10, 0, 5), true, true)},
        {"UTC, near the damaged end", Window(Sec(2024, 2, 28, 10), Sec(2024, 2, 28, 11))},
    };
    // What every window gives with nothing passed over.
    Utility::CDaySpanCache* kept = handle->pDaySpans;
    handle->pDaySpans = nullptr;
    std::vector<std::vector<uint32_t>> expected;
    for (const Case& c : cases)
        expected.push_back(ReadAndStarts(loc, c.window).second);
    handle->pDaySpans = new Utility::CDaySpanCache(64, kShortSettle);
    delete kept;
    // Learnt while the files are fresh, learnt again once they are settled, then relied on.
    Settle();
    uint64_t before = 0, after = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto got = ReadAndStarts(loc, cases[i].window);
            EXPECT_EQ(got.second, expected[i]) << cases[i].what << ", pass " << pass;
            (pass == 0 ? before : after) += pass == 1 ? 0 : got.first;
        }
    }
    EXPECT_LT(after, before) << "no database was passed over";
    // The cases reach what they are meant to.
    EXPECT_EQ(expected[0], std::vector<uint32_t>{Sec(2024, 3, 2, 12)});
    EXPECT_EQ(expected[1], std::vector<uint32_t>{Sec(2024, 3, 1, 23, 50)});
    EXPECT_TRUE(expected[2].empty());
    EXPECT_EQ(expected[5], std::vector<uint32_t>{Sec(2024, 3, 1, 23, 50)});
    EXPECT_EQ(expected[6], std::vector<uint32_t>{Sec(2024, 3, 2, 14)});
    EXPECT_EQ(expected[7], std::vector<uint32_t>{Sec(2024, 3, 2, 8)});
    EXPECT_EQ(expected[8], std::vector<uint32_t>{Sec(2024, 3, 2, 8)});
    EXPECT_EQ(expected[9], std::vector<uint32_t>{Sec(2024, 2, 27, 3)});
}

TEST_F(Intervals, AQueryWhoseCallerPausesReadsLaterDatesAsTheyAreThen)
{
    delete handle->pDaySpans;
    handle->pDaySpans = new Utility::CDaySpanCache(64, kShortSettle);
    Settle();
    // 03-01's morning: the databases of 03-02 hold nothing of it and, once their spans are kept, are
    // passed over.
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 1, 9), Sec(2024, 3, 1, 12));
    ASSERT_EQ(ReadAndStarts(loc, w).second, std::vector<uint32_t>{Sec(2024, 3, 1, 10)});
    const uint64_t read = ReadAndStarts(loc, w).first;

    void* h = nullptr;
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, &w, &h), ZERC_OK);
    TZERC_LOC_TIMEINTERVAL_TZDS r{};
    r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    ASSERT_EQ(Zerc_GetTimeIntervalNext(h, &r), ZERC_OK);
    std::vector<uint32_t> got{r.tStartRecord.dwSec};
    // While the caller holds the first row, 03-02 on s2 is rebuilt with an interval that reaches back
    // into the window.
    const fs::path fresh = fs::path(dir.path()) / "fresh" / "2024-03-02.db";
    fs::create_directories(fresh.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, fresh), 0);
    InsertInterval(fresh, {Sec(2024, 3, 1, 11, 30), Sec(2024, 3, 2, 1)});
    fs::rename(fresh, d2b);
    // Longer than the listing's looks at the files are trusted: the later date is judged as it is now,
    // not by the span of the file the listing saw.
    std::this_thread::sleep_for(Utility::CFileLooks::kTrust + std::chrono::milliseconds(100));
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        got.push_back(r.tStartRecord.dwSec);
    EXPECT_EQ(static_cast<CTimeIntervalRetriever*>(h)->Walk().Opens(), read + 1);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
    EXPECT_EQ(got, (std::vector<uint32_t>{Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 11, 30)}));
}

TEST_F(Intervals, ADatabasePassedOverIsReadAgainOnceItChanges)
{
    delete handle->pDaySpans;
    handle->pDaySpans = new Utility::CDaySpanCache(64, kShortSettle);
    Settle();
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 3, 10), Sec(2024, 3, 3, 11));
    ASSERT_TRUE(ReadAndStarts(loc, w).second.empty());
    const uint64_t read = ReadAndStarts(loc, w).first;
    // An interval of 03-02 that runs into the window, written into a database the window passed over:
    // at once (its file within the settle time) and once settled.
    InsertInterval(d2b, {Sec(2024, 3, 2, 20), Sec(2024, 3, 3, 10, 30)});
    EXPECT_EQ(ReadAndStarts(loc, w).second, std::vector<uint32_t>{Sec(2024, 3, 2, 20)});
    Settle();
    EXPECT_EQ(ReadAndStarts(loc, w).second, std::vector<uint32_t>{Sec(2024, 3, 2, 20)});
    // Rebuilt (a fresh file renamed over it) without it: passed over again.
    const fs::path fresh = fs::path(dir.path()) / "fresh" / "2024-03-02.db";
    fs::create_directories(fresh.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, fresh), 0);
    InsertInterval(fresh, {Sec(2024, 3, 2, 8), Sec(2024, 3, 2, 9)});
    fs::rename(fresh, d2b);
    EXPECT_TRUE(ReadAndStarts(loc, w).second.empty());
    Settle();
    EXPECT_TRUE(ReadAndStarts(loc, w).second.empty());
    EXPECT_LE(ReadAndStarts(loc, w).first, read);
}

// A short window learns the spans of the past dates it reads, and with them whether a database holds rows
// the walk cannot page on: such a row is still logged once by every query, while the file is fresh, once
// it settled and with its span kept.
TEST_F(Intervals, RowsWithoutAPageableStartOfAPastDateAreLoggedByEveryShortWindow)
{
    delete handle->pDaySpans;
    handle->pDaySpans = new Utility::CDaySpanCache(64, kShortSettle);
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 2, 8, 30), Sec(2024, 3, 2, 9, 30));
    const std::vector<uint32_t> expected = ReadAndStarts(loc, w).second;
    ASSERT_EQ(expected, std::vector<uint32_t>{Sec(2024, 3, 2, 8)});
    for (const UnpageableStart& c : UnpageableStarts(std::to_string(Sec(2024, 3, 2, 8, 10)))) {
        SCOPED_TRACE(c.name);
        Exec(d2b.string(), InsertUnpageableInterval(c, std::to_string(Sec(2024, 3, 2, 8, 40))));
        const std::string serial = Query(d2b.string(), "SELECT MAX(intervalserial) FROM timeinterval")[0][0];
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 1)
                Settle();
            LogCapture log;
            EXPECT_EQ(ReadAndStarts(loc, w).second, expected) << "pass " << pass;
            size_t logged = 0;
            for (const auto& l : log.lines())
                logged += l.text.find(" timeinterval row " + serial + " passed over") != std::string::npos ? 1 : 0;
            EXPECT_EQ(logged, 1u) << "pass " << pass << "\n" << log.dump();
        }
        Exec(d2b.string(), "DELETE FROM timeinterval WHERE intervalserial = " + serial);
    }
}

TEST_F(Intervals, StoragesAddedOrRemovedAreSeenByTheNextQueryThoughTheListIsKept)
{
    delete handle->pStorageCache;
    auto* cache = new Utility::CStorageListCache(kShortSettle);
    handle->pStorageCache = cache;
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 2), Sec(2024, 3, 3));
    const auto ids = [&] {
        std::set<uint64_t> storages;
        for (const auto& r : intervals(&w))
            storages.insert(r.qwIntervalID >> 48);
        return storages;
    };
    EXPECT_EQ(ids(), (std::set<uint64_t>{1, 2}));
    Settle();
    EXPECT_EQ(ids(), (std::set<uint64_t>{1, 2}));
    const uint64_t keptReads = cache->Kept();
    EXPECT_GE(keptReads, 2u) << "the roots and the ids were kept";
    EXPECT_EQ(ids(), (std::set<uint64_t>{1, 2}));
    EXPECT_EQ(cache->Kept(), keptReads) << "answered from what was kept";

    // A third storage with a date of its own.
    const std::string s3 = root("s3");
    ASSERT_EQ(add(s3), 0);
    InsertInterval(makeDB(s3, "2024-03-02"), {Sec(2024, 3, 2, 17), Sec(2024, 3, 2, 18)});
    EXPECT_EQ(ids(), (std::set<uint64_t>{1, 2, 3}));
    Settle();
    EXPECT_EQ(ids(), (std::set<uint64_t>{1, 2, 3}));
    // storages.db changed by hand (as another process would): s1 leaves.
    Exec(storagesDB(), "DELETE FROM storage WHERE id = 1");
    EXPECT_EQ(ids(), (std::set<uint64_t>{2, 3}));
}

// ---------------------------------------------------------------- damaged stores

TEST_F(Intervals, DamagedDatabasesAreSkippedAndTheOtherDatesStillCome)
{
    // Random bytes in place of one date's database, another without its interval table.
    const fs::path junk = fs::path(s1) / "2024-02-27" / "Cam01" / "2024-02-27.db";
    fs::create_directories(junk.parent_path());
    {
        std::ofstream out(junk.string(), std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put(char((i * 7919 + 13) & 0xFF));
    }
    const fs::path noTable = makeDB(s2, "2024-02-28");
    Exec(noTable.string(), "DROP TABLE timeinterval");
    LogCapture capture;
    EXPECT_EQ(starts(nullptr).size(), 7u);
    EXPECT_GE(capture.countPrefix("CZercQueryTimeInterval - "), 2u) << capture.dump();
    EXPECT_EQ(full(nullptr).size(), 7u);

    // A date folder removed between First and Next: that date gives nothing, the walk goes on.
    void* h = nullptr;
    ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
    fs::remove_all(fs::path(s1) / "2024-03-01");
    std::vector<uint32_t> got;
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        got.push_back(r.tStartRecord.dwSec);
    EXPECT_EQ(got.size(), 5u);
    EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
}

} // namespace
} // namespace zerc_test
