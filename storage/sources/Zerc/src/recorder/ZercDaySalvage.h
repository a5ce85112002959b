#pragma once
// The rows of a damaged day database that SQLite can still read, copied into a fresh one before the
// damaged file is set aside: a day's recordings are not given up for one bad page.
//
// Each table is read in serial (rowid) order. Where a read fails, the walk looks for the first serial past
// the damage it can read again (serials are probed ever further ahead, then narrowed down) and goes on from
// there; a table whose every probe fails is given up. Intervals that no readable interval row stands for
// but readable file rows name are made again from those rows (first start to last end), so that their
// files play. Counts of what was copied and what could not be read are logged per table.
//
// Example: page 4 of a day database (the interval table of a small day) overwritten: the five file rows
// and their events are copied, interval 1 is made from its five file rows, and the log says that the
// interval table could not be read.

#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

namespace KRVN { namespace SDK { namespace Zerc {

struct SalvageCounts {
    uint64_t copied = 0;         // rows written into the fresh database
    uint64_t refused = 0;        // rows read but refused by the fresh database
    uint64_t damagedRanges = 0;  // runs of serials that could not be read (stepped over)
    uint64_t damagedSerials = 0; // serials in those runs (rows lost at most)
    bool unreadable = false;     // the table (or the rest of it) could not be read at all
};

struct SalvageReport {
    SalvageCounts intervals, files, events, info;
    uint64_t intervalsMade = 0;  // intervals made again from their file rows
};

// Copies into `fresh` (a new day database of the current schema, no rows) what can be read of `damaged`,
// in one transaction of `fresh`. False when `fresh` could not be written (it then holds no salvaged row);
// a damaged file nothing can be read of gives true and counts that say so.
ZERC_API bool SalvageDayDB(const boost::filesystem::path& damaged, const boost::filesystem::path& fresh,
                           SalvageReport& report);

}}} // namespace KRVN::SDK::Zerc
