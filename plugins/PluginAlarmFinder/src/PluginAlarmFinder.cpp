#include "PluginAlarmFinder.h"

#include "AlarmSearchCommon.h"
#include "KRVNTreeModelFactory.h"
#include "PraxLogClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

#include <dlfcn.h>

PRAXLOG_DEFINE_MODULE(PluginAlarmSearch)

#define AF_ERROR(...) PRAXLOG(PluginAlarmSearch, LT_LEVEL_ERROR, __VA_ARGS__)
#define AF_INFO(...) PRAXLOG(PluginAlarmSearch, LT_LEVEL_INFO, __VA_ARGS__)
#define AF_SCOPE(NAME) TraceScope _afScope((NAME), __LINE__)

using namespace AlarmSearchCommon;

namespace {

// "<op>, Enter <op>" on entry and "<op>, Leave <op>" on the way out, at trace level.
class TraceScope {
public:
    TraceScope(const char* name, int line) : m_name(name)
    {
        if (praxlog::Check(g_ptTraceInfoPluginAlarmSearch, g_nGivenModIdPluginAlarmSearch, LT_LEVEL_TRACE, __FILE__,
                           line))
            LocalTraceOutFuncPluginAlarmSearch("%s, Enter %s", m_name, m_name);
    }
    ~TraceScope()
    {
        if (praxlog::Check(g_ptTraceInfoPluginAlarmSearch, g_nGivenModIdPluginAlarmSearch, LT_LEVEL_TRACE, __FILE__,
                           0))
            LocalTraceOutFuncPluginAlarmSearch("%s, Leave %s", m_name, m_name);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* m_name;
};

// An address inside this library, to find the folder it was loaded from.
void LibraryAnchor() {}

} // namespace

// One search: open from searchAlarm until the last reply of its last station. A child of the plug-in,
// so that destroying the plug-in mid-search frees it with the items it still buffers.
class QryAlarmContext : public QObject
{
public:
    QryAlarmContext(quint64 rev, QObject* parent) : QObject(parent), revision(rev)
    {
        setObjectName(QStringLiteral("QryAlarmContext"));
    }
    ~QryAlarmContext() override { DropBuffer(); }

    void DropBuffer()
    {
        qDeleteAll(itemBuffer);
        itemBuffer.clear();
    }

    const quint64 revision;
    QMap<QString, StationInfo> pendingStations; // relay path -> details, until its last reply
    QList<KRVNTreeItem*> itemBuffer;            // built, not yet handed to the result model
    bool sending = true;                        // searchAlarm is still sending its requests
    int sent = 0;                               // requests the host accepted
    bool anyReplyOk = false;                    // some reply carried the return code "0"
};

PluginAlarmFinder::PluginAlarmFinder() = default;

PluginAlarmFinder::~PluginAlarmFinder()
{
    DropSearches();
    if (m_resultModel) {
        // The model lets its items go through the event loop, which has ended when the host unloads
        // its plug-ins: free them here (no view is left to tell), then the model.
        m_resultModel->ClearAllSourceContainer();
        DeleteKRVNTreeModel(&m_resultModel);
    }
}

bool PluginAlarmFinder::InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper)
{
    pluginName = QString::fromLatin1(PLUGIN_NAME);
    pluginID = QString::fromLatin1(PLUGIN_ID);
    host = hostHandle;
    frameworkWrapper = wrapper;
    return Init(context);
}

void PluginAlarmFinder::EventProcessor(QString, long long, int, int, QVariant, const QString&)
{
    // The plug-in subscribes to no event.
}

void PluginAlarmFinder::EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&)
{
    // The plug-in subscribes to no event.
}

void PluginAlarmFinder::CommandProcessor(QString requestName, QVariant result, void* context, QString retCode,
                                         QString retCodeDesc, bool finish, const QString& relayPath)
{
    AF_SCOPE("CommandProcessor");
    if (requestName == QLatin1String(CMD_SEARCH_ALARM))
        HandleSearchAlarm(result, retCode, finish, context);
}

void PluginAlarmFinder::CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool,
                                           const QString&)
{
    // The plug-in sends no request in the extended form.
}

bool PluginAlarmFinder::Init(QQmlContext* context)
{
    AF_SCOPE("Init");
    ApplyLogSettings();
    CreateTranslateMap();
    // Once per process: the type stays registered while the library is loaded.
    static const int qmlType = qmlRegisterType<PluginAlarmFinder>("com.korvane.pluginalarmfinder", 1, 0,
                                                                  "PluginAlarmFinder");
    Q_UNUSED(qmlType);

    DropSearches();
    if (m_resultModel)
        DeleteKRVNTreeModel(&m_resultModel);
    m_searchRevision = 0;
    m_batchThreshold = 0;

    QHash<int, QByteArray> roles;
    AlarmSearchItem::GetRolesHash(roles);
    if (!CreateKRVNTreeModel(&m_resultModel, this, roles, 0, nullptr, nullptr)) {
        m_resultModel = nullptr;
        AF_ERROR("%s, create tree model failed", "Init");
        return false;
    }
    return true;
}

void PluginAlarmFinder::ApplyLogSettings()
{
    tLogTraceInterface* record = g_ptTraceInfoPluginAlarmSearch;
    if (!record || !record->handle || !record->LT_SetLogOption)
        return;
    // The settings document may name libraries for the logger to load and call, so it is taken only
    // from the folders the program was installed in, never from the working folder.
    QStringList folders;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&LibraryAnchor), &self) && self.dli_fname)
        folders << QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath();
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    for (const QString& folder : qAsConst(folders)) {
        const QFileInfo file(folder + QLatin1Char('/') + QLatin1String(LOG_SETTINGS_FILE));
        if (file.isAbsolute() && file.isFile()) {
            QByteArray path = QFile::encodeName(file.absoluteFilePath());
            record->LT_SetLogOption(record->handle, LT_OPT_SETTINGS_FILE, path.data(), nullptr);
            return;
        }
    }
}

void PluginAlarmFinder::CreateTranslateMap()
{
    m_translateMap.clear();
    ::CreateTranslateMap(m_translateMap);
}

QObject* PluginAlarmFinder::getAlarmSearchModel()
{
    return m_resultModel;
}

bool PluginAlarmFinder::searchAlarm(QVariantList camIDList, QVariantList triggerEventType, qlonglong startTimestamp,
                                    qlonglong endTimestamp, QStringList relayPathList, int maxRec,
                                    bool serverTimeDescending)
{
    AF_SCOPE("searchAlarm");
    if (!m_resultModel) {
        AF_ERROR("%s, no result model", "searchAlarm");
        return false;
    }
    m_resultModel->clear();
    m_maxRecords = maxRec;
    m_batchThreshold = 0;
    ++m_searchRevision;
    // Older searches stay open until their stations answer, but nothing of theirs reaches the model.
    for (QryAlarmContext* older : qAsConst(m_searches))
        older->DropBuffer();

    QStringList stations;
    for (const QString& relayPath : qAsConst(relayPathList)) {
        if (stations.contains(relayPath))
            AF_ERROR("%s, relay path %s listed twice, searched once", "searchAlarm",
                     relayPath.toLocal8Bit().constData());
        else
            stations << relayPath;
    }
    if (stations.isEmpty())
        return true;

    auto* context = new QryAlarmContext(m_searchRevision, this);
    m_searches.append(context);
    StoreStationInfo(stations, context);

    QVariantMap request{
        {QLatin1String(SA_CAM_ID_LIST), camIDList},
        {QLatin1String(SA_CAM_LOC_LIST), QVariantList()},
        {QLatin1String(SA_TRIGGER_EVENT_TYPE), triggerEventType},
        {QLatin1String(SA_START_DATE), startTimestamp},
        {QLatin1String(SA_END_DATE), endTimestamp},
        {QLatin1String(SA_MAX_RECORDS), maxRec},
        {QLatin1String(SA_SERVER_TIME_DESCENDING), serverTimeDescending},
    };
    bool allSent = true;
    for (const QString& relayPath : qAsConst(stations)) {
        request.insert(QLatin1String(SA_RELAY_PATH), relayPath);
        const quintptr serial = ++m_lastRequestSerial;
        m_requests[serial] = Request{context, relayPath};
        const bool sent = frameworkWrapper &&
                          frameworkWrapper->SendCmd(host, pluginID, QLatin1String(CMD_SEARCH_ALARM), request,
                                                    reinterpret_cast<void*>(serial), false, QString());
        if (sent) {
            ++context->sent;
            continue;
        }
        m_requests.erase(serial);
        context->pendingStations.remove(relayPath);
        AF_ERROR("%s, Send search alarm command fail", "searchAlarm");
        allSent = false;
    }
    // A station whose last reply came while the others were still being sent may have been the last
    // one pending; the search is completed (or, with nothing sent, dropped) only now.
    context->sending = false;
    if (context->pendingStations.isEmpty()) {
        if (context->sent > 0) {
            FinishSearch(context);
        } else {
            m_searches.removeOne(context);
            delete context;
        }
    }
    return allSent;
}

bool PluginAlarmFinder::GetStationValues(const char* role, QVariantMap& values)
{
    values.clear();
    if (!frameworkWrapper)
        return false;
    const int model = 0;
    const QString key = QStringLiteral("nodeIDRole");
    const QString valueRole = QLatin1String(role);
    if (frameworkWrapper->InvokePluginMthRet(host, QLatin1String(TOPOLOGY_PLUGIN_ID), "getValuesFromModel",
                                             Q_RETURN_ARG(QVariantMap, values), Q_ARG(int, model),
                                             Q_ARG(QString, key), Q_ARG(QString, valueRole)))
        return true;
    values.clear();
    return false;
}

void PluginAlarmFinder::StoreStationInfo(const QStringList& relayPaths, QryAlarmContext* context)
{
    QVariantMap ips, names;
    if (!GetStationValues("ipRole", ips))
        AF_ERROR("%s, get station ip from Gantreel failed", "StoreStationInfo");
    if (!GetStationValues("nameRole", names))
        AF_ERROR("%s, get station name from Gantreel failed", "StoreStationInfo");
    for (const QString& relayPath : relayPaths)
        context->pendingStations.insert(relayPath,
                                        StationInfo{ips.value(relayPath).toString(), names.value(relayPath).toString()});
}

void PluginAlarmFinder::HandleSearchAlarm(const QVariant& result, const QString& retCode, bool finish,
                                          void* context)
{
    AF_SCOPE("HandleSearchAlarm");
    if (!context)
        return;
    const auto live = m_requests.find(reinterpret_cast<quintptr>(context));
    if (live == m_requests.end()) {
        AF_ERROR("%s, unknown search context", "HandleSearchAlarm");
        return;
    }
    QryAlarmContext* search = live->second.search;
    const QString relayPath = live->second.relayPath;
    if (finish)
        m_requests.erase(live);

    if (retCode != QLatin1String(RET_CODE_OK)) {
        AF_ERROR("%s, Search alarm failed, returnCode = %s", "HandleSearchAlarm", retCode.toLocal8Bit().constData());
    } else {
        search->anyReplyOk = true;
        if (search->revision == m_searchRevision) {
            const QVariantList entries = result.toList();
            // The cap counts the rows shown, the items still buffered and the entries taken so far.
            const quint64 held = quint64(m_resultModel->rowCount()) + quint64(search->itemBuffer.size());
            for (int i = 0; i < entries.size(); ++i) {
                if (quint64(m_maxRecords) < held + quint64(i) + 1)
                    break;
                search->itemBuffer.append(
                    AlarmSearchItem::FromEntry(entries.at(i), search->pendingStations, m_translateMap));
            }
            AddBufAlarmToModel(search);
        }
    }
    if (finish)
        ReleaseAndEmitRespSignal(search, relayPath);
}

void PluginAlarmFinder::AddBufAlarmToModel(QryAlarmContext* context)
{
    const int count = context->itemBuffer.size();
    if (m_batchThreshold >= quint64(count))
        return;
    m_resultModel->AppendItemsList(context->itemBuffer);
    context->itemBuffer.clear(); // the model owns them now
    m_batchThreshold = m_batchThreshold == 0 ? quint64(count) : qMin<quint64>(m_batchThreshold * 2, 1000);
}

void PluginAlarmFinder::ReleaseAndEmitRespSignal(QryAlarmContext* context, const QString& relayPath)
{
    context->pendingStations.remove(relayPath);
    if (!context->pendingStations.isEmpty()) {
        AF_INFO("%s, Revision: %llu, Search completed, stationID: %s, remaining stations: %d",
                "ReleaseAndEmitRespSignal", static_cast<unsigned long long>(context->revision),
                relayPath.toLocal8Bit().constData(), context->pendingStations.size());
        return;
    }
    AF_INFO("%s, Revision: %llu, Search completed, stationID: %s, remaining stations: %d",
            "ReleaseAndEmitRespSignal", static_cast<unsigned long long>(context->revision),
            relayPath.toLocal8Bit().constData(), 0);
    if (!context->sending)
        FinishSearch(context);
}

void PluginAlarmFinder::FinishSearch(QryAlarmContext* context)
{
    // Unlinked before the signal: a handler may start the next search at once.
    m_searches.removeOne(context);
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second.search == context)
            it = m_requests.erase(it);
        else
            ++it;
    }
    if (context->revision == m_searchRevision) {
        const QList<KRVNTreeItem*> rest = context->itemBuffer;
        context->itemBuffer.clear();
        if (!rest.isEmpty())
            m_resultModel->AppendItemsList(rest);
        const bool success = context->anyReplyOk;
        delete context;
        emit searchAlarmResp(success);
    } else {
        delete context;
    }
}

void PluginAlarmFinder::DropSearches()
{
    qDeleteAll(m_searches);
    m_searches.clear();
    m_requests.clear();
}
