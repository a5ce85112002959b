#pragma once
// Shared helpers of the location tests: a database handle with one storage, a recording location with a
// close-file callback, packet input with a record time in zone +3600, and a scripted composer.
#include "ProviderTestSupport.h"
#include "CLocationImpl.h"
#include "MediaFixture.h"
#include "ZercDBHandle.h"

#include <cstring>
#include <ctime>
#include <functional>

namespace zerc_test {

using namespace KRVN::SDK::Zerc;

// Camera start (local seconds, zone +3600) about two minutes ago, moved back where the next `spanSec`
// would cross a local midnight: scenarios that do not test the day change stay within one day whenever
// they run. A scenario that jumps ahead (an hour later, another record zone) passes its whole reach.
inline uint32_t QuietCameraStart(uint32_t spanSec = 120)
{
    uint32_t local = uint32_t(time(nullptr)) - 120 + 3600;
    if (local % 86400 > 86400 - spanSec)
        local -= spanSec + 120;
    return local;
}

inline TZERC_LOC_OPENOPT OpenRecord(const char* location, const char* friendly = "Front door",
                             uint32_t flags = ZERC_LOC_OPEN_RECORDING)
{
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strncpy(o.szLocation, location, sizeof o.szLocation - 1);
    std::strncpy(o.szFriendlyName, friendly, sizeof o.szFriendlyName - 1);
    o.dwFlags = flags;
    return o;
}

struct ClosedFile {
    std::string path;
    TZERC_FILE_INFO info;
};

inline void OnClose(void* user, const TZERC_FILE_INFO* info)
{
    static_cast<std::vector<ClosedFile>*>(user)->push_back({info->szPath, *info});
}

class Location : public HandleFixture {
protected:
    uint32_t flags() const override { return ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE; }
    void SetUp() override
    {
        HandleFixture::SetUp();
        storage = root("s1");
        ASSERT_EQ(add(storage), 0);
    }
    void TearDown() override
    {
        if (loc) {
            EXPECT_EQ(Zerc_CloseLocation(&loc), 0);
        }
        SetAVComposerMaker(nullptr);
        HandleFixture::TearDown();
    }
    void openLocation(const char* text = "LocCam01")
    {
        const TZERC_LOC_OPENOPT o = OpenRecord(text);
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 1, reinterpret_cast<void*>(&OnClose), uint64_t(uintptr_t(&closed))), 0);
    }
    // Feeds one packet with its record time `recordShiftMs` after the packet's own camera time, zone +3600.
    ZRESULT input(_TMediaDataPacketInfoV3* p, EZERC_TRACK_TYPE track, const TZERC_TIMEINTERVAL_INFO* info = nullptr)
    {
        TZERC_TIMEPOINT_TZDS t{};
        const uint64_t recordMs = (uint64_t(p->localSeconds) - 3600) * 1000 + p->milliseconds + recordShiftMs;
        t.dwSec = uint32_t(recordMs / 1000);
        t.dwMSec = uint32_t(recordMs % 1000);
        t.nTimeZoneOffset = recordZone;
        t.bOffsetFormGiven = 1;
        if (daylightHours) {  // the index form: zone index 44 is +3600
            t.bOffsetFormGiven = 0;
            t.nTimeZoneOffset = 0;
            t.wTimeZoneIndex = uint16_t(48 - recordZone / 900);
            t.wDaylightSavingHours = daylightHours;
        }
        TZERC_REC_PACKET r{};
        r.wSize = ZERC_SIZE_REC_PACKET;
        r.ptPacket = p;
        r.ptRecordTime = &t;
        r.ptIntervalInfo = info;
        return Zerc_InputOneMediaPacket(loc, &r, track);
    }
    static void setTime(_TMediaDataPacketInfoV3* p, uint64_t ms)
    {
        p->localSeconds = uint32_t(ms / 1000);
        p->milliseconds = uint32_t(ms % 1000);
    }
    fs::path dayFolder(uint32_t cameraSec) const
    {
        const std::string date = Utility::GetLocalDate(cameraSec - 3600, 3600, 0);
        return fs::path(storage) / date / "Cam01-Front door";
    }
    std::vector<std::vector<std::string>> dbRows(uint32_t cameraSec, const std::string& sql) const
    {
        const fs::path f = dayFolder(cameraSec);
        return Query((f / (f.parent_path().filename().string() + ".db")).string(), sql);
    }

    std::string storage;
    t_zerc_loc_handle* loc = nullptr;
    std::vector<ClosedFile> closed;
    int32_t recordZone = 3600;
    uint16_t daylightHours = 0;
    uint64_t recordShiftMs = 0;
};

// A location recording from this process while the test reads: the camera clock starts at a quiet
// moment, and today is the day of its first packet on the record clock (zone +3600).
class StillRecording : public Location {
protected:
    void SetUp() override
    {
        Location::SetUp();
        cameraStart = QuietCameraStart();
        boost::gregorian::date today;
        ASSERT_TRUE(KRVN::SDK::Zerc::Utility::ReadDateText(
            KRVN::SDK::Zerc::Utility::GetLocalDate(cameraStart - 3600, 3600, 0), today));
        TestToday() = today;
    }
    // The clip's 250 H.264 frames from the camera start into `feed`, the location open with 100 frames a
    // file; false (why) when the clip cannot be made.
    bool openWithClip(mediatest::Feed& feed, std::string& why)
    {
        if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why))
            return false;
        handle->dwMaxMainVideoFrames = 100;
        openLocation();
        return true;
    }
    uint32_t cameraStart = 0;
};

class ScriptedComposer final : public AVComposer {
public:
    static inline long startStatus = 0, packetStatus = 0;
    static inline std::vector<uint8_t> encryption;
    static inline std::vector<std::string> boxes;
    static inline bool outOfMemory = false;
    static inline uint32_t packetBytes = 0;  // what each packet adds to the file, as the composer reports it
    long Release() override { delete this; return 0; }
    long StartRecording(const char*, uint32_t) override
    {
        m_written = 0;  // the byte count is the file's own, as the real composer's
        return startStatus;
    }
    long StopRecording(t_quillon_close_file_info2* info, uint8_t) override { if (info) info->fileSizeLow = 0; return 0x00510001; }
    long InputPacket(EAVCOMPOSER_TRACK_TYPE, _TMediaDataPacketInfoV3*, uint32_t* size) override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        *size = m_written += packetBytes;
        return packetStatus;
    }
    long AddProprietaryBox(uint32_t, const uint8_t* data, uint32_t length) override
    {
        boxes.emplace_back(reinterpret_cast<const char*>(data), length);
        return 0;
    }
    // No test of this writer signs its files: the signature is the real writer's to check.
    void SetAuthenticity(const char*) override {}
    void SetEncryption(const t_quillon_encryption_options* options) override
    {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(options);
        encryption.assign(b, b + 32);
    }
    long InputPacket2(EAVCOMPOSER_TRACK_TYPE, _TMediaDataPacketInfoV3*, uint32_t*, uint32_t*) override { return 0; }
    long StartRecording(const wchar_t*, uint32_t) override { return 0; }
    long Flush(uint8_t) override { return 0; }

private:
    uint32_t m_written = 0;
};
inline AVComposer* MakeScripted()
{
    return new ScriptedComposer;
}
inline void Script(long start, long packet)
{
    ScriptedComposer::startStatus = start;
    ScriptedComposer::packetStatus = packet;
    ScriptedComposer::outOfMemory = false;
    ScriptedComposer::packetBytes = 0;
}

} // namespace zerc_test
