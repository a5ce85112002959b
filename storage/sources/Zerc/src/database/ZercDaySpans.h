#pragma once
// How far the intervals of a day database reach on each clock, kept while the file is unchanged, so that
// a window query can pass over a database none of whose intervals can overlap it without reading it
// (a statement, its read transaction and its scan).
//
//   2024-03-04.db: intervals 00:00 .. 23:55 (record clock, UTC)
//   window 2024-03-05 10:00 .. 11:00 -> every interval ends before it: not read
//   window 2024-03-04 23:30 .. 2024-03-05 00:30 -> may overlap: read as before
//
// A span is the smallest start and the largest end of the interval rows for each of the four clocks a
// query can compare (record or camera, UTC or local, where local takes both zone forms' expressions, the
// same texts the queries use). It answers only for the file identity it was read under (device, inode,
// size, modification and change time) and only when those times were older than the settle time at the
// read, so that no later write can leave the file with the same identity. Only the closed form of the
// window test is covered (an interval still recording does not reach "now"): that is how every day but
// today is read, and today's database is never passed over. A span holding values other than whole
// numbers (a damaged row) never lets a database be passed over.
//
// The same statement counts the interval rows whose record start a walk cannot page on (kPageableStart),
// which the walks look for to log them: a database read with its span learnt, or whose kept span says it
// has none, needs no statement of its own for that.
//
// Cost: learning a span is one statement over the database's intervals, once per file identity.

#include "ZercReadPool.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

class CDaySpanCache {
public:
    CDaySpanCache(size_t capacity, std::chrono::milliseconds settle);
    CDaySpanCache(const CDaySpanCache&) = delete;
    CDaySpanCache& operator=(const CDaySpanCache&) = delete;

    // True when the database at `path`, whose identity is `identity` now, has a span read under that
    // identity and no interval row of it can overlap [startSec, endSec] on the chosen clock; an end
    // before the start asks for intervals covering the stretch, as the queries do.
    bool Outside(const std::string& path, const FileIdentity& identity, bool camera, bool local, uint32_t startSec,
                 uint32_t endSec) const;
    // Reads the span of the open database at `path` unless one is kept for `identity`, which must have
    // been read before `connection` reads the file. A failed read keeps nothing. `allPageable` (when
    // given) is set when the span just read, or the one kept for `identity` once settled, found every
    // interval row's record start one to page on; otherwise it is cleared.
    void Learn(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& path,
               const FileIdentity& identity, bool* allPageable = nullptr);
    // Whether a span kept for `identity`, read once the file had settled, found every interval row's
    // record start one to page on.
    bool AllPageable(const std::string& path, const FileIdentity& identity) const;

    // Spans read from databases so far (the benchmark's account of the work).
    uint64_t Reads() const;

private:
    struct Span {
        FileIdentity identity;
        bool settled;
        int64_t minStart[4]; // per clock: (camera ? 2 : 0) + (local ? 1 : 0)
        int64_t maxEnd[4];
        bool allPageable;
        mutable uint64_t used;
    };

    const size_t m_capacity;
    const std::chrono::milliseconds m_settle;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, Span> m_spans;
    mutable uint64_t m_clock = 0;
    uint64_t m_reads = 0;
};

}}}} // namespace KRVN::SDK::Zerc::Utility
