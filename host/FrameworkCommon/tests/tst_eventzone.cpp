// The event composers write the UTC and daylight-saving offsets of the composing system's zone at
// the event time. ctest runs this test once under TZ=UTC and once under TZ=Europe/Berlin.
#include "FrameworkMessageParser.h"

#include <QtTest>

using namespace FrameworkMessageParserCommon;

class EventZoneTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the rows of a test by its name plus "_data", so the two slots must be renamed
    // together.
    void offsets_data();
    void offsets();
};

void EventZoneTest::offsets_data()
{
    QTest::addColumn<qlonglong>("timeMs");
    QTest::addColumn<int>("utc");
    QTest::addColumn<int>("dst");

    const QByteArray tz = qgetenv("TZ");
    // Both instants are fixed UTC milliseconds, so the expected offsets depend on the zone alone
    // and not on the day the test runs.
    const qlonglong summer = 1688212800000LL; // 2023-07-01 12:00 UTC
    const qlonglong winter = 1673784000000LL; // 2023-01-15 12:00 UTC
    if (tz == "Europe/Berlin") {
        // Berlin is two hours ahead in July, 7200 s, of which 3600 s is daylight saving. In
        // January it is one hour ahead with no daylight-saving part.
        QTest::newRow("summer") << summer << 7200 << 3600;
        QTest::newRow("winter") << winter << 3600 << 0;
    } else if (tz == "UTC") {
        QTest::newRow("summer") << summer << 0 << 0;
        QTest::newRow("winter") << winter << 0 << 0;
    } else {
        QSKIP("run with TZ=UTC or TZ=Europe/Berlin");
    }
}

void EventZoneTest::offsets()
{
    QFETCH(qlonglong, timeMs);
    QFETCH(int, utc);
    QFETCH(int, dst);

    PluginObjBase_EventSignalInfo info;
    info.pluginID = "P";
    info.sid = "S";
    info.eventType = "E";
    info.eventTimestamp_ms = timeMs;
    QString msg;
    // The offsets are not set on the record. The composer must work them out from the timestamp
    // and the zone of the process.
    QVERIFY(FrameworkMessageParser::ComposeEventNotify(&info, msg));
    EventNotifyData data;
    QVERIFY(FrameworkMessageParser::ParseEventNotify(msg, data));
    QCOMPARE(data.eventTimestamp_ms, timeMs);
    QCOMPARE(data.eventUTCOffset_s, utc);
    QCOMPARE(data.eventDSTOffset_s, dst);

    // A relayed event ignores the offsets its record holds.
    EventNotifyDataFromSubstation relayed;
    relayed.pluginID = "P";
    relayed.eventType = "E";
    relayed.eventTimestamp_ms = timeMs;
    // Five hours and 1800 s match none of the rows, so a composer that copied them into the
    // message would fail the comparisons below.
    relayed.eventUTCOffset_s = 3600 * 5;
    relayed.eventDSTOffset_s = 1800;
    QVERIFY(FrameworkMessageParser::ComposeEventNotifyFromSubstation(relayed, msg));
    EventNotifyDataFromSubstation back;
    QVERIFY(FrameworkMessageParser::ParseEventNotifyFromSubstation(msg, back));
    QCOMPARE(back.eventUTCOffset_s, utc);
    QCOMPARE(back.eventDSTOffset_s, dst);
}

QTEST_APPLESS_MAIN(EventZoneTest)
#include "tst_eventzone.moc"
