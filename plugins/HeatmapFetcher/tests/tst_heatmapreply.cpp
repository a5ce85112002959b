// Reading a camera's JSON reply: the variant handed to the caller, types included, and the error
// code of a reply that does not parse are those of QJsonDocument for every kind of reply, from a
// heat-map grid to malformed and truncated ones.
#include "HeatmapReply.h"
#include "SameVariant.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtTest>

namespace {

// Nested(3) gives "[[[1]]]".
QByteArray Nested(int depth)
{
    return QByteArray(depth, '[') + "1" + QByteArray(depth, ']');
}

} // namespace

class HeatmapReplyTest : public QObject {
    Q_OBJECT

private slots:
    void parsesAsQt_data();
    void parsesAsQt();
};

// `parses` states what QJsonDocument itself makes of each reply. The rows cover the places where a
// separate parser could drift from it: number ranges, escapes, nesting, blanks and the exact error
// for broken input.
void HeatmapReplyTest::parsesAsQt_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("parses");
    const QByteArray grid = R"({"StartTime": 1700000000000, "EndTime": 1700003600000, "Width": 3,)"
                            R"( "Data": [[0,1,2],[999,5,6]], "Height": 2})";
    QTest::newRow("heat-map grid") << grid << true;
    // Keeps two of the three nines, so the text ends in the middle of a number.
    QTest::newRow("heat-map grid cut in a number") << grid.left(grid.indexOf("999") + 2) << false;
    // Keeps "]," and drops the bracket after it, so the text ends where another row should begin.
    QTest::newRow("heat-map grid cut after a row") << grid.left(grid.indexOf("],[") + 2) << false;
    QTest::newRow("blanks everywhere") << QByteArray(" \r\n\t{ \"a\" :\t[ 1 ,2 ] , \"b\":{ } ,\"c\":[ ]}\n") << true;
    QTest::newRow("empty containers") << QByteArray(R"([[], {}, [[]], {"a": {}}])") << true;
    QTest::newRow("literals, text, signs") << QByteArray(R"([true, false, null, "text", -7, 0, -0, ""])") << true;
    QTest::newRow("repeated keys") << QByteArray(R"({"k": {"a": 1}, "k": {"b": 2}, "n": 1, "n": [3]})") << true;
    // The values lie around the limits of exact numbers: 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, 9223372036854775807 is the largest qint64, and the last two lie just
    // outside its range.
    QTest::newRow("15 to 19 digits")
        << QByteArray("[999999999999999, -999999999999999, 1000000000000000, 9007199254740993,"
                      " 9223372036854775807, 9223372036854775808, -9223372036854775809]")
        << true;
    QTest::newRow("fractions and exponents") << QByteArray("[1.0, 1.5, -0.0, 1e2, 2E-3, 1e300, -3e9]") << true;
    QTest::newRow("escapes and other characters")
        << QByteArray("{\"s\": \"a\\\"b\\\\c\\u00e9\\n\", \"\xc3\xa9\": \"\xc3\xbc\", \"t\": \"\\/\"}") << true;
    QTest::newRow("100 levels") << Nested(100) << true;
    // The brackets are balanced, so only the depth makes this fail.
    QTest::newRow("2000 levels") << Nested(2000) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("blanks only") << QByteArray(" \n") << false;
    // Only an object or an array is accepted at the top level.
    QTest::newRow("number alone") << QByteArray("7") << false;
    QTest::newRow("text alone") << QByteArray("\"s\"") << false;
    QTest::newRow("truncated object") << QByteArray("{\"w\": 9") << false;
    QTest::newRow("truncated text") << QByteArray("[\"abc") << false;
    QTest::newRow("trailing comma in array") << QByteArray("[1,]") << false;
    QTest::newRow("trailing comma in object") << QByteArray("{\"a\": 1,}") << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << false;
    QTest::newRow("minus alone") << QByteArray("[-]") << false;
    QTest::newRow("missing comma") << QByteArray("[1 2]") << false;
    QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << false;
    QTest::newRow("bare key") << QByteArray("{a: 1}") << false;
    QTest::newRow("garbage after the value") << QByteArray("[1] x") << false;
    QTest::newRow("second value") << QByteArray("[1][2]") << false;
    QTest::newRow("short literal") << QByteArray("[tru]") << false;
    QTest::newRow("literal run on") << QByteArray("[nullx]") << false;
    QTest::newRow("number run on") << QByteArray("[12a]") << false;
    QTest::newRow("control character in text") << QByteArray("[\"a\x01\"]") << true;
    // The explicit length of 7 keeps the NUL and what follows it; without it the array would end
    // at "[1,".
    QTest::newRow("NUL inside") << QByteArray("[1,\0 2]", 7) << false;
    QTest::newRow("unbalanced") << QByteArray("[1]]") << false;
    QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\"]") << false;
}

void HeatmapReplyTest::parsesAsQt()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, parses);
    QJsonParseError qtError{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &qtError);
    // Checks the table against Qt first, so a wrong expectation shows here and is not blamed on
    // ParseJson.
    QCOMPARE(!document.isNull(), parses);

    // A recognisable start value: a failed parse must leave the caller's variant as it was.
    QVariant value(QStringLiteral("untouched"));
    int error = 0;
    QCOMPARE(HeatmapReply::ParseJson(reply, value, &error), parses);
    if (parses) {
        // Compares with SameVariant because QVariant's own comparison would let an int equal a
        // double of the same value.
        QVERIFY2(SameVariant(value, document.toVariant()), "not QJsonDocument's variant");
    } else {
        // Error codes must be Qt's own numbers, since the fetcher writes them to its log as
        // QJsonParseError values.
        QCOMPARE(error, int(qtError.error));
        QCOMPARE(value, QVariant(QStringLiteral("untouched")));
    }
}

QTEST_GUILESS_MAIN(HeatmapReplyTest)
#include "tst_heatmapreply.moc"
