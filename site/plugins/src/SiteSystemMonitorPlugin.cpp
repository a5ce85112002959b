#include "SitePluginSupport.h"

QObject *SiteSystemMonitorPlugin::getSystemErrorSortFilterModel(QObject *owner)
{
    auto *filter = new SystemErrorFilterModel(listModel(&m_errors, "systemError", this), owner ? owner : this);
    QQmlEngine::setObjectOwnership(filter, QQmlEngine::CppOwnership);
    return filter;
}

QObject *SiteSystemMonitorPlugin::getSystemResourceModel()
{
    return listModel(&m_resources, "systemResource", this);
}

void SiteSystemMonitorPlugin::setFocusStationResource(const QString &stationID)
{
    if (m_focus == stationID)
        return;
    m_focus = stationID;
    emit focusStationResourceChanged();
}

bool SiteSystemMonitorPlugin::checkSupportSystemMonitor(const QString &stationID)
{
    return request(SiteProtocol::SystemMonitor, {{QStringLiteral("stationID"), stationID}});
}

void SiteSystemMonitorPlugin::onLinkUp()
{
    if (!m_clientLoad) {
        m_clientLoad = new QTimer(this);
        m_clientLoad->setInterval(2000);
        connect(m_clientLoad, &QTimer::timeout, this, &SiteSystemMonitorPlugin::readClientLoad);
    }
    m_cpuRead = false;
    readClientLoad();
    m_clientLoad->start();
}

void SiteSystemMonitorPlugin::onLinkDown()
{
    if (m_clientLoad)
        m_clientLoad->stop();
}

void SiteSystemMonitorPlugin::readClientLoad()
{
    auto read = [](const char *path) {
        QFile file(QString::fromLatin1(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ClientLoad::CpuTimes now;
    if (!ClientLoad::cpuTimes(read("/proc/stat"), &now)) {
        m_cpuRead = false;
        return;
    }
    const bool first = !m_cpuRead;
    const ClientLoad::CpuTimes before = m_lastCpu;
    m_lastCpu = now;
    m_cpuRead = true;
    const int memory = ClientLoad::memoryPercent(read("/proc/meminfo"));
    if (first || memory < 0)
        return;
    emit clientResourceChanged(ClientLoad::cpuPercent(before, now), memory);
}

void SiteSystemMonitorPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::SystemMonitor || !ok)
        return;
    auto failed = [](const QString &e) { logError(QStringLiteral("SystemMonitorPlugin: rows not filled: ") + e); };
    const QVariantList errors = reply.value(QStringLiteral("errors")).toList();
    refillList(&m_errors, "systemError", this, errors, failed);
    // Errors per station, in the order the stations first appear.
    QStringList order;
    QHash<QString, int> counts;
    for (const QVariant &e : errors) {
        const QString station = e.toMap().value(QStringLiteral("stationIDRole")).toString();
        if (!counts.contains(station))
            order.append(station);
        ++counts[station];
    }
    QVariantList list;
    for (const QString &station : qAsConst(order))
        list.append(QVariantMap{{QStringLiteral("stationID"), station}, {QStringLiteral("errorNumber"), counts.value(station)}});
    if (m_stationErrors != QVariant(list)) {
        m_stationErrors = list;
        emit stationErrorListChanged();
    }
    const QString station = reply.value(QStringLiteral("stationID")).toString();
    const bool supported = reply.value(QStringLiteral("supported")).toBool();
    emit isSupportSystemMonitor(station, supported);
    // An answer about another station (asked before the focus moved on) leaves the charts be.
    if (!supported || station != m_focus)
        return;
    const QVariantList resources = reply.value(QStringLiteral("resources")).toList();
    refillList(&m_resources, "systemResource", this, resources, failed);
    // The current values: the last of each row's usage list.
    QVariant cpu = 0, memory = 0;
    QVariantList network;
    for (const QVariant &r : resources) {
        const QVariantMap row = r.toMap();
        const QVariantList usage = row.value(QStringLiteral("usageListRole")).toList();
        const QVariant last = usage.isEmpty() ? QVariant(0) : usage.last();
        switch (row.value(QStringLiteral("typeRole")).toInt()) {
        case 0: cpu = last; break;
        case 1: memory = last; break;
        default: network.append(last); break;
        }
    }
    emit systemResourceChanged(cpu, memory, network);
}
