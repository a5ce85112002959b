/*
 * Feeds JSON texts and QVariant values through Quodrel and compares the results, in one direction
 * or there and back. Tests with a "_data" twin are table-driven: Qt Test runs the twin first, then
 * the test once per row, and the two meet through the column names given to addColumn and QFETCH.
 * The refusal tests put a known value into the output beforehand, so that they check both the
 * false result and that nothing was written. Tests share no state; only the table of malformed
 * texts serves two of them.
 */
#include "Quodrel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

Q_DECLARE_METATYPE(QVariant)

class QuodrelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name through the meta-object, so a "_data" slot must carry its
    // test's exact name or the test runs without rows.
    void parseValues_data();
    void parseValues();
    void parseRefusesMalformed_data();
    void parseRefusesMalformed();
    void skippedMemberIsStillChecked_data();
    void skippedMemberIsStillChecked();
    void skippedMembersAreNotVisited();
    void serializeValues_data();
    void serializeValues();
    void serializeRefusesUnsupported_data();
    void serializeRefusesUnsupported();
    void topLevelScalarsRoundTrip_data();
    void topLevelScalarsRoundTrip();
    void integersAreExact();
    void textEscaping();
    void nonBmpAndSurrogates();
    void deepNesting();
    void failureLeavesOutputUntouched();
    void arrayReadsAsStringList();
    void repeatedValuesReadAsGiven();
    void concurrentUse();
};

// Same type and same value: QVariant's == alone would take 5 and 5.0 as equal.
static void compareExactly(const QVariant& actual, const QVariant& expected)
{
    // QCOMPARE returns from the function it stands in, so a mismatch ends only this helper: the
    // test is marked as failed, but its caller runs on.
    QCOMPARE(actual.userType(), expected.userType());
    QCOMPARE(actual, expected);
}

void QuodrelTest::parseValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    // The expected types matter as much as the values: 1 must read as int and null as a nullptr
    // variant, not as an invalid QVariant.
    QVariantMap nested{{"a", QVariantList{1, true, QVariant::fromValue(nullptr)}}, {"b", QVariantMap{}}};
    QTest::newRow("object") << R"( {"b":{}, "a":[1,true,null]} )" << QVariant(nested);
    QTest::newRow("empty array") << "[]" << QVariant(QVariantList{});
    QTest::newRow("repeated key keeps last") << R"({"k":1,"k":2})" << QVariant(QVariantMap{{"k", 2}});
    QTest::newRow("white space around") << " \t\r\n 42 \n" << QVariant(42);
    // Without a fraction or exponent the sign of zero is dropped: the result is int 0, not the
    // double -0.0.
    QTest::newRow("negative zero integer") << "-0" << QVariant(0);
    QTest::newRow("fraction") << "-1.25" << QVariant(-1.25);
    // An exponent alone makes the number a double, even where the value is whole.
    QTest::newRow("exponent") << "2E3" << QVariant(2000.0);
    // Too small a number is rounded to zero, while one too large, such as 1e400, is refused in
    // parseRefusesMalformed.
    QTest::newRow("underflow reads as zero") << "1e-400" << QVariant(0.0);
    // This is 2^64, one more than quint64 holds; as a power of two it is still exact as a double.
    QTest::newRow("beyond 64 bits reads as double") << "18446744073709551616" << QVariant(18446744073709551616.0);
    QTest::newRow("uint64 max") << "18446744073709551615"
                                << QVariant(qulonglong(std::numeric_limits<quint64>::max()));
    QTest::newRow("int64 min") << "-9223372036854775808"
                               << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
    QTest::newRow("escapes") << R"("a\"b\\c\/d\b\f\n\r\t\u0041")" << QVariant(QString("a\"b\\c/d\b\f\n\r\tA"));
    // Texts are scanned eight units at a time: escapes, wide units and block edges at every offset.
    const QString wide = QString::fromUtf8("\u00e9\u4e2d\uffff") + QChar(0xD83D) + QChar(0xDE00);
    // Counted from after the opening quote, the five wide units take places 13 to 17, so they
    // straddle the block edge at 16, where the surrogate pair begins.
    QTest::newRow("long text with wide units")
        << "\"" + QString(13, 'a') + wide + QString(9, 'b') + "\""
        << QVariant(QString(13, 'a') + wide + QString(9, 'b'));
    // The offsets lie around the edges at 8 and 16. With 7, the backslash is the last unit of the
    // first block and its quote the first of the next. The text ends in an escaped backslash, so
    // the quote after it does close the text.
    for (int at : {0, 6, 7, 8, 9, 15, 16, 17}) {
        const QString head(at, 'x');
        QTest::newRow(qPrintable(QStringLiteral("escaped quote at %1").arg(at)))
            << "\"" + head + "\\\"" + QString(10, 'y') + "\\\\\"" << QVariant(head + '"' + QString(10, 'y') + '\\');
    }
    // One level of escaping is taken off, and the result stays a text; the JSON inside it is not
    // parsed.
    QTest::newRow("JSON text inside a text")
        << R"("{\"k\":\"v \\\"q\\\"\"}")" << QVariant(QString(R"({"k":"v \"q\""})"));
    QTest::newRow("repeated member names")
        << R"([{"name":1},{"name":2},{"namf":3},{"na\u006de":4}])"
        << QVariant(QVariantList{QVariantMap{{"name", 1}}, QVariantMap{{"name", 2}}, QVariantMap{{"namf", 3}},
                                 QVariantMap{{"name", 4}}});
    QTest::newRow("long member name")
        << "{\"" + QString(40, 'k') + "\":1}" << QVariant(QVariantMap{{QString(40, 'k'), 1}});
}

void QuodrelTest::parseValues()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QVariant out;
    QVERIFY(Quodrel::parse(text, out));
    compareExactly(out, expected);
}

void QuodrelTest::parseRefusesMalformed_data()
{
    QTest::addColumn<QString>("text");
    const char* bad[] = {"",        "   ",          "{",          "[1,]",     R"({"a":1,})", "01",
                         "1.",      ".5",           "+1",         "1e",       "-",           "tru",
                         "nul",     "NaN",          "Infinity",   "1e400",    "-1e400",      R"("abc)",
                         R"("\x")", R"("\u12")",    R"("\u12G4")", "1 2",     "[1] x",       R"({a:1})",
                         R"({"a" 1})", R"(["a" "b"])", "[1 2]",    "{,}",      "\"\\"};
    // Each text doubles as its row's name; the empty one needs a substitute to be recognisable in
    // the test output.
    for (const char* t : bad)
        QTest::newRow(t[0] ? t : "(empty)") << QString::fromUtf8(t);
    QTest::newRow("raw control character in text") << QString("\"a\x01b\"");
    QTest::newRow("raw newline in text") << QString("\"a\nb\"");
    // 0x1F is the highest control character that JSON forbids raw; a space, 0x20, is already
    // allowed.
    QTest::newRow("control character after a block") << "\"" + QString(9, 'a') + QChar(0x1F) + "b\"";
    // The escaped newline is valid and the raw one right behind it is not, so checking must resume
    // directly after an escape.
    QTest::newRow("control character after an escape") << "\"" + QString(9, 'a') + "\\n" + QChar(0x0A) + "\"";
    QTest::newRow("long text ends in a backslash") << "\"" + QString(17, 'a') + "\\";
    QTest::newRow("long text, short unicode escape before the quote") << "\"" + QString(17, 'a') + "\\u00\"";
    QTest::newRow("long member name unterminated") << "{\"" + QString(20, 'k');
}

void QuodrelTest::parseRefusesMalformed()
{
    QFETCH(QString, text);
    QVariant out(QStringLiteral("untouched"));
    QVERIFY(!Quodrel::parse(text, out));
    QCOMPARE(out, QVariant(QStringLiteral("untouched")));
}

// A member the reader does not want is passed over unbuilt, but a text that is no JSON is refused
// all the same, a number no double can hold included (as parse() refuses it).
void QuodrelTest::skippedMemberIsStillChecked_data()
{
    // Reusing the rows keeps both readers equally strict: a malformed text added there is tried
    // here as well.
    parseRefusesMalformed_data();
}

void QuodrelTest::skippedMemberIsStillChecked()
{
    QFETCH(QString, text);
    // The bad text stands where a value belongs, so what follows it can be drawn in: an
    // unterminated "abc takes the next quote as its end, and the reader then meets after where a
    // comma or brace is due.
    const QString object = QStringLiteral("{\"keep\":1,\"skip\":") + text + QStringLiteral(",\"after\":2}");
    int visited = 0;
    const bool ok = Quodrel::parseMembers(
        object, [](const QString& name) { return name != QLatin1String("skip"); },
        [&](const QString&, QVariant&) {
            ++visited;
            return true;
        });
    QVERIFY(!ok);
    // "keep" was handed over before the fault was reached, so a false result does not mean that
    // the visitor was not called. "after" lies behind the fault and is not reached.
    QCOMPARE(visited, 1);
}

void QuodrelTest::skippedMembersAreNotVisited()
{
    // The first "skip" mixes numbers, an escaped quote, literals and nested containers, any of
    // which could mislead a scan for the member's end. The second shows that the filter also holds
    // for a repeated name.
    const QString object = QStringLiteral(
        R"({"skip":[1,-2.5e3,"a\"b\u00e9",{"x":[true,false,null,{}],"y":[]},[[[]]]],"keep":"k","skip":{"a":0},"n":7})");
    QStringList names;
    QVariantList values;
    QVERIFY(Quodrel::parseMembers(
        object, [](const QString& name) { return name != QLatin1String("skip"); },
        [&](const QString& name, QVariant& value) {
            names << name;
            values << value;
            return true;
        }));
    QCOMPARE(names, (QStringList{"keep", "n"}));
    QCOMPARE(values, (QVariantList{QStringLiteral("k"), 7}));
    // Nesting deeper than the limit is refused in a skipped member as in a read one.
    QString deep = QString(Quodrel::MaxDepth + 1, QLatin1Char('[')) + QString(Quodrel::MaxDepth + 1, QLatin1Char(']'));
    QVERIFY(!Quodrel::parseMembers(QStringLiteral("{\"skip\":") + deep + QLatin1Char('}'),
                                   [](const QString&) { return false; }, [](const QString&, QVariant&) { return true; }));
    // The enclosing object counts as a level too: MaxDepth - 1 arrays inside it make exactly
    // MaxDepth, the deepest nesting accepted.
    deep = QString(Quodrel::MaxDepth - 1, QLatin1Char('[')) + QString(Quodrel::MaxDepth - 1, QLatin1Char(']'));
    QVERIFY(Quodrel::parseMembers(QStringLiteral("{\"skip\":") + deep + QLatin1Char('}'),
                                  [](const QString&) { return false; }, [](const QString&, QVariant&) { return true; }));
}

void QuodrelTest::serializeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // An invalid QVariant is written as null, just like the nullptr variant below.
    QTest::newRow("map in key order") << QVariant(QVariantMap{{"b", 1}, {"a", QVariantList{true, QVariant()}}})
                                      << R"({"a":[true,null],"b":1})";
    QVariantHash hash{{"z", 1}, {"m", 2}, {"a", 3}};
    // A QVariantHash has no defined order, so the writer must sort the keys for its output to be
    // the same each time.
    QTest::newRow("hash in key order") << QVariant(hash) << R"({"a":3,"m":2,"z":1})";
    QTest::newRow("string list") << QVariant(QStringList{"x", "y"}) << R"(["x","y"])";
    // Written as plain 5 it would read back as int, and the type would be lost on the round trip.
    QTest::newRow("whole double keeps fraction") << QVariant(5.0) << "5.0";
    // The fewest digits that still read back as the same double are written, not the longer
    // expansion of its binary value.
    QTest::newRow("shortest double") << QVariant(0.1) << "0.1";
    QTest::newRow("negative double") << QVariant(-2.5) << "-2.5";
    QTest::newRow("large double") << QVariant(1e300) << "1e+300";
    // 4000000000 is above the int maximum of 2147483647, so it must not pass through a signed
    // 32-bit value.
    QTest::newRow("uint") << QVariant(4000000000u) << "4000000000";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "null";
    QTest::newRow("json object") << QVariant(QJsonObject{{"k", "v"}}) << R"({"k":"v"})";
}

void QuodrelTest::serializeValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QString out;
    QVERIFY(Quodrel::serialize(value, out));
    QCOMPARE(out, expected);
}

void QuodrelTest::serializeRefusesUnsupported_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("byte array") << QVariant(QByteArray("abc"));
    QTest::newRow("date time") << QVariant(QDateTime::currentDateTimeUtc());
    QTest::newRow("nan") << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("-infinity float") << QVariant(-std::numeric_limits<float>::infinity());
    // The unsupported value sits three containers down, so the refusal has to travel out through
    // map, list and map.
    QTest::newRow("nested byte array")
        << QVariant(QVariantMap{{"a", QVariantList{1, QVariantMap{{"b", QByteArray("x")}}}}});
    QTest::newRow("nan in list") << QVariant(QVariantList{1, std::nan("")});
}

void QuodrelTest::serializeRefusesUnsupported()
{
    QFETCH(QVariant, value);
    QString out(QStringLiteral("untouched"));
    QVERIFY(!Quodrel::serialize(value, out));
    QCOMPARE(out, QStringLiteral("untouched"));
}

void QuodrelTest::topLevelScalarsRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << R"("abc")";
    QTest::newRow("empty text") << QVariant(QString("")) << R"("")";
    QTest::newRow("int") << QVariant(5) << "5";
    QTest::newRow("negative int") << QVariant(-7) << "-7";
    QTest::newRow("true") << QVariant(true) << "true";
    QTest::newRow("false") << QVariant(false) << "false";
    QTest::newRow("double") << QVariant(2.5) << "2.5";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "null";
}

void QuodrelTest::topLevelScalarsRoundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QString written;
    QVERIFY(Quodrel::serialize(value, written));
    QCOMPARE(written, text);
    QVariant back;
    // Reading takes the text just written, not the column, so writer and reader are checked
    // against each other.
    QVERIFY(Quodrel::parse(written, back));
    compareExactly(back, value);
}

void QuodrelTest::integersAreExact()
{
    const qlonglong big = (qlonglong(1) << 53) + 1; // not representable as a double
    QString text;
    QVERIFY(Quodrel::serialize(QVariant(big), text));
    // Passed through a double, the last digit would turn into 2.
    QCOMPARE(text, QStringLiteral("9007199254740993"));
    QVariant back;
    QVERIFY(Quodrel::parse(text, back));
    compareExactly(back, QVariant(big));

    // The list reads back with the same types it was written with: the first two as qlonglong, the
    // third as qulonglong, the last as int.
    const QVariantList extremes{qlonglong(std::numeric_limits<qint64>::min()),
                                qlonglong(std::numeric_limits<qint64>::max()),
                                qulonglong(std::numeric_limits<quint64>::max()), int(-2147483647 - 1)};
    QVERIFY(Quodrel::serialize(extremes, text));
    QCOMPARE(text, QStringLiteral("[-9223372036854775808,9223372036854775807,18446744073709551615,-2147483648]"));
    QVERIFY(Quodrel::parse(text, back));
    const QVariantList list = back.toList();
    // The sizes must agree before the loop, which indexes both lists with the same i.
    QCOMPARE(list.size(), extremes.size());
    for (int i = 0; i < list.size(); ++i)
        compareExactly(list.at(i), extremes.at(i));
}

void QuodrelTest::textEscaping()
{
    // The text starts with U+0000, so neither direction may treat a zero unit as the end.
    QString all;
    for (ushort c = 0; c < 0x20; ++c)
        all.append(QChar(c));
    all += QStringLiteral("\"\\/\x7f\u2028\u00e9");
    QString text;
    QVERIFY(Quodrel::serialize(all, text));
    QCOMPARE(text,
             QStringLiteral("\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r"
                            "\\u000e\\u000f\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018"
                            "\\u0019\\u001a\\u001b\\u001c\\u001d\\u001e\\u001f\\\"\\\\/\x7f\\u2028\u00e9\""));
    QVariant back;
    QVERIFY(Quodrel::parse(text, back));
    compareExactly(back, QVariant(all));

    // Keys are escaped like values.
    QVERIFY(Quodrel::serialize(QVariantMap{{QStringLiteral("a\"\n"), 1}}, text));
    QCOMPARE(text, QStringLiteral("{\"a\\\"\\n\":1}"));
}

void QuodrelTest::nonBmpAndSurrogates()
{
    const QString smile = QString::fromUcs4(U"x\U0001F600y");
    QString text;
    QVERIFY(Quodrel::serialize(smile, text));
    QCOMPARE(text, QStringLiteral("\"") + smile + QStringLiteral("\"")); // pairs are written as they are
    QVariant back;
    QVERIFY(Quodrel::parse(text, back));
    QCOMPARE(back.toString(), smile);
    QVERIFY(Quodrel::parse(QStringLiteral(R"("x\ud83d\ude00y")"), back));
    QCOMPARE(back.toString(), smile);
    // The halves combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, one code point at index 1,
    // though it takes two units in the QString.
    QCOMPARE(back.toString().toUcs4().at(1), 0x1F600u);

    // A lone half of a pair cannot be written raw; it goes out escaped and comes back the same.
    QString lone;
    // Both kinds of lone half are covered: a high one followed by a letter and a low one with no
    // high one before it.
    lone.append(QChar(0xD800));
    lone.append(QLatin1Char('a'));
    lone.append(QChar(0xDC00));
    QVERIFY(Quodrel::serialize(lone, text));
    QCOMPARE(text, QStringLiteral(R"("\ud800a\udc00")"));
    QVERIFY(Quodrel::parse(text, back));
    QCOMPARE(back.toString(), lone);
}

void QuodrelTest::deepNesting()
{
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
    };
    QVariant out;
    QVERIFY(Quodrel::parse(nested(Quodrel::MaxDepth), out));
    QVERIFY(!Quodrel::parse(nested(Quodrel::MaxDepth + 1), out));
    // This text is well formed, so only the depth limit refuses it; the test relies on MaxDepth
    // being below 5000.
    QVERIFY(!Quodrel::parse(nested(5000), out));
    // Recursing once per bracket without a limit would exhaust the stack here.
    QVERIFY(!Quodrel::parse(QString(200000, QLatin1Char('[')), out));
    QString objects;
    // Objects count towards the limit just as arrays do.
    for (int i = 0; i < 5000; ++i)
        objects += QStringLiteral("{\"a\":");
    objects += QStringLiteral("1") + QString(5000, QLatin1Char('}'));
    QVERIFY(!Quodrel::parse(objects, out));

    // Serialising a value nested deeper than the limit is refused too, so what is written always reads back.
    QVariant deep = QVariantList{};
    // Each turn wraps the previous value in one more list, giving 5001 levels in the end.
    for (int i = 0; i < 5000; ++i)
        deep = QVariantList{deep};
    QString text(QStringLiteral("untouched"));
    QVERIFY(!Quodrel::serialize(deep, text));
    QCOMPARE(text, QStringLiteral("untouched"));
}

void QuodrelTest::failureLeavesOutputUntouched()
{
    const QVariant keep = QVariantMap{{"keep", 1}};
    QVariant out = keep;
    // The text breaks off after several values have been read, so a partial result must not reach
    // the output.
    QVERIFY(!Quodrel::parse(QStringLiteral(R"({"a":[1,2,{"b":)"), out));
    QCOMPARE(out, keep);
    QString text = QStringLiteral("keep");
    // The unsupported value comes last, when 1 and 2 may already have been written.
    QVERIFY(!Quodrel::serialize(QVariantList{1, 2, QByteArray("z")}, text));
    QCOMPARE(text, QStringLiteral("keep"));
}

void QuodrelTest::arrayReadsAsStringList()
{
    QVariant out;
    QVERIFY(Quodrel::parse(QStringLiteral(R"(["A","B"])"), out));
    QCOMPARE(out.toStringList(), (QStringList{"A", "B"}));
}

// Records repeat some of their values; each must still read as its own text, whatever came
// before it: many different short values (more than any table of repeats holds), the same ones
// again in another order, empty texts (not null ones) and values at the length where sharing stops.
void QuodrelTest::repeatedValuesReadAsGiven()
{
    QStringList values;
    // Every fifth value is empty. The others give 560 different texts, since 7919 and 700 share no
    // factor, and each recurs 700 places later: i = 1 and i = 701 both give S_219.
    for (int i = 0; i < 2000; ++i)
        values << (i % 5 == 0 ? QString() : QStringLiteral("S_%1").arg((i * 7919) % 700));
    // The last value has 24 units like the first two and differs from them only at its end, so a
    // match on length and beginning would return the wrong text.
    values << QString(24, 'a') << QString(24, 'a') << QString(25, 'a') << QString(25, 'a') << QString(23, 'a') + 'b';
    QString text = QStringLiteral("[");
    for (const QString &v : values)
        text += '"' + v + "\",";
    // Removes the comma after the last value, which the parser would refuse.
    text.chop(1);
    text += ']';
    QVariant out;
    QVERIFY(Quodrel::parse(text, out));
    const QVariantList read = out.toList();
    QCOMPARE(read.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        QCOMPARE(read[i].userType(), int(QMetaType::QString));
        QCOMPARE(read[i].toString(), values[i]);
        // A null QString compares equal to an empty one, so the comparison above cannot tell them
        // apart.
        QVERIFY2(!read[i].isNull(), qPrintable(QString::number(i))); // "" is an empty text, not null
    }
}

void QuodrelTest::concurrentUse()
{
    const QVariant value = QVariantMap{{"list", QVariantList{1, 2.5, "three", QVariantMap{{"x", true}}}},
                                       {"big", qlonglong(1) << 60}};
    QString expected;
    QVERIFY(Quodrel::serialize(value, expected));
    std::atomic<int> mismatches{0};
    std::vector<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads share value and expected read-only, while text and back are their own.
        // Failures go into an atomic counter, because a QVERIFY here would return only from the
        // lambda.
        threads.push_back(QThread::create([&] {
            for (int i = 0; i < 300; ++i) {
                QString text;
                QVariant back;
                if (!Quodrel::serialize(value, text) || text != expected || !Quodrel::parse(text, back) ||
                    back != value)
                    ++mismatches;
            }
        }));
        threads.back()->start();
    }
    for (QThread* t : threads) {
        // A QThread must have finished before it is deleted, and the counter is final only once
        // all four have ended.
        QVERIFY(t->wait(20000));
        delete t;
    }
    QCOMPARE(mismatches.load(), 0);
}

// The generated main creates no application object, so the tests cannot count on an event loop.
// The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(QuodrelTest)
#include "tst_quodrel.moc"
