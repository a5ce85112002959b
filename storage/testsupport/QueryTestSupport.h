#pragma once
// Shared helpers of the query tests: a handle with two storages, day databases made by the library and
// filled with rows through SQLite directly, a reading location handle, and drains of the query families.
#include "ProviderTestSupport.h"
#include "ZercDBHandle.h"
#include "ZercDBSchema.h"
#include "ZercQuery.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace zerc_test {

using namespace KRVN::SDK::Zerc;

// Seconds of a UTC date and time.
inline uint32_t Sec(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    const long days = (boost::gregorian::date(y, m, d) - boost::gregorian::date(1970, 1, 1)).days();
    return uint32_t(days * 86400 + h * 3600 + mi * 60 + s);
}

struct IntervalRow {
    uint32_t start, end;
    uint32_t startMs = 0, endMs = 0;
    int recording = 0;
    std::string name = "", meta = "";
    uint32_t status = 0;
    uint32_t serial = 0;      // 0: the next one
    int32_t zone = 3600;      // seconds form; the index form stores 44 for this
    int32_t daylight = 0;     // seconds (index form: hours)
    int32_t cameraShift = 7;  // camera clock = record clock + this
};

// Inserts through bound parameters, so that any text reaches the row exactly.
inline uint32_t InsertInterval(const fs::path& db, const IntervalRow& r)
{
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h,
                                 "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, "
                                 "endrecordtime, endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, "
                                 "startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, "
                                 "isrecording, name, status, meta) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                 -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(h);
    if (r.serial)
        sqlite3_bind_int64(st, 1, r.serial);
    else
        sqlite3_bind_null(st, 1);
    const int64_t v[] = {r.start, r.startMs, r.end, r.endMs, r.zone, r.daylight, int64_t(r.start) + r.cameraShift,
                         r.startMs, int64_t(r.end) + r.cameraShift, r.endMs, r.zone, r.daylight, r.recording};
    for (int i = 0; i < 13; ++i)
        sqlite3_bind_int64(st, 2 + i, v[i]);
    sqlite3_bind_text(st, 15, r.name.data(), int(r.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 16, r.status);
    sqlite3_bind_text(st, 17, r.meta.data(), int(r.meta.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(st);
    const uint32_t serial = uint32_t(sqlite3_last_insert_rowid(h));
    sqlite3_close(h);
    return serial;
}

inline void InsertMediaFile(const fs::path& db, uint32_t interval, const std::string& pathname, uint32_t start,
                            uint32_t end, uint32_t size, bool open = false)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h,
                                 "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, "
                                 "startrecordtimemsec, endrecordtime, endrecordtimemsec, startcameratime, "
                                 "startcameratimemsec, endcameratime, endcameratimemsec, filesize) "
                                 "VALUES(?,?,?,0,?,0,?,0,?,0,?)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(st, 1, interval);
    sqlite3_bind_text(st, 2, pathname.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, start);
    sqlite3_bind_int64(st, 5, start + 7);
    if (open) {
        sqlite3_bind_null(st, 4);
        sqlite3_bind_null(st, 6);
    } else {
        sqlite3_bind_int64(st, 4, end);
        sqlite3_bind_int64(st, 6, end + 7);
    }
    sqlite3_bind_int64(st, 7, size);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

inline std::string DateOf(uint32_t sec)
{
    return KRVN::SDK::Zerc::Utility::GetLocalDate(sec, 0, 0);
}

class QueryFixture : public HandleFixture {
protected:
    void SetUp() override
    {
        HandleFixture::SetUp();
        s1 = root("s1");
        s2 = root("s2");
        ASSERT_EQ(add(s1), 0);
        ASSERT_EQ(add(s2), 0);
        loc = reader("Cam01");
    }
    void TearDown() override
    {
        for (t_zerc_loc_handle*& l : locations)
            if (l) {
                EXPECT_EQ(Zerc_CloseLocation(&l), 0);
            }
        HandleFixture::TearDown();
    }
    // A location handle that only reads.
    t_zerc_loc_handle* reader(const std::string& name)
    {
        TZERC_LOC_OPENOPT o;
        std::memset(&o, 0, sizeof o);
        o.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::snprintf(o.szLocation, sizeof o.szLocation, "Loc%s", name.c_str());
        t_zerc_loc_handle* l = nullptr;
        EXPECT_EQ(Zerc_OpenLocation(handle, &l, &o), 0);
        locations.push_back(l);
        return l;
    }
    // <storage>/<date>/<folder>/<date>.db, made by the library; version 11 keeps zones in the index form.
    fs::path makeDB(const std::string& storage, const std::string& date, const std::string& folder = "Cam01",
                    int version = 14, const std::string& friendly = "")
    {
        const fs::path dir = fs::path(storage) / date / folder;
        fs::create_directories(dir);
        const fs::path db = dir / (date + ".db");
        EXPECT_EQ(Utility::CreateSQLiteDB(handle, db), 0);
        Exec(db.string(), "DELETE FROM info WHERE key = 'zerc_version_major'; INSERT INTO info VALUES('zerc_version_major', '" +
                              std::to_string(version) + "')");
        if (!friendly.empty())
            Exec(db.string(), "INSERT INTO info VALUES('friendly_name', '" + friendly + "')");
        return db;
    }

    std::vector<TZERC_LOC_TIMEINTERVAL_TZDS> intervals(const TZERC_OPER_BOUNDARY* window, ZRESULT* first = nullptr,
                                                       t_zerc_loc_handle* at = nullptr)
    {
        std::vector<TZERC_LOC_TIMEINTERVAL_TZDS> out;
        void* h = nullptr;
        const ZRESULT sc = Zerc_GetTimeIntervalFirst(at ? at : loc, window, &h);
        if (first)
            *first = sc;
        if (sc != ZERC_OK) {
            EXPECT_EQ(h, nullptr);
            return out;
        }
        TZERC_LOC_TIMEINTERVAL_TZDS r;
        for (;;) {
            std::memset(&r, 0xAB, sizeof r);
            r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
            const ZRESULT n = Zerc_GetTimeIntervalNext(h, &r);
            if (n != ZERC_OK) {
                EXPECT_EQ(n, E_ZERC_NOT_FOUND);
                break;
            }
            out.push_back(r);
            if (out.size() > 10000)
                break;
        }
        EXPECT_EQ(Zerc_GetTimeIntervalClose(&h), 0);
        EXPECT_EQ(h, nullptr);
        return out;
    }
    std::vector<uint32_t> starts(const TZERC_OPER_BOUNDARY* window, ZRESULT* first = nullptr)
    {
        std::vector<uint32_t> s;
        for (const auto& r : intervals(window, first))
            s.push_back(r.tStartRecord.dwSec);
        return s;
    }
    std::vector<TZERC_LOC_TIMEINTERVAL_INFO> full(const TZERC_TIMEINTERVAL_QUERY* query, ZRESULT* first = nullptr)
    {
        std::vector<TZERC_LOC_TIMEINTERVAL_INFO> out;
        void* h = nullptr;
        const ZRESULT sc = Zerc_GetFullTimeIntervalFirst(loc, query, &h);
        if (first)
            *first = sc;
        if (sc != ZERC_OK) {
            EXPECT_EQ(h, nullptr);
            return out;
        }
        TZERC_LOC_TIMEINTERVAL_INFO r;
        for (;;) {
            r.wSize = ZERC_SIZE_FULL_TIMEINTERVAL_RESULT;
            const ZRESULT n = Zerc_GetFullTimeIntervalNext(h, &r);
            if (n != ZERC_OK) {
                EXPECT_EQ(n, E_ZERC_NOT_FOUND);
                break;
            }
            out.push_back(r);
            if (out.size() > 10000)
                break;
        }
        EXPECT_EQ(Zerc_GetFullTimeIntervalClose(&h), 0);
        return out;
    }
    std::vector<std::string> mediaFiles(const TZERC_MEDIAFILE_QUERY& q, ZRESULT* first = nullptr)
    {
        std::vector<std::string> out;
        void* h = nullptr;
        const ZRESULT sc = Zerc_GetMediaFileFirst(loc, &q, &h);
        if (first)
            *first = sc;
        if (sc != ZERC_OK)
            return out;
        TZERC_LOC_MEDIAFILE_INFO r;
        r.wSize = ZERC_SIZE_MEDIAFILE_RESULT;
        ZRESULT n;
        while ((n = Zerc_GetMediaFileNext(h, &r)) != E_ZERC_NOT_FOUND) {
            out.push_back(n == ZERC_OK ? std::string(r.szPath) : "<too long>");
            EXPECT_EQ(r.wSize, ZERC_SIZE_MEDIAFILE_RESULT);
        }
        EXPECT_EQ(Zerc_GetMediaFileClose(&h), 0);
        return out;
    }
    static TZERC_OPER_BOUNDARY Window(uint32_t start, uint32_t end, bool camera = false, bool local = false)
    {
        TZERC_OPER_BOUNDARY w{};
        w.wSize = ZERC_SIZE_OPER_BOUNDARY;
        w.tStart = {start, 0};
        w.tEnd = {end, 0};
        w.bCameraTime = camera;
        w.bLocalTime = local;
        return w;
    }
    static TZERC_TIMEINTERVAL_QUERY Query64()
    {
        TZERC_TIMEINTERVAL_QUERY q{};
        q.wSize = ZERC_SIZE_TIMEINTERVAL_QUERY;
        return q;
    }

    std::string s1, s2;
    t_zerc_loc_handle* loc = nullptr;
    std::vector<t_zerc_loc_handle*> locations;
};

// Record starts a walk cannot page on, as SQL literals of a row's seconds and milliseconds: `inRange` is a
// second inside the recording. Each once made a reader meet the same row again and again (NULL: the same
// file reopened with no packets; text or blob: the recording from its start, endlessly).
struct UnpageableStart {
    const char* name;
    std::string sec, ms;
};
inline std::vector<UnpageableStart> UnpageableStarts(const std::string& inRange)
{
    return {
        {"NULL", "NULL", "0"},
        {"text", "'abc'", "0"},
        {"blob", "X'00FF'", "0"},
        {"fraction", inRange + ".5", "0"},
        {"beyond 32 bits", "4294967301", "0"},
        {"negative", "-5", "0"},
        {"zero", "0", "0"},
        {"NULL milliseconds", inRange, "NULL"},
        {"text milliseconds", inRange, "'x'"},
    };
}

// The statement that adds an interval row named 'bad' with the start `c` and the end `endSec` (whole seconds).
inline std::string InsertUnpageableInterval(const UnpageableStart& c, const std::string& endSec)
{
    return "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
           "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
           "cameratimezone, cameradlsaving, isrecording, name) VALUES(" +
           c.sec + ", " + c.ms + ", " + endSec + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'bad')";
}

} // namespace zerc_test
