// The event search (conditions, dates read, storages merged, zone forms of every database generation)
// and the metadata search (storages of a date attached, time order, 64-bit bounds).
#include "QueryTestSupport.h"
#include "TestPaths.h"
#include "ZercDayDB.h"
#include "ZercEventQuery.h"
#include "ZercFolderCache.h"
#include "ZercMetaDayDB.h"
#include "ZercReadPool.h"
#include "ZercStorageCache.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace gr = boost::gregorian;
using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

const std::string kSelect = "SELECT eventid, cameratime, cameratimemsec, recordtime, recordtimemsec, value, "
                            "recordtimezone, recorddlsaving, cameratimezone, cameradlsaving FROM event";
const std::string kJoin = " AS e JOIN timeinterval AS ti ON (e.intervalserial = ti.intervalserial)";

struct Statements {
    std::string joined, index, seconds;
};

Statements Build(const TZERC_EVENT_QUERY* q)
{
    TZERC_OPER_BOUNDARY b{};
    b.wSize = ZERC_SIZE_OPER_BOUNDARY;
    std::string ic, sc, icond, scond;
    GenBoundaryAndTimeColumn(q, b, ic, sc);
    GenEventTimeCond(b, ic, sc, icond, scond);
    Statements s;
    GenQueryEventsSQLCmd(q, icond, scond, s.joined, s.index, s.seconds);
    return s;
}

TZERC_EVENT_QUERY Query(const TZERC_OPER_BOUNDARY* b = nullptr, std::vector<uint16_t>* ids = nullptr,
                        std::vector<const char*>* values = nullptr)
{
    TZERC_EVENT_QUERY q{};
    q.wSize = ZERC_SIZE_EVENT_QUERY;
    q.ptBoundary = b;
    if (ids) {
        q.dwEventCount = uint32_t(ids->size());
        q.pwEventIDs = ids->data();
    }
    if (values)
        q.ppszValues = values->data();
    return q;
}

TEST(EventConditions, ExactTexts)
{
    const std::string all = "(recordtime > 0 OR (recordtime = 0 AND recordtimemsec >= 0)) AND (recordtime < 4294967295 "
                            "OR (recordtime = 4294967295 AND recordtimemsec <= 0))";
    const Statements none = Build(nullptr);
    EXPECT_EQ(none.seconds, kSelect + " WHERE " + all);
    EXPECT_EQ(none.index, kSelect + " WHERE " + all);
    EXPECT_EQ(none.joined, kSelect + kJoin + " WHERE " + all);

    std::vector<uint16_t> one = {12}, three = {1, 2, 5};
    std::vector<const char*> values = {"door1", nullptr, "it's; DROP TABLE event;--"};
    TZERC_EVENT_QUERY countNoIds = Query();
    countNoIds.dwEventCount = 3;
    const TZERC_EVENT_QUERY q12 = Query(nullptr, &one), q3 = Query(nullptr, &three),
                            qv = Query(nullptr, &three, &values);
    const struct {
        const char* what;
        const TZERC_EVENT_QUERY* query;
        std::string tail;
    } cases[] = {
        {"count without id pointer", &countNoIds, ""},
        {"id 12", &q12, " AND ((eventid = 12))"},
        {"ids 1 2 5", &q3, " AND ((eventid = 1) OR (eventid = 2) OR (eventid = 5))"},
        {"values, one NULL, apostrophes doubled", &qv,
         " AND ((eventid = 1 AND value = 'door1') OR (eventid = 2) OR (eventid = 5 AND value = "
         "'it''s; DROP TABLE event;--'))"},
    };
    for (const auto& c : cases) {
        const Statements s = Build(c.query);
        EXPECT_EQ(s.seconds, kSelect + " WHERE " + all + c.tail) << c.what;
        EXPECT_EQ(s.joined, kSelect + kJoin + " WHERE " + all + c.tail) << c.what;
    }

    // Camera clock in local time: the seconds columns carry the zone, the milliseconds column does not.
    TZERC_OPER_BOUNDARY local{};
    local.wSize = ZERC_SIZE_OPER_BOUNDARY;
    local.tStart.dwSec = 100;
    local.tEnd.dwSec = 200;
    local.tStart.dwMSec = 250;
    local.bCameraTime = 1;
    local.bLocalTime = 1;
    const TZERC_EVENT_QUERY ql = Query(&local);
    const Statements s = Build(&ql);
    EXPECT_EQ(s.seconds, kSelect + " WHERE (cameratime+ cameratimezone + cameradlsaving > 100 OR (cameratime+ "
                                   "cameratimezone + cameradlsaving = 100 AND cameratimemsec >= 250)) AND (cameratime+ "
                                   "cameratimezone + cameradlsaving < 200 OR (cameratime+ cameratimezone + "
                                   "cameradlsaving = 200 AND cameratimemsec <= 0))");
    EXPECT_EQ(s.index, kSelect + " WHERE (cameratime+(48-cameratimezone)*900+cameradlsaving*3600 > 100 OR "
                                 "(cameratime+(48-cameratimezone)*900+cameradlsaving*3600 = 100 AND cameratimemsec >= "
                                 "250)) AND (cameratime+(48-cameratimezone)*900+cameradlsaving*3600 < 200 OR "
                                 "(cameratime+(48-cameratimezone)*900+cameradlsaving*3600 = 200 AND cameratimemsec <= 0))");
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct EventRowIn {
    uint32_t sec;
    uint32_t ms;
    uint32_t id;
    std::string value;
    int32_t zone = 3600;     // index form: the index
    int32_t daylight = 0;    // index form: hours
};

void InsertEvent(const fs::path& db, const EventRowIn& e)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO event(intervalserial, recordtime, recordtimemsec, recordtimezone, "
                                    "recorddlsaving, cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, "
                                    "value) VALUES(1,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(h);
    const int64_t v[] = {e.sec, e.ms, e.zone, e.daylight, int64_t(e.sec) + 7, e.ms, e.zone, e.daylight, e.id};
    for (int i = 0; i < 9; ++i)
        sqlite3_bind_int64(st, i + 1, v[i]);
    sqlite3_bind_text(st, 10, e.value.data(), int(e.value.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

class EventSearch : public QueryFixture {
protected:
    struct Got {
        uint32_t sec, ms, id;
        std::string value;
        bool operator==(const Got& o) const { return sec == o.sec && ms == o.ms && id == o.id && value == o.value; }
    };
    std::vector<Got> search(const TZERC_EVENT_QUERY* q, ZRESULT* first = nullptr, std::vector<TZERC_EVENT_RESULT>* raw = nullptr)
    {
        std::vector<Got> out;
        void* h = nullptr;
        const ZRESULT sc = Zerc_GetEventFirst(loc, q, &h);
        if (first)
            *first = sc;
        if (sc != ZERC_OK) {
            EXPECT_EQ(h, nullptr);
            return out;
        }
        TZERC_EVENT_RESULT r;
        for (;;) {
            std::memset(&r, 0xAB, sizeof r);
            r.wSize = ZERC_SIZE_EVENT_RESULT;
            const ZRESULT n = Zerc_GetEventNext(h, &r);
            if (n != ZERC_OK) {
                EXPECT_EQ(n, E_ZERC_NOT_FOUND);
                break;
            }
            out.push_back({r.tRecordTime.dwSec, r.tRecordTime.dwMSec, r.dwEventID, r.pszValue});
            if (raw) {
                raw->push_back(r);
                raw->back().pszValue = nullptr;  // valid only until the next call
            }
            if (out.size() > 10000)
                break;
        }
        EXPECT_EQ(Zerc_GetEventNext(h, &r), E_ZERC_NOT_FOUND);  // the end stays the end
        EXPECT_EQ(Zerc_GetEventClose(&h), 0);
        EXPECT_EQ(h, nullptr);
        return out;
    }
    std::vector<std::string> values(const TZERC_EVENT_QUERY* q)
    {
        std::vector<std::string> v;
        for (const Got& g : search(q))
            v.push_back(g.value);
        return v;
    }
    t_zerc_loc_handle* recorder()
    {
        TZERC_LOC_OPENOPT o;
        std::memset(&o, 0, sizeof o);
        o.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strcpy(o.szLocation, "LocCam01");
        o.dwFlags = ZERC_LOC_OPEN_RECORDING;
        t_zerc_loc_handle* rec = nullptr;
        EXPECT_EQ(Zerc_OpenLocation(handle, &rec, &o), 0);
        locations.push_back(rec);
        return rec;
    }
    // An event of the offset form at a UTC time in milliseconds.
    static TZERC_EVENT_RESULT Event(int64_t ms, int32_t zone, int16_t daylight, const char* value)
    {
        TZERC_EVENT_RESULT e{};
        e.wSize = ZERC_SIZE_EVENT_RESULT;
        e.tRecordTime.dwSec = uint32_t(ms / 1000);
        e.tRecordTime.dwMSec = uint32_t(ms % 1000);
        e.tRecordTime.nTimeZoneOffset = zone;
        e.tRecordTime.sDaylightSavingOffset = daylight;
        e.tRecordTime.bOffsetFormGiven = 1;
        e.tCameraTime = e.tRecordTime;
        e.dwEventID = 1;
        e.pszValue = value;
        return e;
    }
    static TZERC_OPER_BOUNDARY WindowMs(int64_t startMs, int64_t endMs)
    {
        TZERC_OPER_BOUNDARY w = Window(uint32_t(startMs / 1000), uint32_t(endMs / 1000));
        w.tStart.dwMSec = uint32_t(startMs % 1000);
        w.tEnd.dwMSec = uint32_t(endMs % 1000);
        return w;
    }
};

TEST_F(EventSearch, NullQueryReturnsEveryEventInRecordOrderStoragesMerged)
{
    const uint32_t d3 = Sec(2024, 3, 3, 12), d4 = Sec(2024, 3, 4, 12);
    const fs::path a3 = makeDB(s1, "2024-03-03"), b3 = makeDB(s2, "2024-03-03"), a4 = makeDB(s1, "2024-03-04");
    InsertEvent(a4, {d4, 0, 9, "d4"});
    InsertEvent(a3, {d3 + 5, 0, 1, "a3 late"});
    InsertEvent(a3, {d3, 500, 2, "a3 early"});
    InsertEvent(b3, {d3 + 1, 0, 3, "b3"});
    InsertEvent(b3, {d3, 100, 4, ""});
    EXPECT_EQ(values(nullptr), (std::vector<std::string>{"", "a3 early", "b3", "a3 late", "d4"}));
}

// Searches keep storages.db's roots, the folder listings and the day databases' connections (with their
// statements) between them. With all of that kept, another handle records into a date read before and
// into a date made after, a storage is added and one is taken out of storages.db, a date is rebuilt and
// one recycled: each search gives what the files hold at its time.
TEST_F(EventSearch, WhatSearchesKeepNeverHidesLaterChangesOfTheStore)
{
    // The handle's 3 s settle time shortened, so that what is read is kept soon.
    constexpr std::chrono::milliseconds settle(40);
    delete handle->pStorageCache;
    auto* roots = new Utility::CStorageListCache(settle);
    handle->pStorageCache = roots;
    delete handle->pFolderCache;
    auto* folders = new Utility::CFolderListCache(64, settle);
    handle->pFolderCache = folders;

    // Another handle, as another process has it: the same storages, a recording location.
    struct Other {
        t_zerc_db_handle* db = nullptr;
        t_zerc_loc_handle* rec = nullptr;
        void release()
        {
            if (rec) {
                EXPECT_EQ(Zerc_CloseLocation(&rec), 0);
            }
            if (db) {
                EXPECT_EQ(Zerc_ReleaseDatabase(&db), 0);
            }
        }
        ~Other() { release(); }
    } other;
    const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
    ASSERT_EQ(Zerc_InitDatabase(&other.db, &init), 0);
    ASSERT_EQ(Zerc_SetStoragesDBPath(other.db, dir.path().c_str()), 0);
    for (const std::string& storage : {s1, s2})
        ASSERT_EQ(Zerc_ManageStorage(other.db, eZercStorageAdd, storage.c_str(), nullptr), 0);
    TZERC_LOC_OPENOPT o{};
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(o.szLocation, "LocCam01");
    o.dwFlags = ZERC_LOC_OPEN_RECORDING;
    ASSERT_EQ(Zerc_OpenLocation(other.db, &other.rec, &o), 0);
    const uint32_t noon = Sec(2024, 3, 3, 12);
    const fs::path a3 = makeDB(s1, "2024-03-03");
    InsertEvent(a3, {noon, 0, 1, "a3"});
    // The window's dates run from 03-02 to 03-04 (the zones' reach).
    const TZERC_OPER_BOUNDARY w = Window(noon - 1800, noon + 1800);
    const TZERC_EVENT_QUERY q = Query(&w);
    // Searched until a search reads neither storages.db nor a folder listing: everything is kept.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool kept = false;
    while (!kept && std::chrono::steady_clock::now() < deadline) {
        const uint64_t storageReads = roots->Kept(), listings = folders->Reads();
        ASSERT_EQ(values(&q), std::vector<std::string>{"a3"});
        kept = storageReads > 0 && roots->Kept() == storageReads && folders->Reads() == listings;
        if (!kept)
            std::this_thread::sleep_for(settle / 4);
    }
    ASSERT_TRUE(kept) << "storages.db's roots kept: " << roots->Kept() << ", listings read: " << folders->Reads();
    // storages.db is no longer read: what a fresh pool keeps after a search is the day database's.
    delete handle->pReadPool;
    handle->pReadPool = new Utility::CReadConnectionPool(&handle->tDBFunctions, 8, std::chrono::minutes(1));
    EXPECT_EQ(values(&q), std::vector<std::string>{"a3"});
    EXPECT_EQ(handle->pReadPool->IdleCount(), 1u) << "a3's connection is kept for the next search";

    // The other handle records into 03-03 (a3, open here) and into 03-04, which has no database yet: an
    // event at 12:10 UTC in UTC+14 is filed under 03-04.
    const TZERC_EVENT_RESULT recorded[] = {Event(int64_t(noon + 300) * 1000, 3600, 0, "other 03-03"),
                                           Event(int64_t(noon + 600) * 1000, 14 * 3600, 0, "other 03-04")};
    EXPECT_EQ(Zerc_InputEvents(other.rec, 2, recorded), 0) << log.dump();
    EXPECT_EQ(zerc_test::Query(a3.string(), "SELECT COUNT(*) FROM event")[0][0], "2");
    EXPECT_EQ(values(&q), (std::vector<std::string>{"a3", "other 03-03", "other 03-04"}));

    // A storage added by the other handle, with a date of its own.
    const std::string s3 = root("s3");
    ASSERT_EQ(Zerc_ManageStorage(other.db, eZercStorageAdd, s3.c_str(), nullptr), 0);
    other.release();
    InsertEvent(makeDB(s3, "2024-03-03"), {noon + 900, 0, 1, "s3"});
    // Date by date: 03-03's three databases, then 03-04.
    EXPECT_EQ(values(&q), (std::vector<std::string>{"a3", "other 03-03", "s3", "other 03-04"}));

    // a3 rebuilt (a fresh file renamed over it), s3 taken out of storages.db by hand.
    const fs::path fresh = fs::path(dir.path()) / "fresh" / "2024-03-03.db";
    fs::create_directories(fresh.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, fresh), 0);
    InsertEvent(fresh, {noon + 1, 0, 1, "a3 rebuilt"});
    fs::rename(fresh, a3);
    Exec(storagesDB(), "DELETE FROM storage WHERE path = " + Utility::QuoteSQLText(s3));
    EXPECT_EQ(values(&q), (std::vector<std::string>{"a3 rebuilt", "other 03-04"}));

    // 03-03 recycled.
    fs::remove_all(a3.parent_path().parent_path());
    EXPECT_EQ(values(&q), std::vector<std::string>{"other 03-04"});
}

TEST_F(EventSearch, NoDatabaseInRange)
{
    makeDB(s1, "2024-03-10");
    ZRESULT first = 0;
    const TZERC_OPER_BOUNDARY w = Window(Sec(2024, 3, 1, 10), Sec(2024, 3, 1, 11));
    const TZERC_EVENT_QUERY q = Query(&w);
    EXPECT_TRUE(search(&q, &first).empty());
    EXPECT_EQ(first, E_ZERC_NOT_FOUND);
}

// Each date's database holds one event at the same moment; which values come back tells the dates read.
TEST_F(EventSearch, DatesReadByClockAndZone)
{
    for (const char* date : {"2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05", "2024-03-06"})
        InsertEvent(makeDB(s1, date), {Sec(2024, 3, 4, 12), 0, 1, date});
    const TZERC_OPER_BOUNDARY utc = Window(Sec(2024, 3, 4, 10), Sec(2024, 3, 4, 14)),
                              local = Window(Sec(2024, 3, 4, 10), Sec(2024, 3, 4, 14), false, true),
                              camera = Window(Sec(2024, 3, 4, 10), Sec(2024, 3, 4, 14), true),
                              fromZero = Window(0, Sec(2024, 3, 4, 14)),
                              reversed = Window(Sec(2024, 3, 4, 14), Sec(2024, 3, 4, 10));
    const struct {
        const char* what;
        const TZERC_OPER_BOUNDARY* window;
        std::vector<std::string> values;
    } cases[] = {
        {"UTC: the day before and after too", &utc, {"2024-03-03", "2024-03-04", "2024-03-05"}},
        {"local: its dates only", &local, {"2024-03-04"}},
        {"camera: every date", &camera, {"2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05", "2024-03-06"}},
        {"from 0", &fromZero, {"2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05"}},
        {"end before start: nothing matches", &reversed, {}},
    };
    for (const auto& c : cases) {
        const TZERC_EVENT_QUERY q = Query(c.window);
        EXPECT_EQ(values(&q), c.values) << c.what;
    }
}

// The current generation (seconds form) made by the library.
TEST_F(EventSearch, ZoneFormsOfTheCurrentGeneration)
{
    const uint32_t t = Sec(2024, 3, 4, 12);
    InsertEvent(makeDB(s1, "2024-03-04"), {t, 0, 1, "seconds", 3600, 3600});
    std::vector<TZERC_EVENT_RESULT> raw;
    const auto got = search(nullptr, nullptr, &raw);
    ASSERT_EQ(got, (std::vector<Got>{{t, 0, 1, "seconds"}})) << log.dump();
    for (const TZERC_TIMEPOINT_TZDS* p : {&raw[0].tRecordTime, &raw[0].tCameraTime}) {
        EXPECT_EQ(p->wTimeZoneIndex, 44);
        EXPECT_EQ(p->wDaylightSavingHours, 1);
        EXPECT_EQ(p->nTimeZoneOffset, 3600);
        EXPECT_EQ(p->sDaylightSavingOffset, 3600);
        EXPECT_EQ(p->bOffsetFormGiven, 1);
    }
    EXPECT_EQ(log.countPrefix("RetrieveEventFromOneDB - DB: "), 0u) << log.dump();
}

// The earlier generations, made by the day-database generation scripts: zones in the index form, in the
// events' own columns or (events without zone columns) in their interval's, read through the joined
// statement, which leaves out an event whose interval is missing. Nothing is upgraded by a search.
TEST_F(EventSearch, ZoneFormsOfEarlierGenerations)
{
    const uint32_t t1 = 1709600010, t2 = 1709601010, t3 = 1709602000;  // 2024-03-05 in every script
    const std::vector<Got> all = {{t1, 0, 3, "motion"}, {t2, 250, 4, "door's open"}, {t3, 0, 5, "no interval"}};
    const std::vector<Got> withInterval(all.begin(), all.begin() + 2);
    const struct {
        const char* script;
        bool joined;
    } generations[] = {
        {"1-oldest.sql", true},
        {"2-no-event-zones.sql", true},
        {"3-no-interval-info.sql", false},
        {"4-zone-index-form.sql", false},
    };
    // The local record time of the first event: +3600 zone and one daylight hour (index 44, 1 hour).
    const TZERC_OPER_BOUNDARY local = Window(t1 + 7200 - 1, t1 + 7200 + 1, false, true);
    const TZERC_EVENT_QUERY localQuery = Query(&local);
    for (const auto& g : generations) {
        SCOPED_TRACE(g.script);
        const fs::path dir = fs::path(s1) / "2024-03-05" / "Cam01";
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path db = dir / "2024-03-05.db";
        Exec(db.string(), Slurp(fs::path(ZERC_DAYDB_GENERATIONS) / g.script));
        const std::string schema = zerc_test::Query(db.string(), "SELECT group_concat(sql) FROM sqlite_master")[0][0];
        log.clear();
        std::vector<TZERC_EVENT_RESULT> raw;
        const auto got = search(nullptr, nullptr, &raw);
        ASSERT_EQ(got, g.joined ? withInterval : all) << log.dump();
        // Only a database without zone columns in its events needs the joined statement.
        EXPECT_EQ(log.countPrefix("RetrieveEventFromOneDB - DB: " + db.string() + " prepare new stmt failed"),
                  g.joined ? 1u : 0u) << log.dump();
        EXPECT_EQ(log.countPrefix("RetrieveEventFromOneDB - DB: "), g.joined ? 1u : 0u) << log.dump();
        for (size_t n = 0; n < 2; ++n) {
            SCOPED_TRACE(got[n].value);
            const TZERC_TIMEPOINT_TZDS& rec = raw[n].tRecordTime;
            const TZERC_TIMEPOINT_TZDS& cam = raw[n].tCameraTime;
            EXPECT_EQ(rec.wTimeZoneIndex, 44);
            EXPECT_EQ(rec.wDaylightSavingHours, 1);
            EXPECT_EQ(rec.nTimeZoneOffset, 3600);
            EXPECT_EQ(rec.sDaylightSavingOffset, 3600);
            EXPECT_EQ(rec.bOffsetFormGiven, 1);
            EXPECT_EQ(cam.wTimeZoneIndex, 40);
            EXPECT_EQ(cam.wDaylightSavingHours, 0);
            EXPECT_EQ(cam.nTimeZoneOffset, 7200);
            EXPECT_EQ(cam.sDaylightSavingOffset, 0);
            EXPECT_EQ(cam.dwSec, rec.dwSec + 7200);
            EXPECT_EQ(cam.dwMSec, rec.dwMSec);
        }
        if (!g.joined) {
            EXPECT_EQ(raw[2].tRecordTime.wTimeZoneIndex, 36);
            EXPECT_EQ(raw[2].tRecordTime.nTimeZoneOffset, 10800);
        }
        // A local window finds the event by its own zone (or its interval's).
        log.clear();
        EXPECT_EQ(search(&localQuery), (std::vector<Got>{all[0]})) << log.dump();
        EXPECT_EQ(zerc_test::Query(db.string(), "SELECT group_concat(sql) FROM sqlite_master")[0][0], schema);
    }
}

TEST_F(EventSearch, IdsAndValues)
{
    const uint32_t t = Sec(2024, 3, 4, 12);
    const fs::path db = makeDB(s1, "2024-03-04");
    const char* injection = "it's; DROP TABLE event;--";
    InsertEvent(db, {t, 0, 1, "door1"});
    InsertEvent(db, {t + 1, 0, 1, "door2"});
    InsertEvent(db, {t + 2, 0, 2, injection});
    InsertEvent(db, {t + 3, 0, 5, "x"});
    InsertEvent(db, {t + 4, 0, 0x10005, "high bits"});  // only the low 16 bits of an id are compared
    std::vector<uint16_t> ids = {1, 2, 5};
    std::vector<const char*> vals = {"door2", injection, nullptr};
    const TZERC_EVENT_QUERY q = Query(nullptr, &ids, &vals), plain = Query(nullptr, &ids);
    EXPECT_EQ(values(&q), (std::vector<std::string>{"door2", injection, "x"}));
    EXPECT_EQ(values(&plain), (std::vector<std::string>{"door1", "door2", injection, "x"}));
    EXPECT_EQ(zerc_test::Query(db.string(), "SELECT COUNT(*) FROM event")[0][0], "5");
}

TEST_F(EventSearch, ChecksAndHandles)
{
    InsertEvent(makeDB(s1, "2024-03-04"), {Sec(2024, 3, 4, 12), 0, 1, "a"});
    InsertEvent(makeDB(s1, "2024-03-05"), {Sec(2024, 3, 5, 12), 0, 1, "b"});
    void* h = nullptr;
    TZERC_EVENT_QUERY bad = Query();
    bad.wSize = 40;
    t_zerc_loc_handle wrong;
    wrong.dwTag = ZERC_TAG_DB_HANDLE;
    EXPECT_EQ(Zerc_GetEventFirst(loc, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_GetEventFirst(&wrong, nullptr, &h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetEventFirst(loc, &bad, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(h, nullptr);
    ASSERT_EQ(Zerc_GetEventFirst(loc, nullptr, &h), 0);
    EXPECT_EQ(Zerc_GetEventFirst(loc, nullptr, &h), E_ZERC_NOT_NULL_HANDLE);
    TZERC_EVENT_RESULT r{};
    r.wSize = 48;
    EXPECT_EQ(Zerc_GetEventNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_GetEventNext(h, nullptr), ERR_INVALID_ARG);
    r.wSize = ZERC_SIZE_EVENT_RESULT;
    ASSERT_EQ(Zerc_GetEventNext(h, &r), 0);
    EXPECT_STREQ(r.pszValue, "a");
    EXPECT_EQ(Zerc_GetEventAbort(h), ERR_NOT_IMPLEMENT);
    ASSERT_EQ(Zerc_GetEventNext(h, &r), 0);  // Abort changed nothing
    EXPECT_STREQ(r.pszValue, "b");
    EXPECT_EQ(Zerc_GetEventNext(h, &r), E_ZERC_NOT_FOUND);
    EXPECT_EQ(Zerc_GetEventNext(h, &r), E_ZERC_NOT_FOUND);

    // A metadata handle is not an event handle, and the other way round.
    makeDB(s1, "2024-03-04");
    fs::path meta;
    ASSERT_EQ(InitAvailableMetaDB(handle, "Cam01", "", "2024-03-04", meta), 0);
    TZERC_METADATA_QUERY mq{};
    mq.wSize = ZERC_SIZE_METADATA_QUERY;
    mq.dwStartSec = Sec(2024, 3, 4);
    mq.dwEndSec = Sec(2024, 3, 4, 23);
    mq.dwType = 1;
    void* m = nullptr;
    ASSERT_EQ(Zerc_GetMetadataFirst(loc, &mq, &m), 0) << log.dump();
    EXPECT_EQ(Zerc_GetEventNext(m, &r), ERR_INVALID_HANDLE);
    TZERC_METADATA_RESULT mr{};
    mr.wSize = ZERC_SIZE_METADATA_RESULT;
    EXPECT_EQ(Zerc_GetMetadataNext(h, &mr), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetEventClose(&m), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetMetadataClose(&h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetMetadataClose(&m), 0);
    EXPECT_EQ(Zerc_GetEventClose(&h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Zerc_GetEventClose(&h), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetEventClose(nullptr), ERR_INVALID_ARG);
}

// What a recording location writes, the search reads back unchanged.
TEST_F(EventSearch, RoundTripThroughTheRecorder)
{
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(o.szLocation, "LocCam01");
    o.dwFlags = ZERC_LOC_OPEN_RECORDING;
    t_zerc_loc_handle* rec = nullptr;
    ASSERT_EQ(Zerc_OpenLocation(handle, &rec, &o), 0);
    locations.push_back(rec);
    const uint32_t t = Sec(2024, 3, 4, 12);
    TZERC_EVENT_RESULT in[3];
    const char* texts[] = {"it's; DROP TABLE event;--", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        in[i] = TZERC_EVENT_RESULT{};
        in[i].wSize = ZERC_SIZE_EVENT_RESULT;
        in[i].tRecordTime.dwSec = t + 86400 * uint32_t(2 - i);
        in[i].tRecordTime.dwMSec = 250;
        in[i].tRecordTime.wTimeZoneIndex = 44;  // index form: +3600
        in[i].tCameraTime = in[i].tRecordTime;
        in[i].dwEventID = uint32_t(i + 1);
        in[i].pszValue = texts[i];
    }
    ASSERT_EQ(Zerc_InputEvents(rec, 3, in), 0) << log.dump();
    std::vector<TZERC_EVENT_RESULT> raw;
    const auto got = search(nullptr, nullptr, &raw);
    EXPECT_EQ(got, (std::vector<Got>{{t, 250, 3, "c"}, {t + 86400, 250, 2, "b"}, {t + 2 * 86400, 250, 1, texts[0]}}));
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0].tRecordTime.nTimeZoneOffset, 3600);
    EXPECT_EQ(raw[0].tRecordTime.wTimeZoneIndex, 44);
}

// Rows are filed under the local date of their time, in zones from UTC-12 to UTC+14: a UTC window reads
// the dates its ends reach in those zones and no others. Each case's dates D-3 .. D+3 hold one event at
// the window's start, put there by hand, so that the values found tell the dates read. The writer files
// events at each end, 1 ms inside and 1 ms outside it, in the westernmost zone and in the easternmost
// (zone and daylight saving): the search finds those inside, wherever they were filed.
TEST_F(EventSearch, WindowEndsInTheFarthestZones)
{
    const int64_t hour = 3600 * 1000, day = 24 * hour;
    const struct {
        const char* what;
        int64_t start, end;       // ms from the case's midnight (UTC)
        int firstDate, lastDate;  // the dates read, in days from the case's date
    } cases[] = {
        {"an hour from noon: its date and the next", 12 * hour, 13 * hour - 1, 0, 1},
        {"from 1 ms before noon: the date before too", 12 * hour - 1, 13 * hour - 1, -1, 1},
        {"ending 1 ms before 10:00: its date and the one before", 9 * hour, 10 * hour - 1, -1, 0},
        {"ending at 10:00: the next date too", 9 * hour, 10 * hour, -1, 1},
        {"across midnight", 23 * hour + hour / 2, day + hour / 2, 0, 1},
        {"three days, the middle date read whole", -day, 2 * day - 1, -2, 2},
    };
    t_zerc_loc_handle* rec = recorder();
    const gr::date first(2024, 3, 4);
    for (size_t n = 0; n < sizeof cases / sizeof cases[0]; ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.what);
        const gr::date date = first + gr::days(long(10 * n));
        const int64_t midnight = int64_t(Sec(2024, 3, 4)) * 1000 + int64_t(10 * n) * day;
        const int64_t start = midnight + c.start, end = midnight + c.end;
        std::vector<std::string> want;
        for (int d = -3; d <= 3; ++d) {
            const std::string text = gr::to_iso_extended_string(date + gr::days(d));
            InsertEvent(makeDB(s1, text), {uint32_t(start / 1000), uint32_t(start % 1000), 1, text});
            if (d >= c.firstDate && d <= c.lastDate)
                want.push_back(text);
        }
        const struct { const char* name; int32_t zone; int16_t daylight; } zones[] = {
            {"west", -12 * 3600, 0}, {"east", 13 * 3600, 3600}};
        const struct { const char* name; int64_t at; bool in; } points[] = {
            {"start-1ms", start - 1, false}, {"start", start, true}, {"start+1ms", start + 1, true},
            {"end-1ms", end - 1, true},      {"end", end, true},     {"end+1ms", end + 1, false}};
        std::vector<std::string> names;
        std::vector<TZERC_EVENT_RESULT> events;
        for (const auto& z : zones)
            for (const auto& p : points)
                names.push_back(std::string(p.name) + " " + z.name);
        for (const auto& z : zones)
            for (const auto& p : points) {
                events.push_back(Event(p.at, z.zone, z.daylight, names[events.size()].c_str()));
                if (p.in)
                    want.push_back(names[events.size() - 1]);
            }
        ASSERT_EQ(Zerc_InputEvents(rec, uint32_t(events.size()), events.data()), 0) << log.dump();
        const TZERC_OPER_BOUNDARY w = WindowMs(start, end);
        const TZERC_EVENT_QUERY q = Query(&w);
        std::vector<std::string> got = values(&q);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(log.countPrefix("RetrieveEventFromOneDB"), 0u) << log.dump();
}

// A window on the record clock in UTC reads a day database through its record-time index over the
// window's seconds, by time and by ids (where SQLite would otherwise take the event-id index and read
// every event of those ids), and gets the rows of the plain text. Other windows keep to the plain texts.
TEST_F(EventSearch, RecordClockWindowsWalkTheRecordTimeIndex)
{
    const fs::path db = makeDB(s1, "2024-03-04");
    const uint32_t noon = Sec(2024, 3, 4, 12);
    const char* texts[] = {"door1", "door2", "motion"};
    for (uint32_t k = 0; k < 48; ++k)
        InsertEvent(db, {noon - 4 * 3600 + k * 600, k * 20, 1 + k % 5, texts[k % 3]});
    std::vector<uint16_t> ids = {1, 2, 5};
    std::vector<const char*> values = {"door1", "door2", nullptr};
    const TZERC_OPER_BOUNDARY w = WindowMs(int64_t(noon - 3600) * 1000 + 250, int64_t(noon + 3600) * 1000 + 500);
    const TZERC_EVENT_QUERY byTime = Query(&w), byIds = Query(&w, &ids, &values);
    for (const TZERC_EVENT_QUERY* q : {&byTime, &byIds}) {
        SCOPED_TRACE(q == &byTime ? "by time" : "by ids");
        EventQueryTexts t;
        GenEventQueryTexts(q, t);
        ASSERT_FALSE(t.ranged.empty());
        std::string plan;
        for (const auto& row : zerc_test::Query(db.string(), "EXPLAIN QUERY PLAN " + t.ranged))
            plan += row.back() + "\n";
        EXPECT_NE(plan.find("SEARCH event USING INDEX idx_ev_recordtime (recordtime>? AND recordtime<?)"),
                  std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN event"), std::string::npos) << plan;
        auto ranged = zerc_test::Query(db.string(), t.ranged, {w.tStart.dwSec, w.tEnd.dwSec, w.tStart.dwMSec, w.tEnd.dwMSec});
        auto plain = zerc_test::Query(db.string(), t.form);
        std::sort(ranged.begin(), ranged.end());
        std::sort(plain.begin(), plain.end());
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(ranged, plain);
        // Another window of the same shape has the same text: a kept connection runs it uncompiled.
        const TZERC_OPER_BOUNDARY later = WindowMs(int64_t(noon) * 1000 + 1, int64_t(noon + 60) * 1000 + 2);
        TZERC_EVENT_QUERY other = *q;
        other.ptBoundary = &later;
        EventQueryTexts u;
        GenEventQueryTexts(&other, u);
        EXPECT_EQ(u.ranged, t.ranged);
    }
    const TZERC_OPER_BOUNDARY camera = Window(noon - 3600, noon + 3600, true),
                              local = Window(noon - 3600, noon + 3600, false, true);
    for (const TZERC_OPER_BOUNDARY* other : {&camera, &local}) {
        const TZERC_EVENT_QUERY q = Query(other);
        EventQueryTexts t;
        GenEventQueryTexts(&q, t);
        EXPECT_TRUE(t.ranged.empty()) << t.ranged;
    }
}

// A day database made before the record-time index: a search reads it as it is (a reader writes
// nothing), the writer adds the index when it opens the database, and the answers stay the same. Where
// the index cannot be made (its name taken), the writer says so and records on, and the search reads the
// date whole.
TEST_F(EventSearch, DayDatabasesMadeBeforeTheRecordTimeIndex)
{
    const struct {
        const char* what;
        const char* date;
        const char* extra;
        bool indexed;
    } cases[] = {
        {"made before the index", "2024-03-04", "", true},
        {"the index's name taken", "2024-03-14", "CREATE TABLE idx_ev_recordtime(x);", false},
    };
    t_zerc_loc_handle* rec = recorder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fs::path(s1) / c.date / "Cam01";
        fs::create_directories(dir);
        const fs::path db = dir / (std::string(c.date) + ".db");
        // The schema as day databases had it: the four tables and the six indexes.
        std::string schema;
        for (const char* sql : aszCreateDBCmd)
            schema += std::string(sql) + ";";
        for (const char* sql : aszCreateSQLiteIDXCmd)
            schema += std::string(sql) + ";";
        Exec(db.string(), schema + "INSERT INTO info VALUES('zerc_version_major', '14');" + c.extra);
        const std::string indexed = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'idx_ev_recordtime'";
        ASSERT_EQ(zerc_test::Query(db.string(), indexed)[0][0], "0");
        gr::date day;
        ASSERT_TRUE(Utility::ReadDateText(c.date, day));
        const uint32_t noon = uint32_t((day - gr::date(1970, 1, 1)).days() * 86400 + 12 * 3600);
        for (uint32_t k = 0; k < 8; ++k)
            InsertEvent(db, {noon - 2400 + k * 600, 0, 1 + k % 3, "e" + std::to_string(k)});
        const std::string before = zerc_test::Query(db.string(), "SELECT group_concat(sql) FROM sqlite_master")[0][0];
        const TZERC_OPER_BOUNDARY w = Window(noon - 1800, noon + 1800);
        const TZERC_EVENT_QUERY q = Query(&w);
        const std::vector<Got> want = {
            {noon - 1800, 0, 2, "e1"}, {noon - 1200, 0, 3, "e2"}, {noon - 600, 0, 1, "e3"},
            {noon, 0, 2, "e4"},        {noon + 600, 0, 3, "e5"},  {noon + 1200, 0, 1, "e6"},
            {noon + 1800, 0, 2, "e7"}};
        EXPECT_EQ(search(&q), want) << log.dump();
        EXPECT_EQ(zerc_test::Query(db.string(), "SELECT group_concat(sql) FROM sqlite_master")[0][0], before);

        // The writer opens the date for an event outside the window.
        log.clear();
        const TZERC_EVENT_RESULT later = Event(int64_t(noon + 7200) * 1000, 0, 0, "later");
        EXPECT_EQ(Zerc_InputEvents(rec, 1, &later), 0) << log.dump();
        EXPECT_EQ(zerc_test::Query(db.string(), "SELECT COUNT(*) FROM event WHERE value = 'later'")[0][0], "1");
        EXPECT_EQ(zerc_test::Query(db.string(), indexed)[0][0], c.indexed ? "1" : "0");
        EXPECT_EQ(log.countPrefix("InitDB - DB: " + db.string() + " event time index not made"), c.indexed ? 0u : 1u)
            << log.dump();
        EXPECT_EQ(search(&q), want) << log.dump();
    }
}

// ---------------------------------------------------------------- metadata

void InsertSample(const fs::path& meta, const std::string& table, int64_t ms, const std::string& value)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(meta.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, ("INSERT INTO " + table + "(time, value) VALUES(?, ?)").c_str(), -1, &st, nullptr),
              SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_bind_int64(st, 1, ms);
    sqlite3_bind_blob(st, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

class MetadataSearch : public QueryFixture {
protected:
    // <storage>/<date>/Cam01/<date>.meta from the template.
    fs::path makeMeta(const std::string& storage, const std::string& date)
    {
        const fs::path dir = fs::path(storage) / date / "Cam01";
        fs::create_directories(dir);
        const fs::path meta = dir / (date + ".meta");
        EXPECT_EQ(InitMetaDB(handle, meta), 0);
        return meta;
    }
    struct Got {
        uint32_t sec, ms;
        std::string value;
        bool operator==(const Got& o) const { return sec == o.sec && ms == o.ms && value == o.value; }
    };
    std::vector<Got> search(uint64_t startMs, uint64_t endMs, uint32_t type = 1, ZRESULT* first = nullptr)
    {
        TZERC_METADATA_QUERY q{};
        q.wSize = ZERC_SIZE_METADATA_QUERY;
        q.dwStartSec = uint32_t(startMs / 1000);
        q.dwStartMSec = uint32_t(startMs % 1000);
        q.dwEndSec = uint32_t(endMs / 1000);
        q.dwEndMSec = uint32_t(endMs % 1000);
        q.dwType = type;
        std::vector<Got> out;
        void* h = nullptr;
        const ZRESULT sc = Zerc_GetMetadataFirst(loc, &q, &h);
        if (first)
            *first = sc;
        if (sc != ZERC_OK) {
            EXPECT_EQ(h, nullptr);
            return out;
        }
        TZERC_METADATA_RESULT r;
        for (;;) {
            std::memset(&r, 0, sizeof r);
            r.wSize = ZERC_SIZE_METADATA_RESULT;
            const ZRESULT n = Zerc_GetMetadataNext(h, &r);
            if (n != ZERC_OK) {
                EXPECT_EQ(n, E_ZERC_NOT_FOUND);
                break;
            }
            out.push_back({r.tTime.dwSec, r.tTime.dwMSec, std::string(reinterpret_cast<const char*>(r.pbyValue), r.dwValueLen)});
            if (out.size() > 10000)
                break;
        }
        EXPECT_EQ(Zerc_GetMetadataNext(h, &r), E_ZERC_NOT_FOUND);
        EXPECT_EQ(Zerc_GetMetadataClose(&h), 0);
        return out;
    }
};

TEST_F(MetadataSearch, Checks)
{
    makeMeta(s1, "2024-03-04");
    void* h = nullptr;
    TZERC_METADATA_QUERY q{};
    q.wSize = ZERC_SIZE_METADATA_QUERY;
    q.dwEndSec = Sec(2024, 3, 5);
    q.dwType = 3;
    EXPECT_EQ(Zerc_GetMetadataFirst(loc, nullptr, &h), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_GetMetadataFirst(loc, &q, &h), ERR_NOT_IMPLEMENT);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Zerc_GetMetadataFirst(loc, &q, nullptr), ERR_INVALID_ARG);
    q.dwType = 2;
    ASSERT_EQ(Zerc_GetMetadataFirst(loc, &q, &h), 0);
    TZERC_METADATA_RESULT r{};
    r.wSize = ZERC_SIZE_EVENT_RESULT;
    EXPECT_EQ(Zerc_GetMetadataNext(h, &r), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_GetMetadataClose(&h), 0);
    ZRESULT first = 0;
    EXPECT_TRUE(search(uint64_t(Sec(2024, 4, 1)) * 1000, uint64_t(Sec(2024, 4, 2)) * 1000, 1, &first).empty());
    EXPECT_EQ(first, E_ZERC_NOT_FOUND);
}

// Samples of today's epoch milliseconds (far above 32 bits) are found by a window around them.
TEST_F(MetadataSearch, MillisecondsOfRealTimes)
{
    const uint32_t now = uint32_t(time(nullptr));
    const std::string date = DateOf(now);
    const fs::path meta = makeMeta(s1, date);
    InsertSample(meta, "human", int64_t(now) * 1000 + 250, "now");
    InsertSample(meta, "human", int64_t(now) * 1000 + 20000, "later");
    EXPECT_EQ(search(uint64_t(now - 10) * 1000, uint64_t(now + 10) * 1000), (std::vector<Got>{{now, 250, "now"}}));
}

// Three storages of one date and a storage path with an apostrophe: one time order.
TEST_F(MetadataSearch, StoragesOfADateMerged)
{
    const std::string s3 = root("s'3");
    ASSERT_EQ(add(s3), 0);
    const uint32_t t = Sec(2024, 3, 4, 12);
    const fs::path a = makeMeta(s1, "2024-03-04"), b = makeMeta(s2, "2024-03-04"), c = makeMeta(s3, "2024-03-04");
    InsertSample(a, "cellmotion", int64_t(t) * 1000 + 3, "a3");
    InsertSample(b, "cellmotion", int64_t(t) * 1000 + 1, "b1");
    InsertSample(c, "cellmotion", int64_t(t) * 1000 + 2, "c2");
    InsertSample(c, "cellmotion", int64_t(t) * 1000 + 4, "c4");
    InsertSample(a, "human", int64_t(t) * 1000 + 5, "human");
    EXPECT_EQ(search(uint64_t(t) * 1000, uint64_t(t + 1) * 1000, 2),
              (std::vector<Got>{{t, 1, "b1"}, {t, 2, "c2"}, {t, 3, "a3"}, {t, 4, "c4"}}))
        << log.dump();
    EXPECT_EQ(log.countPrefix("Zerc_GetMetadataNext - attach DB"), 0u) << log.dump();
}

TEST_F(MetadataSearch, DatesReadAndOddSamples)
{
    const uint32_t t = Sec(2024, 3, 4, 12);
    for (const char* date : {"2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05", "2024-03-06"})
        InsertSample(makeMeta(s1, date), "human", int64_t(t) * 1000, date);
    EXPECT_EQ(search(uint64_t(Sec(2024, 3, 4, 10)) * 1000, uint64_t(Sec(2024, 3, 4, 14)) * 1000),
              (std::vector<Got>{{t, 0, "2024-03-03"}, {t, 0, "2024-03-04"}, {t, 0, "2024-03-05"}}));
    // Time 0 and an empty value come back, with a warning each.
    const fs::path meta = makeMeta(s2, "1970-01-01");
    InsertSample(meta, "human", 0, "zero");
    InsertSample(meta, "human", 5, "");
    log.clear();
    EXPECT_EQ(search(0, 10), (std::vector<Got>{{0, 0, "zero"}, {0, 5, ""}}));
    EXPECT_EQ(log.count("Zerc_GetMetadataNext - step db got invalid data"), 2u) << log.dump();
}

// A date whose first file cannot be read yields nothing, even with a readable file on another storage.
TEST_F(MetadataSearch, UnreadableFirstFileSkipsItsDate)
{
    const uint32_t t = Sec(2024, 3, 4, 12);
    const fs::path a = makeMeta(s1, "2024-03-04"), b = makeMeta(s2, "2024-03-04"), c = makeMeta(s1, "2024-03-05");
    InsertSample(b, "human", int64_t(t) * 1000, "b");
    InsertSample(c, "human", int64_t(t) * 1000 + 1, "c");
    { std::ofstream(a.string(), std::ios::trunc) << "not a database at all, long enough to be read as a header....."; }
    EXPECT_EQ(search(uint64_t(t - 60) * 1000, uint64_t(t + 60) * 1000), (std::vector<Got>{{t, 1, "c"}})) << log.dump();
    EXPECT_EQ(log.countPrefix("Zerc_GetMetadataNext - prepare stmt: "), 1u) << log.dump();
}

} // namespace
