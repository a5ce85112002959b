// libQuillon2's recording class: life cycle, the key-frame queue, tracks per file and rotation. The queue,
// the tracks and the rotation rule are the composer's own (RecordingQueue.h); what differs here is the
// error model (exceptions), the 28-byte close-file record and the 1,024-byte path of the callback.

#include "Quillon2.h"

#include <boost/throw_exception.hpp>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <exception>

#include "RecordingQueue.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

constexpr size_t kPathBuffer = 1024;

// The files are 32-bit: the writer refuses every piece once the data written plus the index it will need
// (40,960 bytes and 1/32 of the data) would pass 0xFFFFFFFF. A file is rotated before that whatever limit
// the caller gave (0xFFFFFFFF, "no limit", included), with room for one more piece of 16 MiB.
constexpr uint64_t kFormatSizeLimit = (0xFFFFFFFFull - 40960) / 33 * 32 - (16ull << 20);

[[noreturn]] void Raise(const char* message, int line)
{
    boost::throw_exception(Utility::Exception(message, "CQuillon2.cpp", line));
}
[[noreturn]] void Raise(const char* message, int line, ZRESULT status)
{
    boost::throw_exception(Utility::Exception(message, "CQuillon2.cpp", line, status));
}

}  // namespace

class CQuillon2::Impl {
public:
    Impl(uint32_t maxSize, uint32_t maxDuration, CloseFileCallback callback, void* user)
        : m_maxSize(std::min<uint64_t>(maxSize, kFormatSizeLimit)), m_maxDuration(maxDuration), m_callback(callback),
          m_user(user)
    {
    }
    ~Impl()
    {
        // An open file is abandoned as far as written (no movie box); the growing-file reader still reads it.
        m_tracks.Clear();
        if (m_writer)
            ISOM_Release(&m_writer);
    }

    void StartRecording(const std::string& path, unsigned flags);
    int32_t InputPacket(uint32_t type, _TMediaDataPacketInfoV3* packet);
    bool StopRecording(t_quillon_close_file_info* info, bool keepPending);
    int AddProprietaryBox(const char (&type)[4], const uint8_t* data, uint32_t length);

private:
    void Flush(uint32_t type, const _TMediaDataPacketInfoV3& packet, uint32_t fourcc);
    void FlushQueue();
    void Rotate();

    PendingQueue m_queue;
    TrackSet m_tracks;
    std::string m_path;
    uint64_t m_maxSize;
    uint32_t m_maxDuration;
    CloseFileCallback m_callback;
    void* m_user;
    void* m_writer = nullptr;
    bool m_companions = false, m_noRecords = false, m_writeThrough = false;
};

void CQuillon2::Impl::StartRecording(const std::string& path, unsigned flags)
{
    if (m_writer)
        Raise("already started", __LINE__);
    const uint32_t brand = BrandOf(path);
    if (brand == ISOM_BRAND_QT)  // QuickTime files get neither companion tracks nor inline records
        flags &= ~QUILLON_COMPANION_TRACKS;
    const char* failed = nullptr;
    ZRESULT r = ZERC_OK;
    void* writer = OpenIsomWriter(path, brand, (flags & 3) == 1, failed, r);
    if (!writer)
        Raise(failed, __LINE__, r);
    // The queue, its bytes and the size estimate stay: packets queued before this file go into it.
    m_writer = writer;
    m_path = path;
    m_companions = (flags & QUILLON_COMPANION_TRACKS) != 0;
    m_noRecords = (flags & QUILLON_NO_RECORDS) != 0;
    m_writeThrough = (flags & QUILLON_WRITE_THROUGH) != 0;
}

int32_t CQuillon2::Impl::InputPacket(uint32_t type, _TMediaDataPacketInfoV3* packet)
{
    if (!m_writer)
        Raise("recording not started", __LINE__);
    if (type >= kStreams || !packet)  // a track type has one of twelve slots
        Raise("invalid argument", __LINE__);
    const uint32_t fourcc = TrackCodeOf(packet->codec);
    if (!fourcc)
        boost::throw_exception(NotSupportedException());

    std::exception_ptr failure;
    if (m_writeThrough) {
        Flush(type, *packet, fourcc);
    } else {
        if (IsVideoCodec(packet->codec) && packet->frameType == 0) {
            try {
                FlushQueue();
            } catch (...) {
                // The key frame still opens the next batch; the failure is reported once it is queued.
                failure = std::current_exception();
            }
        }
        m_queue.Push(type, packet, fourcc);
    }
    if (RotationDue(uint64_t(m_queue.Bytes()) + m_tracks.Estimate(), m_maxSize, m_tracks.LongestDuration(),
                    m_maxDuration, m_tracks.Count()))
        Rotate();
    if (failure)
        std::rethrow_exception(failure);
    return int32_t(uint32_t(m_queue.Bytes() + m_tracks.Estimate()));
}

// Writes the whole queue in order. A packet a track refuses (an older time, a configuration it cannot
// parse) is dropped alone; the others still reach the file, and the first refusal is raised afterwards.
void CQuillon2::Impl::FlushQueue()
{
    std::deque<PendingEntry> batch = m_queue.TakeAll();
    std::exception_ptr first;
    for (PendingEntry& e : batch) {
        try {
            Flush(e.stream, *e.ref, e.fourcc);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    batch.clear();
    if (first)
        std::rethrow_exception(first);
}

void CQuillon2::Impl::Flush(uint32_t type, const _TMediaDataPacketInfoV3& packet, uint32_t fourcc)
{
    m_tracks.Feed(
        m_writer, type, packet, fourcc, m_companions,
        [](ITrack& track, const _TMediaDataPacketInfoV3& p, uint32_t) { track.Open(p); },
        [](const _TMediaDataPacketInfoV3& p) -> const _TMediaDataPacketInfoV3& { return p; });
}

bool CQuillon2::Impl::StopRecording(t_quillon_close_file_info* info, bool keepPending)
{
    if (!m_writer)
        Raise("recording not started", __LINE__);
    if (info && info->size != sizeof(t_quillon_close_file_info))
        Raise("invalid argument", __LINE__);
    t_quillon_close_file_info local{};
    if (!info) {
        local.size = sizeof local;
        info = &local;
    }
    // A refused packet leaves the recording running with the rest of the queue written; a second stop
    // finishes the file.
    if (!keepPending)
        FlushQueue();

    const bool hadTracks = m_tracks.Count() > 0;
    info->written = 0;
    if (hadTracks) {
        uint32_t size = 0;
        const ZRESULT r = ISOM_WriteToFile(m_writer, &size);
        if (r != ZERC_OK)
            Raise("ISOM_WriteToFile() failed", __LINE__, r);
        info->fileSize = size;
        info->written = 1;
    }
    ISOM_Release(&m_writer);
    m_companions = m_noRecords = m_writeThrough = false;
    if (ITrack* first = m_tracks.Lowest()) {
        const uint64_t a = first->GetFirstTimestamp(), b = first->GetLastTimestamp();
        info->firstSeconds = uint32_t(a), info->firstMilliseconds = uint32_t(a >> 32);
        info->lastSeconds = uint32_t(b), info->lastMilliseconds = uint32_t(b >> 32);
    }
    m_tracks.Clear();
    return hadTracks;
}

void CQuillon2::Impl::Rotate()
{
    // Refused before anything stops: the file stays open and the caller can still stop it.
    if (!m_callback)
        Raise("invalid argument", __LINE__);
    const unsigned flags = (m_companions ? QUILLON_COMPANION_TRACKS : 0) | (m_noRecords ? QUILLON_NO_RECORDS : 0) |
                           (m_writeThrough ? QUILLON_WRITE_THROUGH : 0);
    t_quillon_close_file_info info{};
    info.size = sizeof info;
    StopRecording(&info, true);  // the queue stays for the next file
    char path[kPathBuffer] = {};
    m_callback(m_user, path, &info);
    if (!std::memchr(path, 0, sizeof path))  // no terminating NUL: no path at all
        Raise("invalid argument", __LINE__);
    StartRecording(std::string(path), flags);
}

int CQuillon2::Impl::AddProprietaryBox(const char (&type)[4], const uint8_t* data, uint32_t length)
{
    if (!m_writer)
        Raise("recording not started", __LINE__);
    ISOM_PROPRIETARY_BOX box{};
    std::memcpy(&box.type, type, 4);
    box.payload = data;
    box.length = length;
    const ZRESULT r = ISOM_AddProprietaryBox(m_writer, &box);
    if (r != ZERC_OK)
        Raise("ISOM_AddProprietaryBox() failed", __LINE__, r);
    return 0;
}

_TMediaDataPacketInfoV3* CloneMediaDataPacket(const _TMediaDataPacketInfoV3* packet)
{
    if (!packet)
        throw std::invalid_argument("no packet");
    return ClonePacket(*packet);
}

CQuillon2::CQuillon2(uint32_t maxSize, uint32_t maxDuration, CloseFileCallback callback, void* user)
    : m_impl(new Impl(maxSize, maxDuration, callback, user))
{
}

CQuillon2::~CQuillon2()
{
    delete m_impl;
}

void CQuillon2::StartRecording(const std::string& path, unsigned flags)
{
    m_impl->StartRecording(path, flags);
}

void CQuillon2::StartRecording(const char* path, unsigned flags)
{
    if (!path)
        Raise("invalid argument", __LINE__);
    m_impl->StartRecording(std::string(path), flags);
}

void CQuillon2::StartRecording(const wchar_t* path, unsigned flags)
{
    std::string narrow;
    if (!path || !WideToUtf8(path, std::wcslen(path), narrow))
        Raise("invalid argument", __LINE__);
    m_impl->StartRecording(narrow, flags);
}

int32_t CQuillon2::InputPacket(EQUILLON_TRACK_TYPE type, _TMediaDataPacketInfoV3* packet)
{
    return m_impl->InputPacket(type, packet);
}

bool CQuillon2::StopRecording(t_quillon_close_file_info* info, bool keepPending)
{
    return m_impl->StopRecording(info, keepPending);
}

int CQuillon2::AddProprietaryBox(const char (&type)[4], const uint8_t* data, uint32_t length)
{
    return m_impl->AddProprietaryBox(type, data, length);
}

void CQuillon2::PutAuthenticity(const std::string&)
{
    boost::throw_exception(NotSupportedException());
}

void CQuillon2::PutAuthenticity(const char*)
{
    boost::throw_exception(NotSupportedException());
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
