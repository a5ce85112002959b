// Result items built from reply entries: trigger keys and texts, devices, names, date texts at the
// station's offset (whatever the process's zone: the test runs under two), roles, and entries of the
// wrong shape.
#include "AlarmSearchItem.h"

#include <QtTest>

#include <limits>
#include <memory>

// Feeds hand-built reply entries to AlarmSearchItem::FromEntry and compares what the resulting
// item answers through getData, by role number, by role name and as text. The text table and the
// station map are filled once before the first test and then shared, so the tests rely on nothing
// changing them. Data-driven tests take their rows from the matching _data slot, build one item
// per row and read it back. Items are made fresh for each check and owned by the test, so no state
// passes from one entry to the next.
class TestAlarmSearchItem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void triggerText_data();
    void triggerText();
    void everyTriggerKey();
    void triggerDevice_data();
    void triggerDevice();
    void alarmName_data();
    void alarmName();
    void dateTexts_data();
    void dateTexts();
    void roles();
    void stationDetails();
    void valuesOfTheWrongShape_data();
    void valuesOfTheWrongShape();

private:
    // Hands ownership to the caller, so each item is freed at the end of the test that made it.
    // The parameter is a map; an entry of another shape has to go to FromEntry directly, as
    // valuesOfTheWrongShape does.
    std::unique_ptr<AlarmSearchItem> make(const QVariantMap& entry) const
    {
        return std::unique_ptr<AlarmSearchItem>(AlarmSearchItem::FromEntry(entry, m_stations, m_texts));
    }
    // An invalid QVariant also converts to an empty string, so an expected "" here does not tell a
    // missing value from an empty one. Tests that care about the difference check isValid() on the
    // variant itself.
    static QString text(const AlarmSearchItem& item, int role) { return item.getData(role).toString(); }

    QMap<QString, QString> m_texts;
    // Holds the single station "st1". stationDetails checks that the size is still 1 after looking
    // up an unknown path, so FromEntry must not add entries to it.
    QMap<QString, StationInfo> m_stations;
};

// QtTest runs this once before the other slots. Without it both maps would be empty, and the
// expected trigger texts and station details could not be found.
void TestAlarmSearchItem::initTestCase()
{
    CreateTranslateMap(m_texts);
    m_stations.insert("st1", StationInfo{"10.0.0.1", "North"});
}

// The key is the type followed by the event, and for VideoLossRestore also by the value:
// "CamEvent" + "VideoLossRestore" + "Loss" gives "CamEventVideoLossRestoreLoss". A key that is not
// in the table yields an empty text, not the key itself.
void TestAlarmSearchItem::triggerText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("type and event") << "CamEvent" << "Motion" << "" << "Motion detection";
    QTest::newRow("video loss takes the value") << "CamEvent" << "VideoLossRestore" << "Loss" << "Video loss";
    QTest::newRow("video restore") << "CamEvent" << "VideoLossRestore" << "Restore" << "Video restore";
    // Matched ignoring case, but the key keeps the letters as received: no text.
    QTest::newRow("event case kept") << "CamEvent" << "videolossrestore" << "Loss" << "";
    // For this type the event and value stay out of the key. Joined as usual they would give
    // "SysVcaAreaReportWhatever", which has no text.
    QTest::newRow("area report, any event") << "SysVcaAreaReport" << "Whatever" << "3" << "Number of remaining people";
    QTest::newRow("area report, no event") << "SysVcaAreaReport" << "" << "" << "Number of remaining people";
    QTest::newRow("area report is case-sensitive") << "sysvcaareareport" << "" << "" << "";
    QTest::newRow("unknown key") << "CamEvent" << "Smoke" << "" << "";
    QTest::newRow("nothing") << "" << "" << "" << "";
}

void TestAlarmSearchItem::triggerText()
{
    QFETCH(QString, type);
    QFETCH(QString, event);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const auto item = make({{"alarmTriggerType", type}, {"alarmTriggerEvent", event}, {"alarmTriggerValue", value}});
    QCOMPARE(text(*item, AlarmSearchItem::TriggerTypeTranslatedStringRole), expected);
    // The three parts must come back as received, even when the joined key has no text.
    QCOMPARE(text(*item, AlarmSearchItem::TriggerTypeRole), type);
    QCOMPARE(text(*item, AlarmSearchItem::TriggerEventRole), event);
    QCOMPARE(text(*item, AlarmSearchItem::TriggerValueRole), value);
}

// Guards the table in both directions: each of the 37 rows must be found with its text, and the
// size check means that no further key can be added to CreateTranslateMap without a row here. Some
// texts occur twice, such as "DI/DO Device DI" for ExtIODeviceDI and DIOStatusDI, so a text does
// not identify its key.
void TestAlarmSearchItem::everyTriggerKey()
{
    const QList<QPair<QString, QString>> table = {
        {"CamConnLost", "Camera disconnected"},
        {"CamConnConnected", "Camera connected"},
        {"CamEventDO", "Camera DO"},
        {"CamEventDI", "Camera DI"},
        {"CamEventMotion", "Motion detection"},
        {"CamEventFieldDetection", "Field detection"},
        {"CamEventLoitering", "Loitering"},
        {"CamEventLineDetection", "Line crossing"},
        {"CamEventCrowdDetection", "Crowd detection"},
        {"CamEventPIR", "PIR (Passive infrared)"},
        {"CamEventTemperature", "Temperature"},
        {"CamEventVideoLossRestoreLoss", "Video loss"},
        {"CamEventVideoLossRestoreRestore", "Video restore"},
        {"CamEventTampering", "Tampering detection"},
        {"CamEventPPTZTrigger", "PPTZ"},
        {"RecStatusStart", "Start recording"},
        {"RecStatusStop", "Stop recording"},
        {"StationConnConnected", "Substation connected"},
        {"StationConnLost", "Substation disconnected"},
        {"ExtIODeviceDI", "DI/DO Device DI"},
        {"ExtIODeviceDO", "DI/DO Device DO"},
        {"DIOStatusDI", "DI/DO Device DI"},
        {"DIOStatusDO", "DI/DO Device DO"},
        {"StorageConnAvailable", "Storage ready"},
        {"StorageConnUnavailable", "Storage failure"},
        {"StorageCapacityExhausted", "Storage full"},
        {"StorageCapacityHealthy", "Storage space available"},
        {"SysNetworkUp", "System network connected"},
        {"SysNetworkDown", "System network disconnected"},
        {"SysVirMemFine", "Virtual memory available"},
        {"SysVirMemLow", "Low virtual memory"},
        {"SysVcaAreaReport", "Number of remaining people"},
        {"FanStatusError", "Fan error"},
        {"FanStatusFine", "Fan resumes operation"},
        {"GpsConnLost", "GPS disconnected"},
        {"GpsSpeed", "Speeding"},
        {"Gsensor", "Abnormal G-sensor motion"},
    };
    QCOMPARE(m_texts.size(), 37);
    for (const auto& row : table) {
        // The whole key as the type with no event: the key is the type alone.
        const auto item = make({{"alarmTriggerType", row.first}});
        // The message carries the key, since a failure inside the loop would otherwise not show
        // which row it came from.
        QVERIFY2(text(*item, AlarmSearchItem::TriggerTypeTranslatedStringRole) == row.second, qPrintable(row.first));
    }
}

// A leading "c_", "s_" or "d_" is cut from the device, once and with regard to case. "s_c_1"
// therefore becomes "c_1" and not "1", while "xs_1" keeps its text because the prefix is not at
// the start.
void TestAlarmSearchItem::triggerDevice_data()
{
    QTest::addColumn<QVariant>("device");
    QTest::addColumn<QString>("expected");
    QTest::newRow("camera") << QVariant("c_12") << "12";
    QTest::newRow("one prefix only") << QVariant("s_c_1") << "c_1";
    QTest::newRow("not at the start") << QVariant("xs_1") << "xs_1";
    QTest::newRow("device") << QVariant("d_7") << "7";
    QTest::newRow("prefix alone") << QVariant("c_") << "";
    QTest::newRow("case-sensitive") << QVariant("C_1") << "C_1";
    QTest::newRow("a number") << QVariant(12) << "12";
    QTest::newRow("missing") << QVariant() << "";
}

void TestAlarmSearchItem::triggerDevice()
{
    QFETCH(QVariant, device);
    QFETCH(QString, expected);
    QVariantMap entry;
    // An invalid variant stands for an entry without the key, so the key is left out instead of
    // being inserted with an invalid value.
    if (device.isValid())
        entry.insert("alarmTriggerDevice", device);
    QCOMPARE(text(*make(entry), AlarmSearchItem::TriggerDeviceRole), expected);
}

// Names arrive percent-encoded, and the decoded bytes are read as UTF-8: "%E9%96%80" is three
// bytes that form one character. A percent sign without two hex digits after it stays as it is.
void TestAlarmSearchItem::alarmName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("space") << "Door%20A" << "Door A";
    QTest::newRow("UTF-8") << "%E9%96%80" << QString::fromUtf8("\xE9\x96\x80");
    QTest::newRow("plain") << "Gate" << "Gate";
    QTest::newRow("trailing percent") << "100%" << "100%";
    QTest::newRow("bad UTF-8 becomes a replacement character") << "%FF" << QString(QChar(0xFFFD));
    // A raw character beyond Latin-1 does not survive the decoding and comes out as "?", whereas
    // the same character sent percent-encoded in the row above is kept.
    QTest::newRow("outside Latin-1") << QString::fromUtf8("\xE9\x96\x80") << "?";
}

void TestAlarmSearchItem::alarmName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(text(*make({{"alarmName", name}}), AlarmSearchItem::AlarmNameRole), expected);
}

// Time stamps are milliseconds since 1970 in UTC and offsets are seconds east of it. An offset of
// 28800 moves midnight to 08:00 of the same day, and -18000 moves it to 19:00 of the day before,
// so the date text has to be taken after the offset is added.
void TestAlarmSearchItem::dateTexts_data()
{
    QTest::addColumn<QVariant>("timeStamp");
    QTest::addColumn<QVariant>("offset");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::newRow("east") << QVariant(0) << QVariant(28800) << "1970/01/01" << "1970/01/01 08:00:00";
    QTest::newRow("UTC") << QVariant(0) << QVariant(0) << "1970/01/01" << "1970/01/01 00:00:00";
    QTest::newRow("west, day before") << QVariant(0) << QVariant(-18000) << "1969/12/31" << "1969/12/31 19:00:00";
    // 1700000000 seconds is 22:13:20 UTC, and one hour of offset makes it 23:13:20. The 999
    // milliseconds are dropped; rounding would show 23:13:21.
    QTest::newRow("milliseconds cut") << QVariant(qlonglong(1700000000999)) << QVariant(3600) << "2023/11/14"
                                      << "2023/11/14 23:13:20";
    QTest::newRow("leap day") << QVariant(qlonglong(951782400000)) << QVariant(0) << "2000/02/29"
                              << "2000/02/29 00:00:00";
    QTest::newRow("offset as text") << QVariant(0) << QVariant("3600") << "1970/01/01" << "1970/01/01 01:00:00";
}

void TestAlarmSearchItem::dateTexts()
{
    QFETCH(QVariant, timeStamp);
    QFETCH(QVariant, offset);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    const auto item = make({{"timeStamp", timeStamp}, {"offsetFromUTC", offset}});
    QCOMPARE(text(*item, AlarmSearchItem::DateStrRole), date);
    QCOMPARE(text(*item, AlarmSearchItem::DateTimeStrRole), dateTime);
}

// Pins the role numbers as well as the names, because lookups by number, here and in the plug-in
// test, depend on them. Numbering starts at 257, one above Qt::UserRole, and follows the order of
// the list, so inserting a role in the middle shifts each later one.
void TestAlarmSearchItem::roles()
{
    QHash<int, QByteArray> roles;
    AlarmSearchItem::GetRolesHash(roles);
    const QList<QByteArray> names = {"idRole", "nameRole", "childModelRole", "jsonValueRole", "triggerDeviceRole",
                                     "triggerTypeRole", "triggerEventRole", "triggerValueRole",
                                     "triggerTypeTranslatedStringRole", "alarmNameRole", "stationIDRole",
                                     "stationIPRole", "stationNameRole", "timeStampRole", "offsetFromUTCRole",
                                     "dateStrRole", "dateTimeStrRole", "relatedDeviceListRole"};
    QCOMPARE(roles.size(), 18);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(roles.value(257 + i), names.at(i));

    const QVariantList related{"c_1", "c_2"};
    const auto item = make({{"alarmID", "A7"}, {"offsetFromUTC", -18000}, {"timeStamp", qlonglong(1234567890123)},
                            {"alarmRelatedDeviceList", related}, {"alarmExtra", "ignored"}});
    const QVariant offset = item->getData(271);
    // The type is checked apart from the value: a negative offset has to stay a signed int, while
    // the time stamp below is an unsigned 64-bit number.
    QCOMPARE(offset.userType(), int(QMetaType::Int));
    QCOMPARE(offset.toInt(), -18000);
    const QVariant byName = item->getData(QStringLiteral("offsetFromUTCRole"));
    QCOMPARE(byName.userType(), int(QMetaType::Int));
    QCOMPARE(byName.toInt(), -18000);
    QCOMPARE(item->getData(270).userType(), int(QMetaType::ULongLong));
    QCOMPARE(item->getData(270).toULongLong(), 1234567890123ULL);
    QCOMPARE(item->getData(274).toList(), related);
    QCOMPARE(item->getData(257).toString(), QStringLiteral("A7"));
    QCOMPARE(item->getData(258).toString(), QString());
    QCOMPARE(item->getData(259).value<QObject*>(), nullptr);
    QCOMPARE(item->getData(QStringLiteral("idRole")).toString(), QStringLiteral("A7"));
    QCOMPARE(item->getData(QStringLiteral("stationIDRole")).toString(), QString());
    // 256 and 275 lie just outside the range 257 to 274. An unknown role gives an invalid variant,
    // not an empty string.
    for (int role : {0, 256, 275})
        QVERIFY2(!item->getData(role).isValid(), qPrintable(QString::number(role)));
    // Role names are matched exactly, so a capital first letter or a trailing space is enough to
    // miss.
    for (const char* name : {"", "OffsetFromUTCRole", "offsetFromUTCRole ", "unknownRole"})
        QVERIFY2(!item->getData(QString::fromLatin1(name)).isValid(), name);
    const QVariantMap value = item->getData(260).toMap();
    // The map holds three base roles and none of the alarm fields, even though this entry has
    // several. QMap returns its keys sorted, so the list must be written in that order.
    QCOMPARE(value.keys(), (QStringList{"childModelRole", "idRole", "nameRole"}));
    QCOMPARE(value.value("idRole").toString(), QStringLiteral("A7"));
    // The alarm fields cannot be written; the base roles can.
    item->setData(QStringLiteral("offsetFromUTCRole"), 5);
    item->setData(AlarmSearchItem::StationIDRole, "x");
    // Both writes above are ignored without an error, one made by role name and the other by role
    // number.
    QCOMPARE(item->getData(271).toInt(), -18000);
    QCOMPARE(item->getData(267).toString(), QString());
}

void TestAlarmSearchItem::stationDetails()
{
    const auto known = make({{"alarmRelayPath", "st1"}});
    QCOMPARE(text(*known, AlarmSearchItem::StationIDRole), QStringLiteral("st1"));
    QCOMPARE(text(*known, AlarmSearchItem::StationIPRole), QStringLiteral("10.0.0.1"));
    QCOMPARE(text(*known, AlarmSearchItem::StationNameRole), QStringLiteral("North"));
    QCOMPARE(known->StationID(), QStringLiteral("st1"));

    const auto unknown = make({{"alarmRelayPath", "st9"}});
    QCOMPARE(text(*unknown, AlarmSearchItem::StationIDRole), QStringLiteral("st9"));
    QCOMPARE(text(*unknown, AlarmSearchItem::StationIPRole), QString());
    QCOMPARE(text(*unknown, AlarmSearchItem::StationNameRole), QString());
    // QMap::operator[] inserts a default entry for a missing key. A lookup written that way would
    // leave "st9" in the shared map and raise the size to 2.
    QCOMPARE(m_stations.size(), 1);
}

// A value that cannot be used turns into 0 and the item is still built, so one odd field does not
// cost the rest of the entry. Numbers sent as text or with a fraction are still read: "86400000"
// is one day, and 1000.9 is cut to 1000 ms, which shows as one second.
void TestAlarmSearchItem::valuesOfTheWrongShape_data()
{
    QTest::addColumn<QVariant>("entry");
    QTest::addColumn<qulonglong>("timeStamp");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("dateTime");
    const QVariantMap base{{"timeStamp", 0}, {"offsetFromUTC", 0}};
    // Copies the base map and replaces one field, so the other field stays a plain 0 and a wrong
    // result can be traced to the value under test.
    auto with = [&base](const char* key, const QVariant& v) {
        QVariantMap m = base;
        m.insert(key, v);
        return QVariant(m);
    };
    QTest::newRow("not a map") << QVariant(QVariantList{1, 2}) << 0ULL << 0 << "1970/01/01 00:00:00";
    QTest::newRow("time as text") << with("timeStamp", "86400000") << 86400000ULL << 0 << "1970/01/02 00:00:00";
    QTest::newRow("time as fraction") << with("timeStamp", 1000.9) << 1000ULL << 0 << "1970/01/01 00:00:01";
    QTest::newRow("time too large") << with("timeStamp", 1e300) << 0ULL << 0 << "1970/01/01 00:00:00";
    QTest::newRow("time not a number") << with("timeStamp", qQNaN()) << 0ULL << 0 << "1970/01/01 00:00:00";
    QTest::newRow("time negative double") << with("timeStamp", -5.0) << 0ULL << 0 << "1970/01/01 00:00:00";
    // The full unsigned range has to reach the date text. Read as a signed number the same bits
    // would mean -1 ms, just before 1970.
    QTest::newRow("largest time") << with("timeStamp", std::numeric_limits<qulonglong>::max())
                                  << std::numeric_limits<qulonglong>::max() << 0 << "584556019/04/03 14:25:51";
    // 2^40 does not fit an int, so the offset becomes 0. The 1 is widened before the shift because
    // shifting a 32-bit int by 40 is undefined.
    QTest::newRow("offset too large") << with("offsetFromUTC", qlonglong(1) << 40) << 0ULL << 0
                                      << "1970/01/01 00:00:00";
    QTest::newRow("offset infinite") << with("offsetFromUTC", qInf()) << 0ULL << 0 << "1970/01/01 00:00:00";
    // The lowest int is still a valid offset: 2147483648 seconds before 1970 falls in December
    // 1901.
    QTest::newRow("lowest offset") << with("offsetFromUTC", std::numeric_limits<int>::min()) << 0ULL
                                   << std::numeric_limits<int>::min() << "1901/12/13 20:45:52";
    QTest::newRow("offset as a map") << with("offsetFromUTC", QVariantMap{{"a", 1}}) << 0ULL << 0
                                     << "1970/01/01 00:00:00";
}

void TestAlarmSearchItem::valuesOfTheWrongShape()
{
    QFETCH(QVariant, entry);
    QFETCH(qulonglong, timeStamp);
    QFETCH(int, offset);
    QFETCH(QString, dateTime);
    // Calls FromEntry itself because the first row passes a list, which make() cannot take.
    const std::unique_ptr<AlarmSearchItem> item(AlarmSearchItem::FromEntry(entry, m_stations, m_texts));
    QCOMPARE(item->getData(AlarmSearchItem::TimeStampRole).toULongLong(), timeStamp);
    QCOMPARE(item->getData(AlarmSearchItem::OffsetFromUTCRole).toInt(), offset);
    QCOMPARE(text(*item, AlarmSearchItem::DateTimeStrRole), dateTime);
    QCOMPARE(item->getData(AlarmSearchItem::RelatedDeviceListRole).toList(), QVariantList());
}

QTEST_GUILESS_MAIN(TestAlarmSearchItem)
#include "tst_alarmsearchitem.moc"
