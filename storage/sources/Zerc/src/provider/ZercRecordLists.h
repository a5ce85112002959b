#pragma once
// The interval rows or media-file rows of many day databases read into one list sorted by start time.
// The callers supply the statement texts; the columns must come in the order given below. Both list
// functions append to the caller's list and sort all of it, earlier content included.
//
//   intervals:   SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime,
//                endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec,
//                endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, isrecording FROM ...
//   media files: SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime,
//                endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec,
//                filesize, <'1' while recording else '0'> FROM mediafilediskmap ...

#include "QUERNA_SQLite.h"
#include "ZercSQLCond.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

struct tZercQueryTimeIntervalInfo {
    std::string database;            // day database the row comes from
    uint32_t reserved = 0;
    TZERC_TIMEPOINT_TZDS startRecord{}; // record clock; both ends carry the record zone block
    TZERC_TIMEPOINT_TZDS endRecord{};
    TZERC_TIMEPOINT_TZDS startCamera{}; // camera clock; both ends carry the camera zone block
    TZERC_TIMEPOINT_TZDS endCamera{};
    uint32_t intervalSerial = 0;
    uint64_t intervalID = 0;         // composed by the consumers from the database and the serial
    uint16_t isRecording = 0;
};

struct tZercQueryFullTimeIntervalInfo : tZercQueryTimeIntervalInfo {
    std::string name;
    uint32_t status = 0;
    std::string meta;
};

struct t_retrival_file_result_V2 {
    std::string path;                // absolute: a relative pathname is joined to the database's folder
    TZERC_TIMEPOINT startRecord{};
    TZERC_TIMEPOINT endRecord{};
    TZERC_TIMEPOINT startCamera{};
    TZERC_TIMEPOINT endCamera{};
    uint32_t isRecording = 0;
    uint32_t fileSize = 0;
};

// Today's database (named after today's date) is read with `todaySql`, the others with `otherSql`; a
// database that cannot be opened contributes nothing. 0x80431905 when the whole list is empty.
ZRESULT GetIntervalList(const TQUERNASO_WORKING_FN* table, const std::vector<boost::filesystem::path>& databases,
                        const std::string& todaySql, const std::string& otherSql,
                        std::vector<tZercQueryTimeIntervalInfo>& list, bool ascending);
ZRESULT GetMediaFileList(const TQUERNASO_WORKING_FN* table, const std::vector<boost::filesystem::path>& databases,
                         const std::string& sql, std::vector<t_retrival_file_result_V2>& list, bool ascending);

// The statement heads of the column orders above; the interval texts form adds name, status and meta.
extern const char* const kIntervalSelect;
extern const char* const kIntervalTextsSelect;
extern const char* const kMediaFileSelect;

// kPageableStart (ZercSQLCond.h): the condition every walk puts on the rows it pages through.

// Logs the rows a walk passes over for want of a pageable start: each row once for the holder's life, and
// a database only looked at again once its file changed.
class CUnpageableRows {
public:
    // The rows of `table` ("timeinterval" or "mediafilediskmap") in the open database, within `scope` (a
    // condition of the library's own, or empty); `who` names the walk in the log.
    void Report(const TQUERNASO_WORKING_FN* fn, void* connection, const std::string& database, const char* table,
                const std::string& scope, const char* who);

private:
    std::map<std::string, std::pair<int64_t, int64_t>> m_looked; // database, table and scope: time and size
    std::set<std::string> m_logged;                              // database, table and serial
};

// The interval rows of a statement that has run, in the column order above (with texts: name, status and
// meta after isrecording; with `formColumn` the database's major version after those, which gives the
// zone form row by row instead of `offsetForm`). Each row carries its database and both zone blocks in
// both forms; with texts, the serial stands in the id until the id is composed.
class CIntervalRowReader {
public:
    CIntervalRowReader(const TQUERNASO_WORKING_FN* table, void* stmt, const std::string& database, bool offsetForm,
                       bool withTexts = false, bool formColumn = false);
    // The next row; false after the last one or when a fetch fails (Status() tells which).
    bool Next(tZercQueryFullTimeIntervalInfo& row);
    ZRESULT Status() const { return m_status; }

private:
    const TQUERNASO_WORKING_FN* m_table;
    void* m_stmt;
    std::string m_database;
    bool m_offsetForm, m_withTexts, m_formColumn, m_started = false;
    ZRESULT m_status = ZERC_OK;
    uint32_t m_serial = 0, m_v[8] = {}, m_textStatus = 0;
    int32_t m_recordZone = 0, m_cameraZone = 0;
    int16_t m_recordDaylight = 0, m_cameraDaylight = 0;
    uint16_t m_recording = 0;
    const char* m_name = nullptr;
    const char* m_meta = nullptr;
    int64_t m_version = 0;
};

// One media-file row as the statement gives it; the texts are valid until the next fetch.
struct MediaFileRow {
    uint64_t serial = 0;
    const char* pathname = nullptr;
    const char* recording = nullptr; // '1' while recording
    TZERC_TIMEPOINT startRecord{}, endRecord{}, startCamera{}, endCamera{};
    uint32_t fileSize = 0;
};

// The media-file rows of a statement that has run, in the column order above; without the size the
// statement leaves out the filesize column.
class CMediaFileRowReader {
public:
    CMediaFileRowReader(const TQUERNASO_WORKING_FN* table, void* stmt, bool withSize = true);
    bool Next(MediaFileRow& row);
    ZRESULT Status() const { return m_status; }

private:
    const TQUERNASO_WORKING_FN* m_table;
    void* m_stmt;
    bool m_withSize, m_started = false;
    ZRESULT m_status = ZERC_OK;
    MediaFileRow m_row;
    uint32_t m_v[9] = {};
};

// Runs `sql` on an open connection and hands its first media-file row to `take`, nullptr when it gives
// none; a statement that cannot be made, prepared, run or fetched is logged as `who`'s, with the
// database, and `take` is not called. Answers the status of the last step. `values` (`count` of them) are
// bound to the text's parameters "?1" on.
ZRESULT FirstMediaFileRow(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& database,
                          const std::string& sql, const char* who, const std::function<void(const MediaFileRow*)>& take,
                          const int64_t* values = nullptr, int count = 0);

// Rows sorted by their record start, ascending or descending; equal starts keep their order.
template <class Row>
void SortByStart(std::vector<Row>& rows, bool ascending)
{
    auto before = [](const TZERC_TIMEPOINT_TZDS& a, const TZERC_TIMEPOINT_TZDS& b) {
        return a.dwSec < b.dwSec || (a.dwSec == b.dwSec && a.dwMSec < b.dwMSec);
    };
    auto order = [&](const Row& a, const Row& b) {
        return ascending ? before(a.startRecord, b.startRecord) : before(b.startRecord, a.startRecord);
    };
    // Rows mostly come in the order they were recorded: then there is nothing to move.
    if (!std::is_sorted(rows.begin(), rows.end(), order))
        std::stable_sort(rows.begin(), rows.end(), order);
}

bool MediaFileCompareWithAscending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b);
bool MediaFileCompareWithDescending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b);
// Whether a date text is today's local date (through the today source).
bool IsToday(const std::string& date);

}}}} // namespace KRVN::SDK::Zerc::Utility
