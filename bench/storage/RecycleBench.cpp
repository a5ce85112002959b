// Recycling of one date folder beside `rm -rf` of an identical tree in the same run. The day is 64
// location folders of 1,700 small files (one day at 8 Mbit/s in 50 MiB files). RecycleStorage pauses
// 0.1 s per removed entry (slept a second's worth at a time), so it is timed on a sample of 500 entries
// and extrapolated; the ratio compares the CPU cost per entry, which the pause does not add to (goal
// <= 2.0), and the last line sets the time to recycle the day against the 24 hours it took to record.
#include "ZercAdmin.h"
#include "ZercDayDB.h"
#include "ZercStorageProvider.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace fs = boost::filesystem;
using namespace KRVN::SDK::Zerc;

namespace {

constexpr int kLocations = 64, kFilesPerLocation = 1700, kSampleEntries = 500;

// Location folders with `files` small files each plus the day database; returns the number of entries
// below `dateFolder` (files and folders, the date folder itself excluded).
long MakeDay(const fs::path& dateFolder, int locations, int files)
{
    const std::string date = dateFolder.filename().string();
    long entries = 0;
    for (int l = 0; l < locations; ++l) {
        const fs::path loc = dateFolder / ("Cam" + std::to_string(l) + "-0");
        fs::create_directories(loc);
        ++entries;
        std::ofstream((loc / (date + ".db")).string()) << "d";
        ++entries;
        for (int f = 1; f < files; ++f, ++entries)
            std::ofstream((loc / ("m" + std::to_string(f) + ".mp4")).string()) << "media";
    }
    return entries;
}

// CPU time (user and system) of this thread, and of the waited-for children: the pause is a sleep and
// costs none, so the removal work of RecycleStorage and of rm -rf compare without the noise of how long a
// sleep overshoots on a loaded machine.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ChildrenCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    char pattern[] = "/tmp/zerc_recycle_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    const long dayEntries = MakeDay(base / "rm" / "2024-01-01", kLocations, kFilesPerLocation);
    const auto rmStart = std::chrono::steady_clock::now();
    const double rmCpuStart = ChildrenCpuSeconds();
    const std::string command = "rm -rf '" + (base / "rm" / "2024-01-01").string() + "'";
    if (std::system(command.c_str()) != 0)
        return 1;
    const double rmSeconds = Seconds(rmStart);
    const double rmCpu = ChildrenCpuSeconds() - rmCpuStart;

    // The sample: one location folder of kSampleEntries entries.
    const long sampleEntries = MakeDay(base / "zerc" / "2024-01-02", 1, kSampleEntries - 1);
    TZERC_INIT_DATABASE init{};
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    t_zerc_db_handle* handle = nullptr;
    if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, base.c_str()) != 0)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    handle->pStorageProvider->RecycleStorage(base / "zerc" / "2024-01-02");
    const double zercCpu = ThreadCpuSeconds() - cpuStart;
    const double zercSeconds = Seconds(start);
    // The same removal without the pause, to tell the work from what waking up after each pause costs.
    MakeDay(base / "nopause" / "2024-01-03", 1, kSampleEntries - 1);
    const double noPauseStart = ThreadCpuSeconds();
    uint32_t attempts = 0, failures = 0;
    KRVN::SDK::Zerc::Utility::RemoveAllFiles(base / "nopause" / "2024-01-03", true, attempts, failures);
    const double noPauseCpu = (ThreadCpuSeconds() - noPauseStart) / static_cast<double>(attempts ? attempts : 1);
    Zerc_ReleaseDatabase(&handle);
    const bool gone = !fs::exists(base / "zerc" / "2024-01-02");
    fs::remove_all(base);

    // What the specified pause really costs on this machine (a sleep overshoots under load), measured
    // beside the sample so that only the removal work is compared with rm -rf.
    const auto sleepStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        usleep(100000);
    const double onePause = Seconds(sleepStart) / 20.0;
    const double pause = onePause * static_cast<double>(sampleEntries + 1); // the location folder's removal too
    const double zercPerEntry = zercCpu / static_cast<double>(sampleEntries + 1);
    const double rmPerEntry = rmCpu / static_cast<double>(dayEntries + 1);
    const double dayHours = zercSeconds / static_cast<double>(sampleEntries + 1) * static_cast<double>(dayEntries) / 3600.0;
    std::printf("rm -rf: %ld entries in %.3f s, %.3f s CPU, %.2f us CPU/entry\n", dayEntries, rmSeconds, rmCpu,
                rmPerEntry * 1e6);
    std::printf("RecycleStorage: %ld-entry sample in %.3f s (%.2f s of pauses at %.2f ms measured), %.2f us CPU/entry"
                "%s\n",
                sampleEntries + 1, zercSeconds, pause, onePause * 1e3, zercPerEntry * 1e6, gone ? "" : " [folder left behind]");
    std::printf("the same removal without the pause: %.2f us CPU/entry, ratio to rm -rf %.2f\n", noPauseCpu * 1e6,
                noPauseCpu / rmPerEntry);
    std::printf("ratio RecycleStorage / rm -rf, CPU per entry (the pause costs none): %.2f (goal <= 2.0)\n",
                zercPerEntry / rmPerEntry);
    std::printf("one day of %d locations at 8 Mbit/s (%ld entries): %.2f h to recycle against 24 h recorded (%.3f)\n",
                kLocations, dayEntries, dayHours, dayHours / 24.0);
    return gone ? 0 : 1;
}
