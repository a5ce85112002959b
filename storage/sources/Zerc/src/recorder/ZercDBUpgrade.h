#pragma once
// Day databases written by earlier versions of the library, and day databases that cannot be used:
// the schema check that brings every earlier generation to the current schema (in one transaction, so
// that a crash leaves the file either untouched or fully upgraded), its single upgrade steps, and the
// moving aside of a file under a name that is not taken yet.
//
// Generations, oldest first: tables without AUTOINCREMENT (no sqlite_sequence); event rows without zone
// columns (no index idx_ev_eventid); intervals without name, status and meta; zone columns in the index
// form (version "zerc_version_major" missing or not above 11).

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace KRVN { namespace SDK { namespace Zerc {

// Rebuilds the four tables of an oldest-kind database in the current form, keeping their rows.
ZERC_API ZRESULT UpdateDBTable(const TQUERNASO_WORKING_FN* table, void* connection);
// Adds the event zone columns, fills them from the intervals, and creates idx_ev_eventid when asked.
ZERC_API ZRESULT AddEventTableTZCol(const TQUERNASO_WORKING_FN* table, void* connection, bool createIndex);
// Adds the interval columns name, status and meta.
ZERC_API ZRESULT AddTimeintervalTableInfoCol(const TQUERNASO_WORKING_FN* table, void* connection);
// Converts zones in the index form to seconds unless the database holds seconds already.
ZERC_API bool UpdateTZDSToOffset(const TQUERNASO_WORKING_FN* table, void* connection);

enum class EDayDBCheck {
    Good,        // current schema (upgraded and stamped with version 14 when it was older)
    Bad,         // no usable day database: its content or an upgrade step failed (nothing was changed)
    Unavailable  // could not be looked at now (busy, locked, I/O): nothing was changed, try again later
};

// The schema check of an existing day database on a connection of its own. Every upgrade step and the
// version stamp run in one transaction that is committed once; on any failure it is rolled back. An
// oldest-kind database is first copied to "<path>.old". `status` is the failure's status (0 when good).
ZERC_API EDayDBCheck CheckDayDB(const TQUERNASO_WORKING_FN* table, const boost::filesystem::path& dbPath,
                                ZRESULT& status);

// Whether a status of the database module says that the file could not be reached now (busy, locked,
// I/O, full, no memory, cannot open), rather than that its content is unusable.
ZERC_API bool IsDBUnavailable(ZRESULT status);

// Gives `path` a further name "<path><suffix>" or "<path><suffix>.<n>" (n = 1, 2, ...), never replacing an
// existing file; with `firstPlain` false the first candidate is already "<suffix>.1". With `keep` the file
// stays under its name as well (a hard link); otherwise it is moved (its "-journal" goes along). False
// with `error` set when no name could be given; the file is then where it was.
ZERC_API bool NameAside(const boost::filesystem::path& path, const std::string& suffix, bool firstPlain, bool keep,
                        boost::filesystem::path& aside, std::string& error);

}}} // namespace KRVN::SDK::Zerc
