#pragma once
// Peers of the storage benchmarks, measured in the same process and on the same file system as our code:
// libavformat's MP4 muxer fed the same packets from memory (optionally with its CENC AES-CTR encryption),
// libavformat cutting a span out of a file by copying its packets, and dd writing the same byte count (the
// disk's limit). Only benchmarks link libavformat.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "IsomMediaSupport.h"

namespace benchpeer {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU seconds (user + system) of this process so far.
inline double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// fdatasync of a written file; false when it cannot be opened or flushed.
inline bool DataSync(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

inline void SyncFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies a finished output into keep (when not empty) under name, so the files of two builds can be
// compared byte for byte.
inline bool Keep(const std::string& keep, const std::string& path, const std::string& name)
{
    if (keep.empty())
        return true;
    std::string cmd = "cp '" + path + "' '" + keep + "/" + name + "'";
    return std::system(cmd.c_str()) == 0;
}

inline uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

struct Run {
    double wall = -1;  // seconds, -1 when the run failed
    double cpu = 0;    // seconds of this process's CPU
};

// Wall and CPU time of f(); the best (shortest wall) of runs. prepare() runs before each clock starts (it
// removes the previous run's output, so no side pays for deleting a file in its figures).
template <class F, class P>
Run Best(int runs, F f, P prepare)
{
    Run best;
    for (int i = 0; i < runs; ++i) {
        prepare();
        double c0 = CpuSeconds();
        auto t0 = Clock::now();
        if (!f())
            return Run{};
        Run r{Seconds(t0, Clock::now()), CpuSeconds() - c0};
        if (best.wall < 0 || r.wall < best.wall)
            best = r;
    }
    return best;
}

template <class F>
Run Best(int runs, F f)
{
    return Best(runs, f, [] {});
}

// One packet to mux: an Annex-B access unit (stream 0) or a G.711 A-law frame (stream 1), time in ms.
struct Packet {
    int stream;
    const uint8_t* data;
    size_t size;
    int64_t ms;
    bool key;
};

// Muxes the packets with libavformat's MP4/QuickTime muxer (movenc; its "mp4" flavour has no tag for
// G.711, so the "mov" flavour is used), as a recording would be made from memory.
// extradata: the first access unit's SPS and PPS in Annex-B form. keyHex / kidHex: CENC when not empty.
inline bool LibavMux(const std::string& path, const std::vector<Packet>& packets, int width, int height,
                     const std::vector<uint8_t>& extradata, bool sync, const std::string& keyHex = "",
                     const std::string& kidHex = "")
{
    ::unlink(path.c_str());
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "mov", path.c_str()) < 0 || !oc)
        return false;
    AVStream* v = avformat_new_stream(oc, nullptr);
    AVStream* a = avformat_new_stream(oc, nullptr);
    v->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    v->codecpar->codec_id = AV_CODEC_ID_H264;
    v->codecpar->width = width;
    v->codecpar->height = height;
    v->codecpar->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy(extradata.begin(), extradata.end(), v->codecpar->extradata);
    v->codecpar->extradata_size = int(extradata.size());
    v->time_base = AVRational{1, 1000};
    a->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    a->codecpar->codec_id = AV_CODEC_ID_PCM_ALAW;
    a->codecpar->sample_rate = 8000;
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(59, 24, 100)
    av_channel_layout_default(&a->codecpar->ch_layout, 1);
#else
    a->codecpar->channels = 1;
    a->codecpar->channel_layout = AV_CH_LAYOUT_MONO;
#endif
    a->codecpar->bits_per_coded_sample = 8;
    a->time_base = AVRational{1, 1000};
    bool ok = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    AVDictionary* opts = nullptr;
    if (!keyHex.empty()) {
        av_dict_set(&opts, "encryption_scheme", "cenc-aes-ctr", 0);
        av_dict_set(&opts, "encryption_key", keyHex.c_str(), 0);
        av_dict_set(&opts, "encryption_kid", kidHex.c_str(), 0);
    }
    ok = ok && avformat_write_header(oc, &opts) >= 0;
    av_dict_free(&opts);
    AVPacket* pkt = av_packet_alloc();
    for (size_t i = 0; ok && i < packets.size(); ++i) {
        const Packet& p = packets[i];
        AVStream* s = oc->streams[p.stream];
        // The muxer may keep a reference: the packet owns a copy, as a live source's packet would.
        ok = av_new_packet(pkt, int(p.size)) >= 0;
        if (!ok)
            break;
        std::copy(p.data, p.data + p.size, pkt->data);
        pkt->stream_index = p.stream;
        pkt->pts = pkt->dts = av_rescale_q(p.ms, AVRational{1, 1000}, s->time_base);
        pkt->flags = p.key ? AV_PKT_FLAG_KEY : 0;
        ok = av_write_frame(oc, pkt) >= 0;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    ok = ok && av_write_trailer(oc) >= 0;
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    if (ok && sync)
        SyncFile(path);
    return ok;
}

// Reads every packet of a file with libavformat, H.264 video through the h264_mp4toannexb filter (the
// start-code form our reader delivers). keyHex: CENC key for encrypted files. Answers packets and bytes
// delivered, or -1 packets on failure.
struct ReadCount {
    int64_t packets = -1;
    uint64_t bytes = 0;
};
inline ReadCount LibavRead(const std::string& path, const std::string& keyHex = "")
{
    ReadCount rc;
    AVFormatContext* ic = nullptr;
    AVDictionary* opts = nullptr;
    if (!keyHex.empty())
        av_dict_set(&opts, "decryption_key", keyHex.c_str(), 0);
    int r = avformat_open_input(&ic, path.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (r < 0)
        return rc;
    AVBSFContext* bsf = nullptr;
    int video = -1;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVCodecParameters* par = ic->streams[i]->codecpar;
        if (par->codec_id == AV_CODEC_ID_H264)
            video = int(i);
        // Only picture and sound are delivered, as by our reader (whose packets carry the companion data).
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            ic->streams[i]->discard = AVDISCARD_ALL;
    }
    if (video >= 0) {
        const AVBitStreamFilter* f = av_bsf_get_by_name("h264_mp4toannexb");
        if (!f || av_bsf_alloc(f, &bsf) < 0 || avcodec_parameters_copy(bsf->par_in, ic->streams[video]->codecpar) < 0 ||
            av_bsf_init(bsf) < 0) {
            av_bsf_free(&bsf);
            avformat_close_input(&ic);
            return rc;
        }
    }
    rc.packets = 0;
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(ic, pkt) >= 0) {
        if (pkt->stream_index == video) {
            if (av_bsf_send_packet(bsf, pkt) >= 0) {
                while (av_bsf_receive_packet(bsf, pkt) >= 0) {
                    ++rc.packets;
                    rc.bytes += uint64_t(pkt->size);
                    av_packet_unref(pkt);
                }
            }
        } else {
            ++rc.packets;
            rc.bytes += uint64_t(pkt->size);
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    av_bsf_free(&bsf);
    avformat_close_input(&ic);
    return rc;
}

// Cuts [from, to) seconds (from the file's start) out of a file into a MOV file with libavformat, as
// `ffmpeg -ss from -to to -i in -c copy -f mov out` does within one process: it seeks to the key frame at
// or before `from` (earlier packets of the key frame's group are kept, so the cut plays from its start),
// copies the picture and sound packets unchanged until each stream reaches `to`, and starts the output's
// time at `from` (the key frame's group before it has times below zero, left to the muxer as ffmpeg leaves them). Answers packets and bytes written, or -1 packets on failure.
inline ReadCount LibavCut(const std::string& in, const std::string& out, double from, double to)
{
    ReadCount rc;
    AVFormatContext* ic = nullptr;
    if (avformat_open_input(&ic, in.c_str(), nullptr, nullptr) < 0)
        return rc;
    AVFormatContext* oc = nullptr;
    std::vector<int> map(ic->nb_streams, -1);
    std::vector<char> done(ic->nb_streams, 1);
    bool ok = avformat_alloc_output_context2(&oc, nullptr, "mov", out.c_str()) >= 0 && oc;
    for (unsigned i = 0; ok && i < ic->nb_streams; ++i) {
        const AVCodecParameters* par = ic->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* os = avformat_new_stream(oc, nullptr);
        ok = os && avcodec_parameters_copy(os->codecpar, par) >= 0;
        if (ok) {
            os->codecpar->codec_tag = 0;
            os->time_base = ic->streams[i]->time_base;
            map[i] = os->index;
            done[i] = 0;
        }
    }
    ok = ok && oc->nb_streams > 0;
    const int64_t base = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    const int64_t start = base + int64_t(from * AV_TIME_BASE), end = base + int64_t(to * AV_TIME_BASE);
    ok = ok && avformat_seek_file(ic, -1, INT64_MIN, start, start, 0) >= 0;
    ok = ok && avio_open(&oc->pb, out.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(oc, nullptr) >= 0;
    size_t open = 0;
    for (char d : done)
        open += d ? 0 : 1;
    rc.packets = 0;
    AVPacket* pkt = av_packet_alloc();
    while (ok && open > 0 && av_read_frame(ic, pkt) >= 0) {
        const int s = pkt->stream_index;
        if (done[size_t(s)]) {
            av_packet_unref(pkt);
            continue;
        }
        const AVStream* is = ic->streams[s];
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        if (ts != AV_NOPTS_VALUE && av_compare_ts(ts, is->time_base, end, AV_TIME_BASE_Q) >= 0) {
            done[size_t(s)] = 1;
            --open;
            av_packet_unref(pkt);
            continue;
        }
        const int64_t shift = av_rescale_q(start, AV_TIME_BASE_Q, is->time_base);
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts -= shift;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts -= shift;
        pkt->stream_index = map[size_t(s)];
        av_packet_rescale_ts(pkt, is->time_base, oc->streams[pkt->stream_index]->time_base);
        pkt->pos = -1;
        ++rc.packets;
        rc.bytes += uint64_t(pkt->size);
        ok = av_interleaved_write_frame(oc, pkt) >= 0;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    ok = ok && av_write_trailer(oc) >= 0;
    if (oc) {
        avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
    avformat_close_input(&ic);
    if (!ok)
        rc.packets = -1;
    return rc;
}

// Drops the file's pages from the page cache (the cold runs).
inline void DropCache(const std::string& path)
{
    SyncFile(path);
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// SPS and PPS of the first access unit, in start-code form.
inline std::vector<uint8_t> ParameterSets(const std::vector<uint8_t>& unit)
{
    std::vector<uint8_t> out;
    for (const auto& n : isomtest::SplitAnnexB(unit)) {
        uint8_t type = unit[n.begin] & 31;
        if (type == 7 || type == 8) {
            out.insert(out.end(), {0, 0, 0, 1});
            out.insert(out.end(), unit.begin() + long(n.begin), unit.begin() + long(n.end));
        }
    }
    return out;
}

// dd of bytes (whole MiB) to path; the target is removed before the clock starts, as ours is. The start-up
// of the shell and dd (the best of the same command with count=0, fsync of an empty file included) is taken
// off its time: the recorders measured beside it start nothing.
inline Run Dd(const std::string& path, uint64_t bytes, bool sync, int runs)
{
    auto command = [&](uint64_t mib) {
        return "dd if=/dev/zero of='" + path + "' bs=1M count=" + std::to_string(mib) + " status=none" +
               (sync ? " conv=fsync" : "");
    };
    auto best = [&](const std::string& cmd) {
        double b = -1;
        for (int i = 0; i < runs; ++i) {
            ::unlink(path.c_str());
            auto t0 = Clock::now();
            if (std::system(cmd.c_str()) != 0)
                return -1.0;
            double w = Seconds(t0, Clock::now());
            if (b < 0 || w < b)
                b = w;
        }
        return b;
    };
    double start = best(command(0)), whole = best(command(bytes >> 20));
    if (start < 0 || whole < 0)
        return Run{};
    return Run{whole - start < whole / 2 ? whole / 2 : whole - start, 0};
}

}  // namespace benchpeer
