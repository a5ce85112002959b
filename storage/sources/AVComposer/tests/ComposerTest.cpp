// Composer: life cycle, packet input and the pending queue, rotation, the dictionary list and the
// authenticity stamp. Files in temp folders, checked with the box walker and ffprobe.

#include <zlib.h>

#include <cstdio>
#include <random>

#include "Authenticity.h"
#include "ComposerTestSupport.h"
#include "DictionaryList.h"

using namespace composertest;
using mediatest::Clip;
using mediatest::Fed;
using packettest::MakePacket;
using packettest::PacketPtr;
using KRVN::SDK::Quillon2::AuthenticityValue;
using KRVN::SDK::Quillon2::DictionaryList;
using KRVN::SDK::Quillon2::StampAuthenticity;

namespace {

off_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

std::string MajorBrand(const std::string& path)
{
    Bytes b = isomtest::ReadFile(path);
    return b.size() >= 12 ? std::string(b.begin() + 8, b.begin() + 12) : std::string();
}

Bytes G711(uint8_t fill = 0xD5) { return Bytes(160, fill); }

}  // namespace

// ---------------------------------------------------------------- life cycle

TEST(ComposerLife, BothViewsReachOneObject)
{
    TempDir dir;
    ComposerPtr c = MakeComposer();
    AVComposerW* w = dynamic_cast<AVComposerW*>(c.get());
    ASSERT_NE(w, nullptr);
    std::string path = dir.file("wide.mp4");
    std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(w->StartRecording(wide.c_str(), 5), 0);
    EXPECT_EQ(c->StartRecording(path.c_str(), 5), -1);  // the narrow view sees the open file
    EXPECT_EQ(c->StopRecording(nullptr, 0), 0x00510001);
    EXPECT_EQ(FileSize(path), 44);

    AVComposerW* made = nullptr;
    ASSERT_EQ(AVComposer_CreateHandle2W(&made, ~0ull, ~0u, nullptr, nullptr), 0);
    ASSERT_NE(dynamic_cast<AVComposer*>(made), nullptr);
    EXPECT_EQ(made->Release(), 0);
}

TEST(ComposerLife, BrandByEnding)
{
    struct Case {
        const char* name;
        const char* brand;
    } cases[] = {{"a.mp4", "mp42"}, {"b.MP4", "mp42"}, {"c.mov", "qt  "}, {"d.MOV", "qt  "},
                 {"e.3gp", "3gp5"}, {"f", "3gp5"},     {"g.mp4.tmp", "3gp5"}};
    TempDir dir;
    for (const Case& k : cases) {
        ComposerPtr c = MakeComposer();
        ASSERT_EQ(c->StartRecording(dir.file(k.name).c_str(), 1), 0) << k.name;
        EXPECT_EQ(c->StopRecording(nullptr, 0), 0x00510001);
        EXPECT_EQ(MajorBrand(dir.file(k.name)), k.brand) << k.name;
    }
}

// QuickTime files get neither companion tracks nor inline records, whatever the flags say.
TEST(ComposerLife, QuickTimeHasNoCompanionsOrRecords)
{
    TempDir dir;
    for (const char* name : {"q.MOV", "m.mp4"}) {
        std::string path = dir.file(name);
        ComposerPtr c = MakeComposer();
        ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
        for (int i = 0; i < 3; ++i) {
            PacketPtr p = MakePacket("PCMA", true, 100, uint16_t(20 * i), G711(), mediatest::AudioWord(8000, 1, 160));
            ASSERT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), 0);
        }
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        isomtest::File f(path);
        ASSERT_TRUE(f.ok);
        const bool qt = name[0] == 'q';
        EXPECT_EQ(f.traks().size(), qt ? 1u : 2u) << name;
        // Without records the first sample stands right behind the mdat header.
        const isomtest::Box* mdat = f.find("mdat");
        ASSERT_NE(mdat, nullptr);
        EXPECT_EQ(isomtest::Samples(f, *f.traks()[0])[0].pos == mdat->body(), qt) << name;
    }
}

TEST(ComposerLife, CallsWithoutFileOrWithBadArguments)
{
    TempDir dir;
    ComposerPtr c = MakeComposer();
    PacketPtr p = MakePacket("PCMA", true, 100, 0, G711(), mediatest::AudioWord(8000, 1, 160));
    uint32_t lo = 7;
    EXPECT_EQ(c->AddProprietaryBox(0x656C7572, reinterpret_cast<const uint8_t*>("x"), 1), -1);
    EXPECT_EQ(c->InputPacket2(0, p.get(), &lo, nullptr), -1);
    EXPECT_EQ(c->StopRecording(nullptr, 0), -1);

    std::string path = dir.file("a.mp4");
    ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
    EXPECT_EQ(c->StartRecording(path.c_str(), 5), -1);
    t_quillon_close_file_info2 info{};
    info.size = 32;
    EXPECT_EQ(c->StopRecording(&info, 0), -1);  // the file stays open

    _TMediaDataPacketInfoV3 odd = *p;
    odd.codec = 3;
    EXPECT_EQ(c->InputPacket2(0, &odd, &lo, nullptr), 0x80510201);
    odd.codec = 0x800;  // between listed bits
    EXPECT_EQ(c->InputPacket2(0, &odd, &lo, nullptr), 0x80510201);
    EXPECT_EQ(c->InputPacket2(12, p.get(), &lo, nullptr), -1);
    EXPECT_EQ(c->InputPacket2(0, nullptr, &lo, nullptr), -1);
    EXPECT_EQ(c->StopRecording(nullptr, 0), 0x00510001);  // nothing was recorded by the refused calls
    EXPECT_EQ(FileSize(path), 44);
}

TEST(ComposerLife, InfoRecordOf28BytesIsWrittenOnlyInside)
{
    TempDir dir;
    ComposerPtr c = MakeComposer();
    ASSERT_EQ(c->StartRecording(dir.file("a.3gp").c_str(), 4), 0);
    PacketPtr p = MakePacket("PCMA", true, 100, 0, G711(), mediatest::AudioWord(8000, 1, 160));
    ASSERT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), 0);
    struct {
        t_quillon_close_file_info2 info;
        uint8_t guard[8];
    } rec;
    std::memset(&rec, 0xEE, sizeof rec);
    rec.info.size = 28;
    ASSERT_EQ(c->StopRecording(&rec.info, 0), 0);
    EXPECT_EQ(rec.info.written, 1);
    EXPECT_EQ(rec.info.firstTime, 100u);
    EXPECT_EQ(rec.info.fileSizeLow, uint32_t(FileSize(dir.file("a.3gp"))));
    const uint8_t* tail = reinterpret_cast<const uint8_t*>(&rec.info) + 28;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tail[i], 0xEE) << "byte " << 28 + i;
}

TEST(ComposerLife, MissingFolderFailsWithTheWritersCode)
{
    TempDir dir;
    ComposerPtr c = MakeComposer();
    std::string path = dir.file("missing/a.mp4");
    EXPECT_EQ(c->StartRecording(path.c_str(), 5), 0x80060004);
    EXPECT_EQ(FileSize(dir.file("missing")), -1);
    // A non-empty file is not overwritten.
    std::string used = dir.file("used.mp4");
    FILE* f = std::fopen(used.c_str(), "wb");
    std::fputs("keep", f);
    std::fclose(f);
    EXPECT_EQ(c->StartRecording(used.c_str(), 5), 0x80060004);
    EXPECT_EQ(FileSize(used), 4);
    EXPECT_EQ(c->AddProprietaryBox(0x656C7572, reinterpret_cast<const uint8_t*>("x"), 1), -1);
}

// ---------------------------------------------------------------- packet input

TEST(ComposerInput, CodecBitsChooseTheTrack)
{
    struct Case {
        const char* tag;
        Bytes words;
        const char* entry;  // sample entry in the file
    } cases[] = {
        {"PCMA", mediatest::AudioWord(8000, 1, 160), "alaw"},
        {"PCMU", mediatest::AudioWord(8000, 1, 160), "ulaw"},
        {"G711", mediatest::AudioWord(8000, 1, 160), "ulaw"},
        {"7221", mediatest::AudioWord(16000, 1, 160), "g722"},
        {"G726", mediatest::AudioWord(8000, 1, 80, 32000), "g726"},
        {"aac ", mediatest::AudioWord(48000, 1, 160), "mp4a"},
    };
    TempDir dir;
    for (const Case& k : cases) {
        std::string path = dir.file(std::string(k.tag) + ".mp4");
        ComposerPtr c = MakeComposer();
        ASSERT_EQ(c->StartRecording(path.c_str(), 4), 0);
        for (int i = 0; i < 3; ++i) {
            PacketPtr p = MakePacket(k.tag, true, 100, uint16_t(20 * i), Bytes(160, 1), k.words);
            ASSERT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), 0) << k.tag;
        }
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        isomtest::File f(path);
        ASSERT_TRUE(f.ok);
        ASSERT_EQ(f.traks().size(), 1u) << k.tag;
        EXPECT_NE(f.traks()[0]->path(std::string("mdia/minf/stbl/stsd/") + k.entry), nullptr) << k.tag;
    }
}

TEST(ComposerInput, QueueWaitsForTheNextKeyFrame)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 30, &why_));
    TempDir dir;
    std::string path = dir.file("q.mp4");
    ComposerPtr c = MakeComposer();
    ASSERT_EQ(c->StartRecording(path.c_str(), 1), 0);
    Fed& a1 = feed.Add(1, "PCMA", true, 0, G711(), mediatest::AudioWord(8000, 1, 160));
    Fed& a2 = feed.Add(1, "PCMA", true, 20, G711(), mediatest::AudioWord(8000, 1, 160));
    ASSERT_EQ(c->InputPacket2(1, a1.record(), nullptr, nullptr), 0);
    ASSERT_EQ(c->InputPacket2(1, a2.record(), nullptr, nullptr), 0);
    Fed* key = feed.Stream(0)[0];
    ASSERT_TRUE(key->key);
    uint32_t lo = 0;
    ASSERT_EQ(c->InputPacket2(0, key->record(), &lo, nullptr), 0);
    EXPECT_GE(lo, key->packet->headerLength + key->packet->payloadLength);  // the key frame counts as queued
    t_quillon_close_file_info2 info{};
    info.size = 40;
    ASSERT_EQ(c->StopRecording(&info, 1), 0);  // keep the queue: the key frame stays out of this file
    auto packets = Probe(path);
    EXPECT_EQ(Count(packets, "audio"), 2u);
    EXPECT_EQ(Count(packets, "video"), 0u);
    EXPECT_EQ(info.fileSize, uint64_t(FileSize(path)));
}

TEST(ComposerInput, WriteThroughWritesAtOnceAndPredictedFramesBeforeAKeyFrameAreDropped)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 60, &why_));
    auto units = feed.Stream(0);
    TempDir dir;
    for (uint32_t flags : {1u, 5u}) {
        std::string path = dir.file("p" + std::to_string(flags) + ".mp4");
        ComposerPtr c = MakeComposer();
        ASSERT_EQ(c->StartRecording(path.c_str(), flags), 0);
        // Starts in the middle of a group: frames 5..59; the first key frame is 25.
        for (size_t i = 5; i < units.size(); ++i)
            ASSERT_EQ(c->InputPacket2(0, units[i]->record(), nullptr, nullptr), 0);
        ASSERT_EQ(c->StopRecording(nullptr, flags == 5 ? 1 : 0), 0);
        auto v = Probe(path, "v:0");
        ASSERT_EQ(v.size(), 35u) << flags;
        EXPECT_TRUE(v[0].key);
    }
}

TEST(ComposerInput, LengthPrefixedH264RecordsAsTheSameFrames)
{
    mediatest::Feed startCode, prefixed;
    REQUIRE_FEED(startCode.AddVideo(0, Clip::H264, false, 50, &why_));
    REQUIRE_FEED(prefixed.AddVideo(0, Clip::H264, true, 50, &why_));
    TempDir dir;
    Record(dir.file("s.mp4"), 5, startCode.Interleaved());
    Record(dir.file("l.mp4"), 5, prefixed.Interleaved());
    auto md5 = [](const std::string& p) {
        return isomtest::FrameHashes(RunCmd("ffmpeg -v error -i " + Quote(p) + " -map 0:v:0 -f framemd5 - 2>/dev/null"));
    };
    auto a = md5(dir.file("s.mp4")), b = md5(dir.file("l.mp4"));
    EXPECT_EQ(a.size(), 50u);
    EXPECT_EQ(a, b);
}

// One stale audio packet in a queued batch loses only itself.
TEST(ComposerInput, StalePacketInABatchLosesOnlyItself)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 100, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 4, &why_));
    auto packets = feed.Interleaved();
    // An audio packet 1 s older than the audio before it, in the group that starts at frame 50.
    Fed& stale = feed.Add(1, "PCMA", true, 1100, G711(), mediatest::AudioWord(8000, 1, 160));
    auto at = std::find_if(packets.begin(), packets.end(), [](Fed* f) { return f->TimeMs() >= 1700000002100ull; });
    packets.insert(at, &stale);
    TempDir dir;
    std::string path = dir.file("b.mp4");
    ComposerPtr c = MakeComposer();
    ASSERT_EQ(c->StartRecording(path.c_str(), 1), 0);
    auto failures = FeedAll(c.get(), packets);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.begin()->second, 0x80510203);
    EXPECT_TRUE(packets[failures.begin()->first]->key);  // reported by the key frame that flushed the batch
    EXPECT_EQ(c->StopRecording(nullptr, 0), 0);
    auto probed = Probe(path);
    EXPECT_EQ(Count(probed, "video"), 100u);
    EXPECT_EQ(Count(probed, "audio"), feed.Stream(1).size() - 1);
}

// ---------------------------------------------------------------- rotation

namespace {

struct Rotation {
    TempDir* dir;
    std::vector<std::string> files;
    std::vector<t_quillon_close_file_info2> infos;
    std::string Next()
    {
        files.push_back(dir->file("part" + std::to_string(files.size()) + ".mp4"));
        return files.back();
    }
};

long NarrowNext(void* user, char* path, t_quillon_close_file_info2* info)
{
    auto* r = static_cast<Rotation*>(user);
    r->infos.push_back(*info);
    std::string next = r->Next();
    std::snprintf(path, 4096, "%s", next.c_str());
    return 0;
}

long WideNext(void* user, wchar_t* path, t_quillon_close_file_info2* info)
{
    auto* r = static_cast<Rotation*>(user);
    r->infos.push_back(*info);
    std::string next = r->Next();
    std::swprintf(path, 1024, L"%s", next.c_str());
    return 0;
}

}  // namespace

TEST(ComposerRotation, BySizeAndByDuration)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 400, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 16, &why_));
    auto packets = feed.Interleaved();
    // Each file is read by one ffprobe, whose start costs more than the file: a few files a mode.
    const uint32_t sizeLimit = 800000;
    for (int wide = 0; wide < 2; ++wide) {
        TempDir dir;
        Rotation rot{&dir, {}, {}};
        AVComposer* raw = nullptr;
        AVComposerW* rawW = nullptr;
        if (wide) {
            ASSERT_EQ(AVComposer_CreateHandleW(&rawW, 0xFFFFFFFFu, 3, &WideNext, &rot), 0);
            raw = dynamic_cast<AVComposer*>(rawW);
        } else {
            ASSERT_EQ(AVComposer_CreateHandle(&raw, sizeLimit, 0xFFFFFFFFu, &NarrowNext, &rot), 0);
        }
        ComposerPtr c(raw);
        ASSERT_EQ(c->StartRecording(rot.Next().c_str(), 1), 0);
        EXPECT_TRUE(FeedAll(c.get(), packets).empty());
        t_quillon_close_file_info2 last{};
        last.size = 40;
        ASSERT_EQ(c->StopRecording(&last, 0), 0);
        rot.infos.push_back(last);
        ASSERT_GE(rot.files.size(), 3u) << "wide " << wide;
        ASSERT_EQ(rot.infos.size(), rot.files.size());
        size_t video = 0, audio = 0;
        for (size_t i = 0; i < rot.files.size(); ++i) {
            auto probed = Probe(rot.files[i]);
            auto v = std::find_if(probed.begin(), probed.end(), [](const ProbePacket& p) { return p.type == "video"; });
            ASSERT_NE(v, probed.end()) << rot.files[i];
            EXPECT_TRUE(v->key) << rot.files[i];
            video += Count(probed, "video");
            audio += Count(probed, "audio");
            const auto& info = rot.infos[i];
            EXPECT_EQ(info.written, 1);
            EXPECT_EQ(info.fileSize, uint64_t(FileSize(rot.files[i])));
            EXPECT_EQ(info.fileSizeLow, uint32_t(FileSize(rot.files[i])));
            EXPECT_LE(info.firstTime & 0xFFFFFFFF, info.lastTime & 0xFFFFFFFF);
            if (i > 0) {
                EXPECT_GT(info.firstTime & 0xFFFFFFFF, rot.infos[i - 1].lastTime & 0xFFFFFFFF);
            }
            if (wide) {  // a file holds at most the limit plus one group of pictures
                EXPECT_LE((info.lastTime & 0xFFFFFFFF) - (info.firstTime & 0xFFFFFFFF), 5u);
            } else {
                EXPECT_LE(uint64_t(FileSize(rot.files[i])), sizeLimit + 400000u);
            }
        }
        EXPECT_EQ(rot.infos[0].firstTime, uint64_t(1700000000));
        EXPECT_EQ(video, 400u);
        EXPECT_EQ(audio, feed.Stream(1).size());
    }
}

TEST(ComposerRotation, WithoutCallbackTheComposerLosesItsFile)
{
    TempDir dir;
    ComposerPtr c = MakeComposer(1000);
    ASSERT_EQ(c->StartRecording(dir.file("a.3gp").c_str(), 4), 0);
    long r = 0;
    int i = 0;
    for (; i < 50 && r == 0; ++i) {
        PacketPtr p = MakePacket("PCMA", true, 100, uint16_t(20 * i), G711(), mediatest::AudioWord(8000, 1, 160));
        r = c->InputPacket2(0, p.get(), nullptr, nullptr);
    }
    EXPECT_EQ(r, -1);
    PacketPtr p = MakePacket("PCMA", true, 200, 0, G711(), mediatest::AudioWord(8000, 1, 160));
    EXPECT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), -1);
    EXPECT_EQ(c->StopRecording(nullptr, 0), -1);
    EXPECT_EQ(Probe(dir.file("a.3gp"), "a:0").size(), size_t(i));  // the first file was finished, the last packet in it
}

// Queue mode where the queued bytes alone pass the limit: the composer does not rotate a file that has no
// track yet, so an audio-only recording makes no empty files and a group of pictures larger than the limit
// gives one file per group, not one per packet.
TEST(ComposerRotation, QueuedBytesAloneDoNotRotate)
{
    mediatest::Feed audio, video;
    REQUIRE_FEED(audio.AddAudio(1, Clip::Alaw, 10, &why_));
    // a few groups of 25 pictures: a file per packet would be a hundred files, a file per group four (each
    // file is read by one ffprobe, whose start costs more than the file)
    const size_t groups = 4;
    REQUIRE_FEED(video.AddVideo(0, Clip::H264, false, 25 * groups, &why_));
    {
        TempDir dir;
        Rotation rot{&dir, {}, {}};
        ComposerPtr c = MakeComposer(2000, ~0u, &NarrowNext, &rot);
        ASSERT_EQ(c->StartRecording(rot.Next().c_str(), 0), 0);
        EXPECT_TRUE(FeedAll(c.get(), audio.Interleaved()).empty());
        EXPECT_TRUE(rot.infos.empty());
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        EXPECT_EQ(Probe(rot.files[0], "a:0").size(), audio.size());
    }
    {
        TempDir dir;
        Rotation rot{&dir, {}, {}};
        ComposerPtr c = MakeComposer(5000, ~0u, &NarrowNext, &rot);
        ASSERT_EQ(c->StartRecording(rot.Next().c_str(), 0), 0);
        EXPECT_TRUE(FeedAll(c.get(), video.Interleaved()).empty());
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        EXPECT_EQ(rot.files.size(), groups);
        for (size_t i = 0; i + 1 < rot.files.size(); ++i) {
            EXPECT_EQ(rot.infos[i].written, 1) << rot.files[i];
            EXPECT_EQ(Probe(rot.files[i], "v:0").size(), 25u) << rot.files[i];
        }
    }
}

TEST(ComposerRotation, LimitsAllOnesNeverRotate)
{
    TempDir dir;
    AVComposer* raw = nullptr;
    ASSERT_EQ(AVComposer_CreateHandle(&raw, 0xFFFFFFFFu, 0xFFFFFFFFu, nullptr, nullptr), 0);
    ComposerPtr c(raw);
    std::string path = dir.file("long.mp4");
    ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
    const int packets = 10 * 60 * 50;  // ten minutes of 20 ms packets
    Bytes word = mediatest::AudioWord(8000, 1, 160);
    for (int i = 0; i < packets; ++i) {
        PacketPtr p = MakePacket("PCMA", true, 1700000000u + uint32_t(i / 50), uint16_t(20 * (i % 50)), G711(uint8_t(i)), word);
        ASSERT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), 0) << i;
    }
    ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
    isomtest::File f(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(isomtest::Samples(f, *f.traks()[0]).size(), size_t(packets));
}

// ---------------------------------------------------------------- dictionary list

TEST(ComposerDictionary, SmallestEntriesLeaveFirst)
{
    DictionaryList list;
    auto add = [&](uint32_t n, uint8_t fill, uint32_t sec) {
        PacketPtr p = MakePacket("metj", true, sec, 0, Bytes(n, fill));
        list.Add(PacketRef(p.get()));
    };
    add(20000, 'a', 1);
    add(20000, 'b', 2);
    add(10000, 'c', 3);
    EXPECT_EQ(list.Total(), 40000u);
    EXPECT_EQ(list.Count(), 2u);
    Bytes d = list.Build();
    ASSERT_EQ(d.size(), 32768u);
    // The last 32,768 bytes of "a"x20000 "b"x20000.
    EXPECT_EQ(std::count(d.begin(), d.end(), 'a'), 12768);
    EXPECT_EQ(d.back(), 'b');

    // Entries of an earlier file leave before those of the open one, whatever their size.
    list.Demote();
    add(30000, 'd', 4);
    EXPECT_EQ(list.Total(), 50000u);
    Bytes e = list.Build();
    EXPECT_EQ(std::count(e.begin(), e.end(), 'd'), 30000);
}

TEST(ComposerDictionary, ShortListIsTheWholeConcatenation)
{
    DictionaryList list;
    PacketPtr a = MakePacket("metj", true, 1, 0, Bytes{'x', 'y'});
    PacketPtr b = MakePacket("metj", true, 2, 0, Bytes{'z'});
    list.Add(PacketRef(a.get()));
    list.Add(PacketRef(b.get()));
    EXPECT_EQ(list.Build(), (Bytes{'z', 'x', 'y'}));  // heap order: the smaller entry on top
}

// ---------------------------------------------------------------- authenticity

namespace {
uint32_t Crc(const Bytes& b) { return uint32_t(crc32(0, b.data(), uInt(b.size()))); }
uint32_t Crc(const std::string& s) { return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size()))); }
}  // namespace

TEST(ComposerAuthenticity, SecondCrcCoversTheShortHexForm)
{
    // Find a payload whose first CRC has four leading zero digits, as 0x0000ABCD has.
    std::mt19937 rng(7);
    for (uint32_t tries = 0;; ++tries) {
        ASSERT_LT(tries, 10000000u);
        Bytes payload(12);
        for (auto& b : payload)
            b = uint8_t(rng());
        PacketPtr p = MakePacket("PCMA", true, 100, 0, payload, mediatest::AudioWord(8000, 1, 12));
        Bytes all(p->buffer, p->buffer + p->headerLength + p->payloadLength);
        uint32_t c = Crc(all);
        if (c >> 16)
            continue;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%x", c);
        ASSERT_EQ(std::strlen(hex), c >= 0x1000 ? 4u : std::strlen(hex));
        EXPECT_EQ(AuthenticityValue(*p, "secret"), Crc(std::string(hex) + "secret"));
        char padded[9];
        std::snprintf(padded, sizeof padded, "%08x", c);
        EXPECT_NE(AuthenticityValue(*p, "secret"), Crc(std::string(padded) + "secret"));
        break;
    }
}

TEST(ComposerAuthenticity, StartCodeAndLengthPrefixedFramesGiveOneValue)
{
    Bytes nal1 = {0x67, 1, 2, 3}, nal2 = {0x68, 4}, nal3(300, 0x41);
    Bytes annexB, prefixed;
    for (const Bytes* n : {&nal1, &nal2, &nal3}) {
        annexB.insert(annexB.end(), {0, 0, 0, 1});
        annexB.insert(annexB.end(), n->begin(), n->end());
        uint32_t l = uint32_t(n->size());
        prefixed.insert(prefixed.end(), {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
        prefixed.insert(prefixed.end(), n->begin(), n->end());
    }
    PacketPtr a = MakePacket("h264", true, 100, 0, annexB);
    PacketPtr b = MakePacket("h264", true, 100, 0, prefixed);
    EXPECT_EQ(AuthenticityValue(*a, "k"), AuthenticityValue(*b, "k"));
    // A unit whose length runs past the end contributes only its start code.
    Bytes cut = prefixed;
    cut.resize(cut.size() - 10);
    Bytes cutAnnexB(annexB.begin(), annexB.end() - 300 - 4);
    cutAnnexB.insert(cutAnnexB.end(), {0, 0, 0, 1});
    PacketPtr c = MakePacket("h264", true, 100, 0, cut);
    PacketPtr d = MakePacket("h264", true, 100, 0, cutAnnexB);
    Bytes header(c->buffer, c->buffer + c->headerLength);
    Bytes dAll(d->buffer, d->buffer + d->headerLength + d->payloadLength);
    // Same header bytes apart from the packet length word.
    std::copy(header.begin(), header.begin() + 4, dAll.begin());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%x", Crc(dAll));
    EXPECT_EQ(AuthenticityValue(*c, "k"), Crc(std::string(hex) + "k"));
}

TEST(ComposerAuthenticity, StampTable)
{
    PacketPtr p = MakePacket("PCMA", true, 100, 0, G711(), mediatest::AudioWord(8000, 1, 160), packettest::Flags(),
                             Bytes{0x10, 2, 0xAA, 0xBB});
    std::vector<uint8_t> buffer;
    struct Case {
        const char* what;
        std::function<void(_TMediaDataPacketInfoV3&)> change;
        std::string text;
        ZRESULT want;
    } cases[] = {
        {"stamped", [](auto&) {}, "t", 0},
        {"empty text", [](auto&) {}, "", E_ZERC_AUTH_NO_TEXT},
        {"3 bytes of extension data", [](auto& r) { r.extensionLength = 3; }, "t", E_ZERC_AUTH_NO_EXTENSION},
        {"no extension data", [](auto& r) { r.extensionData = nullptr; }, "t", E_ZERC_AUTH_NO_EXTENSION},
        {"no bytes", [](auto& r) { r.headerLength = r.payloadLength = 0; }, "t", E_ZERC_AUTH_NO_DATA},
    };
    for (const Case& k : cases) {
        _TMediaDataPacketInfoV3 r = *p;
        k.change(r);
        const uint32_t old = r.extensionLength;
        const uint8_t* oldData = r.extensionData;
        EXPECT_EQ(StampAuthenticity(&r, k.text, buffer), k.want) << k.what;
        if (k.want != 0) {
            EXPECT_EQ(r.extensionLength, old) << k.what;
            EXPECT_EQ(r.extensionData, oldData) << k.what;
            continue;
        }
        ASSERT_EQ(r.extensionLength, old + 6);
        const uint8_t* e = r.extensionData;
        EXPECT_EQ(isomtest::Be32(e), old + 2);
        EXPECT_EQ(e[4], 0x6E);
        EXPECT_EQ(e[5], 4);
        uint32_t v = uint32_t(e[6]) | e[7] << 8 | e[8] << 16 | uint32_t(e[9]) << 24;
        EXPECT_EQ(v, AuthenticityValue(*p, "t"));
        EXPECT_EQ(Bytes(e + 10, e + r.extensionLength), (Bytes{0x10, 2, 0xAA, 0xBB}));
    }
    EXPECT_EQ(StampAuthenticity(nullptr, "t", buffer), E_ZERC_AUTH_NO_PACKET);
}

// The companion sample holds the stamped extension data; the caller's record keeps its own.
TEST(ComposerAuthenticity, CompanionSampleCarriesTheStamp)
{
    TempDir dir;
    std::string path = dir.file("k.mp4");
    ComposerPtr c = MakeComposer();
    c->SetAuthenticity("secret");
    ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
    PacketPtr p = MakePacket("PCMA", true, 100, 0, G711(), mediatest::AudioWord(8000, 1, 160), packettest::Flags(),
                             Bytes{0x10, 2, 0xAA, 0xBB});
    uint8_t* before = p->extensionData;
    const uint32_t oldLength = p->extensionLength;
    ASSERT_EQ(c->InputPacket2(0, p.get(), nullptr, nullptr), 0);
    EXPECT_EQ(p->extensionData, before);
    EXPECT_EQ(p->extensionLength, oldLength);
    ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
    isomtest::File f(path);
    ASSERT_EQ(f.traks().size(), 2u);
    auto korv = isomtest::Samples(f, *f.traks()[1]);
    ASSERT_EQ(korv.size(), 1u);
    Bytes s = f.Slice(korv[0].pos, korv[0].size);
    uint32_t h = isomtest::Be32(&s[8]), e = isomtest::Be32(&s[12]);
    EXPECT_EQ(h, p->headerLength);
    EXPECT_EQ(e, oldLength - 4 + 6);
    const uint8_t* entry = &s[16 + h];
    EXPECT_EQ(entry[0], 0x6E);
    uint32_t v = uint32_t(entry[2]) | entry[3] << 8 | entry[4] << 16 | uint32_t(entry[5]) << 24;
    EXPECT_EQ(v, AuthenticityValue(*p, "secret"));
}

TEST(ComposerInput, RecordsWithoutFunctionTableAreCopiedIntoTheQueue)
{
    mediatest::Feed feed;
    feed.SetWithoutTable(true);
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 60, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Ulaw, 2.4, &why_));
    TempDir dir;
    std::string path = dir.file("plain.mp4");
    {
        ComposerPtr c = MakeComposer();
        ASSERT_EQ(c->StartRecording(path.c_str(), 1), 0);
        for (Fed* f : feed.Interleaved()) {
            // The lent record is scribbled over after the call, as a caller's stack record would be.
            _TMediaDataPacketInfoV3 lent = *f->record();
            ASSERT_EQ(c->InputPacket2(f->stream, &lent, nullptr, nullptr), 0);
            std::memset(&lent, 0xA5, sizeof lent);
        }
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
    }
    auto packets = Probe(path);
    EXPECT_EQ(Count(packets, "video"), 60u);
    EXPECT_EQ(Count(packets, "audio"), feed.Stream(1).size());
}
