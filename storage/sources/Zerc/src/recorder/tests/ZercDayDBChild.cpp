// zerc_daydb_child: the day-database work of the tests that kill a process in the middle of it.
//   upgrade <db>                        checks and upgrades the day database <db> (InitDB), prints "done"
//   rebuild <work> <location> <seconds> opens the location on <work>/storage (databases in <work>), connects
//                                       it for the record time <seconds> (zone +3600), rebuilds its day
//                                       database (ChangeDB) and prints "rebuilt 0x<status>"
#include "CLocationImpl.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercLocation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace KRVN::SDK::Zerc;

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "upgrade") == 0) {
        t_zerc_db_handle handle;
        if (Utility::LoadDBMSLibrary(0, &handle.tDBFunctions, &handle.hDBMSLibrary) != 0)
            return 2;
        const ZRESULT sc = InitDB(&handle, &handle.tDBFunctions, argv[2], "Front door");
        std::printf("done 0x%x\n", unsigned(sc));
        return sc == 0 ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "rebuild") == 0) {
        const std::string work = argv[2];
        TZERC_INIT_DATABASE init;
        std::memset(&init, 0, sizeof init);
        init.wSize = ZERC_SIZE_INIT_DATABASE;
        init.wVersion[0] = 14;
        init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
        t_zerc_db_handle* db = nullptr;
        if (Zerc_InitDatabase(&db, &init) != 0 || Zerc_SetStoragesDBPath(db, work.c_str()) != 0)
            return 2;
        Zerc_ManageStorage(db, eZercStorageAdd, (work + "/storage").c_str(), nullptr);  // known from an earlier run
        TZERC_LOC_OPENOPT open;
        std::memset(&open, 0, sizeof open);
        open.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strncpy(open.szLocation, argv[3], sizeof open.szLocation - 1);
        std::strcpy(open.szFriendlyName, "Front door");
        open.dwFlags = ZERC_LOC_OPEN_RECORDING;
        t_zerc_loc_handle* loc = nullptr;
        if (Zerc_OpenLocation(db, &loc, &open) != 0)
            return 2;
        TZERC_TIMEPOINT_TZDS t{};
        t.dwSec = uint32_t(std::strtoul(argv[4], nullptr, 10));
        t.nTimeZoneOffset = 3600;
        t.bOffsetFormGiven = 1;
        ZRESULT sc = loc->pLocationImpl->SetupDBConnection(t);
        if (sc == 0) {
            std::printf("connected\n");
            std::fflush(stdout);
            sc = loc->pLocationImpl->ChangeDB();
        }
        std::printf("rebuilt 0x%x\n", unsigned(sc));
        Zerc_CloseLocation(&loc);
        Zerc_ReleaseDatabase(&db);
        return sc == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: zerc_daydb_child upgrade <db> | rebuild <work> <location> <seconds>\n");
    return 2;
}
