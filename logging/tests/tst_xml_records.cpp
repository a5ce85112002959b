// The engine's readers for long documents: a parse that keeps the entries of the upper levels only
// (and still checks the whole text), and one element parsed again on its own, in place.
#include "XmlEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using praxlog::XmlElementDocument;
using praxlog::XmlFirstChild;
using praxlog::XmlNextSibling;
using praxlog::XmlOwnedDocument;

// Every element's name path and text, in document order, below `element`.
void Walk(const tXmlDocument* d, int32_t element, const std::string& path, std::vector<std::string>& out)
{
    for (int32_t c = XmlFirstChild(d, element, nullptr); c; c = XmlNextSibling(d, c, nullptr)) {
        std::string text;
        praxlog::XmlText(d, c, 1000, text);
        std::string name;
        for (const char* n : {"Log", "HEAD", "MID", "LN", "CONT", "x", "y"})
            if (praxlog::XmlNameMatches(d, c, n))
                name = n;
        out.push_back(path + "/" + name + "=" + text);
        Walk(d, c, path + "/" + name, out);
    }
}

const char* const kLog =
    "<?xml version=\"1.0\"?>\n<Logs>\n"
    "<Log>\n<HEAD><MID>1</MID></HEAD><CONT>a &amp; b</CONT></Log>\n"
    // More fields than the record before: the reused table grows.
    "<Log>\n<HEAD><MID>2</MID><LN>Info</LN><!-- note --></HEAD><CONT><![CDATA[<x>]]></CONT>"
    "<x><y>deep</y><y/></x></Log>\n"
    "<Log/>\n"
    "<Log><HEAD><MID>3</MID></HEAD></Log>\n"
    "</Logs>\n";

TEST(XmlRecords, KeptDepthHoldsTheUpperLevelsAndChecksTheRest)
{
    const struct {
        const char* text;
        uint32_t keepDepth;
        int32_t code;
        int32_t entries;   // kept elements
    } cases[] = {
        {kLog, 0, XML_OK, 17},
        {kLog, 2, XML_OK, 5},
        {kLog, 1, XML_OK, 1},
        // A fault below the kept levels fails the parse as it does without the limit.
        {"<Logs><Log><HEAD><MID>1</HEAD></Log></Logs>", 2, XML_ERR_PARSE, 0},
        {"<Logs><Log><HEAD><MID>1</MID></HEAD><CONT>x</Log></Logs>", 2, XML_ERR_PARSE, 0},
        {"<Logs><Log><HEAD><!-- open </HEAD></Log></Logs>", 2, XML_ERR_PARSE, 0},
    };
    for (const auto& c : cases) {
        XmlOwnedDocument doc;
        EXPECT_EQ(doc.Parse(c.text, 100, c.keepDepth), c.code) << c.text << " at depth " << c.keepDepth;
        if (c.code == XML_OK) {
            EXPECT_EQ(doc.doc()->iPosFree - 1, c.entries) << c.keepDepth;
        }
    }
    XmlOwnedDocument upper;
    ASSERT_EQ(upper.Parse(kLog, 100, 2), XML_OK);
    int32_t log = XmlFirstChild(upper.doc(), upper.Root(), "Log");
    ASSERT_NE(log, 0);
    EXPECT_EQ(XmlFirstChild(upper.doc(), log, nullptr), 0);   // its fields have no entries
}

// Each record parsed on its own reads as the same record of the whole document, with a table kept
// from one record to the next.
TEST(XmlRecords, AnElementParsedOnItsOwnReadsAsInTheWholeDocument)
{
    XmlOwnedDocument whole, upper;
    ASSERT_EQ(whole.Parse(kLog, 100), XML_OK);
    ASSERT_EQ(upper.Parse(kLog, 100, 2), XML_OK);
    XmlElementDocument record;
    int32_t full = XmlFirstChild(whole.doc(), whole.Root(), "Log");
    int32_t kept = XmlFirstChild(upper.doc(), upper.Root(), "Log");
    int records = 0;
    for (; full && kept; full = XmlNextSibling(whole.doc(), full, "Log"),
                         kept = XmlNextSibling(upper.doc(), kept, "Log"), ++records) {
        ASSERT_EQ(record.Parse(upper.doc(), kept), XML_OK) << records;
        // Positions are the record's own; the text is the whole document's.
        EXPECT_EQ(record.doc()->pText, upper.doc()->pText + upper.doc()->pElemPos[kept].nStartL);
        ASSERT_TRUE(praxlog::XmlNameMatches(record.doc(), record.Root(), "Log"));
        std::vector<std::string> expected, seen;
        Walk(whole.doc(), full, "", expected);
        Walk(record.doc(), record.Root(), "", seen);
        EXPECT_EQ(seen, expected) << records;
    }
    EXPECT_EQ(records, 4);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(record.Parse(upper.doc(), 0), XML_ERR_FAILED);
}

} // namespace
