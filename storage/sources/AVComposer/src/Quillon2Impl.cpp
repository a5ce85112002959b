// The recording-file composer: life cycle, packet queue, track creation, stamping and rotation.

#include "Quillon2Impl.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <new>

#include "Authenticity.h"
#include "Exception.h"
#include "WidePath.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

// Code packs the first letter into the lowest byte, so "METJ" becomes 0x4A54454D. Input and
// OpenMainTrack compare track keys with it to pick out the packets that need dictionary handling.
constexpr uint32_t kMetj = Code("METJ");

// Failures raised by the composer itself carry -1; those of the writer and the tracks their own status.
[[noreturn]] void Raise(const char* message, int line, ZRESULT status = ZERC_ALL_ONES)
{
    throw Utility::Exception(message, "Quillon2Impl.cpp", line, status);
}

// Runs f and turns what escapes it into a status; nothing leaves the composer.
template <class F>
ZRESULT Guard(const char* where, F&& f) noexcept
{
    // The specific exception types stand before std::exception because the first matching handler
    // wins; in the opposite order a late packet would come back as ZERC_ALL_ONES instead of
    // E_AVCOMPOSER_TIMESTAMP.
    try {
        return f();
    } catch (const TimestampException&) {
        ZercLogStatus(where, "packet older than its track's last one", E_AVCOMPOSER_TIMESTAMP);
        return E_AVCOMPOSER_TIMESTAMP;
    } catch (const ParseCIException&) {
        ZercLogStatus(where, "the codec configuration cannot be parsed", E_AVCOMPOSER_PARSE_CI);
        return E_AVCOMPOSER_PARSE_CI;
    } catch (const Utility::Exception& e) {
        ZercLogStatus(where, (std::string(e.what()) + " " + e.errorInfo()).c_str(), e.status());
        // An exception whose status does not count as a failure still has to be answered as one,
        // hence the fallback to ZERC_ALL_ONES.
        return ZERC_FAILED(e.status()) ? e.status() : ZERC_ALL_ONES;
    } catch (const std::exception& e) {
        ZercLogStatus(where, e.what(), ZERC_ALL_ONES);
        return ZERC_ALL_ONES;
    } catch (...) {
        return ZERC_ALL_ONES;
    }
}

// The close-file record of a caller may be 28 bytes: fields are written only where they lie inside it.
void PutInfo(t_quillon_close_file_info2* info, size_t offset, const void* value, size_t n)
{
    // The test uses the end of the field, not its start: an 8-byte field at offset 24 would end at
    // 32, so it is skipped for a 28-byte record and written for a 40-byte one.
    if (info && offset + n <= info->size)
        std::memcpy(reinterpret_cast<uint8_t*>(info) + offset, value, n);
}
void SetWritten(t_quillon_close_file_info2* info, uint8_t v)
{
    PutInfo(info, offsetof(t_quillon_close_file_info2, written), &v, 1);
}

}  // namespace

Quillon2Impl::Quillon2Impl(uint64_t sizeLimit, uint32_t durationLimit, AVComposerCallback callback,
                           AVComposerCallbackW callbackW, void* user)
    : m_sizeLimit(sizeLimit), m_durationLimit(durationLimit), m_callback(callback), m_callbackW(callbackW), m_user(user)
{
}

Quillon2Impl::~Quillon2Impl()
{
    // The key is wiped while the block is still owned, since the unique_ptr frees the memory
    // without clearing it. OPENSSL_cleanse is used because a plain memset before a free may be
    // optimised away.
    if (m_encryption)
        OPENSSL_cleanse(m_encryption.get(), sizeof *m_encryption);
}

// Packets still in the queue are dropped, not written; a caller who wants them in a finished file
// calls StopRecording first. The tracks go before the writer because they hold its raw pointer.
// The object deletes itself, so neither view may be used afterwards.
long Quillon2Impl::Release()
{
    // An open file is abandoned as far as written: without movie box, its mdat size 0, still readable by
    // the growing-file reader.
    m_tracks.Clear();
    if (m_writer)
        ISOM_Release(&m_writer);
    delete this;
    return 0;
}

long Quillon2Impl::StartRecording(const char* path, uint32_t flags)
{
    return long(Guard("Quillon2Impl::StartRecording", [&] {
        if (!path)
            Raise("invalid argument", __LINE__);
        Start(path, flags);
        return ZERC_OK;
    }));
}

// The wide path is converted to UTF-8 first, so both overloads share Start and the choice of file
// type by the name's ending.
long Quillon2Impl::StartRecording(const wchar_t* path, uint32_t flags)
{
    return long(Guard("Quillon2Impl::StartRecording", [&] {
        std::string narrow;
        if (!path || !WideToUtf8(path, std::wcslen(path), narrow))
            Raise("invalid argument", __LINE__);
        Start(narrow, flags);
        return ZERC_OK;
    }));
}

// Members are assigned only after the writer is fully configured, so a start that throws leaves
// the composer in its "not started" state and can be tried again.
void Quillon2Impl::Start(const std::string& path, uint32_t flags)
{
    if (m_writer)
        Raise("already started", __LINE__);
    const uint32_t brand = BrandOf(path);
    if (brand == ISOM_BRAND_QT)  // QuickTime files get no companion tracks
        flags &= ~uint32_t(AVCOMPOSER_COMPANION_TRACKS);
    const char* failed = nullptr;
    ZRESULT r = ZERC_OK;
    // Inline records are asked for only outside QuickTime and only when the two low flag bits are
    // exactly 01; a value of 3 in those bits turns them off. On a null result, `failed` and `r`
    // hold the text and status to raise.
    void* writer = OpenIsomWriter(path, brand, brand != ISOM_BRAND_QT && (flags & 3) == 1, failed, r);
    if (!writer)
        Raise(failed, __LINE__, r);
    const uint64_t noLimit = ~uint64_t(0);  // the composer applies its own limit
    r = ISOM_SetOption(writer, ISOM_OPT_SIZE_LIMIT64, &noLimit);
    if (r != ZERC_OK) {
        // m_writer does not own the handle yet, so it must be released here before the exception
        // leaves.
        ISOM_Release(&writer);
        Raise("ISOM_SetOption() failed", __LINE__, r);
    }
    m_writer = writer;
    m_path = path;
    m_companions = (flags & AVCOMPOSER_COMPANION_TRACKS) != 0;
    m_noRecords = (flags & AVCOMPOSER_NO_RECORDS) != 0;
    m_writeThrough = (flags & AVCOMPOSER_WRITE_THROUGH) != 0;
}

long Quillon2Impl::StopRecording(t_quillon_close_file_info2* info, uint8_t keepQueue)
{
    return long(Guard("Quillon2Impl::StopRecording", [&] { return Stop(info, keepQueue != 0); }));
}

// Finishes the current file in a fixed order: feed the queue, write the file, release the writer,
// read the times from the tracks, then clear them. With keepQueue the held-back packets stay for
// the next file. The argument checks come first, so a rejected call leaves the recording running.
ZRESULT Quillon2Impl::Stop(t_quillon_close_file_info2* info, bool keepQueue)
{
    if (!m_writer)
        Raise("recording not started", __LINE__);
    t_quillon_close_file_info2 local{};
    if (info && info->size != 28 && info->size != 40)
        Raise("invalid argument", __LINE__);
    // A local record stands in for a missing one, so the steps below can fill in fields without
    // asking whether the caller wanted them.
    if (!info) {
        local.size = sizeof local;
        info = &local;
    }

    // A packet that fails on the way in is dropped alone; the file is still finished with the others.
    ZRESULT feedResult = ZERC_OK;
    if (!keepQueue)
        feedResult = FeedAll(m_queue.TakeAll());

    // Counted after the feed, because the queued packets may have created the first track. It
    // stays 0 when no stream has delivered a key packet, and then there is nothing to write.
    const bool hadTracks = m_tracks.Count() > 0;
    ZRESULT finish = ZERC_OK;
    uint32_t low = 0, high = 0;
    if (hadTracks) {
        SetWritten(info, 1);
        finish = ISOM_WriteToFile2(m_writer, &low, &high);
        // The writer answers in two halves: high 1 and low 5 give 0x100000005. The 32-bit field
        // receives only the low half.
        const uint64_t size = uint64_t(high) << 32 | low;
        PutInfo(info, offsetof(t_quillon_close_file_info2, fileSizeLow), &low, 4);
        PutInfo(info, offsetof(t_quillon_close_file_info2, fileSize), &size, 8);
    } else {
        SetWritten(info, 0);
    }
    ISOM_Release(&m_writer);
    m_companions = m_noRecords = m_writeThrough = false;
    // The file is described by the main track of the lowest stream index. Each time packs seconds
    // in the low half and milliseconds in the high half, so 100 s and 250 ms are stored as 250 <<
    // 32 | 100.
    ITrack* first = m_tracks.Lowest();
    if (hadTracks && finish == ZERC_OK && first) {
        const uint64_t a = first->GetFirstTimestamp(), b = first->GetLastTimestamp();
        PutInfo(info, offsetof(t_quillon_close_file_info2, firstTime), &a, 8);
        PutInfo(info, offsetof(t_quillon_close_file_info2, lastTime), &b, 8);
        SetWritten(info, 1);
    }
    m_tracks.Clear();
    m_dictionary.Demote();

    // Raised only after the writer, flags and tracks have been reset, so a new recording can be
    // started even when finishing this one failed.
    if (finish != ZERC_OK) {
        SetWritten(info, 0);
        Raise("ISOM_WriteToFile() failed", __LINE__, ZERC_ALL_ONES);
    }
    // This status takes precedence over a failure met while feeding the queue.
    if (!hadTracks)
        return S_AVCOMPOSER_NOTHING_TO_FINISH;
    return feedResult;
}

long Quillon2Impl::Flush(uint8_t sync)
{
    return long(Guard("Quillon2Impl::Flush", [&] {
        if (!m_writer)
            Raise("recording not started", __LINE__);
        // A packet that fails on the way in is dropped alone, as at the stop; the others reach the file.
        const ZRESULT fed = FeedAll(m_queue.TakeAll());
        // The queue is fed before this call so that its packets are part of what is flushed. A
        // flush failure hides any feed failure, since it is raised before `fed` is returned.
        const ZRESULT r = ISOM_FlushPending(m_writer, sync);
        if (r != ZERC_OK)
            Raise("ISOM_FlushPending() failed", __LINE__, r);
        return fed;
    }));
}

long Quillon2Impl::InputPacket(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow)
{
    return InputPacket2(stream, packet, sizeLow, nullptr);
}

long Quillon2Impl::InputPacket2(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow,
                                uint32_t* sizeHigh)
{
    return long(Guard("Quillon2Impl::InputPacket2", [&] { return Input(stream, packet, sizeLow, sizeHigh); }));
}

// Takes one packet through lookup, queue or direct feed, and the rotation check. The stream bound
// matters because TrackSet indexes its arrays of 12 with it unchecked.
ZRESULT Quillon2Impl::Input(uint32_t stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow, uint32_t* sizeHigh)
{
    if (!m_writer || !packet || stream >= kStreams)
        return ZERC_ALL_ONES;
    const uint32_t fourcc = TrackCodeOf(packet->codec);
    if (!fourcc)
        return E_AVCOMPOSER_CODEC;
    // Added before the packet can be fed, so in write-through mode a METJ packet that opens its
    // track has already been handed to the list when OpenMainTrack builds the dictionary.
    if (fourcc == kMetj)
        m_dictionary.Add(PacketRef(packet));

    ZRESULT result = ZERC_OK;
    // In write-through mode a failure of Feed leaves the method at once, skipping the rotation
    // check and the size outputs; a failure among queued packets is only remembered in `result`,
    // and the new packet is still queued.
    if (m_writeThrough) {
        Feed(stream, *packet, fourcc);
    } else {
        // A video key frame sends everything older to the current file and then waits at the head
        // of the queue itself. With K1 P2 A3 queued, the arrival of K4 feeds those three and
        // leaves K4 alone, ready to begin the next file if a rotation follows.
        if (IsVideoCodec(packet->codec) && packet->frameType == 0)
            result = FeedAll(m_queue.TakeAll());
        m_queue.Push(stream, packet, fourcc);
    }

    // Queued bytes count as if already written: 900,000 expected by the writer plus 150,000 queued
    // exceeds a limit of 1,000,000. Both limits must be passed, not just reached, so a 60-second
    // limit rotates at 61. The sizes reported below are those from before the rotation.
    const uint64_t estimate = m_queue.Bytes() + m_tracks.Estimate();
    if (RotationDue(estimate, m_sizeLimit, m_tracks.LongestDuration(), m_durationLimit, m_tracks.Count()))
        Rotate();
    if (sizeLow)
        *sizeLow = uint32_t(estimate);
    if (sizeHigh)
        *sizeHigh = uint32_t(estimate >> 32);
    return result;
}

// The entries arrive by value from an already emptied queue, so a failed packet is not tried
// again. Each one is moved out and popped, which gives up its packet reference at the end of its
// own turn.
ZRESULT Quillon2Impl::FeedAll(std::deque<PendingEntry> entries)
{
    ZRESULT first = ZERC_OK;
    while (!entries.empty()) {
        PendingEntry e = std::move(entries.front());
        entries.pop_front();
        ZRESULT r = Guard("Quillon2Impl::InputPacket2", [&] {
            Feed(e.stream, *e.ref, e.fourcc);
            return ZERC_OK;
        });
        if (r != ZERC_OK && first == ZERC_OK)
            first = r;
    }
    return first;
}

void Quillon2Impl::OpenMainTrack(ITrack& track, const _TMediaDataPacketInfoV3& packet, uint32_t fourcc)
{
    if (fourcc == kMetj) {
        // The metadata of the recent past is the preset dictionary of the new track.
        std::vector<uint8_t> dictionary = m_dictionary.Build();
        // The copied record keeps the packet's times, so the track still starts at the right
        // moment. The header length becomes 0 because the payload is found at buffer plus header
        // length, and the dictionary has no header. `dictionary` must outlive Open, as the record
        // only points into it.
        _TMediaDataPacketInfoV3 first = packet;
        first.buffer = dictionary.data();
        first.headerLength = 0;
        first.payloadLength = uint32_t(dictionary.size());
        track.Open(first, nullptr);
    } else {
        // Options are handed over only at opening, so a later SetEncryption affects tracks opened
        // after it. Codecs above 0xFFFF are opened without encryption.
        track.Open(packet, packet.codec <= 0xFFFF ? m_encryption.get() : nullptr);
    }
}

void Quillon2Impl::Feed(uint32_t stream, _TMediaDataPacketInfoV3& packet, uint32_t fourcc)
{
    // The stamp goes into a copy of the record: the caller's record (or the one shared with other
    // holders of the packet) keeps its own extension data.
    _TMediaDataPacketInfoV3 stamped;
    // The first callback runs only when a key packet creates the stream's main track, the second
    // only with companions on. The main track gets the unstamped packet. `stamped` lives outside
    // the callback because a reference to it is used after the callback returns.
    m_tracks.Feed(
        m_writer, stream, packet, fourcc, m_companions,
        [this](ITrack& t, const _TMediaDataPacketInfoV3& p, uint32_t f) { OpenMainTrack(t, p, f); },
        [&](const _TMediaDataPacketInfoV3& p) -> const _TMediaDataPacketInfoV3& {
            stamped = p;
            StampAuthenticity(&stamped, m_authenticity, m_extension);
            return stamped;
        });
}

// Ends the current file and opens the next under the name the callback supplies. No file is open
// during the callback, and if no new one starts, Input refuses packets until StartRecording
// succeeds.
void Quillon2Impl::Rotate()
{
    // The flags are gathered before Stop, which clears all three members.
    uint32_t flags = (m_companions ? AVCOMPOSER_COMPANION_TRACKS : 0) | (m_noRecords ? AVCOMPOSER_NO_RECORDS : 0) |
                     (m_writeThrough ? AVCOMPOSER_WRITE_THROUGH : 0);
    t_quillon_close_file_info2 info{};
    info.size = sizeof info;
    // The queue is kept, so its packets go into the next file.
    Stop(&info, true);
    std::string next;
    if (m_callback) {
        std::vector<char> buffer(4096, 0);
        m_callback(m_user, buffer.data(), &info);
        // The bounded length covers a callback that fills all 4096 bytes without a terminator.
        next.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    } else if (m_callbackW) {
        std::vector<wchar_t> buffer(1024, 0);
        m_callbackW(m_user, buffer.data(), &info);
        if (!WideToUtf8(buffer.data(), wcsnlen(buffer.data(), buffer.size()), next))
            Raise("invalid argument", __LINE__);
    } else {
        Raise("no rotation callback", __LINE__);
    }
    try {
        Start(next, flags);
    } catch (const Utility::Exception& e) {
        ZercLogStatus("Quillon2Impl::InputPacket2", "the next file does not start", e.status());
        Raise("the next file does not start", __LINE__);
    }
}

// The box goes to the currently open file alone; Rotate does not add it again to the next one.
long Quillon2Impl::AddProprietaryBox(uint32_t type, const uint8_t* data, uint32_t length)
{
    if (!m_writer)
        return -1;
    ISOM_PROPRIETARY_BOX box{type, data, length};
    return ISOM_AddProprietaryBox(m_writer, &box) == ZERC_OK ? 0 : -1;
}

// The text is applied when a packet is fed to a companion track, so queued packets get the text in
// force when they leave the queue.
void Quillon2Impl::SetAuthenticity(const char* text)
{
    m_authenticity = text ? text : "";
}

// Keeps a private copy of the options, so the caller's record may go after the call; null turns
// encryption off for tracks opened later.
void Quillon2Impl::SetEncryption(const t_quillon_encryption_options* options)
{
    if (m_encryption)
        OPENSSL_cleanse(m_encryption.get(), sizeof *m_encryption);
    if (!options) {
        m_encryption.reset();
        return;
    }
    if (!m_encryption)
        m_encryption.reset(new (std::nothrow) t_quillon_encryption_options);
    if (m_encryption)
        std::memcpy(m_encryption.get(), options, sizeof *options);
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN

using KRVN::SDK::Quillon2::Quillon2Impl;

namespace {
// The view type is a parameter because the two bases lie at different places in the object, and
// the conversion to View* adjusts the pointer. A null `out` is refused before anything is
// allocated.
template <class View, class Callback>
long Create(View** out, uint64_t sizeLimit, uint32_t durationLimit, Callback narrow, void* user,
            AVComposerCallbackW wide = nullptr)
{
    if (!out)
        return long(ERR_INVALID_ARG);
    Quillon2Impl* c = new (std::nothrow) Quillon2Impl(sizeLimit, durationLimit, narrow, wide, user);
    if (!c)
        return long(ERR_OUT_OF_MEMORY);
    *out = c;
    return 0;
}
}  // namespace

long AVComposer_CreateHandle(AVComposer** out, uint32_t sizeLimit, uint32_t durationLimit, AVComposerCallback callback,
                             void* user)
{
    // A 32-bit limit of all ones means no limit, as the 64-bit one does.
    return Create(out, sizeLimit == 0xFFFFFFFFu ? ~uint64_t(0) : sizeLimit, durationLimit, callback, user);
}

long AVComposer_CreateHandle2(AVComposer** out, uint64_t sizeLimit, uint32_t durationLimit, AVComposerCallback callback,
                              void* user)
{
    return Create(out, sizeLimit, durationLimit, callback, user);
}

long AVComposer_CreateHandleW(AVComposerW** out, uint32_t sizeLimit, uint32_t durationLimit,
                              AVComposerCallbackW callback, void* user)
{
    // The template arguments are spelled out because the type of the narrow callback cannot be
    // deduced from nullptr. With that callback null, Rotate uses the wide one.
    return Create<AVComposerW, AVComposerCallback>(out, sizeLimit == 0xFFFFFFFFu ? ~uint64_t(0) : sizeLimit,
                                                   durationLimit, nullptr, user, callback);
}

long AVComposer_CreateHandle2W(AVComposerW** out, uint64_t sizeLimit, uint32_t durationLimit,
                               AVComposerCallbackW callback, void* user)
{
    return Create<AVComposerW, AVComposerCallback>(out, sizeLimit, durationLimit, nullptr, user, callback);
}
