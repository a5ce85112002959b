// libQuillon2 without a size limit of the caller's: the 32-bit files are rotated at the format's limit
// (the writer refuses every piece past about 3.9 GiB), so recording goes on into the next file. The file is
// written for real (about 4 GiB on the disk of the temporary folder), which is why this test is "slow".

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "IsomTestSupport.h"
#include "MediaFixture.h"
#include "Quillon2.h"

using namespace KRVN::SDK::Quillon2;
using isomtest::Bytes;
using isomtest::TempDir;

namespace {

uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

struct Files {
    std::string dir;
    std::vector<std::string> names;
    std::vector<t_quillon_close_file_info> closed;
    std::string Next()
    {
        names.push_back(dir + "/" + std::to_string(names.size()) + ".mp4");
        return names.back();
    }
    static long Callback(void* user, char* path, t_quillon_close_file_info* info)
    {
        auto* self = static_cast<Files*>(user);
        self->closed.push_back(*info);
        std::snprintf(path, 1024, "%s", self->Next().c_str());
        return 0;
    }
};

TEST(Quillon2LargeFile, NoSizeLimitRotatesAtTheFormatsLimit)
{
    std::string why;
    mediatest::Feed clip(0);
    if (!clip.AddVideo(0, mediatest::Clip::H264, false, 2, &why))
        GTEST_SKIP() << "missing tool: " << why;
    const auto units = clip.Interleaved();
    ASSERT_TRUE(units[0]->key);
    // Frames of 1 MiB: the clip's frames with a filler unit after them.
    Bytes filler = {0, 0, 0, 1, 0x0C};
    filler.resize(filler.size() + (1u << 20), 0xFF);
    filler.push_back(0x80);
    Bytes key = units[0]->payload, inter = units[1]->payload;
    key.insert(key.end(), filler.begin(), filler.end());
    inter.insert(inter.end(), filler.begin(), filler.end());

    TempDir dir;
    Files files{dir.path(), {}, {}};
    {
        CQuillon2 q(0xFFFFFFFFu, 0xFFFFFFFFu, &Files::Callback, &files);  // no limits of the caller's
        q.StartRecording(files.Next(), 4);  // write-through
        // 4.2 GB of frames: more than one 32-bit file can hold. Write-through lends each packet to the
        // writer for the call only, so one key and one other frame are built once and retimed for each
        // frame (a fresh 1 MiB block and a copy per frame took most of this test's time under the sanitizers).
        const packettest::PacketPtr keyPacket = packettest::MakePacket("h264", true, 0, 0, key);
        const packettest::PacketPtr interPacket = packettest::MakePacket("h264", false, 0, 0, inter);
        for (uint32_t i = 0; i < 4200; ++i) {
            const uint64_t t = 1700000000000ull + 40ull * i;
            _TMediaDataPacketInfoV3* packet = (i % 25 == 0 ? keyPacket : interPacket).get();
            packettest::Retime(packet, uint32_t(t / 1000), uint16_t(t % 1000));
            ASSERT_NO_THROW(q.InputPacket(0, packet)) << "frame " << i;
        }
        t_quillon_close_file_info last{};
        last.size = sizeof last;
        EXPECT_TRUE(q.StopRecording(&last, false));
        files.closed.push_back(last);
    }
    ASSERT_EQ(files.names.size(), 2u);
    for (size_t k = 0; k < files.names.size(); ++k) {
        SCOPED_TRACE(files.names[k]);
        EXPECT_EQ(files.closed[k].written, 1);
        EXPECT_EQ(uint64_t(files.closed[k].fileSize), FileSize(files.names[k]));
        EXPECT_LT(FileSize(files.names[k]), 0xFFFFFFFFull);
        const std::string errors = isomtest::RunCmd("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                                    isomtest::Quote(files.names[k]) + " 2>&1");
        EXPECT_EQ(errors.find("rror"), std::string::npos) << errors;
    }
    EXPECT_GT(FileSize(files.names[0]), 3900ull << 20) << "the first file runs up to the format's limit";
}

}  // namespace
