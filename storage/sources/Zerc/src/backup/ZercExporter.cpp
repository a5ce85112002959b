// The exporter: opens every location of its entries for reading, cuts each one's span (or its event
// windows) into boundaries and hands out the packets of one location after another through the plain
// retrieval, with byte totals and a progress percentage.
#include "ZercBackup.h"
#include "ZercEventQuery.h"
#include "ZercQuery.h"
#include "ZercRetrieval.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <utility>

namespace KRVN { namespace ZERC {

using namespace KRVN::SDK::Zerc;

namespace {

using Boundary = std::pair<TZERC_TIMEPOINT, TZERC_TIMEPOINT>;

// Orders by seconds and then by milliseconds, so 10.500 comes before 11.000. Two equal times are
// not earlier in either direction. The sort in GenBoundaryListByEventCond needs that strictness,
// and its merge relies on the equal case to join windows that touch.
bool Earlier(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec != b.dwSec ? a.dwSec < b.dwSec : a.dwMSec < b.dwMSec;
}

// Whole seconds since 1970 of a time text; false for a text that is no date and time.
bool GetUTCTime(const std::string& text, uint32_t& seconds)
{
    using namespace boost::posix_time;
    try {
        // Throws on text it cannot parse. The catch below turns that into false, which Init
        // reports as ERR_INVALID_ARG.
        const ptime t = time_from_string(text);
        if (t.is_not_a_date_time() || t.is_infinity())
            return false;
        // The integer division drops the fraction: 10:00:00.9 becomes 10:00:00. Init adds 999 ms
        // to the end of a span, so the last second is still covered in full.
        const long long s = (t - ptime(boost::gregorian::date(1970, 1, 1))).total_microseconds() / 1000000;
        if (s < 0) {
            ZERC_LOG_WARNING("GetUTCTime - time duration is negative");
            seconds = 0xFFFFFFFFu;
        } else {
            // Times are kept in 32 bits. A date past early 2106 is held at 0xFFFFFFFF instead of
            // wrapping round to a time near 1970.
            seconds = s > 0xFFFFFFFFLL ? 0xFFFFFFFFu : uint32_t(s);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Reading state of one location. It owns both handles but has no destructor, so they must be
// closed through CloseLocationState. That is also what lets Init move a filled state into the list
// without the local variable closing the handles when it goes out of scope.
struct t_zerc_export_location_info {
    t_zerc_loc_handle* location = nullptr;
    std::string name;
    t_zerc_retrieval_handle* retrieval = nullptr;
    // Holds the packet read last. After Init it is the first packet of the location, read ahead
    // and not yet handed out.
    TZERC_RETRIEVAL_PACKET packet{};
    uint64_t size = 0;
    // Spans still to be read, in time order. The front one is what the retrieval is open on, and
    // it is popped once it is exhausted.
    std::deque<Boundary> boundaries;
    uint8_t localTime = 0;
};

// Init opens all locations and reads one packet ahead in each; GetPacket then drains the list from
// the back, so with entries A and B the packets of B come first. The database handle is borrowed
// and is not released here.
class CExporterImp {
public:
    ~CExporterImp() { ReleaseAllHandles(); }

    ZRESULT Init(void* db, const std::vector<t_zerc_export_init_info_v2>& entries, const TEXPORT_EVENT_COND* condition,
                 ExportStatusCallback callback, void* user);
    ZRESULT GetPacket(t_export_packet* packet);
    void ReleaseAllHandles();

    uint64_t TotalSize() const { return m_totalSize; }
    uint64_t CurrentSize() const { return m_currentSize; }
    // Gives back the text exactly as the caller passed it to Init, not a parsed time. The first
    // entry with this name wins, and an unknown name gives an empty string. The entries are gone
    // after ReleaseAllHandles, so a failed setup leaves nothing to find.
    std::string StartTime(const std::string& location) const
    {
        for (const t_zerc_export_init_info_v2& e : m_entries)
            if (e.location == location)
                return e.start;
        return std::string();
    }
    std::string EndTime(const std::string& location) const
    {
        for (const t_zerc_export_init_info_v2& e : m_entries)
            if (e.location == location)
                return e.end;
        return std::string();
    }

private:
    static ZRESULT OpenLocation(t_zerc_db_handle* db, const t_zerc_export_init_info_v2& entry,
                                t_zerc_loc_handle*& handle);
    static ZRESULT RetrievePacketFirst(t_zerc_loc_handle* location, const TZERC_TIMEPOINT& start,
                                       const TZERC_TIMEPOINT& end, uint8_t local, t_zerc_retrieval_handle*& retrieval);
    static void GenBoundaryListByEventCond(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                           const t_zerc_export_init_info_v2& entry,
                                           const TEXPORT_EVENT_COND& condition, t_zerc_export_location_info& state);
    static void CloseLocationState(t_zerc_export_location_info& state);
    // Without a callback this does nothing. The data pointer refers to a local variable of the
    // sender, so a callback that needs the value later must copy it before returning.
    void Send(const char* text, e_export_status status, void* data)
    {
        if (m_callback)
            m_callback(m_user, 0, text, status, data, nullptr);
    }

    // False until the first GetPacket. It keeps that call from advancing, which would lose the
    // packet Init has read ahead.
    bool m_hasCurrent = false;  // the last entry of the list is current
    t_zerc_db_handle* m_db = nullptr;
    std::vector<t_zerc_export_location_info> m_locations;
    std::vector<t_zerc_export_init_info_v2> m_entries;
    ExportStatusCallback m_callback = nullptr;
    void* m_user = nullptr;
    // Sum of the dwPacketLength values handed out, while the total comes from
    // Zerc_GetLocationSize. The two are counted differently and need not meet at the end.
    uint64_t m_currentSize = 0;
    uint64_t m_totalSize = 0;
    uint8_t m_percentage = 0;
};

// Opens with flags 0, where the importer's WriteOpen uses 3. At most 64 characters of the name are
// copied, the same cut that Init makes for the name it reports.
ZRESULT CExporterImp::OpenLocation(t_zerc_db_handle* db, const t_zerc_export_init_info_v2& entry,
                                   t_zerc_loc_handle*& handle)
{
    handle = nullptr;
    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strncpy(open.szLocation, entry.location.c_str(), 64);
    open.dwFlags = 0;
    return Zerc_OpenLocation(db, &handle, &open);
}

// Opens a retrieval on one boundary. The query takes a start and a length, so the end is first
// turned into a length. The handle is overwritten, so a caller must close the previous retrieval
// before calling again.
ZRESULT CExporterImp::RetrievePacketFirst(t_zerc_loc_handle* location, const TZERC_TIMEPOINT& start,
                                          const TZERC_TIMEPOINT& end, uint8_t local,
                                          t_zerc_retrieval_handle*& retrieval)
{
    TZERC_RETRIEVAL_QUERY q;
    std::memset(&q, 0, sizeof q);
    q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
    q.bCameraTime = 0;
    q.bLocalTime = local;
    q.ptStart = &start;
    q.dwTrackMask = 0xFFFFFFFFu;
    q.dwMode = 1;
    TZERC_TIMEPOINT length = Utility::GenerateLastTime(start, end);
    // A length of 0.0 means "open end" to the retrieval: a window of one instant must stay one instant.
    if (length.dwSec == 0 && length.dwMSec == 0)
        length.dwMSec = 1;
    q.dwLengthSec = length.dwSec;
    q.dwLengthMSec = length.dwMSec;
    retrieval = nullptr;
    return Zerc_RetrievePacketFirst(location, &q, &retrieval, nullptr);
}

// Finds the events inside the span, widens each into a window and merges the windows into
// state.boundaries. With 5 s before and 10 s after, events at 100, 108 and 200 give 95-110,
// 103-118 and 195-210, which become 95-118 and 195-210. A window may reach outside the span, since
// only the event times are bound to it. No events, or a failed query, leave the list empty.
void CExporterImp::GenBoundaryListByEventCond(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                              const t_zerc_export_init_info_v2& entry,
                                              const TEXPORT_EVENT_COND& condition, t_zerc_export_location_info& state)
{
    TZERC_OPER_BOUNDARY boundary;
    std::memset(&boundary, 0, sizeof boundary);
    boundary.wSize = 24;
    boundary.tStart = start;
    boundary.tEnd = end;
    boundary.bCameraTime = 0;
    boundary.bLocalTime = entry.localTime;
    uint16_t ids[ZERC_EXPORT_MAX_EVENT_TYPES] = {};
    // Init has already refused longer lists, so this limit only guards the fixed array.
    const size_t count = std::min<size_t>(condition.types.size(), ZERC_EXPORT_MAX_EVENT_TYPES);
    for (size_t i = 0; i < count; ++i)
        ids[i] = uint16_t(condition.types[i] & 0xFFFFu);
    TZERC_EVENT_QUERY query;
    std::memset(&query, 0, sizeof query);
    query.wSize = ZERC_SIZE_EVENT_QUERY;
    query.ptBoundary = &boundary;
    query.dwEventCount = uint32_t(count);
    query.pwEventIDs = count ? ids : nullptr;

    std::vector<Boundary> windows;
    void* handle = nullptr;
    if (!ZERC_FAILED(Zerc_GetEventFirst(state.location, &query, &handle))) {
        TZERC_EVENT_RESULT result;
        for (;;) {
            std::memset(&result, 0, sizeof result);
            result.wSize = ZERC_SIZE_EVENT_RESULT;
            // Any code but ZERC_OK ends the loop, and the windows collected so far are kept.
            if (Zerc_GetEventNext(handle, &result) != ZERC_OK)
                break;
            // Clamped at both ends: a window reaching past 1970 or 2106 must not wrap round.
            const uint64_t sec = result.tRecordTime.dwSec;
            // With 5 s before, an event at second 3 starts its window at 0; the plain difference
            // would wrap to a time near 2106.
            const uint32_t from = sec > condition.before ? uint32_t(sec - condition.before) : 0u;
            // The sum is made in 64 bits so that an overflow can be seen: 4294967290 + 10 is
            // 4294967300 and is cut to 4294967295 below.
            const uint64_t to = sec + condition.after;
            windows.push_back({{from, result.tRecordTime.dwMSec},
                               {to > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(to), result.tRecordTime.dwMSec}});
        }
        Zerc_GetEventClose(&handle);
    }
    // Overlapping windows are merged: each packet goes into the backup once.
    std::sort(windows.begin(), windows.end(),
              [](const Boundary& a, const Boundary& b) { return Earlier(a.first, b.first); });
    // The windows are sorted by start, so comparing with the last merged one is enough. A window
    // that begins before or exactly at its end extends it, and one lying wholly inside it changes
    // nothing.
    for (const Boundary& w : windows) {
        if (!state.boundaries.empty() && !Earlier(state.boundaries.back().second, w.first)) {
            if (Earlier(state.boundaries.back().second, w.second))
                state.boundaries.back().second = w.second;
        } else {
            state.boundaries.push_back(w);
        }
    }
    // Event times are UTC record times: the windows are read without the local-time shift.
    state.localTime = 0;
}

// The retrieval was opened on the location, so it is closed first. Null handles are skipped, which
// lets Init call this on a half-built state.
void CExporterImp::CloseLocationState(t_zerc_export_location_info& state)
{
    if (state.retrieval)
        Zerc_RetrievePacketClose(&state.retrieval);
    if (state.location)
        Zerc_CloseLocation(&state.location);
}

// Returns the object to its state before Init, apart from m_db. Later GetPacket calls then find no
// location and answer E_ZERC_EXPORT_NOTHING. Both the destructor and the failing paths of Init
// come through here.
void CExporterImp::ReleaseAllHandles()
{
    for (t_zerc_export_location_info& state : m_locations)
        CloseLocationState(state);
    m_locations.clear();
    m_entries.clear();
    m_hasCurrent = false;
    m_callback = nullptr;
    m_user = nullptr;
    m_currentSize = m_totalSize = 0;
    m_percentage = 0;
}

// Builds one state per entry that has data. A location without event windows or without packets is
// skipped, but a bad time text or a failing call gives up the whole export and closes what was
// opened. When nothing is left to export, the callback gets eExportNoData.
ZRESULT CExporterImp::Init(void* db, const std::vector<t_zerc_export_init_info_v2>& entries,
                           const TEXPORT_EVENT_COND* condition, ExportStatusCallback callback, void* user)
{
    ZERC_LOG_MESSAGE("Init Exporter, Loc Number:%u", unsigned(entries.size()));
    m_db = static_cast<t_zerc_db_handle*>(db);
    // The event query holds 64 types; more would be cut off without a word.
    if (condition && condition->types.size() > ZERC_EXPORT_MAX_EVENT_TYPES)
        return ERR_INVALID_ARG;
    m_entries = entries;
    m_callback = callback;
    m_user = user;

    for (const t_zerc_export_init_info_v2& entry : entries) {
        t_zerc_export_location_info state;
        if (ZERC_FAILED(OpenLocation(m_db, entry, state.location))) {
            ReleaseAllHandles();
            return E_ZERC_EXPORT_SETUP;
        }
        state.name = entry.location.substr(0, 64);
        state.localTime = entry.localTime ? 1 : 0;
        uint32_t startSec = 0, endSec = 0;
        if (!GetUTCTime(entry.start, startSec) || !GetUTCTime(entry.end, endSec)) {
            // The state is not in m_locations yet, so ReleaseAllHandles cannot reach it and it has
            // to be closed separately. The same holds for the other exits of this loop.
            CloseLocationState(state);
            ReleaseAllHandles();
            return ERR_INVALID_ARG;
        }
        // The end includes its whole second: an end text of 12:00:10 reads up to 12:00:10.999.
        const TZERC_TIMEPOINT start{startSec, 0}, end{endSec, 999};
        if (condition)
            GenBoundaryListByEventCond(start, end, entry, *condition, state);
        else
            state.boundaries.push_back({start, end});
        if (state.boundaries.empty()) {
            CloseLocationState(state);
            continue;
        }
        // The size is asked for one span from the first start to the last end. Windows 95-118 and
        // 195-210 ask for 95-210, so the gap between them counts towards the total as well.
        const uint32_t from = state.boundaries.front().first.dwSec, to = state.boundaries.back().second.dwSec;
        if (ZERC_FAILED(Zerc_GetLocationSize(state.location, &from, &to, 0, state.localTime, &state.size)) ||
            ZERC_FAILED(RetrievePacketFirst(state.location, state.boundaries.front().first,
                                            state.boundaries.front().second, state.localTime, state.retrieval))) {
            CloseLocationState(state);
            ReleaseAllHandles();
            return E_ZERC_EXPORT_SETUP;
        }
        std::memset(&state.packet, 0, sizeof state.packet);
        state.packet.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        // Reading one packet now shows whether the location has data at all. The packet stays in
        // the state until GetPacket reaches this location.
        ZRESULT sc = Zerc_RetrievePacketNext(state.retrieval, &state.packet);
        // Later boundaries of a location whose first one is empty still count.
        while (sc == E_ZERC_END_OF_SEQUENCE && state.boundaries.size() > 1) {
            state.boundaries.pop_front();
            Zerc_RetrievePacketClose(&state.retrieval);
            // When this fails, sc still holds E_ZERC_END_OF_SEQUENCE, so the loop goes on to the
            // next boundary. After the last one the location is skipped as empty.
            if (ZERC_FAILED(RetrievePacketFirst(state.location, state.boundaries.front().first,
                                                state.boundaries.front().second, state.localTime, state.retrieval)))
                continue;
            sc = Zerc_RetrievePacketNext(state.retrieval, &state.packet);
        }
        if (sc == E_ZERC_END_OF_SEQUENCE) {
            CloseLocationState(state);
            continue;
        }
        if (sc != ZERC_OK) {
            CloseLocationState(state);
            ReleaseAllHandles();
            return sc;
        }
        // A location that has a packet but reports size 0 takes the payload length of that packet,
        // so it is not mistaken for no data when the total is tested below.
        if (state.size == 0 && state.packet.ptPacket)
            state.size = state.packet.ptPacket->payloadLength;
        m_locations.push_back(std::move(state));
        m_totalSize += m_locations.back().size;
        // The callback gets the address of a copy, so writing through it cannot change the state.
        // The begin messages of all locations go out during Init, before the first packet is
        // handed out.
        uint64_t size = m_locations.back().size;
        Send(m_locations.back().name.c_str(), eExportLocationBegin, &size);
    }
    if (m_totalSize != 0)
        return ZERC_OK;
    ZERC_LOG_WARNING("Init Exporter, no any data");
    Send("ALL", eExportNoData, nullptr);
    return E_ZERC_EXPORT_NOTHING;
}

// Steps to the next packet, then to the next boundary, then to the next location, and fills the
// caller's record. E_ZERC_EXPORT_NOTHING marks the end of the export once the last location is
// used up.
ZRESULT CExporterImp::GetPacket(t_export_packet* out)
{
    if (!m_db)
        return E_ZERC_EXPORT_NOT_SET_UP;
    if (!out)
        return ERR_INVALID_ARG;
    if (m_hasCurrent && !m_locations.empty()) {
        t_zerc_export_location_info& state = m_locations.back();
        ZRESULT sc = Zerc_RetrievePacketNext(state.retrieval, &state.packet);
        if (sc == E_ZERC_END_OF_SEQUENCE) {
            bool found = false;
            // The exhausted boundary goes first; the loop then passes over boundaries that cannot
            // be opened or hold no packet.
            state.boundaries.pop_front();
            while (!state.boundaries.empty()) {
                Zerc_RetrievePacketClose(&state.retrieval);
                if (!ZERC_FAILED(RetrievePacketFirst(state.location, state.boundaries.front().first,
                                                     state.boundaries.front().second, state.localTime,
                                                     state.retrieval)) &&
                    Zerc_RetrievePacketNext(state.retrieval, &state.packet) == ZERC_OK) {
                    // Marks the jump in time between two windows. It reaches the importer as
                    // bNewSegment, which makes it close the current time interval.
                    state.packet.bNewInterval = 1;
                    found = true;
                    break;
                }
                state.boundaries.pop_front();
            }
            if (!found) {
                // After this location is removed, control falls through to the new last entry. Its
                // read-ahead packet is still unused, so it is handed out without another read.
                CloseLocationState(state);
                const std::string name = state.name;
                uint8_t percentage = m_percentage;
                Send(name.c_str(), eExportProgress, &percentage);
                Send(name.c_str(), eExportLocationEnd, nullptr);
                m_locations.pop_back();
            }
        } else if (sc != ZERC_OK) {
            // The location stays current, so the next call tries the same retrieval again.
            return sc;
        }
    }
    if (m_locations.empty())
        return E_ZERC_EXPORT_NOTHING;
    m_hasCurrent = true;
    t_zerc_export_location_info& state = m_locations.back();
    const _TMediaDataPacketInfoV3* p = state.packet.ptPacket;
    const TZERC_RETRIEVAL_PACKET& r = state.packet;
    out->dwPacketLength = p->headerLength + p->payloadLength + p->extensionLength + 4;
    out->dwZero = 0;
    out->dwExtensionLength = p->extensionLength;
    out->dwHeaderAndExtension = p->headerLength + p->extensionLength;
    // Both times are copied by byte offset: 24 for the camera time and 4 for the record time, 20
    // bytes each. A change to the layout of TZERC_RETRIEVAL_PACKET would break this without a
    // compile error.
    std::memcpy(&out->tCameraTime, reinterpret_cast<const uint8_t*>(&r) + 24, 20);
    std::memcpy(&out->tRecordTime, reinterpret_cast<const uint8_t*>(&r) + 4, 20);
    std::memset(out->szLocation, 0, sizeof out->szLocation);
    // The field was zeroed, so a shorter name ends with a zero. A name that fills the field has no
    // terminator, and readers must limit the length themselves.
    std::memcpy(out->szLocation, state.name.data(), std::min<size_t>(state.name.size(), sizeof out->szLocation));
    out->bNewSegment = r.bNewInterval ? 1 : 0;
    out->dwCodec = p->codec;
    // No reference is taken for the caller, and the next GetPacket refills state.packet. Whoever
    // needs the packet longer must hold it, as the importer does with HoldPacket.
    out->ptPacket = r.ptPacket;
    m_currentSize += out->dwPacketLength;

    // Under one MiB in all there is no whole MiB to count in: the percentage stays 0.
    const uint64_t totalMiB = m_totalSize >> 20;
    uint8_t percentage = 0;
    if (totalMiB != 0) {
        // Both sides are whole MiB: 5.9 MiB of 20 MiB counts as 5 / 20 and gives 25. The cap is
        // needed because the bytes handed out can exceed the estimated total.
        const float value = float(m_currentSize >> 20) / float(totalMiB) * 100.0f;
        percentage = value >= 100.0f ? 100 : uint8_t(value);
    }
    // Only a change is reported, so the callback is not called for every packet.
    if (percentage != m_percentage) {
        m_percentage = percentage;
        Send("ALL", eExportProgress, &percentage);
    }
    return ZERC_OK;
}

// ---- facade

CExporter* CExporter::FactoryCreate()
{
    return new (std::nothrow) CExporter;
}

long long CExporter::FactoryRelease(CExporter* exporter)
{
    delete exporter;
    return 0;
}

CExporter::CExporter() = default;

CExporter::~CExporter()
{
    delete m_pImp;
}

// Closes all handles through the destructor of the implementation. Afterwards Init may be called
// again; a second Release returns -1.
long long CExporter::Release()
{
    if (!m_pImp)
        return -1;
    delete m_pImp;
    m_pImp = nullptr;
    return 0;
}

// These entries have no local-time flag, so it is set to 0 and their times are read as UTC.
long long CExporter::Init(void* db, const std::vector<t_zerc_export_init_info>& entries, TEXPORT_EVENT_COND* condition,
                          ExportStatusCallback callback, void* user)
{
    std::vector<t_zerc_export_init_info_v2> v2;
    v2.reserve(entries.size());
    for (const t_zerc_export_init_info& e : entries)
        v2.push_back({e.location, e.start, e.end, 0});
    return Init(db, v2, condition, callback, user);
}

// The implementation object stays in place even when its Init fails, so another attempt returns -1
// until Release has been called.
long long CExporter::Init(void* db, const std::vector<t_zerc_export_init_info_v2>& entries,
                          TEXPORT_EVENT_COND* condition, ExportStatusCallback callback, void* user)
{
    if (m_pImp)
        return -1;
    m_pImp = new (std::nothrow) CExporterImp;
    if (!m_pImp)
        return -1;
    try {
        return m_pImp->Init(db, entries, condition, callback, user);
    } catch (const std::bad_alloc&) {
        m_pImp->ReleaseAllHandles();
        return ERR_OUT_OF_MEMORY;
    }
}

// Entries of the wrong size or without a zero in the last place of a text are left out; that zero
// is what bounds the conversion to std::string. If none remain, the export is set up with an empty
// list and ends in E_ZERC_EXPORT_NOTHING.
long long CExporter::Init(void* db, const t_zerc_export_init_info_v3* entries, unsigned count,
                          TEXPORT_EVENT_COND* condition, ExportStatusCallback callback, void* user)
{
    if (!entries || count == 0)
        return ERR_INVALID_ARG;
    std::vector<t_zerc_export_init_info_v2> v2;
    for (unsigned i = 0; i < count; ++i) {
        const t_zerc_export_init_info_v3& e = entries[i];
        if (e.wSize != ZERC_SIZE_EXPORT_INIT_V3 || e.szLocation[64] != 0 || e.szStart[32] != 0 || e.szEnd[32] != 0)
            continue;
        v2.push_back({e.szLocation, e.szStart, e.szEnd, uint8_t(e.bLocalTime ? 1 : 0)});
    }
    return Init(db, v2, condition, callback, user);
}

long long CExporter::GetPacket(t_export_packet* packet)
{
    return m_pImp ? m_pImp->GetPacket(packet) : -1;
}

long long CExporter::GetTotalSize(unsigned long long* size)
{
    if (!m_pImp)
        return -1;
    if (!size)
        return ERR_INVALID_ARG;
    *size = m_pImp->TotalSize();
    return 0;
}

long long CExporter::GetCurrentSize(unsigned long long* size)
{
    if (!m_pImp)
        return -1;
    if (!size)
        return ERR_INVALID_ARG;
    *size = m_pImp->CurrentSize();
    return 0;
}

std::string CExporter::GetStartTime(const std::string& location)
{
    return m_pImp ? m_pImp->StartTime(location) : std::string();
}

std::string CExporter::GetEndTime(const std::string& location)
{
    return m_pImp ? m_pImp->EndTime(location) : std::string();
}

}} // namespace KRVN::ZERC
