/*
 * Tests the status layer: handle tag checks, the failure test, record size checks, the throwing
 * macros and the log helpers. Each test builds its own input on the stack and compares the results
 * with literal values, so a changed constant or message format shows up here. The logging test
 * alone uses shared state: a GLib handler that it installs and removes itself appends each line to
 * a file-level vector.
 */
#include "ZercStatus.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tag is the first member, so the record's address is also the address of its tag, which is
// how a check given only an untyped pointer can find it.
struct TaggedRecord {
    uint32_t tag;
    char rest[12];
};

TEST(TarvikCheckHandle, TableOfCases)
{
    TaggedRecord db{ZERC_TAG_DB_HANDLE, {}};
    TaggedRecord loc{ZERC_TAG_LOCATION, {}};
    TaggedRecord junk{0xDEADBEEF, {}};
    struct Case {
        const void* handle;
        uint32_t tag;
        ZRESULT expected;
    } cases[] = {
        {nullptr, 0, ERR_INVALID_HANDLE},           // NULL wins over tag 0
        {nullptr, ZERC_TAG_DB_HANDLE, ERR_INVALID_HANDLE},
        {nullptr, ZERC_TAG_METADATA_QUERY, ERR_INVALID_HANDLE},
        {&db, 0, ZERC_ALL_ONES},                     // tag 0: all ones whatever the handle holds
        {&junk, 0, ZERC_ALL_ONES},
        {&db, ZERC_TAG_DB_HANDLE, ZERC_OK},
        {&loc, ZERC_TAG_LOCATION, ZERC_OK},
        {&db, ZERC_TAG_LOCATION, ERR_INVALID_HANDLE},
        {&loc, ZERC_TAG_DB_HANDLE, ERR_INVALID_HANDLE},
        {&junk, ZERC_TAG_FILE_RETRIEVER, ERR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TARVIK_CheckHandle(c.handle, c.tag), c.expected)
            << "handle " << c.handle << " tag " << std::hex << c.tag;
    }
    // Pins the number behind the constant: all ones, read as a signed result, is -1.
    EXPECT_EQ(TARVIK_CheckHandle(&db, 0), -1);
}

TEST(ZercStatus, FailureTestAndRecordSize)
{
    EXPECT_TRUE(ZERC_FAILED(ERR_INVALID_HANDLE));
    EXPECT_TRUE(ZERC_FAILED(E_ZERC_END_OF_SEQUENCE));
    EXPECT_FALSE(ZERC_FAILED(ZERC_OK));
    EXPECT_FALSE(ZERC_FAILED(S_ZERC_VWR_FINISHED));
    EXPECT_FALSE(ZERC_FAILED(S_ZERC_VWR_NOTHING_NEW));
    EXPECT_FALSE(ZERC_FAILED(ZERC_ALL_ONES));  // bits above 31 set: not the library's failure form
    // The code is a positive number with nothing set above bit 31; a sign-extended value would not
    // compare equal.
    EXPECT_EQ(E_ISOM_NO_FILE, 0x8006000A);

    // A record of one more or one less than the expected size is refused.
    for (int delta : {-1, 0, 1}) {
        unsigned char rec[64] = {};
        // The size goes into the record's first two bytes, where the check looks for it.
        uint16_t size = static_cast<uint16_t>(ZERC_SIZE_REC_PACKET + delta);
        std::memcpy(rec, &size, 2);
        EXPECT_EQ(ZERC_CheckRecordSize(rec, ZERC_SIZE_REC_PACKET),
                  delta == 0 ? ZERC_OK : E_ZERC_INCOMPATIBLE_STRUCT);
    }
    EXPECT_EQ(ZERC_CheckRecordSize(nullptr, 24), ERR_INVALID_ARG);
}

TEST(ZercStatus, ExceptionCarriesStatusFileAndLine)
{
    try {
        ZERC_THROW_MSG(E_ISOM_WRITE, "write failed");
    } catch (const Zerc::CZercException& e) {
        EXPECT_EQ(e.status(), E_ISOM_WRITE);
        EXPECT_NE(std::string(e.file()).find("ZercStatusTest.cpp"), std::string::npos);
        EXPECT_GT(e.line(), 0);
        std::string what = e.what();
        // rfind with position 0 matches only at the start, so this is a prefix test. It stops
        // before the line number, which may change as the file is edited.
        EXPECT_EQ(what.rfind("write failed (scRet=0x0000000080060005 ZercStatusTest.cpp=", 0), 0u) << what;
    }
    try {
        throw std::runtime_error("other");
    } catch (...) {
        // A foreign exception carries no status, so the fallback argument comes back.
        EXPECT_EQ(Zerc::StatusOfCurrentException(ERR_INVALID_ARG), ERR_INVALID_ARG);
    }
    try {
        ZERC_THROW(E_ZERC_NOT_FOUND);
    } catch (...) {
        // The fallback differs from the thrown status, which proves that the carried one wins.
        EXPECT_EQ(Zerc::StatusOfCurrentException(ERR_INVALID_ARG), E_ZERC_NOT_FOUND);
    }
}

struct Captured {
    std::string domain;
    int level;
    std::string text;
};
std::vector<Captured> g_captured;

void Capture(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    // A std::string cannot be built from a null domain, and the mask strips GLib's flag bits so
    // that only the level is compared.
    g_captured.push_back({domain ? domain : "", static_cast<int>(level & G_LOG_LEVEL_MASK), message});
}

TEST(ZercStatus, LogLinesGoToGlibUnderZercDomain)
{
    g_captured.clear();
    guint id = g_log_set_handler("zerc", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), Capture, nullptr);
    ZercLogStatus("CStorageIdPathMap::GetIdByPath", "path not found", E_ZERC_NOT_STORAGE_PATH);
    ZERC_LOG_MESSAGE("%s - %s", "Zerc_InitDatabase", "start");
    ZERC_LOG_DEBUG("%s - %d", "ISOM_AddSample3", 7);
    // Removed before the ASSERT, which leaves the function on failure and would otherwise keep the
    // handler installed for later tests.
    g_log_remove_handler("zerc", id);
    ASSERT_EQ(g_captured.size(), 3u);
    EXPECT_EQ(g_captured[0].domain, "zerc");
    // GLib's level bits: 16 is warning, 32 is message and 128 is debug.
    EXPECT_EQ(g_captured[0].level, 16);
    EXPECT_EQ(g_captured[0].text, "CStorageIdPathMap::GetIdByPath - path not found scRet: 80431901");
    EXPECT_EQ(g_captured[1].level, 32);
    EXPECT_EQ(g_captured[1].text, "Zerc_InitDatabase - start");
    EXPECT_EQ(g_captured[2].level, 128);
}

}  // namespace
