/*
 * Turns one reply entry, a loosely typed map, into a row item whose values are fixed at
 * construction. FromEntry reads the fields, builds the key for the translated trigger text, looks
 * up the station and passes the results to the constructor, which works out the two date texts.
 * Numbers go through range-checked readers, so odd input ends as 0 or an empty text and not as a
 * failure. Views read the values back by role number or by role name, and both ways end in the
 * same switch. The translation map must be filled before entries are converted, since an item
 * keeps the text it found then.
 */
#include "AlarmSearchItem.h"

#include "AlarmSearchCommon.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>
#include <limits>

using namespace AlarmSearchCommon;

namespace {

// Doubles come from the server's JSON for fractions and for integers beyond 64 bits; converting one
// that does not fit the target is undefined, so such values read as 0 like a missing key.
bool IsFloating(const QVariant& v)
{
    // Looks at the stored type, so a number sent as a text does not count as floating and is left
    // to Qt's own conversion.
    const int type = v.userType();
    return type == QMetaType::Double || type == QMetaType::Float;
}

quint64 ReadUInt64(const QVariant& v)
{
    // Fractions are cut, not rounded: 1.9 reads as 1. Infinity, NaN, negative doubles and doubles
    // from 2^64 up read as 0.
    if (IsFloating(v)) {
        const double d = v.toDouble();
        // 2^64 is exact as a double; every double below it converts.
        return (std::isfinite(d) && d >= 0 && d < 18446744073709551616.0) ? quint64(d) : 0;
    }
    return v.toULongLong();
}

int ReadInt(const QVariant& v)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The bounds are open and one beyond the int range, because the cast drops the fraction:
        // 2147483647.5 still becomes 2147483647, while 2147483648.0 gives 0. Both bounds are exact
        // as doubles.
        return (std::isfinite(d) && d > double(lo) - 1 && d < double(hi) + 1) ? int(d) : 0;
    }
    case QMetaType::LongLong: {
        // Read at full width first, as toInt would silently drop the high bits: 4294967297 would
        // become 1, whereas here it reads as 0.
        const qlonglong n = v.toLongLong();
        return (n >= lo && n <= hi) ? int(n) : 0;
    }
    case QMetaType::ULongLong: {
        const qulonglong n = v.toULongLong();
        // An unsigned value needs no lower bound, and casting hi keeps the comparison unsigned on
        // both sides.
        return n <= qulonglong(hi) ? int(n) : 0;
    }
    default:
        // Texts land here too; one that is not a number gives 0.
        return v.toInt();
    }
}

// "yyyy/MM/dd" and "yyyy/MM/dd hh:mm:ss" of a moment at a fixed offset from UTC, whatever the
// process's time zone and locale. Empty texts when the moment lies outside the calendar.
void DateTexts(quint64 timeStampMs, int offsetFromUTC, QString& date, QString& dateTime)
{
    // 128 bits, because a stamp can go up to 2^64 - 1, beyond a signed 64-bit integer, and the
    // offset may push the sum above that or below zero.
    constexpr __int128 msPerDay = 86400000;
    const __int128 local = __int128(timeStampMs) + __int128(offsetFromUTC) * 1000;
    __int128 days = local / msPerDay;
    __int128 msOfDay = local % msPerDay;
    // C++ division rounds toward zero, so a moment before 1970 leaves a negative remainder. Stamp
    // 0 with offset -3600 gives day 0 and -3600000 ms, corrected to day -1 and 82800000 ms:
    // 1969/12/31 23:00:00.
    if (msOfDay < 0) {
        msOfDay += msPerDay;
        --days;
    }
    constexpr qint64 julianDayOfEpoch = 2440588;
    // Narrowing is harmless: even the largest stamp is only about 2.1e11 days.
    const QDate day = QDate::fromJulianDay(qint64(days) + julianDayOfEpoch);
    // Leaves before either text is written, so the two are filled together or not at all.
    if (!day.isValid())
        return;
    const int seconds = int(msOfDay / 1000);
    // Four digits are a minimum, so years past 9999 print longer. The year is never negative:
    // stamp 0 with the lowest offset still falls in 1901.
    date = QString::asprintf("%04d/%02d/%02d", day.year(), day.month(), day.day());
    // Built from date, so the longer text always starts with the shorter one.
    dateTime = date + QString::asprintf(" %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

const QHash<int, QByteArray>& RolesTable()
{
    // Filled once, on first use, from the same function that names the roles for the model, so
    // lookup by name cannot drift from those names.
    static const QHash<int, QByteArray> table = [] {
        QHash<int, QByteArray> roles;
        AlarmSearchItem::GetRolesHash(roles);
        return roles;
    }();
    return table;
}

} // namespace

AlarmSearchItem::AlarmSearchItem(const QString& id, const QString& triggerDevice, const QString& triggerType,
                                 const QString& triggerEvent, const QString& triggerValue,
                                 const QString& triggerTranslated, const QString& alarmName,
                                 const QString& stationID, const QString& stationIP, const QString& stationName,
                                 quint64 timeStamp, int offsetFromUTC, const QVariantList& relatedDeviceList)
    : KRVNTreeItem(id),
      m_triggerDevice(triggerDevice),
      m_triggerType(triggerType),
      m_triggerEvent(triggerEvent),
      m_triggerValue(triggerValue),
      m_triggerTranslated(triggerTranslated),
      m_alarmName(alarmName),
      m_stationID(stationID),
      m_stationIP(stationIP),
      m_stationName(stationName),
      m_timeStamp(timeStamp),
      m_relatedDeviceList(relatedDeviceList),
      m_offsetFromUTC(offsetFromUTC)
{
    // Both texts start empty, and no method changes the stamp or the offset later, so they cannot
    // fall out of step.
    DateTexts(timeStamp, offsetFromUTC, m_dateStr, m_dateTimeStr);
}

AlarmSearchItem::~AlarmSearchItem() = default;

// The caller owns the returned item. The plug-in keeps it in the search's buffer, which deletes
// what has not been handed to the result model.
AlarmSearchItem* AlarmSearchItem::FromEntry(const QVariant& entry, const QMap<QString, StationInfo>& stations,
                                            const QMap<QString, QString>& translateMap)
{
    // An entry that is not a map gives an empty one, so every text is empty and both numbers are
    // 0, which dates the item 1970/01/01 00:00:00.
    const QVariantMap map = entry.toMap();
    auto text = [&map](const char* key) { return map.value(QLatin1String(key)).toString(); };

    const QString relayPath = text(AI_RELAY_PATH);
    const StationInfo station = stations.value(relayPath);
    const QString type = text(AI_TRIGGER_TYPE);
    const QString event = text(AI_TRIGGER_EVENT);
    const QString value = text(AI_TRIGGER_VALUE);

    // The key must spell a row of CreateTranslateMap. Loss and restore share one event, so the
    // value is added: CamEvent, VideoLossRestore and Loss give CamEventVideoLossRestoreLoss,
    // "Video loss". SysVcaAreaReport is listed by type alone, so its event is left out.
    QString key;
    if (event.compare(QLatin1String("VideoLossRestore"), Qt::CaseInsensitive) == 0)
        key = type + event + value;
    else if (type == QLatin1String("SysVcaAreaReport"))
        key = type;
    else
        key = type + event;

    QString device = text(AI_TRIGGER_DEVICE);
    // Only one prefix is taken off: c_12 becomes 12, but s_c_1 becomes c_1.
    if (device.startsWith(QLatin1String("s_")) || device.startsWith(QLatin1String("c_")) ||
        device.startsWith(QLatin1String("d_")))
        device.remove(0, 2);

    // The server sends the name percent-encoded UTF-8 in a Latin-1 text.
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(text(AI_NAME).toLatin1()));

    // The relay path doubles as the station ID. A key without a row gives an empty translated
    // text, and the row is still shown.
    return new AlarmSearchItem(text(AI_ID), device, type, event, value, translateMap.value(key), name, relayPath,
                               station.ip, station.name, ReadUInt64(map.value(QLatin1String(AI_TIMESTAMP))),
                               ReadInt(map.value(QLatin1String(AI_OFFSET_FROM_UTC))),
                               map.value(QLatin1String(AI_RELATED_DEVICE_LIST)).toList());
}

// Adds to the hash without clearing it. A new role needs a line here and a case in getData, or it
// cannot be read by its name.
void AlarmSearchItem::GetRolesHash(QHash<int, QByteArray>& roles)
{
    roles[IdRole] = "idRole";
    roles[NameRole] = "nameRole";
    roles[ChildModelRole] = "childModelRole";
    roles[JsonValueRole] = "jsonValueRole";
    roles[TriggerDeviceRole] = "triggerDeviceRole";
    roles[TriggerTypeRole] = "triggerTypeRole";
    roles[TriggerEventRole] = "triggerEventRole";
    roles[TriggerValueRole] = "triggerValueRole";
    roles[TriggerTypeTranslatedStringRole] = "triggerTypeTranslatedStringRole";
    roles[AlarmNameRole] = "alarmNameRole";
    roles[StationIDRole] = "stationIDRole";
    roles[StationIPRole] = "stationIPRole";
    roles[StationNameRole] = "stationNameRole";
    roles[TimeStampRole] = "timeStampRole";
    roles[OffsetFromUTCRole] = "offsetFromUTCRole";
    roles[DateStrRole] = "dateStrRole";
    roles[DateTimeStrRole] = "dateTimeStrRole";
    roles[RelatedDeviceListRole] = "relatedDeviceListRole";
}

QVariant AlarmSearchItem::getData(int role) const
{
    switch (role) {
    case TriggerDeviceRole: return m_triggerDevice;
    case TriggerTypeRole: return m_triggerType;
    case TriggerEventRole: return m_triggerEvent;
    case TriggerValueRole: return m_triggerValue;
    case TriggerTypeTranslatedStringRole: return m_triggerTranslated;
    case AlarmNameRole: return m_alarmName;
    case StationIDRole: return m_stationID;
    case StationIPRole: return m_stationIP;
    case StationNameRole: return m_stationName;
    case TimeStampRole: return QVariant::fromValue<quint64>(m_timeStamp);
    case OffsetFromUTCRole: return m_offsetFromUTC;
    case DateStrRole: return m_dateStr;
    case DateTimeStrRole: return m_dateTimeStr;
    case RelatedDeviceListRole: return m_relatedDeviceList;
    // Covers the base item's roles and any number that is no role of this class.
    default: return KRVNTreeItem::getData(role);
    }
}

QVariant AlarmSearchItem::getData(const QString& roleName) const
{
    // Exact Latin-1 comparison, as the model's role names are matched; 0 (no role) when absent.
    return getData(RolesTable().key(roleName.toLatin1(), 0));
}

void CreateTranslateMap(QMap<QString, QString>& translateMap)
{
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it as it is, so the
    // static rows hold source texts and the language is applied on each call.
    static const struct {
        const char* key;
        const char* text;
    } rows[] = {
        {"CamConnLost", QT_TRANSLATE_NOOP("QObject", "Camera disconnected")},
        {"CamConnConnected", QT_TRANSLATE_NOOP("QObject", "Camera connected")},
        {"CamEventDO", QT_TRANSLATE_NOOP("QObject", "Camera DO")},
        {"CamEventDI", QT_TRANSLATE_NOOP("QObject", "Camera DI")},
        {"CamEventMotion", QT_TRANSLATE_NOOP("QObject", "Motion detection")},
        {"CamEventFieldDetection", QT_TRANSLATE_NOOP("QObject", "Field detection")},
        {"CamEventLoitering", QT_TRANSLATE_NOOP("QObject", "Loitering")},
        {"CamEventLineDetection", QT_TRANSLATE_NOOP("QObject", "Line crossing")},
        {"CamEventCrowdDetection", QT_TRANSLATE_NOOP("QObject", "Crowd detection")},
        {"CamEventPIR", QT_TRANSLATE_NOOP("QObject", "PIR (Passive infrared)")},
        {"CamEventTemperature", QT_TRANSLATE_NOOP("QObject", "Temperature")},
        {"CamEventVideoLossRestoreLoss", QT_TRANSLATE_NOOP("QObject", "Video loss")},
        {"CamEventVideoLossRestoreRestore", QT_TRANSLATE_NOOP("QObject", "Video restore")},
        {"CamEventTampering", QT_TRANSLATE_NOOP("QObject", "Tampering detection")},
        {"CamEventPPTZTrigger", QT_TRANSLATE_NOOP("QObject", "PPTZ")},
        {"RecStatusStart", QT_TRANSLATE_NOOP("QObject", "Start recording")},
        {"RecStatusStop", QT_TRANSLATE_NOOP("QObject", "Stop recording")},
        {"StationConnConnected", QT_TRANSLATE_NOOP("QObject", "Substation connected")},
        {"StationConnLost", QT_TRANSLATE_NOOP("QObject", "Substation disconnected")},
        {"ExtIODeviceDI", QT_TRANSLATE_NOOP("QObject", "DI/DO Device DI")},
        {"ExtIODeviceDO", QT_TRANSLATE_NOOP("QObject", "DI/DO Device DO")},
        {"DIOStatusDI", QT_TRANSLATE_NOOP("QObject", "DI/DO Device DI")},
        {"DIOStatusDO", QT_TRANSLATE_NOOP("QObject", "DI/DO Device DO")},
        {"StorageConnAvailable", QT_TRANSLATE_NOOP("QObject", "Storage ready")},
        {"StorageConnUnavailable", QT_TRANSLATE_NOOP("QObject", "Storage failure")},
        {"StorageCapacityExhausted", QT_TRANSLATE_NOOP("QObject", "Storage full")},
        {"StorageCapacityHealthy", QT_TRANSLATE_NOOP("QObject", "Storage space available")},
        {"SysNetworkUp", QT_TRANSLATE_NOOP("QObject", "System network connected")},
        {"SysNetworkDown", QT_TRANSLATE_NOOP("QObject", "System network disconnected")},
        {"SysVirMemFine", QT_TRANSLATE_NOOP("QObject", "Virtual memory available")},
        {"SysVirMemLow", QT_TRANSLATE_NOOP("QObject", "Low virtual memory")},
        {"SysVcaAreaReport", QT_TRANSLATE_NOOP("QObject", "Number of remaining people")},
        {"FanStatusError", QT_TRANSLATE_NOOP("QObject", "Fan error")},
        {"FanStatusFine", QT_TRANSLATE_NOOP("QObject", "Fan resumes operation")},
        {"GpsConnLost", QT_TRANSLATE_NOOP("QObject", "GPS disconnected")},
        {"GpsSpeed", QT_TRANSLATE_NOOP("QObject", "Speeding")},
        {"Gsensor", QT_TRANSLATE_NOOP("QObject", "Abnormal G-sensor motion")},
    };
    // translate returns the source text when no translation is loaded, so every key gets a
    // readable text. Inserting replaces an older entry, so filling the map again is harmless.
    for (const auto& row : rows)
        translateMap.insert(QString::fromLatin1(row.key), QCoreApplication::translate("QObject", row.text));
}
