// The plain packet retrieval: the walk over a location's files and its exported entries.
#include "ZercRetrievalImpl.h"

#include "ZercDBHandle.h"

#include <cmath>
#include <new>

namespace KRVN { namespace SDK { namespace Zerc { namespace RetrievePacketImpl {

namespace {

// Live packets carry no slot: each kind stands for a fixed group of mask bits.
uint32_t LiveKindBits(uint32_t codec)
{
    // The groups are bit sets: 0xE1 is slots 0, 5, 6 and 7, 0x1E is slots 1 to 4. Sharing one bit
    // with the mask is enough, so mask 0x02 lets through every codec from 0x100 to 0xFEFF.
    if (codec < 0xFF)
        return 0xE1;
    if (codec >= 0x100 && codec <= 0xFEFF)
        return 0x1E;
    if (codec == 0x20000)
        return 0x200;
    if (codec == 0x40000)
        return 0xC00;
    // A codec in none of the ranges, 0xFF among them, gets no bits, so Next skips such a live
    // packet whatever the mask.
    return 0;
}

// Reduces an interval to its start point but keeps its zone fields, the form in which
// OpenNextMediaFile passes both clocks to the window calculation.
TZERC_TIMEPOINT_TZDS PointOf(const TZERC_TIMEINTERVAL_TZDS& i)
{
    TZERC_TIMEPOINT_TZDS p{};
    p.dwSec = i.tStart.dwSec;
    p.dwMSec = i.tStart.dwMSec;
    p.wTimeZoneIndex = i.wTimeZoneIndex;
    p.wDaylightSavingHours = i.wDaylightSavingHours;
    p.nTimeZoneOffset = i.nTimeZoneOffset;
    p.sDaylightSavingOffset = i.sDaylightSavingOffset;
    p.bOffsetFormGiven = i.bOffsetFormGiven;
    return p;
}

} // namespace

// For a backward walk the given start is the late edge of the window. The walker is built from the
// parameters and not from m_start and m_length, because those still hold the unturned values until
// the body runs.
CRetrievalImpl::CRetrievalImpl(t_zerc_db_handle* database, const std::string& location, uint32_t mask,
                               const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& length, bool camera, bool local,
                               bool keyFramesOnly, bool backward)
    : m_location(location), m_mask(mask), m_start(start), m_length(length), m_camera(camera), m_local(local),
      m_keyFramesOnly(keyFramesOnly), m_backward(backward),
      m_walker(database, location,
               backward ? Utility::GenerateStartTime(start, length) : start,
               backward ? Utility::GenerateLastTime(Utility::GenerateStartTime(start, length), start) : length, camera,
               local, backward)
{
    if (backward) {
        // m_start must be turned round before m_length, which is measured from the new early edge
        // to the parameter start.
        m_start = Utility::GenerateStartTime(start, length);
        m_length = Utility::GenerateLastTime(m_start, start);
    }
    // The result may be ignored: an empty walk leaves m_file null, and GetCI and Next then answer
    // end of sequence.
    OpenNextMediaFile(m_pendingNewInterval);
}

// newInterval is only ever set, never cleared, so callers start it at false. When the walk is
// over, m_file and the clocks stay as they were.
bool CRetrievalImpl::OpenNextMediaFile(bool& newInterval)
{
    RetrieveFile::t_retrival_file_result file;
    for (;;) {
        if (!m_walker.HasInterval()) {
            m_walker.NextInterval();
            if (!m_walker.HasInterval())
                return false;
            newInterval = true;
        }
        if (m_walker.IntervalNext(file) == ZERC_OK)
            break;
        // Any status but ZERC_OK ends this interval. It has to be dropped, or the loop would ask
        // the same one again and never reach the next.
        m_walker.DropInterval();
    }
    m_record = file.record;
    m_cameraClock = file.camera;
    // Both lengths are kept for Next, which uses their ratio to turn camera time into record time
    // for this file.
    m_recordLength = Utility::CalculateTimeLength(m_record.tStart, m_record.tEnd);
    m_cameraLength = Utility::CalculateTimeLength(m_cameraClock.tStart, m_cameraClock.tEnd);
    TZERC_TIMEINTERVAL window{};
    // The window is computed anew for each file, since each brings its own pair of record and
    // camera clocks. CMediaFile compares the packets' UTC times with it.
    Utility::GenerateCameraUTCTimeBoundary(m_start, m_camera, m_local, PointOf(m_record), PointOf(m_cameraClock),
                                           m_length, window);
    // The file receives the current mask, speed, wait status and key, so options set earlier carry
    // over to every later file.
    m_file.reset(new CMediaFile(m_mask, file, window.tStart, window.tEnd, m_speed, m_keyFramesOnly, m_backward,
                                m_waitStatus, m_key));
    return true;
}

ZRESULT CRetrievalImpl::GetCI(TZERC_RETRIEVAL_CI* ci)
{
    // Each round either answers or replaces the failing file with the next one, so a single
    // unreadable file doesn't end the retrieval. Once the walk runs out, m_file is null and Next
    // ends as well.
    while (m_file) {
        const ZRESULT sc = m_file->GetCI(ci, m_rule, m_jsru);
        if (sc == ZERC_OK)
            return ZERC_OK;
        ZERC_LOG_WARNING("CRetrievalImpl::GetCI - Loc: %s media pathname: %s failed scRet: %x", m_location.c_str(),
                         m_file->Path().c_str(), unsigned(sc));
        bool newInterval = false;
        if (!OpenNextMediaFile(newInterval))
            m_file.reset();
    }
    return E_ZERC_END_OF_SEQUENCE;
}

ZRESULT CRetrievalImpl::Next(TZERC_RETRIEVAL_PACKET* record)
{
    if (!m_file)
        return E_ZERC_END_OF_SEQUENCE;
    // The pending flag is cleared only once a packet is delivered, so a call that ends with
    // another status leaves it for the next call.
    record->bNewInterval = m_pendingNewInterval ? 1 : 0;
    _TMediaDataPacketInfoV3* p = nullptr;
    for (;;) {
        bool live = false;
        const ZRESULT sc = m_file->RetrievePacket(record, live, m_rule, m_jsru);
        if (sc == E_ZERC_END_OF_SEQUENCE) {
            bool newInterval = false;
            if (!OpenNextMediaFile(newInterval))
                return E_ZERC_END_OF_SEQUENCE; // the last file stays current
            if (newInterval)
                record->bNewInterval = 1;
            continue;
        }
        // The current file is kept here. With the wait option on, E_ZERC_ADV_END_OF_DATA leaves
        // this way, and the next call asks the same file again for newly written data.
        if (sc != ZERC_OK)
            return sc;
        p = record->ptPacket;
        // A closed file has already shed its unwanted tracks in RemoveUnwantedTracks; live packets
        // are filtered by kind here instead.
        if (live && !(LiveKindBits(p->codec) & m_mask))
            continue;
        break;
    }
    m_pendingNewInterval = false;
    record->dwCameraSec = p->utcSeconds;
    record->dwCameraMSec = p->milliseconds;
    record->tRecordZone = ZoneOf(m_record);
    record->tCameraZone = ZoneOf(m_cameraClock);
    // Record time: the camera offset scaled onto the record clock. A packet before the camera start maps
    // before the record start, its milliseconds borrowed from the seconds.
    int64_t offsetMs;
    const TZERC_TIMEPOINT camera{p->utcSeconds, p->milliseconds};
    // With a camera length of 100000 and a record length of 101000, a packet 50000 into the file
    // lands at 50500 ms. Floor after adding 0.5 also rounds negative offsets to the nearest: -1.4
    // becomes -1, where a bare cast would give 0. Without a positive camera length there is no
    // ratio, and the offset is taken unscaled.
    if (m_cameraLength > 0)
        offsetMs = int64_t(std::floor(Utility::CalculateTimeLength(m_cameraClock.tStart, camera) / m_cameraLength *
                                          m_recordLength + 0.5));
    else
        offsetMs = int64_t(camera.dwSec) * 1000 + camera.dwMSec - int64_t(m_cameraClock.tStart.dwSec) * 1000 -
                   m_cameraClock.tStart.dwMSec;
    // Summing in 64-bit milliseconds does the borrowing: a start of 100 s 200 ms with offset -500
    // gives 99700, split below into 99 s 700 ms. In 32 bits the product with 1000 would overflow.
    int64_t total = int64_t(m_record.tStart.dwSec) * 1000 + m_record.tStart.dwMSec + offsetMs;
    // Clamped at both ends because the result goes into unsigned 32-bit seconds, where a value out
    // of range would wrap to an unrelated time.
    if (total < 0)
        total = 0;
    if (total > int64_t(0xFFFFFFFFu) * 1000 + 999)
        total = int64_t(0xFFFFFFFFu) * 1000 + 999;
    record->dwRecordSec = uint32_t(total / 1000);
    record->dwRecordMSec = uint32_t(total % 1000);
    // The record borrows these buffers from the retrieval, so they must be used before a later
    // call refills the boxes or Close destroys them. An empty box is reported as null with length
    // 0.
    record->pbyRule = m_rule.empty() ? nullptr : m_rule.data();
    record->dwRuleLen = uint32_t(m_rule.size());
    record->pbyJsRu = m_jsru.empty() ? nullptr : m_jsru.data();
    record->dwJsRuLen = uint32_t(m_jsru.size());
    return ZERC_OK;
}

ZRESULT CRetrievalImpl::SetOption(uint32_t option, uint64_t value, uint32_t length)
{
    // Options that take effect are stored in members as well as applied to the current file,
    // because OpenNextMediaFile builds later files from the members.
    switch (option) {
    case 1:
    case 3:
        return ERR_NOT_IMPLEMENT;
    case eZercRetOptRemoveTracks: {
        const uint32_t remove = uint32_t(value);
        // Only bits still in the mask can be removed. With mask 0xE1, removing 0x20 leaves 0xC1;
        // asking for 0x20 again, or for 0x02, is refused.
        if (remove == 0 || (remove & ~m_mask) != 0)
            return 0x80431a06;
        if (!m_file)
            return E_ZERC_END_OF_SEQUENCE;
        m_mask &= ~remove;
        m_file->RemoveTracks(m_mask, m_rule, m_jsru);
        return ZERC_OK;
    }
    case eZercRetOptWait:
        // Decides what a file still being written reports when it has no new data: a status the
        // caller can retry on, or end of sequence, on which Next moves to the next file.
        m_waitStatus = uint32_t(value) ? E_ZERC_ADV_END_OF_DATA : E_ZERC_END_OF_SEQUENCE;
        if (m_file)
            m_file->SetWaitStatus(m_waitStatus);
        return ZERC_OK;
    case eZercRetOptSpeed:
        if (!m_file)
            return E_ZERC_END_OF_SEQUENCE;
        m_speed = uint32_t(value);
        m_file->SetSpeed(m_speed);
        return ZERC_OK;
    case eZercRetOptKeyFramesOnly:
        // Only the low byte counts, so a value of 0x100 switches the option off.
        m_keyFramesOnly = (value & 0xFF) != 0;
        if (m_file)
            m_file->SetKeyFramesOnly(m_keyFramesOnly);
        return ZERC_OK;
    case eZercRetOptDecryptionKey: {
        // For this option value is the address of the key bytes and length their count; the other
        // options ignore length.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(value));
        if (!bytes || length == 0)
            return ERR_INVALID_ARG;
        m_key = std::make_shared<const std::vector<uint8_t>>(DeriveRetrievalKey(bytes, length));
        if (m_file)
            m_file->SetKey(m_key);
        return ZERC_OK;
    }
    default:
        return ERR_INVALID_ARG;
    }
}

}}}} // namespace KRVN::SDK::Zerc::RetrievePacketImpl

using KRVN::SDK::Zerc::RetrievePacketImpl::CRetrievalImpl;

ZRESULT Zerc_RetrievePacketFirst(t_zerc_loc_handle* location, const TZERC_RETRIEVAL_QUERY* query,
                                 t_zerc_retrieval_handle** out, TZERC_RETRIEVAL_CI* ci)
{
    if (!location || !query || !out || query->dwTrackMask == 0 || query->dwMode == 0 ||
        (ci && ci->wSize != ZERC_SIZE_RETRIEVAL_CI)) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (query->wSize != ZERC_SIZE_RETRIEVAL_QUERY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    // The caller's slot must be null on entry, so an open retrieval can't be overwritten and
    // leaked.
    if (*out) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - E_ZERC_NOT_NULL_HANDLE");
        return E_ZERC_NOT_NULL_HANDLE;
    }
    const uint32_t mode = query->dwMode;
    // Mode 1 is forward with all frames, 3 forward with key frames only, 4 backward with key
    // frames only and 5 backward with all frames. Mode 0 was already refused as an invalid
    // argument.
    if (mode != 1 && mode != 3 && mode != 4 && mode != 5) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - ERR_NOT_IMPLEMENT");
        return ERR_NOT_IMPLEMENT;
    }
    try {
        const TZERC_TIMEPOINT start = query->ptStart ? *query->ptStart : TZERC_TIMEPOINT{0, 0};
        const TZERC_TIMEPOINT length{query->dwLengthSec, query->dwLengthMSec};
        std::unique_ptr<CRetrievalImpl> impl(new CRetrievalImpl(location->pDatabase, location->strLocation,
                                                                query->dwTrackMask, start, length,
                                                                query->bCameraTime != 0, query->bLocalTime != 0,
                                                                mode == 3 || mode == 4, mode == 4 || mode == 5));
        // Codec information is optional. Without it a window that holds no files still yields a
        // handle, and the first Next reports the end; with it the call fails here and *out stays
        // null.
        if (ci) {
            const ZRESULT sc = impl->GetCI(ci);
            if (sc != ZERC_OK) {
                ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - Get CI failed scRet: %x", unsigned(sc));
                return sc;
            }
        }
        // The handle is allocated before the implementation is released, so if this allocation
        // throws, the unique_ptr still frees the implementation.
        t_zerc_retrieval_handle* handle = new t_zerc_retrieval_handle;
        handle->pImpl = impl.release();
        *out = handle;
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketFirst - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT Zerc_RetrievePacketNext(t_zerc_retrieval_handle* handle, TZERC_RETRIEVAL_PACKET* packet)
{
    if (!handle || !packet) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketNext - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (packet->wSize != ZERC_SIZE_RETRIEVE_PACKET)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (handle->dwTag != ZERC_TAG_PACKET_RETRIEVAL) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketNext - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    // Abort is looked at only on entry: a Next already running finishes normally, and later ones
    // are refused.
    if (handle->byAbort.load()) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketNext - E_ZERC_USER_ABORT");
        return E_ZERC_USER_ABORT;
    }
    try {
        return handle->pImpl->Next(packet);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_RetrievePacketNext - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT Zerc_RetrievePacketAbort(t_zerc_retrieval_handle* handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (handle->dwTag != ZERC_TAG_PACKET_RETRIEVAL)
        return ERR_INVALID_HANDLE;
    // Only sets the atomic flag and frees nothing, so the handle still has to be closed.
    handle->byAbort.store(1);
    return ZERC_OK;
}

ZRESULT Zerc_RetrievePacketClose(t_zerc_retrieval_handle** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (!*handle || (*handle)->dwTag != ZERC_TAG_PACKET_RETRIEVAL)
        return ERR_INVALID_HANDLE;
    // The caller's pointer is nulled at the end, so closing through it twice gives
    // ERR_INVALID_HANDLE. Other copies of the handle dangle, and no other call may be using it at
    // this point.
    t_zerc_retrieval_handle* h = *handle;
    h->dwTag = 0;
    delete h->pImpl;
    delete h;
    *handle = nullptr;
    return ZERC_OK;
}

ZRESULT Zerc_SetRetrievalOption(t_zerc_retrieval_handle* handle, uint32_t option, uint64_t value, uint32_t length)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (handle->dwTag != ZERC_TAG_PACKET_RETRIEVAL)
        return ERR_INVALID_HANDLE;
    try {
        // The abort flag isn't consulted, so options are still accepted after an abort. Allocation
        // can fail here when a key is derived.
        return handle->pImpl->SetOption(option, value, length);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
}
