// File input on hand-made source files: where the files and rows land, how intervals are gathered, a
// second import of the same recording, refused records and sources, and files that fail on the way in
// (missing, blocked target, full tmpfs) without touching the files before them.
#include "InputTestSupport.h"

#include <sys/wait.h>
#include <signal.h>

#include <map>

namespace zerc_test {
namespace {

// Worked out once during static initialisation, before a test body runs; InputMounts skips its
// tests when it is false.
const bool g_privateMounts = PrivateMounts();

using Rows = std::vector<std::vector<std::string>>;

class Input : public InputFixture {};

TEST_F(Input, FilesJoinAnIntervalWithinFiveSecondsOnBothClocks)
{
    // Gaps are seconds from the end of the first file to the start of the second. Both must lie
    // between 0 and 5: one clock at 6 is enough to open a new interval, and so is an overlap of
    // one second, written as -1.
    struct Case {
        int recGap, camGap;
        bool joins;
    } cases[] = {{0, 0, true}, {5, 5, true}, {2, 4, true}, {6, 0, false}, {0, 6, false}, {-1, 0, false}, {0, -1, false}};
    const uint32_t t = Sec(2024, 3, 1, 12);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i));
        // The trace counts from 0 and the locations from 1, so case 0 writes to Cam1. A fresh
        // location keeps the expected serials at 1 and 2 in every case.
        const std::string loc = "Cam" + std::to_string(++i);
        const TZERC_FILE_INFO f1 = source("2024-03-01", "1_a.3gp", t, t + 10, 3600, loc);
        const uint32_t start2 = uint32_t(int64_t(t) + 10 + c.recGap);
        // The shift moves the camera gap apart from the record gap. For {2, 4} the second file
        // starts at t + 12 with a shift of 3602, so its camera start is t + 3614, four seconds
        // after the first camera end at t + 3610.
        const TZERC_FILE_INFO f2 = source("2024-03-01", "2_b.3gp", start2, start2 + 10, 3600 + c.camGap - c.recGap, loc);
        void* h = first(InputOption("Loc" + loc, dst));
        EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
        EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        EXPECT_EQ(h, nullptr);
        const std::string db = dayDB(dst, "2024-03-01", loc);
        EXPECT_EQ(Query(db, "SELECT mfserial, intervalserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
                  (Rows{{"1", "1", "1_a.3gp"}, {"2", c.joins ? "1" : "2", "2_b.3gp"}}));
        // Every interval ends with its last file, on both clocks.
        const Rows want = c.joins ? Rows{{"1", std::to_string(start2 + 10), "900", std::to_string(f2.tCameraEnd.dwSec), "0"}}
                                  : Rows{{"1", std::to_string(t + 10), "900", std::to_string(t + 3610), "0"},
                                         {"2", std::to_string(start2 + 10), "900", std::to_string(f2.tCameraEnd.dwSec), "0"}};
        // The 900 is the millisecond part FileRecord gives to every end time. A joined interval
        // must have moved its end to the second file on both clocks, while a separate first
        // interval keeps t + 10 and t + 3610.
        EXPECT_EQ(Query(db, "SELECT intervalserial, endrecordtime, endrecordtimemsec, endcameratime, isrecording "
                            "FROM timeinterval ORDER BY intervalserial"),
                  want);
    }
}

TEST_F(Input, LinksIntoTheLocationFolderWithRowsAndNames)
{
    const uint32_t t = Sec(2024, 3, 1, 12);
    // The source's serial 17 and its folder Cam01-Old must not reach the target, which keeps the
    // name from the underscore on and puts its own serial in front. The contents are 5 and 7 bytes
    // long, the sizes expected in the rows.
    const TZERC_FILE_INFO f1 = source("2024-03-01", "17_2024-03-01_120000.3gp", t, t + 4, 3600, "Cam01-Old", "first");
    TZERC_FILE_INFO f2 = source("2024-03-01", "18_2024-03-01_120004.3gp", t + 4, t + 8, 3600, "Cam01-Old", "second!");
    f2.tRecordZone.wDaylightSavingHours = 1; // summer time: the "DL" folder appears
    f2.tRecordZone.sDaylightSavingOffset = 3600;
    // The source starts with its own name as the single link. The first round raises the count to
    // 2 and the second, into another folder, to 3.
    nlink_t links = 1;
    // A friendly name becomes part of the folder name and an empty one leaves the plain location.
    // The two rounds therefore fill separate day databases, and both start at serial 1.
    for (const char* friendly : {"Front door", ""}) {
        SCOPED_TRACE(friendly);
        const std::string folder = *friendly ? "Cam01-Front door" : "Cam01";
        void* h = first(InputOption("LocCam01", dst, friendly));
        EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
        EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        const fs::path where = fs::path(dst) / "2024-03-01" / folder;
        const fs::path t1 = where / "1_2024-03-01_120000.3gp", t2 = where / "2_2024-03-01_120004.3gp";
        // An equal inode number shows a hard link and not a copy with the same content. This needs
        // source and target on one file system.
        EXPECT_EQ(StatOf(t1).st_ino, StatOf(f1.szPath).st_ino);
        EXPECT_EQ(StatOf(t1).st_nlink, ++links) << "one more name of the same file";
        EXPECT_EQ(ReadBytes(t2), "second!");
        EXPECT_TRUE(fs::is_directory(where / "DL"));
        const std::string db = dayDB(dst, "2024-03-01", folder);
        EXPECT_EQ(Query(db, "SELECT value FROM info WHERE key = 'friendly_name'"), (Rows{{friendly}}));
        EXPECT_EQ(Query(db, "SELECT value FROM info WHERE key = 'zerc_version_major'"), (Rows{{"14"}}));
        EXPECT_EQ(Query(db, "SELECT pathname, startrecordtime, startrecordtimemsec, endrecordtime, startcameratime, "
                            "endcameratimemsec, filesize FROM mediafilediskmap ORDER BY mfserial"),
                  (Rows{{"1_2024-03-01_120000.3gp", std::to_string(t), "100", std::to_string(t + 4),
                         std::to_string(t + 3600), "900", "5"},
                        {"2_2024-03-01_120004.3gp", std::to_string(t + 4), "100", std::to_string(t + 8),
                         std::to_string(t + 3604), "900", "7"}}));
        // A single row is expected, as the second file starts at t + 4 where the first one ends.
        // The interval keeps the zone of the file that opened it, so recorddlsaving stays 0
        // although the second file has an offset of 3600.
        EXPECT_EQ(Query(db, "SELECT startrecordtime, recordtimezone, recorddlsaving, cameratimezone, "
                            "IFNULL(protectedid, 'none') FROM timeinterval"),
                  (Rows{{std::to_string(t), "3600", "0", "3600", "none"}}));
    }
}

TEST_F(Input, DateChangeOpensTheNextDayDatabaseWithANewInterval)
{
    // The first file ends one second before midnight and the second starts at midnight, a gap that
    // would join within one day.
    const uint32_t midnight = Sec(2024, 3, 2, 0);
    const TZERC_FILE_INFO f1 = source("2024-03-01", "1_a.3gp", midnight - 10, midnight - 1);
    const TZERC_FILE_INFO f2 = source("2024-03-02", "2_b.3gp", midnight, midnight + 10); // joins by time
    const TZERC_FILE_INFO f3 = source("2024-03-02", "3_c.3gp", midnight + 10, midnight + 20);
    // Committing by day or by file must give the same rows on both sides of the date change.
    for (bool perFile : {false, true}) {
        SCOPED_TRACE(perFile);
        const std::string loc = perFile ? "Cam02" : "Cam01";
        void* h = first(InputOption("Loc" + loc, dst, "", perFile));
        for (const TZERC_FILE_INFO* f : {&f1, &f2, &f3})
            EXPECT_EQ(Zerc_InputFileNext(h, f), 0);
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        EXPECT_EQ(Query(dayDB(dst, "2024-03-01", loc), "SELECT intervalserial, pathname FROM mediafilediskmap"),
                  (Rows{{"1", "1_a.3gp"}}));
        // Serials start again in the new day database: 2_b.3gp is stored as 1_b.3gp and 3_c.3gp as
        // 2_c.3gp. These two do share an interval, since no date change lies between them.
        EXPECT_EQ(Query(dayDB(dst, "2024-03-02", loc),
                        "SELECT intervalserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
                  (Rows{{"1", "1_b.3gp"}, {"1", "2_c.3gp"}}));
    }
}

TEST_F(Input, SecondImportRepointsOlderRowsOnlyByTheExactTail)
{
    const uint32_t t = Sec(2024, 3, 1, 12);
    const TZERC_FILE_INFO f1 = source("2024-03-01", "7_2024-03-01_120000.3gp", t, t + 4);
    const TZERC_FILE_INFO f2 = source("2024-03-01", "8_2024-03-01_120004.3gp", t + 4, t + 8);
    const TZERC_FILE_INFO odd = source("2024-03-01", "9_it's.3gp", t + 8, t + 9);
    // Both rounds bring in the same two sources through a new import handle, so the second one
    // meets the committed rows of the first.
    for (int round = 0; round < 2; ++round) {
        void* h = first(InputOption("LocCam01", dst));
        EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
        EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    }
    const std::string db = dayDB(dst, "2024-03-01");
    // The second round stores its files as serials 3 and 4 and turns the older rows with the same
    // tail to the new names. Rows 1 and 2 keep their serials, so two rows now name one file.
    EXPECT_EQ(Query(db, "SELECT mfserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
              (Rows{{"1", "3_2024-03-01_120000.3gp"},
                    {"2", "4_2024-03-01_120004.3gp"},
                    {"3", "3_2024-03-01_120000.3gp"},
                    {"4", "4_2024-03-01_120004.3gp"}}));
    // Tails holding LIKE's wild cards or an apostrophe re-point nothing but their own kind.
    const TZERC_FILE_INFO wild = source("2024-03-01", "x_%", t + 20, t + 21);
    // The tail runs from the first underscore, here "__". Taken as a LIKE pattern it would also
    // fit the other names, as "_%" would, and rows 1 to 6 would be renamed; the expected list
    // shows them unchanged.
    const TZERC_FILE_INFO under = source("2024-03-01", "y__", t + 30, t + 31);
    void* h = first(InputOption("LocCam01", dst));
    EXPECT_EQ(Zerc_InputFileNext(h, &odd), 0);
    EXPECT_EQ(Zerc_InputFileNext(h, &wild), 0);
    EXPECT_EQ(Zerc_InputFileNext(h, &under), 0);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    EXPECT_EQ(Query(db, "SELECT mfserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
              (Rows{{"1", "3_2024-03-01_120000.3gp"},
                    {"2", "4_2024-03-01_120004.3gp"},
                    {"3", "3_2024-03-01_120000.3gp"},
                    {"4", "4_2024-03-01_120004.3gp"},
                    {"5", "5_it's.3gp"},
                    {"6", "6_%"},
                    {"7", "7__"}}));
    // The apostrophe must reach the disk unaltered as well as the row.
    EXPECT_TRUE(fs::exists(fs::path(dst) / "2024-03-01" / "Cam01" / "5_it's.3gp"));
    // Within one import too: the same recording twice re-points the first copy's row.
    h = first(InputOption("LocCam01", dst));
    EXPECT_EQ(Zerc_InputFileNext(h, &odd), 0);
    EXPECT_EQ(Zerc_InputFileNext(h, &odd), 0);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    // The two copies take serials 8 and 9. Row 5 from the import before and row 8 from this one
    // both end up with the name of the last copy. The doubled apostrophe is SQL's way of writing
    // one inside a literal.
    EXPECT_EQ(Query(db, "SELECT mfserial FROM mediafilediskmap WHERE pathname = '9_it''s.3gp' ORDER BY mfserial"),
              (Rows{{"5"}, {"8"}, {"9"}}));
}

// Committing file by file, the day database may take rows from another connection between two files (a
// recording location writing the same day database): their names are re-pointed by the tail as well.
TEST_F(Input, FileByFileRepointsRowsAnotherConnectionAddedMeanwhile)
{
    const uint32_t t = Sec(2024, 3, 1, 12);
    const TZERC_FILE_INFO f1 = source("2024-03-01", "7_2024-03-01_120000.3gp", t, t + 4);
    const TZERC_FILE_INFO f2 = source("2024-03-01", "8_2024-03-01_120004.3gp", t + 4, t + 8);
    // Commit per file is what lets another connection write between the two calls; an open
    // transaction over the whole day would keep it out.
    void* h = first(InputOption("LocCam01", dst, "", true));
    EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
    const std::string db = dayDB(dst, "2024-03-01");
    // Row 50 carries the tail of the file that comes next. The times are bound once and used for
    // both clocks: ?1 is t + 4 and ?2 is t + 8.
    Query(db, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
              "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
              "filesize) VALUES(50, 1, '50_2024-03-01_120004.3gp', ?1, 0, ?2, 0, ?1, 0, ?2, 0, 1)",
          {int64_t(t) + 4, int64_t(t) + 8});
    EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    // The second file still takes serial 2, not 51, so the import goes on from its own count and
    // does not ask for the highest serial again. Row 50 keeps its serial and changes its name.
    EXPECT_EQ(Query(db, "SELECT mfserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
              (Rows{{"1", "1_2024-03-01_120000.3gp"}, {"2", "2_2024-03-01_120004.3gp"}, {"50", "2_2024-03-01_120004.3gp"}}));
}

TEST_F(Input, FirstRefusesBadRecords)
{
    const std::string file = (dir.path() / "plain-file").string();
    WriteBytes(file, "x");
    // Every case spoils one thing in a record that is otherwise good. The two byte cases write by
    // raw offset and so also pin the layout of the record. The location name is what follows
    // "Loc", so "Loc" and the shorter "Lo" both count as empty.
    struct Case {
        const char* what;
        std::function<void(TZERC_INPUTFILE_OPT&)> change;
        ZRESULT status;
    } cases[] = {
        {"size 1605", [](TZERC_INPUTFILE_OPT& o) { o.wSize = 1605; }, E_ZERC_INCOMPATIBLE_STRUCT},
        {"byte 66", [](TZERC_INPUTFILE_OPT& o) { reinterpret_cast<uint8_t*>(&o)[66] = 'x'; }, E_ZERC_LOC_NAME_UNTERMINATED},
        {"byte 1091", [](TZERC_INPUTFILE_OPT& o) { reinterpret_cast<uint8_t*>(&o)[1091] = 'x'; },
         E_ZERC_LOC_PATH_UNTERMINATED},
        {"Loc", [](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szLocation, "Loc"); }, E_ZERC_LOC_NAME_EMPTY},
        {"Lo", [](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szLocation, "Lo"); }, E_ZERC_LOC_NAME_EMPTY},
        {"missing root", [&](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szStorageRoot, "/nonexistent/zerc"); },
         E_ZERC_IMPORT_CHECK_0B},
        {"root is a file", [&](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szStorageRoot, file.c_str()); },
         E_ZERC_IMPORT_CHECK_0B},
        {"empty root", [&](TZERC_INPUTFILE_OPT& o) { o.szStorageRoot[0] = 0; }, E_ZERC_IMPORT_CHECK_0B},
        {"root unterminated", [](TZERC_INPUTFILE_OPT& o) { std::memset(o.szStorageRoot, 'a', sizeof o.szStorageRoot); },
         ERR_INVALID_ARG},
        {"name with '-'", [](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szLocation, "LocCam-1"); }, ERR_INVALID_ARG},
        {"name ..", [](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szLocation, "Loc.."); }, ERR_INVALID_ARG},
        {"name with '/'", [](TZERC_INPUTFILE_OPT& o) { std::strcpy(o.szLocation, "Loc../x"); }, ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record each time, so that the change of one case does not carry over to the next.
        TZERC_INPUTFILE_OPT o = InputOption("LocCam01", dst);
        c.change(o);
        void* h = nullptr;
        EXPECT_EQ(Zerc_InputFileFirst(handle, &h, &o), c.status);
        // A refusal leaves the caller's handle null, so there is nothing to close.
        EXPECT_EQ(h, nullptr);
    }
    TZERC_INPUTFILE_OPT o = InputOption("LocCam01", dst);
    void* h = nullptr;
    EXPECT_EQ(Zerc_InputFileFirst(nullptr, &h, &o), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputFileFirst(handle, nullptr, &o), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputFileFirst(handle, &h, nullptr), ERR_INVALID_ARG);
    // Any value that is not null will do here: the call must refuse to overwrite what might be an
    // open handle.
    h = &o;
    EXPECT_EQ(Zerc_InputFileFirst(handle, &h, &o), E_ZERC_NOT_NULL_HANDLE);
    h = nullptr;
    handle->dwTag = 0x2002;
    EXPECT_EQ(Zerc_InputFileFirst(handle, &h, &o), ERR_INVALID_HANDLE);
    // The tag is put back so that the fixture ends with a valid handle.
    handle->dwTag = ZERC_TAG_DB_HANDLE;
    // The refused calls must not have created a folder or database below the target root.
    EXPECT_TRUE(fs::is_empty(dst));
}

TEST_F(Input, NextAndCloseRefuseBadHandles)
{
    const TZERC_FILE_INFO f = source("2024-03-01", "1_a.3gp", Sec(2024, 3, 1, 1), Sec(2024, 3, 1, 2));
    // This handle stays open through all the refusals below and must still close with 0 at the
    // end.
    void* h = first(InputOption("LocCam01", dst));
    TZERC_FILE_INFO small = f;
    small.wSize = 575;
    EXPECT_EQ(Zerc_InputFileNext(h, &small), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_InputFileNext(h, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("Zerc_InputFileNext - ERR_INVALID_ARG"), 1u);
    // A made-up block whose first word is 0x2010. Next and Close must both turn it down by its
    // content, as the pointer itself is not null.
    uint32_t wrong[4] = {0x2010, 0, 0, 0};
    EXPECT_EQ(Zerc_InputFileNext(wrong, &f), ERR_INVALID_HANDLE);
    EXPECT_EQ(log.count("Zerc_InputFileNext - ERR_INVALID_HANDLE"), 1u);
    void* other = wrong;
    EXPECT_EQ(Zerc_InputFileClose(&other), ERR_INVALID_HANDLE);
    void* none = nullptr;
    EXPECT_EQ(Zerc_InputFileClose(&none), ERR_INVALID_HANDLE);
    // Two lines, one for the made-up block and one for the null handle.
    EXPECT_EQ(log.count("Zerc_InputFileClose - ERR_INVALID_HANDLE"), 2u);
    // A null pointer to the handle is a bad argument, while a valid pointer to a null handle, as
    // above, is a bad handle.
    EXPECT_EQ(Zerc_InputFileClose(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("Zerc_InputFileClose - ERR_INVALID_ARG"), 1u);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    // Opening an import creates nothing by itself; neither do refused records.
    EXPECT_TRUE(fs::is_empty(dst)) << "nothing was brought in";
}

TEST_F(Input, SourcesOutsideADateFolderOrWithoutUnderscoreWriteNothing)
{
    const uint32_t t = Sec(2024, 3, 1, 1);
    const fs::path base(src);
    // The folder two levels above the file name's end must be a real date: 2024-13-40 has the form
    // but no such month or day, and in 1_loose.3gp the date is the direct parent. The other
    // entries have no underscore to cut the tail at, are too short, or end in "..".
    const std::vector<fs::path> bad = {base / "not-a-date" / "Cam01" / "1_a.3gp",
                                       base / "2024-13-40" / "Cam01" / "1_a.3gp",
                                       base / "2024-03-01" / "Cam01" / "nounderscore.3gp",
                                       base / "2024-03-01" / "1_loose.3gp",
                                       fs::path("2024-03-01") / "1_a.3gp",
                                       base / "2024-03-01" / "Cam01" / "..",
                                       base / "2024-03-01" / "Cam01" / "1_a.3gp" / ".."};
    void* h = first(InputOption("LocCam01", dst));
    for (const fs::path& p : bad) {
        SCOPED_TRACE(p.string());
        // The absolute paths get a real file, so the refusal comes from the shape of the path and
        // not from a missing source. Paths ending in ".." name a folder and cannot be written. The
        // relative one is created below src but is still handed over as a relative path.
        if (p.filename() != "..")
            WriteBytes(p.is_absolute() ? p : base / p, "x");
        const TZERC_FILE_INFO f = FileRecord(p.string(), t, t + 1);
        EXPECT_EQ(Zerc_InputFileNext(h, &f), ERR_INVALID_ARG);
    }
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    // One handle saw all the bad paths, and still no day folder was made for any of them.
    EXPECT_TRUE(fs::is_empty(dst));
}

// A file that fails takes back its own rows and target only; the files around it are kept.
TEST_F(Input, FailedFileLeavesNothingAndTheImportGoesOn)
{
    const uint32_t t = Sec(2024, 3, 1, 12);
    for (bool perFile : {false, true}) {
        SCOPED_TRACE(perFile);
        const std::string loc = perFile ? "Cam02" : "Cam01";
        const TZERC_FILE_INFO f1 = source("2024-03-01", "1_a.3gp", t, t + 4, 3600, loc);
        const TZERC_FILE_INFO f2 = source("2024-03-01", "2_b.3gp", t + 4, t + 8, 3600, loc);
        // A record without a file behind it: nothing is written at this path.
        TZERC_FILE_INFO missing = FileRecord((fs::path(src) / "2024-03-01" / loc / "3_gone.3gp").string(), t + 8, t + 12);
        const TZERC_FILE_INFO f4 = source("2024-03-01", "4_d.3gp", t + 12, t + 16, 3600, loc);
        const TZERC_FILE_INFO f5 = source("2024-03-01", "5_e.3gp", t + 16, t + 20, 3600, loc);
        const fs::path where = fs::path(dst) / "2024-03-01" / loc;
        // Serial 4 is taken by a folder nobody may replace.
        fs::create_directories(where / "4_e.3gp" / "keep");
        void* h = first(InputOption("Loc" + loc, dst, "", perFile));
        EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
        EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
        // Cleared here so that the counts below cover the failing call alone.
        log.clear();
        EXPECT_EQ(Zerc_InputFileNext(h, &missing), E_ZERC_FILE_COPY);
        EXPECT_EQ(log.countPrefix("CInputFile::InputFile - Loc: " + loc + " DB: "), 1u) << log.dump();
        EXPECT_EQ(log.countPrefix("CInputFile::InputFile - rollback Loc: " + loc), 1u);
        EXPECT_EQ(Zerc_InputFileNext(h, &f4), 0);
        // The missing file gave serial 3 back and 4_d.3gp took it, so this file gets serial 4 and
        // the target name 4_e.3gp. That name is a folder with something in it, which a file cannot
        // replace.
        EXPECT_EQ(Zerc_InputFileNext(h, &f5), E_ZERC_FILE_COPY);
        // Failures already returned by Next are not repeated by the close.
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        // 4_d.3gp starts at t + 12, four seconds after 2_b.3gp ends, which is near enough to join.
        // It still opens interval 2, because the failed file between them ends the running
        // interval.
        EXPECT_EQ(Query(dayDB(dst, "2024-03-01", loc),
                        "SELECT mfserial, intervalserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
                  (Rows{{"1", "1", "1_a.3gp"}, {"2", "1", "2_b.3gp"}, {"3", "2", "3_d.3gp"}}));
        // The count also shows that neither failed file left an interval without files.
        EXPECT_EQ(Query(dayDB(dst, "2024-03-01", loc), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"2"}}));
        EXPECT_FALSE(fs::exists(where / "3_gone.3gp"));
        EXPECT_TRUE(fs::exists(where / "4_e.3gp" / "keep")) << "what was there before stays";
        std::vector<std::string> names;
        for (fs::directory_iterator it(where), end; it != end; ++it)
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        // The exact list would also reveal a stray temporary or a partly written file.
        EXPECT_EQ(names, (std::vector<std::string>{"1_a.3gp", "2024-03-01.db", "2_b.3gp", "3_d.3gp", "4_e.3gp"}));
    }
}

TEST_F(Input, SourcesThatAreNoRegularFilesAreRefused)
{
    const uint32_t t = Sec(2024, 3, 1, 12);
    const fs::path folder = fs::path(src) / "2024-03-01" / "Cam01";
    fs::create_directories(folder / "1_dir.3gp");
    // Opening a pipe for reading blocks until a writer comes, and there is none here. The import
    // has to refuse it without waiting, or the test would hang.
    ASSERT_EQ(mkfifo((folder / "2_pipe.3gp").c_str(), 0644), 0);
    WriteBytes(dir.path() / "outside.bin", "outside");
    fs::create_symlink(dir.path() / "outside.bin", folder / "3_link.3gp");
    fs::create_symlink(folder / "missing", folder / "4_dangling.3gp");
    void* h = first(InputOption("LocCam01", dst));
    // What a link leads to decides: the one that ends at a regular file is accepted, the one that
    // ends nowhere is refused like the folder and the pipe.
    struct Case {
        const char* name;
        ZRESULT status;
    } cases[] = {{"1_dir.3gp", E_ZERC_FILE_COPY}, {"2_pipe.3gp", E_ZERC_FILE_COPY}, {"3_link.3gp", 0},
                 {"4_dangling.3gp", E_ZERC_FILE_COPY}};
    for (const Case& c : cases) {
        const TZERC_FILE_INFO f = FileRecord((folder / c.name).string(), t, t + 1);
        EXPECT_EQ(Zerc_InputFileNext(h, &f), c.status) << c.name;
    }
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    // The link stands for the file it names: the target is that file, not another link.
    const fs::path target = fs::path(dst) / "2024-03-01" / "Cam01" / "1_link.3gp";
    EXPECT_FALSE(fs::is_symlink(target));
    // The inode is that of outside.bin, so the hard link was made to the file behind the symbolic
    // link.
    EXPECT_EQ(StatOf(target).st_ino, StatOf(dir.path() / "outside.bin").st_ino);
    // The refused folder and pipe used up no serial, which is why 3_link.3gp is stored as
    // 1_link.3gp.
    EXPECT_EQ(Query(dayDB(dst, "2024-03-01"), "SELECT pathname FROM mediafilediskmap"), (Rows{{"1_link.3gp"}}));
}

class InputMounts : public InputFixture {
protected:
    void SetUp() override
    {
        // The skip returns before the base set-up runs. GoogleTest then leaves out the test body
        // but still calls TearDown, which has to cope with a fixture that was not set up.
        if (!g_privateMounts)
            GTEST_SKIP() << "needs root: tmpfs mounts in a private mount namespace";
        InputFixture::SetUp();
    }
    // As a member of the derived class it is destroyed before the base fixture's dir, below which
    // the tests mount.
    Mounts mounts;
};

TEST_F(InputMounts, CopyAcrossFileSystemsAndAFullOne)
{
    const fs::path c = dir.path() / "c";
    // The file system holds 1 MiB. The two files of 200 KiB fit beside the day database, and the
    // third with 2 MiB cannot fit whatever the overhead.
    ASSERT_TRUE(mounts.tmpfs(c, 1 << 20));
    const uint32_t t = Sec(2024, 3, 1, 12);
    const std::string a = RandomBytes(200 << 10, 1), b = RandomBytes(200 << 10, 2), big = RandomBytes(2 << 20, 3);
    const TZERC_FILE_INFO f1 = source("2024-03-01", "1_a.3gp", t, t + 4, 3600, "Cam01", a);
    const TZERC_FILE_INFO f2 = source("2024-03-01", "2_b.3gp", t + 4, t + 8, 3600, "Cam01", b);
    const TZERC_FILE_INFO f3 = source("2024-03-01", "3_c.3gp", t + 8, t + 12, 3600, "Cam01", big);
    void* h = first(InputOption("LocCam01", c.string()));
    EXPECT_EQ(Zerc_InputFileNext(h, &f1), 0);
    EXPECT_EQ(Zerc_InputFileNext(h, &f2), 0);
    EXPECT_EQ(Zerc_InputFileNext(h, &f3), E_ZERC_FILE_COPY);
    // A copy where a link cannot reach is the normal path: the full file system's refusal is the only warning.
    std::vector<std::string> warnings;
    // Lines below warning level are left out, so the import may still log the change from linking
    // to copying at a lower level.
    for (const LogLine& line : log.lines())
        if (line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            warnings.push_back(line.text);
    ASSERT_EQ(warnings.size(), 1u) << log.dump();
    EXPECT_NE(warnings[0].find("3_c.3gp"), std::string::npos) << warnings[0];
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    const fs::path where = c / "2024-03-01" / "Cam01";
    EXPECT_EQ(ReadBytes(where / "1_a.3gp"), a);
    EXPECT_EQ(ReadBytes(where / "2_b.3gp"), b);
    // A link count of 1 confirms that this is a separate copy, not one more name of the source.
    EXPECT_EQ(StatOf(where / "1_a.3gp").st_nlink, 1u);
    std::vector<std::string> names;
    for (fs::directory_iterator it(where), end; it != end; ++it)
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    // The full file system stopped the third copy midway, and its target must be gone again.
    EXPECT_EQ(names, (std::vector<std::string>{"1_a.3gp", "2024-03-01.db", "2_b.3gp"})) << "no partial copy";
    // The sizes are 204800 for both rows, and the file that did not fit has no row.
    EXPECT_EQ(Query(dayDB(c.string(), "2024-03-01"), "SELECT pathname, filesize FROM mediafilediskmap ORDER BY mfserial"),
              (Rows{{"1_a.3gp", std::to_string(a.size())}, {"2_b.3gp", std::to_string(b.size())}}));
}

// A child importing 50 files is killed at seeded moments; the day database stays sound, every row names
// a complete file, and the same import run again completes.
TEST_F(InputMounts, KilledImportLeavesASoundDatabaseAndCanRunAgain)
{
    const fs::path c = dir.path() / "c"; // another file system: the files are copied
    // Three killed runs and the last full one bring in at most 4 times 50 files of 1 MiB. That is
    // 200 MiB, which fits even if no older copy is removed, so a full file system cannot disturb
    // the result.
    ASSERT_TRUE(mounts.tmpfs(c, 256 << 20));
    const uint32_t t = Sec(2024, 3, 1, 12);
    std::vector<TZERC_FILE_INFO> files;
    for (int i = 0; i < 50; ++i) {
        // The time part makes every tail unique, from 120000 to 120049. Equal tails would re-point
        // each other's rows and spoil the match at the end.
        const std::string name = std::to_string(i + 1) + "_2024-03-01_" + std::to_string(120000 + i) + ".3gp";
        // Each file starts where the one before ends. Its number seeds the content, so a copy
        // stored under the wrong name would show in the last comparison.
        files.push_back(source("2024-03-01", name, t + 4 * i, t + 4 * i + 4, 3600, "Cam01", RandomBytes(1 << 20, i)));
    }
    // Without the variable the seed is 54, so the draws repeat from run to run; setting it tries
    // other moments.
    const char* seedText = std::getenv("ZERC_INPUT_KILL_SEED");
    std::mt19937 rng(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 54u);
    const std::string db = dayDB(c.string(), "2024-03-01");
    for (int run = 0; run < 3; ++run) {
        // Run 1 commits file by file, runs 0 and 2 by day.
        const bool perFile = run % 2 == 1;
        // Between 1 and 45 of the 50 files are waited for, then up to 2999 microseconds more, so
        // that the kill can land inside a file and not just between two.
        const int after = int(rng() % 45) + 1;
        const unsigned delayUs = rng() % 3000;
        SCOPED_TRACE("run " + std::to_string(run) + " after " + std::to_string(after) + " +" + std::to_string(delayUs));
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFd[0]);
            void* h = nullptr;
            const TZERC_INPUTFILE_OPT o = InputOption("LocCam01", c.string(), "", perFile);
            if (Zerc_InputFileFirst(handle, &h, &o) != 0)
                _exit(2);
            for (const TZERC_FILE_INFO& f : files) {
                Zerc_InputFileNext(h, &f);
                // One byte per finished call is how the parent counts progress. The result of the
                // call is not looked at here.
                if (write(pipeFd[1], "x", 1) != 1)
                    _exit(3);
            }
            Zerc_InputFileClose(&h);
            _exit(0);
        }
        // The parent must give up its own writing end. Otherwise a child that ended early would
        // leave the read below waiting for good instead of seeing the end of the pipe.
        close(pipeFd[1]);
        char byte;
        for (int n = 0; n < after && read(pipeFd[0], &byte, 1) == 1; ++n) {
        }
        usleep(delayUs);
        // Until waitpid collects it the child keeps its process number, so the signal cannot hit
        // another process even if the import has already finished.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(pipeFd[0]);
        // At least one file was waited for, unless the child ended early, so the day database must
        // be there.
        ASSERT_TRUE(fs::exists(db));
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
        // The check goes from rows to files: each row must name a file of the recorded size. Files
        // without a row, as a kill before the day's commit can leave them, are not looked for.
        for (const auto& row : Query(db, "SELECT pathname, filesize FROM mediafilediskmap"))
            EXPECT_EQ(std::to_string(fs::file_size(c / "2024-03-01" / "Cam01" / row[0])), row[1]) << row[0];
    }
    // The last import runs in the parent, over whatever rows and files the killed runs left, and
    // every source must be accepted.
    void* h = first(InputOption("LocCam01", c.string()));
    for (const TZERC_FILE_INFO& f : files)
        EXPECT_EQ(Zerc_InputFileNext(h, &f), 0);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    // Every source has rows that name a complete copy of it.
    std::map<std::string, std::string> byTail;
    // The key is the name from the underscore on, without the serial, so rows from several runs
    // for one source fall together: 51_2024-03-01_120000.3gp gives _2024-03-01_120000.3gp.
    for (const auto& row : Query(db, "SELECT pathname FROM mediafilediskmap"))
        byTail[row[0].substr(row[0].find('_'))] = row[0];
    // There must be 50 different tails, one for each source.
    ASSERT_EQ(byTail.size(), files.size());
    for (const TZERC_FILE_INFO& f : files) {
        const std::string name = fs::path(f.szPath).filename().string();
        const auto it = byTail.find(name.substr(name.find('_')));
        ASSERT_NE(it, byTail.end()) << name;
        // Compared byte by byte, which is stricter than the size check after each kill.
        EXPECT_EQ(ReadBytes(c / "2024-03-01" / "Cam01" / it->second), ReadBytes(f.szPath)) << name;
    }
}

} // namespace
} // namespace zerc_test
