// Events and metadata samples fed into a recording location: the statement of the events, the day
// databases and metadata files they land in, their checks, and what stays when a batch fails.
#include "LocationTestSupport.h"
#include "ZercEvent.h"

#include <sqlite3.h>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Seconds of one day. Added to or taken from kNoon4 it lands on noon of the neighbouring date, so
// the one-hour zone offset never pushes such an event over a date border.
const uint32_t kDay = 86400;
// 2024-03-04 12:00:00 UTC; local +3600 the same date.
const uint32_t kNoon4 = 1709553600u;

// Builds a time in the offset form: with bOffsetFormGiven at 1 the zone and daylight fields count
// as signed seconds. A time left at zero, with the flag 0, takes the index form that
// IndexFormZoneStoredInSecondsAndPicksTheDate uses.
TZERC_TIMEPOINT_TZDS At(uint32_t sec, uint32_t ms = 0, int32_t zone = 3600, int16_t dst = 0)
{
    TZERC_TIMEPOINT_TZDS t{};
    t.dwSec = sec;
    t.dwMSec = ms;
    t.nTimeZoneOffset = zone;
    t.sDaylightSavingOffset = dst;
    t.bOffsetFormGiven = 1;
    return t;
}

// The camera time is put one millisecond behind the record time, so a statement that swapped the
// two would show in the millisecond columns. The value pointer is only stored; the caller's text
// must outlive the record.
TZERC_EVENT_RESULT Event(uint32_t sec, uint32_t id, const char* value, uint32_t ms = 0)
{
    TZERC_EVENT_RESULT e{};
    e.wSize = ZERC_SIZE_EVENT_RESULT;
    e.tRecordTime = At(sec, ms);
    e.tCameraTime = At(sec, ms + 1);
    e.dwEventID = id;
    e.pszValue = value;
    return e;
}

class EventInput : public Location {
protected:
    void SetUp() override
    {
        Location::SetUp();
        // Comes after the base SetUp, and before a test opens its location, so the scripted
        // composer is in place when the first frame is fed.
        Script(0, 0);
        SetAVComposerMaker(&MakeScripted);
    }
    // The day database of a local date of the location "Cam01".
    std::string db(const std::string& date) const
    {
        return (fs::path(storage) / date / "Cam01-Front door" / (date + ".db")).string();
    }
    // The column list is pasted into the SQL as it stands, so expressions such as typeof(mfserial)
    // work too. Ordering by eventserial makes a comparison of rows a check of the order they were
    // inserted in as well.
    Rows events(const std::string& date, const std::string& columns = "recordtime, eventid, value") const
    {
        return Query(db(date), "SELECT " + columns + " FROM event ORDER BY eventserial");
    }
    // Records one key frame so that the location holds its day connection; returns the record seconds.
    uint32_t recordKeyFrame(mediatest::Feed& feed)
    {
        // 0x65 behind the start code is an H.264 IDR slice (0x65 & 31 = 5), matching the key flag
        // given to the feed. The extension block is an empty one: four length bytes of zero.
        mediatest::Fed& f = feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        EXPECT_EQ(input(f.record(), eZercTrackMainVideo), 0) << log.dump();
        // The tests of the recording day rest on this: without a held day connection an event of
        // today would take the same path as one of any other date.
        EXPECT_TRUE(loc->pLocationImpl->HasDayConnection());
        // The feed's seconds already include the local hour. It is taken off here because At() and
        // GetLocalDate() are given the offset 3600 themselves; adding it twice would pick the
        // wrong date in the last hour of a day.
        return feed.Interleaved()[0]->sec - 3600;
    }
};

// Compares whole statements, so a change of column order, spacing or quoting shows up here even
// where SQLite would accept the new text.
TEST(EventStatement, ExactText)
{
    // Ten columns, and each row of values below must give ten entries in this order: the four
    // record time fields, the four camera time fields, then id and value.
    const std::string head = "INSERT INTO event(recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
                             "cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES";
    TZERC_EVENT_RESULT one = Event(1700000000u, 3, "motion", 250);
    one.tCameraTime.dwMSec = 240;
    // 4294967295 is the largest uint32_t and would come out as -1 if printed as signed, while the
    // offsets -18000 and -3600 must keep their sign. The null value becomes an empty string
    // literal, not NULL.
    TZERC_EVENT_RESULT west = Event(4294967295u, 4294967295u, nullptr);
    west.tRecordTime.nTimeZoneOffset = -18000;
    west.tRecordTime.sDaylightSavingOffset = -3600;
    const struct {
        const char* what;
        std::vector<TZERC_EVENT_RESULT> events;
        std::string tail;
    } cases[] = {
        {"none", {}, ""},
        {"one", {one}, " (1700000000, 250, 3600, 0, 1700000000, 240, 3600, 0, 3, 'motion')"},
        {"signed offsets, null value, largest numbers", {west},
         " (4294967295, 0, -18000, -3600, 4294967295, 1, 3600, 0, 4294967295, '')"},
        {"apostrophes doubled", {Event(5, 1, "it's; DROP TABLE event;--")},
         " (5, 0, 3600, 0, 5, 1, 3600, 0, 1, 'it''s; DROP TABLE event;--')"},
        {"two rows", {Event(1, 1, "a"), Event(2, 2, "b")},
         " (1, 0, 3600, 0, 1, 1, 3600, 0, 1, 'a'), (2, 0, 3600, 0, 2, 1, 3600, 0, 2, 'b')"},
    };
    // For no events the result is the bare head ending in VALUES, which SQLite cannot run, so a
    // caller has to leave out empty batches itself.
    for (const auto& c : cases)
        EXPECT_EQ(GenInputEventsSQLCmd(c.events), head + c.tail) << c.what;
}

TEST_F(EventInput, ArgumentsAndHandles)
{
    openLocation();
    const TZERC_TIMEPOINT_TZDS t = At(kNoon4);
    const TZERC_EVENT_RESULT e = Event(kNoon4, 1, "x");
    // Any tag other than that of a location handle will do; the handle must be refused by its tag
    // before anything behind it is used.
    t_zerc_loc_handle wrong;
    wrong.dwTag = ZERC_TAG_DB_HANDLE;
    t_zerc_loc_handle reading;  // opened to read: no recorder behind it
    EXPECT_EQ(Zerc_InputOneEvent(nullptr, &t, &t, 1, "x"), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputOneEvent(loc, nullptr, &t, 1, "x"), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputOneEvent(loc, &t, nullptr, 1, "x"), ERR_INVALID_ARG);
    // The single-event call refuses a null value, while a record in an array may carry one and is
    // stored with an empty string, as RowsStoredAsGiven shows.
    EXPECT_EQ(Zerc_InputOneEvent(loc, &t, &t, 1, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputOneEvent(&wrong, &t, &t, 1, "x"), ERR_INVALID_HANDLE);
    // The tag is right here but no recorder is attached, so the status differs from that of the
    // wrong tag: closed, not an invalid handle.
    EXPECT_EQ(Zerc_InputOneEvent(&reading, &t, &t, 1, "x"), E_ZERC_LOCATION_CLOSED);
    EXPECT_EQ(Zerc_InputEvents(nullptr, 1, &e), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputEvents(loc, 0, &e), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputEvents(loc, 1, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputEvents(&wrong, 1, &e), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_InputEvents(&reading, 1, &e), E_ZERC_LOCATION_CLOSED);
    // None of the refused calls may have got as far as making the folder of the date they carried.
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-04"));
}

// A camera's first events of a day: the location opened to record looks for today's database, which
// is not made yet, and the events make their date's. The normal path of every new day: no warning.
TEST_F(EventInput, FirstEventsOfANewLocationLogNoWarning)
{
    openLocation();
    // Both events fall on the same local date, so they end up in one database, whose folder does
    // not exist before this call.
    const TZERC_EVENT_RESULT e[] = {Event(kNoon4, 1, "door1"), Event(kNoon4 + 1, 2, "door2")};
    ASSERT_EQ(Zerc_InputEvents(loc, 2, e), 0) << log.dump();
    EXPECT_EQ(events("2024-03-04"), (Rows{{std::to_string(kNoon4), "1", "door1"}, {std::to_string(kNoon4 + 1), "2", "door2"}}));
    // The levels are bit flags, hence the mask. Info and debug lines are allowed; a single error,
    // critical or warning line fails the test and dumps the log.
    for (const LogLine& line : log.lines())
        EXPECT_FALSE(line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) << log.dump();
}

// A record of another size anywhere refuses the whole array before anything is written.
TEST_F(EventInput, WrongSizeAnywhereWritesNothing)
{
    openLocation();
    // Moves the bad record through all three places. With bad = 2 the first two records are fine
    // and belong to earlier dates, so sizes checked date by date would already have written them.
    for (size_t bad = 0; bad < 3; ++bad) {
        std::vector<TZERC_EVENT_RESULT> v = {Event(kNoon4 - kDay, 1, "a"), Event(kNoon4, 2, "b"), Event(kNoon4 + kDay, 3, "c")};
        v[bad].wSize = 40;
        EXPECT_EQ(Zerc_InputEvents(loc, 3, v.data()), ERR_INVALID_ARG) << bad;
    }
    // One check for each date in the array, 3 to 5 March, after all three rounds.
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-03"));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-04"));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-05"));
}

TEST_F(EventInput, TodayThroughTheDayConnectionOtherDaysIntoTheirOwnDatabases)
{
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    const uint32_t now = recordKeyFrame(feed);
    // Uses the same offset, 3600 and no daylight saving, as the default of At(); the date computed
    // here must be the one the recorder derives from the event.
    const std::string today = Utility::GetLocalDate(now, 3600, 0);
    const std::string yesterday = Utility::GetLocalDate(now - kDay, 3600, 0);
    // Guards the later check: yesterday's folder has to be made by the event itself, not be left
    // over from the recorded frame.
    ASSERT_FALSE(fs::exists(fs::path(storage) / yesterday));
    // Drops what opening and the key frame logged, so the counts below concern the two events
    // only.
    log.clear();
    const TZERC_TIMEPOINT_TZDS t0 = At(now), t1 = At(now - kDay);
    ASSERT_EQ(Zerc_InputOneEvent(loc, &t0, &t0, 7, "today"), 0) << log.dump();
    // This line is logged when a database other than the held one is used, so its absence shows
    // that today's event went through the day connection.
    EXPECT_EQ(log.countPrefix("CLocationImpl::InputEvents - insert events with unrecording db"), 0u) << log.dump();
    ASSERT_EQ(Zerc_InputOneEvent(loc, &t1, &t1, 8, "yesterday"), 0) << log.dump();
    EXPECT_EQ(log.count("CLocationImpl::InputEvents - insert events with unrecording db: " + db(yesterday)), 1u)
        << log.dump();
    // Writing to yesterday's database must not close or replace the connection the recording still
    // needs.
    EXPECT_TRUE(loc->pLocationImpl->HasDayConnection());
    EXPECT_EQ(events(today), (Rows{{std::to_string(now), "7", "today"}}));
    EXPECT_EQ(events(yesterday), (Rows{{std::to_string(now - kDay), "8", "yesterday"}}));
    // The recording itself goes on in today's database.
    EXPECT_EQ(Query(db(today), "SELECT COUNT(*) FROM timeinterval")[0][0], "1");
}

// Rows as the event search will read them: values byte-exact, unwritten columns NULL, duplicates kept.
TEST_F(EventInput, RowsStoredAsGiven)
{
    openLocation();
    const char* injection = "it's; DROP TABLE event;--";
    // The third and fourth records are identical and must both be kept. The last one mixes UTF-8
    // bytes, both kinds of quotes, a backslash and %s, which would be damaged if the value were
    // ever used as a format string.
    std::vector<TZERC_EVENT_RESULT> v = {Event(kNoon4, 1, injection, 250), Event(kNoon4 + 1, 2, nullptr),
                                         Event(kNoon4 + 2, 3, "same"), Event(kNoon4 + 2, 3, "same"),
                                         Event(kNoon4 + 3, 4, "\xD0\x9F\xD1\x80\xD0\xB8'\"\\%s")};
    ASSERT_EQ(Zerc_InputEvents(loc, uint32_t(v.size()), v.data()), 0) << log.dump();
    // typeof() is asked for the unwritten columns because it answers with the text null, which
    // tells a missing value from an empty string. The second row, given a null value, must read
    // back as an empty string.
    EXPECT_EQ(events("2024-03-04", "recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
                                   "cameratimemsec, eventid, value, typeof(intervalserial), typeof(mfserial), "
                                   "typeof(locationid)"),
              (Rows{{std::to_string(kNoon4), "250", "3600", "0", std::to_string(kNoon4), "251", "1", injection, "null", "null", "null"},
                    {std::to_string(kNoon4 + 1), "0", "3600", "0", std::to_string(kNoon4 + 1), "1", "2", "", "null", "null", "null"},
                    {std::to_string(kNoon4 + 2), "0", "3600", "0", std::to_string(kNoon4 + 2), "1", "3", "same", "null", "null", "null"},
                    {std::to_string(kNoon4 + 2), "0", "3600", "0", std::to_string(kNoon4 + 2), "1", "3", "same", "null", "null", "null"},
                    {std::to_string(kNoon4 + 3), "0", "3600", "0", std::to_string(kNoon4 + 3), "1", "4", v[4].pszValue, "null", "null", "null"}}));
    // SQLite answers with the single row ok when it finds no damage.
    EXPECT_EQ(Query(db("2024-03-04"), "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

// The old index form is turned into seconds before the date is chosen: index 32 is +14400, one hour 3600.
TEST_F(EventInput, IndexFormZoneStoredInSecondsAndPicksTheDate)
{
    openLocation();
    // 2024-03-04 20:30 UTC is 2024-03-05 01:30 at +5 h, 2024-03-04 21:30 at +1 h.
    const uint32_t sec = kNoon4 + 8 * 3600 + 1800;
    TZERC_EVENT_RESULT e = Event(sec, 9, "index");
    // Clears what Event() had set, above all bOffsetFormGiven, so that the index and hours fields
    // are the ones that count.
    e.tRecordTime = TZERC_TIMEPOINT_TZDS{};
    e.tRecordTime.dwSec = sec;
    e.tRecordTime.wTimeZoneIndex = 32;
    e.tRecordTime.wDaylightSavingHours = 1;
    // A decoy: if it were read as seconds, 20:30 UTC plus 999 s and the hour would still be 4
    // March, and the folder check below would fail.
    e.tRecordTime.nTimeZoneOffset = 999;  // not valid while the flag is 0
    e.tCameraTime = e.tRecordTime;
    ASSERT_EQ(Zerc_InputEvents(loc, 1, &e), 0) << log.dump();
    // The date must come from the converted offset: 20:30 UTC plus 14400 and 3600 seconds is 01:30
    // on 5 March.
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-04"));
    EXPECT_EQ(events("2024-03-05", "recordtimezone, recorddlsaving, cameratimezone, cameradlsaving"),
              (Rows{{"14400", "3600", "14400", "3600"}}));
}

// Three dates, three statements in date order, whatever the order of the array.
TEST_F(EventInput, DatesGroupedAndWrittenInDateOrder)
{
    openLocation();
    // The array starts with the latest date. d5b lies five seconds before d5a but stands after it,
    // which lets the test tell array order from time order within a date.
    std::vector<TZERC_EVENT_RESULT> v = {Event(kNoon4 + kDay, 1, "d5a"), Event(kNoon4 - kDay, 2, "d3"),
                                         Event(kNoon4, 3, "d4"), Event(kNoon4 + kDay - 5, 4, "d5b")};
    ASSERT_EQ(Zerc_InputEvents(loc, uint32_t(v.size()), v.data()), 0) << log.dump();
    EXPECT_EQ(events("2024-03-03", "value"), (Rows{{"d3"}}));
    EXPECT_EQ(events("2024-03-04", "value"), (Rows{{"d4"}}));
    // Within one date the rows keep the order of the array: d5a first, although d5b is earlier.
    EXPECT_EQ(events("2024-03-05", "value"), (Rows{{"d5a"}, {"d5b"}}));
    // The log text ends in the database path, so stem() of the whole line cuts it down to the
    // date: a line ending in /2024-03-03.db gives 2024-03-03. Any text logged behind the path
    // would break this.
    std::vector<std::string> order;
    for (const auto& l : log.lines())
        if (l.text.find("insert events with unrecording db") != std::string::npos)
            order.push_back(fs::path(l.text).stem().string());
    EXPECT_EQ(order, (std::vector<std::string>{"2024-03-03", "2024-03-04", "2024-03-05"}));
}


// ---------------------------------------------------------------- metadata samples

TZERC_METADATA_RESULT Sample(uint32_t sec, uint32_t ms, uint32_t type, const std::string& value)
{
    TZERC_METADATA_RESULT m{};
    m.wSize = ZERC_SIZE_METADATA_RESULT;
    m.tTime = At(sec, ms);
    m.dwType = type;
    // The length goes along with the pointer, so values with zero bytes inside keep their full
    // size. The pointer leads into the caller's string, which must stay alive and unchanged until
    // the input call returns; that is why the tests use named strings.
    m.dwValueLen = uint32_t(value.size());
    m.pbyValue = reinterpret_cast<const uint8_t*>(value.data());
    return m;
}

// Adds the metadata side to the event fixture: one .meta file for each date, lying beside the day
// database, with a table for each kind of sample.
class MetadataInput : public EventInput {
protected:
    std::string meta(const std::string& date) const
    {
        return (fs::path(storage) / date / "Cam01-Front door" / (date + ".meta")).string();
    }
    // New .meta files are made from this template, so a test that adds triggers or tables to it
    // before the first sample finds them in each file made afterwards.
    std::string templatePath() const { return (dir.path() / "ZercDB" / "dbtemplate.meta").string(); }
    // Values are stored as blobs; the cast makes them comparable as text and fits only values
    // without zero bytes. Rowid order is the order of insertion.
    Rows samples(const std::string& date, const std::string& table) const
    {
        return Query(meta(date), "SELECT time, CAST(value AS TEXT) FROM " + table + " ORDER BY rowid");
    }
};

TEST_F(MetadataInput, ArgumentsAndSizes)
{
    openLocation();
    const std::string v = "v";
    TZERC_METADATA_RESULT m[2] = {Sample(kNoon4, 0, 1, v), Sample(kNoon4, 0, 1, v)};
    t_zerc_loc_handle wrong;
    wrong.dwTag = ZERC_TAG_DB_HANDLE;
    t_zerc_loc_handle reading;
    EXPECT_EQ(Zerc_InputMetadata(nullptr, 1, m), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputMetadata(loc, 0, m), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputMetadata(loc, 1, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_InputMetadata(&wrong, 1, m), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_InputMetadata(&reading, 1, m), E_ZERC_LOCATION_CLOSED);
    // The second record is now of the wrong size while the first stays good, so the call with two
    // must fail as a whole and the later call with one still has valid input.
    m[1].wSize = 56;
    EXPECT_EQ(Zerc_InputMetadata(loc, 2, m), ERR_INVALID_ARG);
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-04"));
    // Without the template no file can be made.
    fs::remove(templatePath());
    EXPECT_EQ(Zerc_InputMetadata(loc, 1, m), E_ZERC_TEMPLATE_MISSING);
    // Looks for the file and not the folder, since only the file depends on the template.
    EXPECT_FALSE(fs::exists(meta("2024-03-04")));
}

TEST_F(MetadataInput, KindsInNameOrderMillisecondsAndUnknownKinds)
{
    openLocation();
    // The order the batches reach the file, seen by triggers of the template.
    Exec(templatePath(), "CREATE TABLE seen(name TEXT); "
                         "CREATE TRIGGER h AFTER INSERT ON human BEGIN INSERT INTO seen VALUES('human'); END; "
                         "CREATE TRIGGER c AFTER INSERT ON cellmotion BEGIN INSERT INTO seen VALUES('cellmotion'); END;");
    const std::string a = "person", b = "cells", c = "other";
    // The length is given because the value starts with a zero byte; built from the bare literal
    // the string would be empty. In hex it reads 000127FF, with 27 for the apostrophe.
    const std::string blob("\x00\x01'\xff", 4);
    // Type 1 goes to table human and type 2 to cellmotion; 3 has no table. The human sample comes
    // first in the array so that sorting by table name can be seen.
    TZERC_METADATA_RESULT m[] = {Sample(kNoon4, 5, 1, a), Sample(kNoon4 + 1, 999, 2, blob), Sample(kNoon4 + 2, 0, 3, c),
                                 Sample(kNoon4 + 3, 0, 2, b)};
    // A kind without a table is logged and skipped; it does not fail the call or hold back the
    // other samples.
    ASSERT_EQ(Zerc_InputMetadata(loc, 4, m), 0) << log.dump();
    EXPECT_EQ(log.count("InputMetadata - not supported metadata type: 3"), 1u) << log.dump();
    EXPECT_EQ(Query(meta("2024-03-04"), "SELECT name FROM seen ORDER BY rowid"),
              (Rows{{"cellmotion"}, {"cellmotion"}, {"human"}}));
    // Times are stored as milliseconds, seconds * 1000 + ms: 1709553601 and 999 give
    // 1709553601999. That needs 64 bits, hence the cast before the multiplication.
    EXPECT_EQ(Query(meta("2024-03-04"), "SELECT time, hex(value) FROM cellmotion ORDER BY rowid"),
              (Rows{{std::to_string(uint64_t(kNoon4 + 1) * 1000 + 999), "000127FF"},
                    {std::to_string(uint64_t(kNoon4 + 3) * 1000), "63656C6C73"}}));
    EXPECT_EQ(samples("2024-03-04", "human"), (Rows{{std::to_string(uint64_t(kNoon4) * 1000 + 5), "person"}}));
}

// A refused sample rolls its whole batch back; the batch committed before it stays.
TEST_F(MetadataInput, RefusedSampleRollsItsBatchBack)
{
    openLocation();
    // The trigger sits in the template, so the day's file is made with it. RAISE(ABORT) makes the
    // insert of the value bad fail inside SQLite; other values pass.
    Exec(templatePath(), "CREATE TRIGGER refuse BEFORE INSERT ON human WHEN CAST(NEW.value AS TEXT) = 'bad' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string ok = "ok", bad = "bad";
    // Makes three batches: cellmotion with one sample and human with ok, bad, ok on 4 March, then
    // human with one on 5 March. Cellmotion comes first by name, so it is committed before human
    // fails.
    TZERC_METADATA_RESULT m[] = {Sample(kNoon4, 0, 1, ok), Sample(kNoon4, 1, 2, ok), Sample(kNoon4, 2, 1, bad),
                                 Sample(kNoon4, 3, 1, ok), Sample(kNoon4 + kDay, 0, 1, ok)};
    EXPECT_EQ(Zerc_InputMetadata(loc, 5, m), E_ZERC_DB_ACCESS);
    EXPECT_EQ(samples("2024-03-04", "cellmotion").size(), 1u);
    // The first ok had been inserted before bad was refused, so an empty table proves the rollback
    // and not just a stop.
    EXPECT_EQ(samples("2024-03-04", "human"), Rows{});
    EXPECT_FALSE(fs::exists(meta("2024-03-05")));  // the later date is not tried
    EXPECT_EQ(log.countPrefix("InputMetadata - Insert metadata to date: 2024-03-04  failed scRet: 0x80431601"), 1u)
        << log.dump();
    EXPECT_EQ(Query(meta("2024-03-04"), "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

// The recording day keeps its file open; other days' files are made from the template or used as they are.
TEST_F(MetadataInput, RecordingDayKeepsItsConnectionOtherDaysTheirFiles)
{
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    const uint32_t now = recordKeyFrame(feed);
    const std::string today = Utility::GetLocalDate(now, 3600, 0);
    const std::string yesterday = Utility::GetLocalDate(now - kDay, 3600, 0);
    const std::string before = Utility::GetLocalDate(now - 2 * kDay, 3600, 0);
    // An existing file of an older day is used as it is.
    fs::create_directories(fs::path(meta(before)).parent_path());
    // The table mine marks the file: if it were made anew from the template, the table and its row
    // would be gone.
    Exec(meta(before), "CREATE TABLE human(time INTEGER, value BLOB); CREATE TABLE mine(x); INSERT INTO mine VALUES(1)");
    // Recording frames alone does not open the metadata file; the first sample of the recording
    // day does.
    EXPECT_FALSE(loc->pLocationImpl->MetaConnection());
    const std::string v = "v";
    TZERC_METADATA_RESULT m[] = {Sample(now, 0, 1, v), Sample(now - kDay, 0, 1, v), Sample(now - 2 * kDay, 0, 1, v)};
    ASSERT_EQ(Zerc_InputMetadata(loc, 3, m), 0) << log.dump();
    // Holding a reference keeps this connection alive to the end of the test, so the later
    // comparison cannot be met by a new connection that happens to get the same address.
    const std::shared_ptr<sqlite3> kept = loc->pLocationImpl->MetaConnection();
    ASSERT_TRUE(kept);
    // The path is made canonical because SQLite reports the full file name, while the storage path
    // may contain links.
    EXPECT_STREQ(sqlite3_db_filename(kept.get(), "main"), fs::canonical(meta(today)).c_str());
    for (const std::string& date : {today, yesterday, before})
        EXPECT_EQ(samples(date, "human").size(), 1u) << date;
    EXPECT_EQ(Query(meta(before), "SELECT x FROM mine"), (Rows{{"1"}}));
    // A second call of the recording day goes through the kept connection.
    log.clear();
    // The count 1 takes only the first sample of the array, the one of the recording day.
    ASSERT_EQ(Zerc_InputMetadata(loc, 1, m), 0);
    EXPECT_EQ(log.countPrefix("InputMetadata - insert events with unrecording db"), 0u) << log.dump();
    EXPECT_EQ(loc->pLocationImpl->MetaConnection(), kept);
    // The repeated sample has the same time and value as the first and is still stored as a second
    // row.
    EXPECT_EQ(samples(today, "human").size(), 2u);
}

} // namespace
