// libPraxLogUtl against spdlog: the same record bytes (spdlog's pattern rebuilds the XML record),
// the same rotation count and the same flush policy. Every benchmark runs in at least five
// repetitions, randomly interleaved with the others (Google Benchmark's random interleaving), and
// the closing table gives per pair the median [min .. max] of the repetitions and the ratio of the
// medians (below 1.0: libPraxLogUtl is cheaper). The disabled-level check is the clients' own
// (praxlog::Check: the level words tested before any call); the call through the record is shown
// beside it.
#include "PraxLogClient.h"
#include "PraxLogTrace.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <pthread.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kFile = "/src/host/UIFramework/src/PluginServerTessaline.cpp";
const int kLine = 321;
const uint64_t kRecordsPerFile = 10240;
const size_t kFilesInCycle = 5;

// A 100-byte message from a format and two arguments.
#define PRAX_FMT "%s, request %d answered by the server, payload handed to the plug-in processor"
#define SPD_FMT "{}, request {} answered by the server, payload handed to the plug-in processor"
const char* const kArg1 = "SendReqRespToPlugin";
const int kArg2 = 1234567;

std::string MakeDir(const std::string& root, const std::string& name)
{
    std::string dir = root + "/praxlog-bench-" + name + "-" + std::to_string(getpid());
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "cannot make %s\n", dir.c_str());
    return dir;
}

void RemoveDir(const std::string& dir)
{
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "cannot remove %s\n", dir.c_str());
}

// ---- libPraxLogUtl ----------------------------------------------------------------------------

struct Prax {
    tLogTraceInterface rec{};
    int32_t mod = 0;
    std::string dir;

    Prax(const std::string& root, const std::string& name, bool flush, uint64_t perFile = kRecordsPerFile)
    {
        dir = MakeDir(root, name);
        LogTrace_Init(dir.c_str(), &rec);
        rec.LT_SetLogOption(rec.handle, LT_OPT_REGISTER_MODULE, const_cast<char*>("UIFramework"), &mod);
        rec.LT_SetLogOption(rec.handle, LT_OPT_MAX_OPER_PER_FILE, reinterpret_cast<void*>(perFile), nullptr);
        rec.LT_SetLogOption(rec.handle, LT_OPT_FLUSH_EACH_TIME, reinterpret_cast<void*>(flush ? 1 : 0), nullptr);
        // Levels 1 to 3, as the shipped settings ask: the records measured are info records, the
        // bulk of a running program's log (fatal and error records go to the disk one by one).
        rec.LT_SetLogOption(rec.handle, LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(LT_LEVEL_INFO), nullptr);
    }
    ~Prax()
    {
        LogTrace_Release(&rec);
        RemoveDir(dir);
    }
    uint64_t Word(int level) const { return static_cast<uint64_t>((mod << 8) | level); }
    // What a client module holds after binding to this logger.
    praxlog::LevelGate Gate() const
    {
        praxlog::LevelGate g;
        praxlog::BindGate(RTLD_DEFAULT, &rec, &g);
        return g;
    }

    void Out(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        rec.LT_LogTraceOutput(rec.handle, format, args);
        va_end(args);
    }
    // The clients' two steps.
    void Record()
    {
        if (rec.LT_LogTraceChk(rec.handle, Word(LT_LEVEL_INFO), nullptr, kFile, kLine) == 0)
            Out(PRAX_FMT, kArg1, kArg2);
    }
};

// ---- spdlog -----------------------------------------------------------------------------------

// The TID field as libPraxLogUtl writes it: low 32 bits of the thread handle, 8 upper-case digits.
class TidFlag : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override
    {
        char text[9];
        snprintf(text, sizeof(text), "%08X",
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self()))));
        dest.append(text, text + 8);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return spdlog::details::make_unique<TidFlag>(); }
};

const char* const kSpdPattern =
    "<Log>\n<HEAD><DT>%Y/%m/%d %H:%M:%S.%e</DT><LL>03</LL><LN>Info</LN><TID>%*</TID><MID>2049</MID>"
    "<MNAME>%n</MNAME><GID>0x0</GID><FILE>%s</FILE><LINE>%#</LINE></HEAD><CONT>%v</CONT></Log>";

size_t SpdRecordBytes()
{
    static size_t bytes = [] {
        std::string dir = MakeDir("/dev/shm", "measure");
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(dir + "/one.log");
        spdlog::logger log("UIFramework", sink);
        auto f = std::make_unique<spdlog::pattern_formatter>();
        f->add_flag<TidFlag>('*').set_pattern(kSpdPattern);
        log.set_formatter(std::move(f));
        log.log(spdlog::source_loc{kFile, kLine, ""}, spdlog::level::info, SPD_FMT, kArg1, kArg2);
        log.flush();
        struct stat st;
        stat((dir + "/one.log").c_str(), &st);
        RemoveDir(dir);
        return static_cast<size_t>(st.st_size);
    }();
    return bytes;
}

struct Spd {
    std::shared_ptr<spdlog::logger> log;
    std::string dir;

    Spd(const std::string& root, const std::string& name, bool flush, uint64_t perFile = kRecordsPerFile)
    {
        dir = MakeDir(root, "spd-" + name);
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(dir + "/praxlog.log",
                                                                          SpdRecordBytes() * perFile, kFilesInCycle);
        log = std::make_shared<spdlog::logger>("UIFramework", sink);
        auto f = std::make_unique<spdlog::pattern_formatter>();
        f->add_flag<TidFlag>('*').set_pattern(kSpdPattern);
        log->set_formatter(std::move(f));
        log->set_level(spdlog::level::info);   // levels 1 to 3 of libPraxLogUtl
        // Without a flush after each record, errors still go out one by one, as libPraxLogUtl's do.
        if (flush)
            log->flush_on(spdlog::level::trace);
        else
            log->flush_on(spdlog::level::err);
    }
    ~Spd()
    {
        log.reset();
        RemoveDir(dir);
    }
    void Record() { log->log(spdlog::source_loc{kFile, kLine, ""}, spdlog::level::info, SPD_FMT, kArg1, kArg2); }
};

// ---- single-thread figures --------------------------------------------------------------------

// The clients' check (PRAXLOG and PRAXLOG_SCOPE): the level words first, the call only when they
// cannot answer.
void BM_Prax_DisabledCheck(benchmark::State& state)
{
    Prax p("/dev/shm", "disabled", false);
    const praxlog::LevelGate gate = p.Gate();
    tLogTraceInterface* rec = &p.rec;
    int32_t mod = p.mod;
    for (auto _ : state) {
        bool on = praxlog::Check(rec, mod, LT_LEVEL_DEBUG, kFile, kLine, &gate);
        benchmark::DoNotOptimize(on);
    }
}

// The same answer through the record's entry point (a client without the words, or a replaced record).
void BM_Prax_DisabledCheckCall(benchmark::State& state)
{
    Prax p("/dev/shm", "disabled", false);
    tLogTraceInterface* rec = &p.rec;
    uint64_t word = p.Word(LT_LEVEL_DEBUG);
    for (auto _ : state) {
        int32_t rc = rec->LT_LogTraceChk(rec->handle, word, nullptr, kFile, kLine);
        benchmark::DoNotOptimize(rc);
    }
}

void BM_Spd_DisabledCheck(benchmark::State& state)
{
    Spd s("/dev/shm", "disabled", false);
    spdlog::logger* log = s.log.get();
    for (auto _ : state) {
        bool on = log->should_log(spdlog::level::debug);
        benchmark::DoNotOptimize(on);
    }
}

template <class Logger>
void RecordLoop(benchmark::State& state, const char* root, const char* name, bool flush)
{
    Logger l(root, name, flush);
    for (auto _ : state)
        l.Record();
    state.SetItemsProcessed(state.iterations());
}

void BM_Prax_Record_Tmpfs(benchmark::State& s) { RecordLoop<Prax>(s, "/dev/shm", "tmpfs", false); }
void BM_Spd_Record_Tmpfs(benchmark::State& s) { RecordLoop<Spd>(s, "/dev/shm", "tmpfs", false); }
void BM_Prax_Record_TmpfsFlush(benchmark::State& s) { RecordLoop<Prax>(s, "/dev/shm", "tmpfsf", true); }
void BM_Spd_Record_TmpfsFlush(benchmark::State& s) { RecordLoop<Spd>(s, "/dev/shm", "tmpfsf", true); }
void BM_Prax_Record_Disk(benchmark::State& s) { RecordLoop<Prax>(s, "/var/tmp", "disk", false); }
void BM_Spd_Record_Disk(benchmark::State& s) { RecordLoop<Spd>(s, "/var/tmp", "disk", false); }
void BM_Prax_Record_DiskFlush(benchmark::State& s) { RecordLoop<Prax>(s, "/var/tmp", "diskf", true); }
void BM_Spd_Record_DiskFlush(benchmark::State& s) { RecordLoop<Spd>(s, "/var/tmp", "diskf", true); }

// The record that closes a full file and opens the next one, at 100 records per file.
template <class Logger>
void RotationLoop(benchmark::State& state, const char* name)
{
    Logger l("/dev/shm", name, false, 100);
    for (int i = 0; i < 100; ++i)
        l.Record();   // the first file is full; the next record rotates
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        l.Record();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (int i = 0; i < 99; ++i)
            l.Record();
    }
}

void BM_Prax_Rotation(benchmark::State& s) { RotationLoop<Prax>(s, "rot"); }
void BM_Spd_Rotation(benchmark::State& s) { RotationLoop<Spd>(s, "rot"); }

// ---- threads ----------------------------------------------------------------------------------

template <class Logger>
void ThreadsLoop(benchmark::State& state, const char* name)
{
    const int threads = static_cast<int>(state.range(0));
    const int perThread = 20000;
    double recordsPerSecond = 0;
    double p99 = 0;
    for (auto _ : state) {
        Logger l("/dev/shm", name, false);
        std::vector<std::vector<uint32_t>> lat(threads, std::vector<uint32_t>(perThread));
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < perThread; ++i) {
                    auto a = std::chrono::steady_clock::now();
                    l.Record();
                    auto b = std::chrono::steady_clock::now();
                    lat[t][i] = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
                }
            });
        }
        while (ready.load() < threads)
            std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        go = true;
        for (auto& w : workers)
            w.join();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<uint32_t> all;
        for (auto& v : lat)
            all.insert(all.end(), v.begin(), v.end());
        std::nth_element(all.begin(), all.begin() + all.size() * 99 / 100, all.end());
        p99 = all[all.size() * 99 / 100];
        recordsPerSecond = threads * perThread / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["rec_per_s"] = recordsPerSecond;
    state.counters["p99_ns"] = p99;
}

void BM_Prax_Threads(benchmark::State& s) { ThreadsLoop<Prax>(s, "thr"); }
void BM_Spd_Threads(benchmark::State& s) { ThreadsLoop<Spd>(s, "thr"); }

BENCHMARK(BM_Prax_DisabledCheck);
BENCHMARK(BM_Prax_DisabledCheckCall);
BENCHMARK(BM_Spd_DisabledCheck);
BENCHMARK(BM_Prax_Record_Tmpfs);
BENCHMARK(BM_Spd_Record_Tmpfs);
BENCHMARK(BM_Prax_Record_TmpfsFlush);
BENCHMARK(BM_Spd_Record_TmpfsFlush);
BENCHMARK(BM_Prax_Record_Disk);
BENCHMARK(BM_Spd_Record_Disk);
BENCHMARK(BM_Prax_Record_DiskFlush);
BENCHMARK(BM_Spd_Record_DiskFlush);
BENCHMARK(BM_Prax_Rotation)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_Spd_Rotation)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_Prax_Threads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spd_Threads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Keeps every run so that the pairs can be compared at the end.
class PairReporter : public benchmark::ConsoleReporter {
public:
    // Per benchmark, one entry per repetition.
    struct Figures {
        std::vector<double> nsPerOp;
        std::map<std::string, std::vector<double>> counters;
    };
    std::map<std::string, Figures> runs;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& r : reports) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            Figures& f = runs[r.run_name.str()];
            f.nsPerOp.push_back(r.GetAdjustedRealTime() * ToNs(r.time_unit));
            for (const auto& c : r.counters)
                f.counters[c.first].push_back(c.second.value);
        }
        ConsoleReporter::ReportRuns(reports);
    }
    static double ToNs(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};

} // namespace

// Bytes of one record as libPraxLogUtl writes it (the file's "<Logs>" line left out).
size_t PraxRecordBytes()
{
    Prax p("/dev/shm", "measure", true);
    p.Record();
    struct stat st;
    std::string path = p.dir + "/praxlog_1.log";
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return static_cast<size_t>(st.st_size) - 7;
}

int main(int argc, char** argv)
{
    // At least five repetitions of each, interleaved at random with every other benchmark's, unless
    // the command line asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(benchpairs::Rounds());
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool ownRepetitions = false;
    for (int i = 1; i < argc; ++i)
        ownRepetitions = ownRepetitions || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!ownRepetitions)
        args.push_back(&repetitions[0]);
    args.push_back(&interleave[0]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchpairs::PrintLoad();
    const size_t praxBytes = PraxRecordBytes(), spdBytes = SpdRecordBytes();
    if (praxBytes == 0 || spdBytes == 0)
        benchpairs::Fail("no record written by one of the loggers");
    printf("record bytes: libPraxLogUtl %zu, spdlog %zu (message of %d bytes from a format and two arguments)\n",
           praxBytes, spdBytes, snprintf(nullptr, 0, PRAX_FMT, kArg1, kArg2));
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\nlibPraxLogUtl / spdlog: median [min .. max] of the repetitions and the ratio of the medians "
           "(below 1.0: libPraxLogUtl is cheaper)\n");
    auto peerOf = [&](const std::string& name) {
        std::string base = name.substr(8);
        if (base.rfind("DisabledCheckCall", 0) == 0)
            base = "DisabledCheck" + base.substr(17);
        return reporter.runs.find("BM_Spd_" + base);
    };
    double checkRatio = -1, threadRatio = -1, p99Ratio = -1;
    for (const auto& run : reporter.runs) {
        const std::string& name = run.first;
        if (name.rfind("BM_Prax_", 0) != 0)
            continue;
        auto it = peerOf(name);
        if (it == reporter.runs.end())
            continue;
        const auto& a = run.second;
        const auto& b = it->second;
        if (a.counters.count("rec_per_s")) {
            // Time per record from the throughput, so that the ratio reads like the others.
            std::vector<double> ta, tb;
            for (double r : a.counters.at("rec_per_s"))
                ta.push_back(1e9 / r);
            for (double r : b.counters.at("rec_per_s"))
                tb.push_back(1e9 / r);
            const double t = benchpairs::PrintPair(name.substr(8) + " ns/record", "ns", "prax", ta, "spdlog", tb);
            const double p = benchpairs::PrintPair(name.substr(8) + " p99", "ns", "prax", a.counters.at("p99_ns"),
                                                   "spdlog", b.counters.at("p99_ns"));
            if (name.rfind("BM_Prax_Threads/8/", 0) == 0)
                threadRatio = t, p99Ratio = p;
        } else {
            const double r = benchpairs::PrintPair(name.substr(8), "ns", "prax", a.nsPerOp, "spdlog", b.nsPerOp);
            if (name == "BM_Prax_DisabledCheck")
                checkRatio = r;
        }
    }
    printf("\ngoals: disabled-level check within 2x spdlog's: ratio %.2f, %s; 8 threads, time per record within "
           "1.2x spdlog's: ratio %.2f, %s; 8 threads, p99 at most spdlog's: ratio %.2f, %s\n",
           checkRatio, checkRatio >= 0 && checkRatio <= 2.0 ? "met" : "NOT met", threadRatio,
           threadRatio >= 0 && threadRatio <= 1.2 ? "met" : "NOT met", p99Ratio,
           p99Ratio >= 0 && p99Ratio <= 1.0 ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
