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
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/filesystem/path.hpp>

#include <string>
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

bool TimeintervalInfoDescendingCompare(const tZercQueryTimeIntervalInfo& a, const tZercQueryTimeIntervalInfo& b);
bool TimeintervalInfoDescendingCompareV2(const tZercQueryFullTimeIntervalInfo& a,
                                         const tZercQueryFullTimeIntervalInfo& b);
bool MediaFileCompareWithAscending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b);
bool MediaFileCompareWithDescending(const t_retrival_file_result_V2& a, const t_retrival_file_result_V2& b);
// Whether a date text is today's local date (through the today source).
bool IsToday(const std::string& date);

}}}} // namespace KRVN::SDK::Zerc::Utility
