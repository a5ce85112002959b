// Day-database dump: one streamed SELECT per table on the source, one INSERT per row on the destination.
#include "ZercDump.h"

#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercRecovery.h"
#include "ZercSQLCond.h"

#include <boost/filesystem/operations.hpp>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <algorithm>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// The variables of one row; every one is cleared before each fetch, so a NULL reads as 0 or as no text
// whatever the module leaves in a variable.
struct Row {
    explicit Row(const std::vector<uint32_t>& kinds) : kinds(kinds), numbers(kinds.size()), texts(kinds.size()) {}
    void Clear()
    {
        std::fill(numbers.begin(), numbers.end(), 0);
        std::fill(texts.begin(), texts.end(), nullptr);
    }
    void* Slot(size_t i) { return kinds[i] == ZERC_DB_COL_TEXT ? static_cast<void*>(&texts[i]) : &numbers[i]; }
    uint32_t U32(size_t i) const { return static_cast<uint32_t>(numbers[i]); }
    int32_t I32(size_t i) const { return static_cast<int32_t>(static_cast<uint32_t>(numbers[i])); }
    int32_t I16(size_t i) const { return static_cast<int16_t>(static_cast<uint16_t>(numbers[i])); }
    // A text as the inside of an SQL literal (apostrophes doubled).
    std::string Text(size_t i) const { return EscapeSQLText(texts[i] ? texts[i] : ""); }
    // A text as a whole SQL value: its quoted literal, or NULL.
    std::string Value(size_t i) const { return texts[i] ? QuoteSQLText(texts[i]) : std::string("NULL"); }

    std::vector<uint32_t> kinds;
    std::vector<uint64_t> numbers;  // each holds what the module stored for the column's kind
    std::vector<const char*> texts;
};

// What a table function does with one row: the INSERT text and the serial that names the row in the log,
// or an empty text to leave the row out (the function logs why).
using RowWriter = std::function<std::string(const Row& row, unsigned long long& serial)>;

ZRESULT DumpTable(const TQUERNASO_WORKING_FN* table, void* source, void* destination, const char* prefix,
                  const char* select, const std::vector<uint32_t>& kinds, const RowWriter& write, uint32_t* refused)
{
    void* stmt = nullptr;
    ZRESULT sc = DBStatus(table->pfCreateStmt(source, &stmt));
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("%s - Create Stmt: %x", prefix, unsigned(sc));
        if (stmt)
            table->pfReleaseStmt(&stmt);
        return sc;
    }
    Row row(kinds);
    row.Clear();
    if ((sc = DBStatus(table->pfPrepareStmt(stmt, select, std::strlen(select)))) != ZERC_OK) {
        ZERC_LOG_WARNING("%s - Prepare Stmt: %x", prefix, unsigned(sc));
    } else if ((sc = DBStatus(table->pfRunStmt(stmt))) != ZERC_OK) {
        ZERC_LOG_WARNING("%s - Run Stmt: %x", prefix, unsigned(sc));
    } else {
        for (size_t i = 0; i < kinds.size() && sc == ZERC_OK; ++i) {
            sc = DBStatus(table->pfBindResultCol(stmt, uint32_t(i + 1), kinds[i], 0, row.Slot(i)));
            if (sc != ZERC_OK)
                ZERC_LOG_WARNING("%s - BindResultCol%zu: %x", prefix, i + 1, unsigned(sc));
        }
        if (sc == ZERC_OK) {
            sc = DBStatus(table->pfPreFetchStmt(stmt));
            ZERC_LOG_MESSAGE("%s - Prefetch Stmt: %x", prefix, unsigned(sc));
            while (ZERC_SUCCEEDED(sc) && sc != ZERC_DB_NO_MORE_ROWS) {
                unsigned long long serial = 0;
                const std::string insert = write(row, serial);
                if (!insert.empty()) {
                    const ZRESULT written = DBStatus(table->pfExecute(destination, insert.c_str(), insert.size()));
                    if (written != ZERC_OK) {
                        // A row lost silently would make the rebuilt database look complete.
                        ZERC_LOG_WARNING("%s - insert serial: %llu refused scRet: %x", prefix, serial,
                                         unsigned(written));
                        if (refused)
                            ++*refused;
                    }
                }
                row.Clear();
                sc = DBStatus(table->pfFetchStmt(stmt));
            }
        }
    }
    const ZRESULT closed = DBStatus(table->pfReleaseStmt(&stmt));
    if (closed != ZERC_OK)
        ZERC_LOG_WARNING("%s - close Stmt: %x", prefix, unsigned(closed));
    return sc;
}

constexpr uint32_t I16 = ZERC_DB_COL_INT16, I32 = ZERC_DB_COL_INT32, I64 = ZERC_DB_COL_INT64, TXT = ZERC_DB_COL_TEXT;

} // namespace

ZRESULT DumpDBInterval(const TQUERNASO_WORKING_FN* table, void* source, void* destination, uint32_t* refused)
{
    static const char kPrefix[] = "CLocationImpl::CopyDBInterval";
    // The four descriptive columns travel too: the dump runs after every recording error, and without
    // them the names, states, metadata and protections of the live database would vanish. `status IS NULL`
    // keeps a NULL status apart from 0.
    return DumpTable(
        table, source, destination, kPrefix,
        "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
        "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
        "cameratimezone, cameradlsaving, isrecording, name, status IS NULL, status, meta, protectedid FROM timeinterval",
        {I32, I32, I32, I32, I32, I32, I16, I32, I32, I32, I32, I32, I16, I16, TXT, I16, I64, TXT, TXT},
        [&](const Row& r, unsigned long long& serial) -> std::string {
            serial = r.U32(0);
            if (serial == 0) {
                ZERC_LOG_WARNING("CLocationImpl::CopyDBInterval - Interval ID is NULL");
                return {};
            }
            const std::string status =
                r.U32(15) ? std::string("NULL") : std::to_string(static_cast<long long>(r.numbers[16]));
            return Format("INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                          "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, "
                          "endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, isrecording, name, status, "
                          "meta, protectedid) VALUES(%u, %u, %u, %u, %u, %d, %d, %u, %u, %u, %u, %d, %d, %u, %s, %s, %s, %s)",
                          r.U32(0), r.U32(1), r.U32(2), r.U32(3), r.U32(4), r.I32(5), r.I16(6), r.U32(7), r.U32(8),
                          r.U32(9), r.U32(10), r.I32(11), r.I16(12), r.U32(13), r.Value(14).c_str(), status.c_str(),
                          r.Value(17).c_str(), r.Value(18).c_str());
        },
        refused);
}

ZRESULT DumpDBMFDM(const TQUERNASO_WORKING_FN* table, void* source, void* destination, const std::string& dbPath,
                   uint32_t* refused)
{
    return DumpTable(
        table, source, destination, "CLocationImpl::CopyDBMFDM",
        "SELECT mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, "
        "endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize FROM "
        "mediafilediskmap",
        {I64, I32, TXT, I32, I32, I32, I32, I32, I32, I32, I32, I32},
        [&](const Row& r, unsigned long long& serial) -> std::string {
            serial = r.numbers[0];
            if (serial == 0 || !r.texts[2] || !*r.texts[2]) {
                ZERC_LOG_WARNING("CLocationImpl::CopyDBMFDM - MFSerial is zero or pathname is NULL");
                return {};
            }
            TZERC_TIMEPOINT endRecord{r.U32(5), r.U32(6)}, endCamera{r.U32(9), r.U32(10)};
            uint32_t size = r.U32(11);
            if (endRecord.dwSec == 0) {
                // Never closed: its real end comes from the file, or the row cannot be used; so does its size
                // (a row whose end was never written has none).
                const TZERC_TIMEPOINT startRecord{r.U32(3), r.U32(4)}, startCamera{r.U32(7), r.U32(8)};
                boost::filesystem::path media;
                if (ResolveRowMediaPath(dbPath, r.texts[2], media) != ZERC_OK ||
                    !ParseUnfinishMedia(media.string(), startRecord, startCamera, endRecord, endCamera))
                    return {};
                boost::system::error_code ec;
                const uintmax_t onDisk = boost::filesystem::file_size(media, ec);
                if (!ec && onDisk <= 0xFFFFFFFFu)
                    size = static_cast<uint32_t>(onDisk);
            }
            return Format("INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, "
                          "startrecordtimemsec, endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, "
                          "endcameratime, endcameratimemsec, filesize) VALUES(%llu, %u, '%s', %u, %u, %u, %u, %u, %u, %u, "
                          "%u, %u)",
                          serial, r.U32(1), r.Text(2).c_str(), r.U32(3), r.U32(4), endRecord.dwSec, endRecord.dwMSec,
                          r.U32(7), r.U32(8), endCamera.dwSec, endCamera.dwMSec, size);
        },
        refused);
}

ZRESULT DumpDBEvent(const TQUERNASO_WORKING_FN* table, void* source, void* destination, uint32_t* refused)
{
    return DumpTable(
        table, source, destination, "CLocationImpl::CopyDBEvent",
        "SELECT eventserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, cameratimemsec, "
        "cameratimezone, cameradlsaving, eventid, value FROM event",
        {I32, I32, I32, I32, I16, I32, I32, I32, I16, I32, TXT},
        [&](const Row& r, unsigned long long& serial) -> std::string {
            serial = r.U32(0);
            if (!r.texts[10]) {
                ZERC_LOG_WARNING("CLocationImpl::CopyDBEvent - EventValue is NULL");
                return {};
            }
            return Format("INSERT INTO event(eventserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, "
                          "cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES(%u, %u, "
                          "%u, %d, %d, %u, %u, %d, %d, %u, '%s')",
                          r.U32(0), r.U32(1), r.U32(2), r.I32(3), r.I16(4), r.U32(5), r.U32(6), r.I32(7), r.I16(8),
                          r.U32(9), r.Text(10).c_str());
        },
        refused);
}

ZRESULT DumpDBInfo(const TQUERNASO_WORKING_FN* table, void* source, void* destination, uint32_t* refused)
{
    return DumpTable(
        table, source, destination, "CLocationImpl::CopyDBInfo", "SELECT key, value FROM info", {TXT, TXT},
        [&](const Row& r, unsigned long long&) -> std::string {
            if (!r.texts[0] || !r.texts[1]) {
                ZERC_LOG_WARNING("CLocationImpl::CopyDBInfo - key or value is NULL");
                return {};
            }
            return Format("INSERT INTO info(key, value) VALUES('%s', '%s')", r.Text(0).c_str(), r.Text(1).c_str());
        },
        refused);
}

namespace {

// The serials the source has given are never given again by the destination: its sequences start after the
// source's (and after every interval serial a media-file row names, whose interval may be gone). A fresh
// file's sequences would start after its largest copied row, handing out the serials of deleted rows.
bool KeepSequences(const TQUERNASO_WORKING_FN* table, void* source, void* destination)
{
    static const struct { const char* name; const char* largest; } kTables[] = {
        {"timeinterval", "MAX(IFNULL((SELECT MAX(intervalserial) FROM timeinterval), 0), "
                         "IFNULL((SELECT MAX(intervalserial) FROM mediafilediskmap), 0)"},
        {"mediafilediskmap", "MAX(0, IFNULL((SELECT MAX(mfserial) FROM mediafilediskmap), 0)"},
    };
    for (const auto& t : kTables) {
        uint64_t given = 0;
        const std::string withSequence = std::string("SELECT ") + t.largest + ", IFNULL((SELECT seq FROM sqlite_sequence "
                                         "WHERE name = '" + t.name + "'), 0))";
        // A database made without AUTOINCREMENT has no sequence table: its rows alone tell.
        if (GetQWORDValueFromDB(table, source, withSequence.c_str(), &given) != ZERC_OK &&
            GetQWORDValueFromDB(table, source, (std::string("SELECT ") + t.largest + ")").c_str(), &given) != ZERC_OK) {
            ZERC_LOG_WARNING("DumpDB - the serials of %s cannot be read", t.name);
            return false;
        }
        const std::string n = std::to_string(given), name = std::string("'") + t.name + "'";
        const std::string statements[] = {
            "UPDATE sqlite_sequence SET seq = " + n + " WHERE name = " + name + " AND seq < " + n,
            "INSERT INTO sqlite_sequence(name, seq) SELECT " + name + ", " + n + " WHERE NOT EXISTS (SELECT 1 FROM "
            "sqlite_sequence WHERE name = " + name + ")",
        };
        for (const std::string& sql : statements)
            if (DBStatus(table->pfExecute(destination, sql.c_str(), sql.size())) != ZERC_OK) {
                ZERC_LOG_WARNING("DumpDB - the sequence of %s not written", t.name);
                return false;
            }
    }
    return true;
}

} // namespace

bool DumpDB(const TQUERNASO_WORKING_FN* table, void* source, void* destination, const std::string& dbPath)
{
    if (!table || !source || !destination || dbPath.empty()) {
        ZERC_LOG_WARNING("DumpDB - invalid argument");
        return false;
    }
    uint32_t refused = 0;
    if (ZERC_FAILED(DumpDBInterval(table, source, destination, &refused)) ||
        ZERC_FAILED(DumpDBMFDM(table, source, destination, dbPath, &refused)) ||
        ZERC_FAILED(DumpDBEvent(table, source, destination, &refused)) ||
        ZERC_FAILED(DumpDBInfo(table, source, destination, &refused)) || !KeepSequences(table, source, destination))
        return false;
    if (refused) {
        ZERC_LOG_WARNING("DumpDB - the destination refused %u rows", refused);
        return false;
    }
    return true;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
