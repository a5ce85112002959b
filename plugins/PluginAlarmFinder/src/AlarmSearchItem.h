#pragma once
// One alarm of a "searchAlarm" reply, as a row of the alarm-search result model.
//
// A reply entry such as
//     {"alarmID": "7", "alarmName": "Door%20A", "alarmRelayPath": "st1", "timeStamp": 0,
//      "offsetFromUTC": 28800, "alarmTriggerType": "CamEvent", "alarmTriggerEvent": "Motion",
//      "alarmTriggerDevice": "c_12", ...}
// becomes an item whose roles read id "7", alarm name "Door A", station "st1" (with the ip and name
// known for that station), trigger device "12", translated trigger text "Motion detection", date
// "1970/01/01" and date-time "1970/01/01 08:00:00". Everything is worked out once, in the
// constructor; reading a role costs a switch and a copy of an implicitly shared value.
#include "KRVNTreeItem.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Address and name of one station, as the topology plug-in reports them.
struct StationInfo {
    QString ip;
    QString name;
};

class AlarmSearchItem : public KRVNTreeItem
{
    Q_OBJECT
public:
    enum AlarmRoles
    {
        TriggerDeviceRole = KRVNTreeItem::LastRole + 1, // 261
        TriggerTypeRole,                                // 262
        TriggerEventRole,                               // 263
        TriggerValueRole,                               // 264
        TriggerTypeTranslatedStringRole,                // 265
        AlarmNameRole,                                  // 266
        StationIDRole,                                  // 267
        StationIPRole,                                  // 268
        StationNameRole,                                // 269
        TimeStampRole,                                  // 270
        OffsetFromUTCRole,                              // 271
        DateStrRole,                                    // 272
        DateTimeStrRole,                                // 273
        RelatedDeviceListRole,                          // 274
    };

    AlarmSearchItem(const QString& id, const QString& triggerDevice, const QString& triggerType,
                    const QString& triggerEvent, const QString& triggerValue, const QString& triggerTranslated,
                    const QString& alarmName, const QString& stationID, const QString& stationIP,
                    const QString& stationName, quint64 timeStamp, int offsetFromUTC,
                    const QVariantList& relatedDeviceList);
    ~AlarmSearchItem() override;

    // Builds the item of one reply entry. Station ip and name come from `stations` by the entry's
    // relay path (empty when it is not there); the trigger text from `translateMap`. Any entry gives
    // an item: a value of the wrong type reads as empty, and a number that does not fit as 0.
    static AlarmSearchItem* FromEntry(const QVariant& entry, const QMap<QString, StationInfo>& stations,
                                      const QMap<QString, QString>& translateMap);

    // The eighteen role names of the result model: the base item's four and the alarm's fourteen.
    static void GetRolesHash(QHash<int, QByteArray>& roles);

    QVariant getData(int role) const override;
    QVariant getData(const QString& roleName) const override;

    const QString& StationID() const { return m_stationID; }

private:
    QString m_triggerDevice;
    QString m_triggerType;
    QString m_triggerEvent;
    QString m_triggerValue;
    QString m_triggerTranslated;
    QString m_alarmName;
    QString m_stationID;
    QString m_stationIP;
    QString m_stationName;
    QString m_dateStr;
    QString m_dateTimeStr;
    quint64 m_timeStamp;
    QVariantList m_relatedDeviceList;
    int m_offsetFromUTC;
};

// Trigger key (type and event, see FromEntry) -> display text in the language loaded when it is
// called (translation context "QObject"); a later change of language does not reach the map.
void CreateTranslateMap(QMap<QString, QString>& translateMap);
