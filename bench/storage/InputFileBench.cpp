// File input of 1,000 media files of 2 MB (ZERC_INPUT_BENCH_FILES to change the count) into a storage:
// by hard link within one file system (/var/tmp) beside `cp -al` of the same tree, and by copy across
// file systems (/var/tmp to /dev/shm) beside `cp -a`, all in the same run. The library also writes an
// interval and a media-file row per file. Goals: link path >= 0.5 x cp -al's files/s, copy path within
// 10 % of cp -a's MB/s.
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercInputFile.h"

#include <boost/filesystem.hpp>

#include <glib.h>

#include <sys/wait.h>
#include <spawn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;
namespace fs = boost::filesystem;

namespace {

constexpr uint32_t kFileBytes = 2u << 20;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Import(t_zerc_db_handle* db, const fs::path& root, const std::vector<TZERC_FILE_INFO>& files, bool perFile)
{
    fs::create_directories(root);
    TZERC_INPUTFILE_OPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_INPUT_FILE_FIRST;
    std::strcpy(o.szLocation, "LocCam01");
    std::strncpy(o.szStorageRoot, root.c_str(), sizeof o.szStorageRoot - 1);
    o.bCommitPerFile = perFile;
    void* h = nullptr;
    const double start = Now();
    if (Zerc_InputFileFirst(db, &h, &o) != 0)
        return -1;
    for (const TZERC_FILE_INFO& f : files)
        if (Zerc_InputFileNext(h, &f) != 0)
            return -1;
    if (Zerc_InputFileClose(&h) != 0)
        return -1;
    return Now() - start;
}

double Timed(const std::vector<std::string>& args)
{
    const double start = Now();
    return Run(args) ? Now() - start : -1;
}

void Line(const char* what, double seconds, size_t files)
{
    std::printf("%-34s %8.3f s %9.0f files/s %8.0f MB/s\n", what, seconds, files / seconds,
                files * double(kFileBytes) / 1e6 / seconds);
}

} // namespace

int main()
{
    // One log line per file would be timed too; a host routes them elsewhere.
    g_log_set_handler("zerc", G_LOG_LEVEL_MASK, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    const char* countText = std::getenv("ZERC_INPUT_BENCH_FILES");
    const size_t count = countText ? std::strtoul(countText, nullptr, 10) : 1000;
    const fs::path work = fs::path("/var/tmp") / ("zerc_input_bench_" + std::to_string(getpid()));
    const fs::path shm = fs::path("/dev/shm") / ("zerc_input_bench_" + std::to_string(getpid()));
    fs::create_directories(work / "ZercDB");
    fs::create_directories(shm);
    const fs::path srcRoot = work / "src", srcFolder = srcRoot / "2024-03-01" / "Cam01";
    fs::create_directories(srcFolder);
    std::vector<TZERC_FILE_INFO> files;
    std::vector<char> bytes(kFileBytes);
    std::mt19937 rng(1);
    for (char& c : bytes)
        c = char(rng());
    const uint32_t t0 = 1709294400; // 2024-03-01 12:00:00
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::to_string(i + 1) + "_2024-03-01_" + std::to_string(i) + ".3gp";
        std::memcpy(bytes.data(), &i, sizeof i);
        std::ofstream((srcFolder / name).string(), std::ios::binary).write(bytes.data(), bytes.size());
        TZERC_FILE_INFO f;
        std::memset(&f, 0, sizeof f);
        f.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
        std::strncpy(f.szPath, (srcFolder / name).c_str(), sizeof f.szPath - 1);
        f.tRecordStart = {uint32_t(t0 + 4 * i), 0};
        f.tRecordEnd = {uint32_t(t0 + 4 * i + 4), 0};
        f.tCameraStart = f.tRecordStart;
        f.tCameraEnd = f.tRecordEnd;
        f.tRecordZone.bOffsetFormGiven = f.tCameraZone.bOffsetFormGiven = 1;
        f.dwFileSize = kFileBytes;
        files.push_back(f);
    }
    ::sync();

    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    t_zerc_db_handle* db = nullptr;
    if (Zerc_InitDatabase(&db, &init) != 0 || Zerc_SetStoragesDBPath(db, work.c_str()) != 0) {
        std::fprintf(stderr, "cannot open a database handle\n");
        return 1;
    }
    std::printf("%zu files of %u bytes; link: %s -> %s, copy: -> %s\n", count, kFileBytes, srcRoot.c_str(),
                (work / "b").c_str(), shm.c_str());

    // The first day database of a storage set-up also builds the library's template database (a few
    // hundred ms of schema statements, once per installation): made here, outside the timed runs.
    const double warmUp = Import(db, work / "warm", std::vector<TZERC_FILE_INFO>(files.begin(), files.begin() + 1), false);
    std::printf("first day database of the installation (template built): %.3f s\n", warmUp);
    fs::remove_all(work / "warm");
    if (std::getenv("ZERC_INPUT_BENCH_LINK_ONLY")) { // for profiling the link path alone
        std::printf("link only: %.3f s\n", Import(db, work / "b", files, false));
        fs::remove_all(work);
        fs::remove_all(shm);
        return 0;
    }
    const double cpal = Timed({"cp", "-al", srcRoot.string(), (work / "cpal").string()});
    const double link = Import(db, work / "b", files, false);
    const double linkPerFile = Import(db, work / "b2", files, true);
    fs::remove_all(work / "cpal");
    const double cpa = Timed({"cp", "-a", srcRoot.string(), (shm / "cpa").string()});
    fs::remove_all(shm / "cpa");
    const double copy = Import(db, shm / "c", files, false);
    fs::remove_all(shm / "c");
    const double cpa2 = Timed({"cp", "-a", srcRoot.string(), (shm / "cpa").string()});
    fs::remove_all(shm / "cpa");
    if (cpal < 0 || link < 0 || linkPerFile < 0 || cpa < 0 || copy < 0 || cpa2 < 0) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }
    Line("link (one transaction per day)", link, count);
    Line("link (one transaction per file)", linkPerFile, count);
    Line("cp -al", cpal, count);
    Line("copy (one transaction per day)", copy, count);
    const double cpaBest = std::min(cpa, cpa2);
    Line("cp -a (best of two)", cpaBest, count);
    std::printf("ratio link files/s vs cp -al: %.2f (goal >= 0.5)\n", cpal / link);
    std::printf("ratio link per file files/s vs cp -al: %.2f\n", cpal / linkPerFile);
    std::printf("ratio copy MB/s vs cp -a: %.2f (goal >= 0.9)\n", cpaBest / copy);
    Zerc_ReleaseDatabase(&db);
    fs::remove_all(work);
    fs::remove_all(shm);
    return 0;
}
