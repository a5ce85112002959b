// Day-database discovery for one location over 365 date folders on each of 4 storage roots (50 locations
// per date), for a one-day range, a 7-day range (date walk) and the whole year (listing walk), beside
// `find <roots> -path '*/Cam1*' -name '*.db'` over the same tree in the same run. Prints the figures and
// the ratio year-listing / find (goal <= 1.0) and whether a one-day lookup stays under 1 ms.
#include "BenchPairs.h"
#include "ZercAdmin.h"
#include "ZercDBList.h"
#include "ZercDayDB.h"

#include <sqlite3.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;
using namespace KRVN::SDK::Zerc::Utility;

namespace {

constexpr int kStorages = 4, kDays = 365, kLocations = 50, kRuns = 7;

template <typename Work>
double MedianMs(Work work)
{
    work(); // warm the caches
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main()
{
    char pattern[] = "/tmp/zerc_dblist_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path base = pattern;
    fs::create_directories(base / "ZercDB");
    sqlite3* db = nullptr;
    sqlite3_open((base / "ZercDB" / "storages.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE storage(id INTEGER PRIMARY KEY, path TEXT, recgroupid INTEGER, disable INTEGER, "
                     "recycleddate TEXT)", nullptr, nullptr, nullptr);
    std::string roots;
    const boost::gregorian::date first(2023, 1, 1);
    for (int s = 0; s < kStorages; ++s) {
        const fs::path root = base / ("storage" + std::to_string(s));
        roots += " " + root.string();
        const std::string sql = "INSERT INTO storage(path, recgroupid, disable) VALUES('" + root.string() + "', 0, 0)";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        for (int d = 0; d < kDays; ++d) {
            const std::string date = DateText(first + boost::gregorian::days(d));
            for (int l = 1; l <= kLocations; ++l) {
                const fs::path folder = root / date / ("Cam" + std::to_string(l));
                fs::create_directories(folder);
                std::ofstream((folder / (date + ".db")).string());
            }
        }
    }
    sqlite3_close(db);

    t_zerc_db_handle* handle = nullptr;
    TZERC_INIT_DATABASE init{};
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, base.c_str()) != 0)
        return 1;
    const t_get_db_files_option option{true, false, true, false, false};
    DBPathList out;
    size_t found[3] = {};
    const std::string day = DateText(first + boost::gregorian::days(180));
    const std::string weekEnd = DateText(first + boost::gregorian::days(186));
    const double oneDay = MedianMs([&] {
        GetDBList(handle, &handle->tDBFunctions, "Cam1", option, day, day, out);
        found[0] = out.size();
    });
    const double week = MedianMs([&] {
        GetDBList(handle, &handle->tDBFunctions, "Cam1", option, day, weekEnd, out);
        found[1] = out.size();
    });
    const double year = MedianMs([&] {
        GetDBList(handle, &handle->tDBFunctions, "Cam1", option, out);
        found[2] = out.size();
    });
    size_t findLines = 0;
    const std::string command = "find" + roots + " -path '*/Cam1*' -name '*.db'";
    const double findMs = MedianMs([&] {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            benchpairs::Fail("cannot start " + command);
        findLines = 0;
        char line[512];
        while (fgets(line, sizeof line, pipe))
            ++findLines;
        // A peer that failed or found nothing is no figure: find walks the same tree GetDBList lists.
        if (pclose(pipe) != 0 || findLines == 0)
            benchpairs::Fail(command + " failed or found no day database");
    });
    Zerc_ReleaseDatabase(&handle);
    fs::remove_all(base);

    std::printf("tree: %d storages x %d dates x %d locations\n", kStorages, kDays, kLocations);
    std::printf("GetDBList one day     : %8.3f ms (%zu files)  goal < 1 ms: %s\n", oneDay, found[0],
                oneDay < 1.0 ? "met" : "NOT met");
    std::printf("GetDBList 7 days      : %8.3f ms (%zu files)\n", week, found[1]);
    std::printf("GetDBList whole year  : %8.3f ms (%zu files)\n", year, found[2]);
    std::printf("find -path '*/Cam1*'  : %8.3f ms (%zu files, Cam1 and Cam10-19)\n", findMs, findLines);
    std::printf("ratio year / find     : %8.3f  goal <= 1.0: %s\n", year / findMs, year <= findMs ? "met" : "NOT met");
    return 0;
}
