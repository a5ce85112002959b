// Rows that cannot be written: the fault-injecting database module fails one statement of the recording
// path; the packet's status, the repeat rule on the same storage, and what stays in the day database.
#include "LocationTestSupport.h"
#include "ZercEvent.h"

#include <cstdlib>

using namespace zerc_test;

namespace {

const bool g_privateMounts = PrivateMounts();

class LocationFaults : public Location {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        Location::SetUp();
        Script(0, 0);
        SetAVComposerMaker(&MakeScripted);
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        Location::TearDown();
    }
    void fault(const std::string& rules)
    {
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    int m_generation = 0;
};

TEST_F(LocationFaults, FailedRowsStopRecordingAndRepeatsAreWarnings)
{
    const char* const statements[] = {"INSERT INTO timeinterval", "INSERT INTO mediafilediskmap",
                                      "UPDATE mediafilediskmap SET pathname"};
    int n = 0;
    for (const char* statement : statements) {
        const std::string text = "LocCam" + std::to_string(++n);
        const TZERC_LOC_OPENOPT o = OpenRecord(text.c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        mediatest::Feed feed(QuietCameraStart());
        auto key = [&](uint64_t at) {
            mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
            return input(f.record(), eZercTrackMainVideo);
        };
        fault(std::string("sql~") + statement);
        EXPECT_EQ(key(0), ZRESULT(QUERNA_E_INJECTED)) << statement;
        EXPECT_EQ(key(9000), S_ZERC_RECORDING_FAILED_AGAIN) << statement;
        EXPECT_EQ(key(19000), ZRESULT(QUERNA_E_INJECTED)) << statement;
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(key(20000), 0) << statement;
        EXPECT_EQ(key(20040), 0) << statement;
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        const uint32_t sec = feed.Interleaved()[0]->sec;
        const fs::path folder = fs::path(storage) / Utility::GetLocalDate(sec - 3600, 3600, 0) / (text.substr(3) + "-Front door");
        const std::string db = (folder / (folder.parent_path().filename().string() + ".db")).string();
        // Only the recording after the failures is left: one interval, one named file row.
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM timeinterval"), (std::vector<std::vector<std::string>>{{"1"}})) << statement;
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM mediafilediskmap WHERE pathname <> ''"),
                  (std::vector<std::vector<std::string>>{{"1"}})) << statement;
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
}


// Events of three dates: the second date's statement fails; the first stays, the third is not tried.
TEST_F(LocationFaults, EventsOfLaterDatesAreNotTriedAfterAFailure)
{
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    const uint32_t noon4 = 1709553600u;  // 2024-03-04 12:00 UTC
    auto event = [](uint32_t sec, const char* value) {
        TZERC_EVENT_RESULT e{};
        e.wSize = ZERC_SIZE_EVENT_RESULT;
        e.tRecordTime.dwSec = e.tCameraTime.dwSec = sec;
        e.tRecordTime.nTimeZoneOffset = e.tCameraTime.nTimeZoneOffset = 3600;
        e.tRecordTime.bOffsetFormGiven = e.tCameraTime.bOffsetFormGiven = 1;
        e.dwEventID = 1;
        e.pszValue = value;
        return e;
    };
    const TZERC_EVENT_RESULT v[] = {event(noon4 + 86400, "third"), event(noon4, "second"), event(noon4 - 86400, "first")};
    fault("sql~'second'");
    EXPECT_EQ(Zerc_InputEvents(loc, 3, v), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(log.countPrefix("CLocationImpl::InputEvents - INSERT INTO event failed scRet: 804c00fa"), 1u) << log.dump();
    auto dbOf = [&](const std::string& date) {
        return (fs::path(storage) / date / "Cam01-Front door" / (date + ".db")).string();
    };
    EXPECT_EQ(Query(dbOf("2024-03-03"), "SELECT value FROM event"), (std::vector<std::vector<std::string>>{{"first"}}));
    EXPECT_EQ(Query(dbOf("2024-03-04"), "SELECT COUNT(*) FROM event"), (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-05"));
}

} // namespace
