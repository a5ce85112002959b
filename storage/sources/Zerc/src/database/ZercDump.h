#pragma once
// Copy of a day database's recording rows into another (fresh) day database, row by row, through two
// open connections: used to rebuild a location's database after a recording error. Media files that were
// still being written get their real end from the file itself on the way (ZercRecovery.h); rows without
// a serial, or whose file gives no end, are left out with a warning. Rows are streamed, one in memory at a
// time; no transaction is opened on either side.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"

#include <string>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// True when all four tables were read through and the destination took every row that was not left out.
// `dbPath` is the source's file path: relative media paths of its rows lie in its folder.
ZERC_API bool DumpDB(const TQUERNASO_WORKING_FN* table, void* source, void* destination, const std::string& dbPath);

// One table each: the last status of the read loop (0x004c0000 when every row was read, else the first
// failing status). Rows the destination refused are counted in *refused when given.
ZERC_API ZRESULT DumpDBInterval(const TQUERNASO_WORKING_FN* table, void* source, void* destination,
                                uint32_t* refused = nullptr);
ZERC_API ZRESULT DumpDBMFDM(const TQUERNASO_WORKING_FN* table, void* source, void* destination,
                            const std::string& dbPath, uint32_t* refused = nullptr);
ZERC_API ZRESULT DumpDBEvent(const TQUERNASO_WORKING_FN* table, void* source, void* destination,
                             uint32_t* refused = nullptr);
ZERC_API ZRESULT DumpDBInfo(const TQUERNASO_WORKING_FN* table, void* source, void* destination,
                            uint32_t* refused = nullptr);

}}}} // namespace KRVN::SDK::Zerc::Utility
