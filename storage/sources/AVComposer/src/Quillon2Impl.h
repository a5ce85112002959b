/*
 * Packets enter through InputPacket2, wait in a queue until the next video key frame and then pass
 * to the tracks, which hand samples to the ISO writer. When the expected size or duration passes
 * its limit, the file is finished and a callback names the next one, which receives the packets
 * still queued. A file must be started before packets, flushes or extra boxes are accepted.
 * Settings for encryption and authenticity outlast the single file.
 */
#pragma once
// The one implementation of both composer views.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AVComposer.h"
#include "DictionaryList.h"
#include "RecordingQueue.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

class Quillon2Impl final : public AVComposer, public AVComposerW {
public:
    Quillon2Impl(uint64_t sizeLimit, uint32_t durationLimit, AVComposerCallback callback,
                 AVComposerCallbackW callbackW, void* user);
    ~Quillon2Impl();

    long Release() override;
    long StartRecording(const char* path, uint32_t flags) override;
    long StartRecording(const wchar_t* path, uint32_t flags) override;
    long StopRecording(t_quillon_close_file_info2* info, uint8_t keepQueue) override;
    long InputPacket(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow) override;
    long AddProprietaryBox(uint32_t type, const uint8_t* data, uint32_t length) override;
    void SetAuthenticity(const char* text) override;
    void SetEncryption(const t_quillon_encryption_options* options) override;
    long InputPacket2(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow,
                      uint32_t* sizeHigh) override;
    long Flush(uint8_t sync) override;

private:
    void Start(const std::string& path, uint32_t flags);
    ZRESULT Stop(t_quillon_close_file_info2* info, bool keepQueue);
    ZRESULT Input(uint32_t stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow, uint32_t* sizeHigh);
    // Feeds entries in order; one that fails is dropped alone. Answers the first failure's status.
    ZRESULT FeedAll(std::deque<PendingEntry> entries);
    void Feed(uint32_t stream, _TMediaDataPacketInfoV3& packet, uint32_t fourcc);
    void OpenMainTrack(ITrack& track, const _TMediaDataPacketInfoV3& packet, uint32_t fourcc);
    // Needs an open file; leaves either the next one open or none, by exception.
    void Rotate();

    uint64_t m_sizeLimit;
    uint32_t m_durationLimit;
    AVComposerCallback m_callback;
    AVComposerCallbackW m_callbackW;
    void* m_user;

    // Non-null exactly while a file is open; the other methods test it for that.
    void* m_writer = nullptr;
    std::string m_path;
    TrackSet m_tracks;
    // Valid for the open file only; Stop resets them.
    bool m_companions = false, m_noRecords = false, m_writeThrough = false;

    PendingQueue m_queue;

    std::string m_authenticity;
    std::vector<uint8_t> m_extension;
    // Null means that new tracks are not encrypted.
    std::unique_ptr<t_quillon_encryption_options> m_encryption;
    DictionaryList m_dictionary;
};

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
