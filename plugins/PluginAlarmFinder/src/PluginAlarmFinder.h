#pragma once
// The alarm-search plug-in: asks every chosen station for its alarm records through the host and
// gathers the answers in one list model for QML.
//
// searchAlarm(cams, kinds, t0, t1, ["st1", "st2"]) empties the model and sends one "searchAlarm"
// request per distinct relay path. Each reply's entries become AlarmSearchItem rows: the first reply
// with entries at once, later ones in batches that double up to over 1000 items, the rest when the
// search completes. When the last reply of every station has come, searchAlarmResp(success) follows:
// success is true when at least one reply carried the return code "0". A newer search supersedes the
// older one at once: its late replies add nothing and it ends without a signal.
//
// Every request carries its own context (its search and its station) as an opaque serial number, so
// a reply can never reach freed memory: the live contexts are kept in a registry, and a reply whose
// context is not there is ignored with an error record. Everything runs on the GUI thread.
#include "Ambrevel"

#include "AlarmSearchItem.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantList>

#include <map>

class IKRVNTreeModel;
class QryAlarmContext;

class PluginAlarmFinder : public PluginBase
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLUGIN_BASE_IID FILE "PluginAlarmFinder.json")
    Q_INTERFACES(PluginBase)
public:
    enum ETriggerEventType
    {
        Camera = 0,
        Substation = 1,
        System = 2,
        ExternalDevices = 3,
    };
    Q_ENUM(ETriggerEventType)

    // Made by the host's plug-in loader (then initialised by InitialPluginBase) or by QML, where it
    // has no host and no result model: its searches are refused.
    PluginAlarmFinder();
    ~PluginAlarmFinder() override;

    bool InitialPluginBase(QQmlContext* context, void* host, FrameworkWrapperBase* wrapper) override;
    void EventProcessor(QString eventType, long long eventTimestampMs, int eventUtcOffsetS, int eventDstOffsetS,
                        QVariant eventExtraInfo, const QString& relayPath) override;
    void EventProcessorEx(QString eventType, ConfigBase* config, long long eventTimestampMs, int eventUtcOffsetS,
                          int eventDstOffsetS, QVariant eventExtraInfo, const QString& relayPath) override;
    void CommandProcessor(QString requestName, QVariant result, void* context, QString retCode,
                          QString retCodeDesc, bool finish, const QString& relayPath) override;
    void CommandProcessorEx(QString requestName, ConfigBase* config, QVariant result, void* context,
                            QString retCode, QString retCodeDesc, bool finish, const QString& relayPath) override;
    bool Init(QQmlContext* context) override;

    // Starts a search. False when no result model exists (nothing is sent) or when a request could
    // not be sent; the requests that were sent still complete the search.
    Q_INVOKABLE bool searchAlarm(QVariantList camIDList, QVariantList triggerEventType, qlonglong startTimestamp,
                                 qlonglong endTimestamp, QStringList relayPathList, int maxRec = 10000,
                                 bool serverTimeDescending = true);
    // The result model (role names of AlarmSearchItem::GetRolesHash); null without Init.
    Q_INVOKABLE QObject* getAlarmSearchModel();

signals:
    void searchAlarmResp(bool success);

private:
    struct Request {
        QryAlarmContext* search;
        QString relayPath;
    };

    void ApplyLogSettings();
    void CreateTranslateMap();
    void StoreStationInfo(const QStringList& relayPaths, QryAlarmContext* context);
    bool GetStationValues(const char* role, QVariantMap& values);
    void HandleSearchAlarm(const QVariant& result, const QString& retCode, bool finish, void* context);
    void AddBufAlarmToModel(QryAlarmContext* context);
    void ReleaseAndEmitRespSignal(QryAlarmContext* context, const QString& relayPath);
    void FinishSearch(QryAlarmContext* context);
    void DropSearches();

    quint64 m_searchRevision = 0;
    qint64 m_maxRecords = 0;
    quint64 m_batchThreshold = 0;
    QMap<QString, QString> m_translateMap;
    IKRVNTreeModel* m_resultModel = nullptr;

    QList<QryAlarmContext*> m_searches;  // open searches, oldest first; owned
    std::map<quintptr, Request> m_requests; // live request contexts by serial
    quintptr m_lastRequestSerial = 0;
};
